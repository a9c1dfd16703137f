#include "core/log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace core {
namespace {
LogSink& sink() {
  static LogSink s;
  return s;
}

// Background writers log too; a sink that logs again must not lock itself out.
std::recursive_mutex& sinkMutex() {
  static std::recursive_mutex m;
  return m;
}
}  // namespace

void logWarning(const std::string& line) {
  std::lock_guard<std::recursive_mutex> lock(sinkMutex());
  if (sink()) {
    sink()(line);
    return;
  }
  std::fprintf(stderr, "[core] %s\n", line.c_str());
}

LogSink setLogSink(LogSink s) {
  std::lock_guard<std::recursive_mutex> lock(sinkMutex());
  return std::exchange(sink(), std::move(s));
}

}  // namespace core
