#pragma once
// Whole-file writes that either land completely or leave the old file as it was: a temporary file
// of a fresh name in the same folder (it never ends in ".txt"; made with O_EXCL, mode 0600),
// flushed to disk, then renamed over the target. A link at the target is replaced, never followed.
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

// `durable` false leaves out the flushes (each costs a disk round trip, 10 ms and more on a slow
// disk): for a file that a headless run writes without waiting (Flush::Soon).
bool writeFileAtomic(const std::string& path, std::string_view data, const WriteFault* fault = nullptr,
                     bool durable = true);

// The prefix of the temporary files that writeFileAtomic makes for `path` (a unique suffix follows).
std::string tempPathFor(const std::string& path);

// Whole-file read; nullopt when it is missing, a link, not a regular file (a fifo, a folder, a
// device), unreadable or above `maxBytes`. Refused files are never read from.
std::optional<std::string> readFile(const std::string& path, size_t maxBytes);

// What is at `path`, without following a link.
enum class FileKind { Missing, Regular, Link, Other };
FileKind kindOf(const std::string& path);

}  // namespace core
