#include "core/file_handler.h"

#include <filesystem>
#include <system_error>

#include "core/log.h"

namespace fs = std::filesystem;

namespace core {

KeyStore::KeyStore(std::string documentsDir) : docs_(std::move(documentsDir)) {}

bool KeyStore::validKey(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string KeyStore::pathOf(const std::string& key) const {
  return (fs::path(docs_) / (key + ".txt")).string();
}

Value KeyStore::getValue(const std::string& key, const Value& def) {
  if (!validKey(key)) {
    logWarning("key refused (not [A-Za-z0-9_]{1,64}), default used");
    return def.normalized();
  }
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.normalized();

  const std::string path = pathOf(key);
  std::error_code ec;
  auto st = fs::symlink_status(path, ec);
  if (ec || st.type() == fs::file_type::not_found) {
    setValue(key, def);
    return def.normalized();
  }
  auto text = fs::is_regular_file(st) ? readFile(path, kMaxFileBytes) : std::nullopt;
  if (!text) {
    logWarning("key file " + key + ".txt unreadable, default used");
    cache_[key] = def;
    return def.normalized();
  }
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
  Value v(std::move(*text));
  cache_[key] = v;
  return v.normalized();
}

bool KeyStore::setValue(const std::string& key, const Value& value) {
  if (!validKey(key)) {
    logWarning("key refused (not [A-Za-z0-9_]{1,64}), nothing written");
    return false;
  }
  cache_[key] = value;
  bool ok = writeFileAtomic(pathOf(key), value.text(), fault_ ? &*fault_ : nullptr);
  if (!ok) logWarning("key file " + key + ".txt not written");
  return ok;
}

int KeyStore::getInt(const std::string& key, int def, int lo, int hi, OutOfRange mode) {
  return readInt(getValue(key, def), def, lo, hi, mode);
}

bool KeyStore::getSwitch(const std::string& key, bool def) {
  return getValue(key, def).text() != "false";
}

namespace fileHandler {
namespace {
KeyStore*& slot() {
  static KeyStore* s = nullptr;
  return s;
}
}  // namespace

void install(KeyStore* store) { slot() = store; }
KeyStore* installed() { return slot(); }

Value getValue(const std::string& key, const Value& def) {
  return slot() ? slot()->getValue(key, def) : def.normalized();
}
bool setValue(const std::string& key, const Value& value) { return slot() ? slot()->setValue(key, value) : false; }
int getInt(const std::string& key, int def, int lo, int hi, OutOfRange mode) {
  return readInt(getValue(key, def), def, lo, hi, mode);
}
bool getSwitch(const std::string& key, bool def) { return getValue(key, def).text() != "false"; }
}  // namespace fileHandler

}  // namespace core
