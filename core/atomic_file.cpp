#include "core/atomic_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/log.h"

namespace fs = std::filesystem;

namespace core {

std::string tempPathFor(const std::string& path) { return path + ".part"; }

#ifndef _WIN32
namespace {
bool writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= size_t(w);
  }
  return true;
}

void syncFolderOf(const std::string& path) {
  std::string dir = fs::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
}  // namespace

bool writeFileAtomic(const std::string& path, std::string_view data, const WriteFault* fault, bool durable) {
  // A fresh name of our own (O_EXCL): a planted file or link at a guessable name is never opened,
  // so nothing outside the folder is written through it. Only the owner may read it.
  std::string tmp = tempPathFor(path) + ".XXXXXX";
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    logWarning("write failed: cannot create a temporary file (errno " + std::to_string(errno) + ")");
    return false;
  }
  ::fchmod(fd, 0600);
  size_t n = data.size();
  if (fault && fault->failAfterBytes && *fault->failAfterBytes < n) n = *fault->failAfterBytes;
  bool ok = writeAll(fd, data.data(), n);
  if (fault && fault->failAfterBytes && *fault->failAfterBytes < data.size()) {
    ::close(fd);  // the temporary file stays behind, as after a crash
    return false;
  }
  ok = ok && (!durable || ::fsync(fd) == 0);
  int err = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    logWarning("write failed: temporary file not written (errno " + std::to_string(err) + ")");
    ::unlink(tmp.c_str());
    return false;
  }
  // rename replaces a link at `path` itself, never the file it points to.
  if ((fault && fault->failAtRename) || ::rename(tmp.c_str(), path.c_str()) != 0) {
    logWarning("write failed: rename refused");
    ::unlink(tmp.c_str());
    return false;
  }
  if (durable) syncFolderOf(path);
  return true;
}
#else
bool writeFileAtomic(const std::string& path, std::string_view data, const WriteFault* fault, bool) {
  const std::string tmp = tempPathFor(path);
  {
    std::ofstream out(fs::path(tmp), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    size_t n = data.size();
    if (fault && fault->failAfterBytes && *fault->failAfterBytes < n) {
      out.write(data.data(), std::streamsize(*fault->failAfterBytes));
      return false;
    }
    out.write(data.data(), std::streamsize(n));
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  if (fault && fault->failAtRename) return fs::remove(tmp, ec), false;
  fs::rename(tmp, path, ec);  // MoveFileExW with REPLACE_EXISTING
  if (ec) fs::remove(tmp, ec);
  return !ec;
}
#endif

#ifndef _WIN32
std::optional<std::string> readFile(const std::string& path, size_t maxBytes) {
  // No link is followed and nothing but a regular file is read; O_NONBLOCK keeps a fifo planted
  // between any check and the open from blocking.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string s;
  char buf[16384];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 || s.size() + size_t(r) > maxBytes) {  // grew past the limit while being read
      ::close(fd);
      return std::nullopt;
    }
    if (r == 0) break;
    s.append(buf, size_t(r));
  }
  ::close(fd);
  return s;
}
#else
std::optional<std::string> readFile(const std::string& path, size_t maxBytes) {
  std::error_code ec;
  auto st = fs::symlink_status(path, ec);
  if (ec || !fs::is_regular_file(st)) return std::nullopt;
  auto size = fs::file_size(path, ec);
  if (ec || size > maxBytes) return std::nullopt;
  std::ifstream in(fs::path(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string s;
  s.resize(size_t(size));
  in.read(s.data(), std::streamsize(size));
  s.resize(size_t(in.gcount()));
  if (in.bad()) return std::nullopt;
  return s;
}
#endif

FileKind kindOf(const std::string& path) {
  std::error_code ec;
  auto st = fs::symlink_status(path, ec);
  if (ec) return st.type() == fs::file_type::not_found ? FileKind::Missing : FileKind::Other;
  switch (st.type()) {
    case fs::file_type::not_found: return FileKind::Missing;
    case fs::file_type::regular: return FileKind::Regular;
    case fs::file_type::symlink: return FileKind::Link;
    default: return FileKind::Other;
  }
}

}  // namespace core
