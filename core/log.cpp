#include "core/log.h"

#include <cstdio>
#include <utility>

namespace core {
namespace {
LogSink& sink() {
  static LogSink s;
  return s;
}
}  // namespace

void logWarning(const std::string& line) {
  if (sink()) {
    sink()(line);
    return;
  }
  std::fprintf(stderr, "[core] %s\n", line.c_str());
}

LogSink setLogSink(LogSink s) { return std::exchange(sink(), std::move(s)); }

}  // namespace core
