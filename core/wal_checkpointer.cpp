#include "core/wal_checkpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <string>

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

bool WalCheckpointer::writing() {
  std::lock_guard<std::mutex> lock(mu_);
  return writing_;
}

bool WalCheckpointer::waitWhileWriting(int ms) {
  std::unique_lock<std::mutex> lock(mu_);
  return idle_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !writing_; });
}

int WalCheckpointer::restarts() {
  std::lock_guard<std::mutex> lock(mu_);
  return restarts_;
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
    if (!db) {
      if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                          nullptr) == SQLITE_OK) {
        // As the app's connection: a commit does not flush the log (the header of a fresh one is).
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
      } else {
        sqlite3_close_v2(db);
        db = nullptr;
      }
    }
    // A connection learns that the file keeps a log at its first read; until then a checkpoint
    // does nothing.
    if (db && !readOnce) readOnce = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Passive: it never waits for a lock and never keeps the app's writes waiting; what it cannot
    // fold now, the next one does.
    int logged = 0, folded = 0;
    if (db && sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &folded) == SQLITE_OK &&
        logged > 0 && folded == logged)
      restartLog(db);
    lock.lock();
    running_ = false;
    ++runs_;
    idle_.notify_all();
  }
  lock.unlock();
  if (db) sqlite3_close_v2(db);
}

// Rewrites the header page with what it holds. Nothing changes in the file but where its log begins.
void WalCheckpointer::restartLog(sqlite3* db) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    writing_ = true;
  }
  // No busy handler here: when the app is writing, its write starts the log instead.
  bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_stmt* s = nullptr;
    long long id = 0;
    ok = sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW;
    if (ok) id = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    if (whileWriting) whileWriting();
    const std::string set = "PRAGMA application_id = " + std::to_string(int32_t(id));  // a number read back
    ok = ok && sqlite3_exec(db, set.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  std::lock_guard<std::mutex> lock(mu_);
  writing_ = false;
  if (ok) ++restarts_;
  idle_.notify_all();
}

}  // namespace core
