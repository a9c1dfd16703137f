/*
 * Serves values from an in-memory cache backed by one text file per key, and writes changes either
 * on the caller's thread or through a background writer. A read fills the cache from the file or
 * the default; a write updates the cache first, so reads never see a value still waiting in the
 * queue as missing. The cache and the key sets belong to the calling thread and have no lock; only
 * the writer's queue and its state are shared, under its mutex. The fileHandler functions pass
 * calls to the one installed store.
 */
#include "core/file_handler.h"

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/log.h"

namespace fs = std::filesystem;

namespace core {

// Writes the Soon values off the caller's thread, flushed, the newest text of each file only. A
// write that the caller waits for (Flush::Now) first takes the file's queued text back, and waits
// for a write of it under way, so that an older value can never land over a newer one.
struct KeyStore::Writer {
  std::mutex mu;
  std::condition_variable wake, idle;
  std::map<std::string, std::string> queued;  // path -> text
  std::string busy;                           // the path being written now
  bool quit = false, held = false;
  // Declared last: members are built in order, and run() uses the mutex, conditions and flags as
  // soon as the thread starts.
  std::thread thread{[this] { run(); }};

  ~Writer() {
    {
      std::lock_guard<std::mutex> lock(mu);
      quit = true;
    }
    wake.notify_all();
    // Joined outside the lock, since run() needs the mutex to empty the queue before it ends.
    thread.join();
  }
  void put(const std::string& path, std::string text) {
    {
      std::lock_guard<std::mutex> lock(mu);
      // Replaces text still waiting for this path: "5", "6", "7" put while the writer is busy
      // elsewhere cost one write, of "7".
      queued[path] = std::move(text);
    }
    wake.notify_one();
  }
  void hold(bool on) {
    {
      std::lock_guard<std::mutex> lock(mu);
      held = on;
    }
    wake.notify_one();
  }
  void takeBack(const std::string& path) {
    std::unique_lock<std::mutex> lock(mu);
    queued.erase(path);
    // Waits only for this path; a write of another file under way does not delay the caller.
    idle.wait(lock, [&] { return busy != path; });
  }
  void settle() {
    std::unique_lock<std::mutex> lock(mu);
    // Queued text does not drain while the writer is held, so release the hold before settling.
    idle.wait(lock, [&] { return queued.empty() && busy.empty(); });
  }
  void run() {
    std::unique_lock<std::mutex> lock(mu);
    for (;;) {
      // Quitting overrides a hold, so the loop still writes everything queued before it breaks.
      wake.wait(lock, [&] { return quit || (!held && !queued.empty()); });
      if (queued.empty()) break;  // quitting with nothing left
      auto it = queued.begin();
      // Set under the same lock that takes the entry off the queue, so takeBack and settle see
      // each text as queued or busy, never as neither.
      busy = it->first;
      std::string text = std::move(it->second);
      queued.erase(it);
      // The disk write runs unlocked, so put never waits for it. Only this thread changes busy,
      // which makes reading it here sound.
      lock.unlock();
      if (!writeFileAtomic(busy, text))
        logWarning("key file " + fs::path(busy).filename().string() + " not written");
      lock.lock();
      busy.clear();
      idle.notify_all();
    }
  }
};

KeyStore::KeyStore(std::string documentsDir) : docs_(std::move(documentsDir)) {}

// Defined here, where Writer is a complete type, as unique_ptr needs to destroy it.
KeyStore::~KeyStore() = default;

void KeyStore::settle() {
  if (writer_) writer_->settle();
}

void KeyStore::holdBackgroundWrites(bool on) {
  // Made even before any write, so that a hold can precede the first one.
  if (!writer_) writer_ = std::make_unique<Writer>();
  writer_->hold(on);
}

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
    setValue(key, def, Flush::Soon);
    return def.normalized();
  }
  auto text = readFile(path, kMaxFileBytes);
  if (!text) {
    logWarning("key file " + key + ".txt unreadable (a link, not a file, too large or no access), default used");
    // Later reads this run get the default from the cache and leave the file alone, until setValue
    // replaces it.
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
  const std::string path = pathOf(key);
  // With a fault set the write stays on this thread, where the fault is applied and the result
  // returned.
  if (flush == Flush::Soon && background_ && !fault_) {
    if (!writer_) writer_ = std::make_unique<Writer>();
    writer_->put(path, value.text());
    unreadable_.erase(key);
    warned_.erase(key);
    return true;
  }
  if (writer_) writer_->takeBack(path);
  bool ok = writeFileAtomic(path, value.text(), fault_ ? &*fault_ : nullptr, flush == Flush::Now);
  if (!ok) logWarning("key file " + key + ".txt not written");
  if (ok) {
    unreadable_.erase(key);
    warned_.erase(key);
  }
  return ok;
}

bool KeyStore::storeIfMissing(const std::string& key, const Value& value) {
  // The cache test also covers a Soon value that is queued but has no file yet.
  if (!validKey(key) || cache_.count(key) || kindOf(pathOf(key)) != FileKind::Missing) return false;
  return setValue(key, value);
}

bool KeyStore::unreadable(const std::string& key) const { return unreadable_.count(key) > 0; }

int KeyStore::getInt(const std::string& key, int def, int lo, int hi, OutOfRange mode) {
  const Value v = getValue(key, def);
  if (auto n = readIntChecked(v, lo, hi, mode)) return *n;
  // A value equal to the default is not reported. The insert comes last, so a key is marked only
  // when it is logged; a successful setValue unmarks it.
  if (!(v == Value(def)) && !unreadable(key) && warned_.insert(key).second)
    logWarning("key " + key + ": stored value is not a usable number, default used");
  // Returned as given, without a check against lo and hi.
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
// A borrowed pointer: the store must outlive its installation, or be uninstalled with null first.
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
  // Without a store the default itself goes through the range check.
  return slot() ? slot()->getInt(key, def, lo, hi, mode) : readInt(def, def, lo, hi, mode);
}
bool getSwitch(const std::string& key, bool def) { return slot() ? slot()->getSwitch(key, def) : def; }
bool unreadable(const std::string& key) { return slot() && slot()->unreadable(key); }
}  // namespace fileHandler

}  // namespace core
