#include "core/wal_checkpointer.h"

#include <sqlite3.h>

namespace core {

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void WalCheckpointer::request() {
  std::lock_guard<std::mutex> lock(mu_);
  wanted_ = true;
  if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
  wake_.notify_one();
}

int WalCheckpointer::settle() {
  std::unique_lock<std::mutex> lock(mu_);
  idle_.wait(lock, [this] { return !wanted_ && !running_; });
  return runs_;
}

void WalCheckpointer::work() {
  sqlite3* db = nullptr;
  bool readOnce = false;
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || wanted_; });
    if (quit_) break;
    wanted_ = false;
    running_ = true;
    lock.unlock();
    // Opened on the first request, the way the app's own connection opens it: never through a link,
    // never made where it is missing.
    if (!db && sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                               nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db);
      db = nullptr;
    }
    // A connection learns that the file keeps a log at its first read; until then a checkpoint
    // does nothing.
    if (db && !readOnce) readOnce = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Passive: it never waits for a lock and never keeps the app's writes waiting; what it cannot
    // fold now, the next one does.
    if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
    running_ = false;
    ++runs_;
    idle_.notify_all();
  }
  lock.unlock();
  if (db) sqlite3_close_v2(db);
}

}  // namespace core
