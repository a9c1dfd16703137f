#pragma once
// Folds a WAL database's log into its file on a thread of its own, over a connection of its own.
// A checkpoint flushes the log and the file to disk, and on a busy or slow disk each flush waits
// 100 ms and more: the frame that asked for it (a game ending, the minute's tick) does not wait.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace core {

class WalCheckpointer {
 public:
  explicit WalCheckpointer(std::string path) : path_(std::move(path)) {}
  ~WalCheckpointer();  // waits for a checkpoint under way, then closes its connection
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // A passive checkpoint soon; requests made while one runs make one more after it.
  void request();
  // Tests: waits until every request so far has had its checkpoint; how many ran.
  int settle();

 private:
  void work();

  std::string path_;
  std::mutex mu_;
  std::condition_variable wake_, idle_;
  std::thread thread_;
  bool wanted_ = false, running_ = false, quit_ = false;
  int runs_ = 0;
};

}  // namespace core
