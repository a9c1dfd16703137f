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
  if (kindOf(path) == FileKind::Missing) {
    // A first run reads some sixty keys that are not there yet.
    setValue(key, def, Flush::Lazily);
    return def.normalized();
  }
  auto text = readFile(path, kMaxFileBytes);
  if (!text) {
    logWarning("key file " + key + ".txt unreadable (a link, not a file, too large or no access), default used");
    cache_[key] = def;
    unreadable_.insert(key);
    return def.normalized();
  }
  while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
  Value v(std::move(*text));
  cache_[key] = v;
  return v.normalized();
}

bool KeyStore::setValue(const std::string& key, const Value& value, Flush flush) {
  if (!validKey(key)) {
    logWarning("key refused (not [A-Za-z0-9_]{1,64}), nothing written");
    return false;
  }
  cache_[key] = value;
  bool ok = writeFileAtomic(pathOf(key), value.text(), fault_ ? &*fault_ : nullptr, flush == Flush::Now);
  if (!ok) logWarning("key file " + key + ".txt not written");
  if (ok) {
    unreadable_.erase(key);
    warned_.erase(key);
  }
  return ok;
}

bool KeyStore::storeIfMissing(const std::string& key, const Value& value) {
  if (!validKey(key) || cache_.count(key) || kindOf(pathOf(key)) != FileKind::Missing) return false;
  return setValue(key, value);
}

bool KeyStore::unreadable(const std::string& key) const { return unreadable_.count(key) > 0; }

int KeyStore::getInt(const std::string& key, int def, int lo, int hi, OutOfRange mode) {
  const Value v = getValue(key, def);
  if (auto n = readIntChecked(v, lo, hi, mode)) return *n;
  if (!(v == Value(def)) && !unreadable(key) && warned_.insert(key).second)
    logWarning("key " + key + ": stored value is not a usable number, default used");
  return def;
}

bool KeyStore::getSwitch(const std::string& key, bool def) {
  const std::string t = getValue(key, def).text();
  if (t != "true" && t != "false" && warned_.insert(key).second)
    logWarning("key " + key + ": stored switch is neither true nor false, read as on");
  return t != "false";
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
bool setValue(const std::string& key, const Value& value, Flush flush) {
  return slot() ? slot()->setValue(key, value, flush) : false;
}
int getInt(const std::string& key, int def, int lo, int hi, OutOfRange mode) {
  return slot() ? slot()->getInt(key, def, lo, hi, mode) : readInt(def, def, lo, hi, mode);
}
bool getSwitch(const std::string& key, bool def) { return slot() ? slot()->getSwitch(key, def) : def; }
bool unreadable(const std::string& key) { return slot() && slot()->unreadable(key); }
}  // namespace fileHandler

}  // namespace core
