#pragma once
// The documents folder and read-only resources.
#include <optional>
#include <string>

namespace eng {

class Files {
 public:
  Files(std::string documentsDir, std::string resourcesDir);
  const std::string& documents() const { return docs_; }
  const std::string& resources() const { return res_; }
  std::string documentPath(const std::string& name) const;  // name must be a plain file name
  std::string resourcePath(const std::string& rel) const;
  bool exists(const std::string& path) const;
  std::optional<std::string> read(const std::string& path) const;
  // Atomic: a temporary file in the same folder, flushed, then renamed over the target.
  bool writeAtomic(const std::string& path, const std::string& data) const;

  // The per-user data folder: $XDG_DATA_HOME/pellux, else ~/.local/share/pellux.
  static std::string defaultDocuments();

 private:
  std::string docs_, res_;
};

}  // namespace eng
