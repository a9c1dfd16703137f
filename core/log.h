#pragma once
// Warnings of the core services. Lines carry what failed and why, never learner names, PINs or
// other stored values.
#include <functional>
#include <string>

namespace core {

void logWarning(const std::string& line);

// Where warnings go (stderr by default); tests capture them. Returns the previous sink.
using LogSink = std::function<void(const std::string&)>;
LogSink setLogSink(LogSink sink);

}  // namespace core
