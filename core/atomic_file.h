#pragma once
// Whole-file writes that either land completely or leave the old file as it was: a temporary file
// in the same folder (its name never ends in ".txt"), flushed to disk, then renamed over the target.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Fault injection for tests: stop after `failAfterBytes` bytes of the temporary file (as a crash
// would, leaving it behind), or fail at the rename.
struct WriteFault {
  std::optional<size_t> failAfterBytes;
  bool failAtRename = false;
};

bool writeFileAtomic(const std::string& path, std::string_view data, const WriteFault* fault = nullptr);

// The temporary file that writeFileAtomic uses for `path`.
std::string tempPathFor(const std::string& path);

// Whole-file read; nullopt when it is missing, not a regular file, unreadable or above `maxBytes`.
std::optional<std::string> readFile(const std::string& path, size_t maxBytes);

}  // namespace core
