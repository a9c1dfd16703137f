#pragma once
// Reading a session script from disk, kept apart from the command parser: only a regular file of
// bounded size is read (a fifo, a device such as /dev/zero or a folder is a clear error), and a
// UTF-8 byte-order mark at its start is dropped.
#include <cstddef>
#include <string>

namespace app {

inline constexpr size_t kMaxScriptBytes = 1024 * 1024;

// The script's text; false with a message in `error` when it cannot be used.
bool loadScriptFile(const std::string& path, std::string* text, std::string* error);

}  // namespace app
