/*
 * Builds paths inside the documents and resources folders, and reads and replaces files. A refused
 * name yields an empty path, which exists(), read() and writeAtomic() treat as failure, so callers
 * may pass a path straight on and check only the final result. No state changes after
 * construction.
 */
#include "engine/device/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace eng {

namespace {

// Plain names only: letters, digits, '.', '_', '-', not starting with '.', no "..".
bool plainName(const std::string& n) {
  if (n.empty() || n.size() > 255 || n[0] == '.' || n.find("..") != std::string::npos) return false;
  for (unsigned char c : n)
    if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-')) return false;
  return true;
}

// Creates each leading part in turn: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the empty
// part before the first slash.
bool makeDirs(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    // Only the owner gets access. EEXIST is accepted even if the name belongs to a file, which is
    // why the finished path is checked below.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  // write() may take only part of the data or be interrupted by a signal, so it continues from
  // where it stopped.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= size_t(n);
  }
  return true;
}

}  // namespace

Files::Files(std::string documentsDir, std::string resourcesDir) : docs_(std::move(documentsDir)), res_(std::move(resourcesDir)) {}

std::string Files::documentPath(const std::string& name) const {
  if (!plainName(name)) return {};
  return docs_ + "/" + name;
}

std::string Files::resourcePath(const std::string& rel) const {
  // Relative paths inside the resources only.
  if (rel.empty() || rel[0] == '/') return {};
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    // Only a whole segment of ".." is refused: "img/../x" fails, "img/a..b.png" passes.
    if (rel.compare(start, end - start, "..") == 0 && end - start == 2) return {};
    start = end + 1;
  }
  return res_ + "/" + rel;
}

bool Files::exists(const std::string& path) const {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

std::optional<std::string> Files::read(const std::string& path) const {
  if (path.empty()) return std::nullopt;
  struct stat st {};
  // Opening a pipe could block and a folder has no content to return, so only regular files are
  // read. An empty file gives an empty string, not nullopt.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return s;
}

bool Files::writeAtomic(const std::string& path, const std::string& data) const {
  if (path.empty() || path.back() == '/') return false;
  size_t slash = path.rfind('/');
  // "d/x" gives folder "d", "/x" gives "/", and a bare "x" gives ".".
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // A rename is atomic only within one file system, hence the same folder. The leading dot keeps
  // the temporary name out of reach of documentPath().
  std::string tmpl = dir + "/." + base + ".tmp.XXXXXX";
  // mkstemp() writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  // The data must reach the disk before the rename, or a crash could leave the target name on
  // incomplete content.
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  // close() stands first so that it runs even when writing failed; its own error also counts.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(name.data(), path.c_str()) == 0;
  // Until the rename succeeds the old target is untouched, so only the temporary file needs
  // removing.
  if (!ok) {
    ::unlink(name.data());
    return false;
  }
  // The rename itself survives a crash only once the folder is flushed; best effort.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::string Files::defaultDocuments() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored, so the folder does not depend on the working directory.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      struct passwd* pw = ::getpwuid(::getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    // Empty means no usable folder, as it does when makeDirs() fails below.
    if (!home || !*home) return {};
    base = std::string(home) + "/.local/share";
  }
  std::string dir = base + "/pellux";
  return makeDirs(dir) ? dir : std::string();
}

}  // namespace eng
