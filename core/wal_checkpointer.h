#pragma once
// Folds a WAL database's log into its file on a thread of its own, over a connection of its own.
// A checkpoint flushes the log and the file to disk, and on a busy or slow disk each flush waits
// 100 ms and more: the frame that asked for it (a game ending, the minute's tick) does not wait.
//
// A log that was folded in whole is also started afresh here, by a one-page write of this thread's
// own: the first write into a fresh log flushes its header before anything else, and if that were
// the app's next answer, the frame would wait for the disk all the same. While that write holds the
// database's write lock, `writing()` says so; the app's own writes put themselves off or wait for it.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace core {

class WalCheckpointer {
 public:
  explicit WalCheckpointer(std::string path) : path_(std::move(path)) {}
  ~WalCheckpointer();  // waits for a checkpoint under way, then closes its connection
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // A passive checkpoint soon; requests made while one runs make one more after it.
  void request();
  // Waits until every request so far has had its checkpoint; how many ran.
  int settle();

  // Whether this thread holds the database's write lock (for the fresh log's first page).
  bool writing();
  // Waits up to `ms` for that write to end; true when it has.
  bool waitWhileWriting(int ms);
  // How many times this thread started the log afresh.
  int restarts();

  // Tests: called on the thread while it holds the write lock.
  std::function<void()> whileWriting;

 private:
  void work();
  void restartLog(sqlite3* db);

  std::string path_;
  std::mutex mu_;
  std::condition_variable wake_, idle_;
  std::thread thread_;
  bool wanted_ = false, running_ = false, quit_ = false, writing_ = false;
  int runs_ = 0, restarts_ = 0;
};

}  // namespace core
