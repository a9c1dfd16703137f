/*
 * Reads a whole script into memory through one descriptor, checking its kind and size before the
 * first read and its size again during reading. `text` is set only on success, and `error` only on
 * failure.
 */
#include "app/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace app {

bool loadScriptFile(const std::string& path, std::string* text, std::string* error) {
  // O_NONBLOCK: a fifo must not hang the start; it is refused below like any other non-file.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *error = "cannot read the script " + path;
    return false;
  }
  struct stat st {};
  // Asking the descriptor, not the path, means the file checked is the file read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = "the script " + path + " is not a regular file";
    return false;
  }
  if (uint64_t(st.st_size) > kMaxScriptBytes) {
    ::close(fd);
    *error = "the script " + path + " is larger than 1 MB";
    return false;
  }
  std::string s;
  char buf[16384];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    // The file may grow after the check above, so the total is tested again. A failed read is
    // tested first, which keeps -1 out of the size sum.
    if (r < 0 || s.size() + size_t(r) > kMaxScriptBytes) {
      ::close(fd);
      *error = r < 0 ? "cannot read the script " + path : "the script " + path + " is larger than 1 MB";
      return false;
    }
    if (r == 0) break;
    s.append(buf, size_t(r));
  }
  ::close(fd);
  // Left in place, the mark would stick to the first word and make it an unknown command.
  if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
  *text = std::move(s);
  return true;
}

}  // namespace app
