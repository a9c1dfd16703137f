#pragma once
// Command-line options of the pellux binary.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::string documents;  // empty: the per-user data folder
  std::string assets;     // empty: "assets" next to the binary
  int width = 1200, height = 800;  // window size in device pixels
  std::string build = "generic";
  bool headless = false;
  std::optional<uint64_t> seed;
  std::optional<std::string> now;  // "YYYY-MM-DD HH:MM:SS"
  std::string script;
  std::string classroomLog;  // non-empty: the recording classroom service, its calls written here
  std::string link;          // the link the app was opened with (the one positional argument)
  bool help = false;
};

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws UsageError with a message that names the offending argument.
Options parseOptions(const std::vector<std::string>& args);
const char* usageText();

bool isKnownBuild(const std::string& build);

}  // namespace app
