#pragma once
// The key/value store: one file per key in the documents folder ("<key>.txt", the value's text
// and nothing else), written atomically, with an in-memory cache for the run.
//
// The app makes one KeyStore at start-up and installs it; `core::fileHandler::getValue` and
// `setValue` then reach it from anywhere. Tests make their own stores (a restart is a new store on
// the same folder).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/atomic_file.h"
#include "core/value.h"

namespace core {

// How a value reaches the disk. Now: flushed to it before setValue returns. Soon: written and
// flushed by the store's writer thread while the caller goes on, for what the frame must not wait
// for (an answer's points, a count of menu openings, a default): a flush waits for the disk, tens of
// milliseconds and more on a busy one, and there even the rename that puts a file in place can wait
// seconds for the file system's journal. Without the writer (headless runs and tests, which meet
// no power cut) a Soon value is written before setValue returns, leaving the flush to the system.
enum class Flush { Now, Soon };

class KeyStore {
 public:
  explicit KeyStore(std::string documentsDir);
  ~KeyStore();  // writes what the writer thread still holds
  KeyStore(const KeyStore&) = delete;
  KeyStore& operator=(const KeyStore&) = delete;

  // The key's value: the cached one, else its file's text with trailing CR/LF removed, else the
  // default, which is then stored. "true"/"false" always come back as booleans. A refused key or
  // an unreadable file gives the default without writing anything.
  Value getValue(const std::string& key, const Value& def);
  // Caches the value and writes its text form at once. False when the key is refused or the
  // write failed; the old file then stays as it was, and the run goes on with the new value.
  // A Soon write handed to the writer is true at once; its failure is only logged.
  bool setValue(const std::string& key, const Value& value, Flush flush = Flush::Now);

  // Soon writes go to the store's writer thread (off: they are written before setValue returns,
  // so that tests and headless runs meet the disk in the same steps every time).
  void setBackgroundWrites(bool on) { background_ = on; }
  // Waits until every Soon write handed over so far is on disk (or has failed).
  void settle();
  // Tests: the writer thread leaves its queue alone while held.
  void holdBackgroundWrites(bool on);

  // Stores the value only when the key has no file at all (nor a cached value): a first-run step
  // that must never overwrite what a learner has. True when it was stored.
  bool storeIfMissing(const std::string& key, const Value& value);
  // True when the key's file exists but could not be read this run (its default stands in).
  bool unreadable(const std::string& key) const;

  // A stored whole number checked against [lo, hi] (see readInt). A bad stored value gives the
  // fallback in memory only: its file is left as it is, and the key's name (never the value) is
  // logged once a run.
  int getInt(const std::string& key, int def, int lo, int hi, OutOfRange mode = OutOfRange::Default);
  // A switch: on unless it reads "false" (a missing key stores `def`); another text is logged.
  bool getSwitch(const std::string& key, bool def);

  // Keys are [A-Za-z0-9_]{1,64}: they name files, so nothing else may reach a path.
  static bool validKey(std::string_view key);
  std::string pathOf(const std::string& key) const;
  const std::string& documents() const { return docs_; }

  // Larger key files count as unreadable.
  static constexpr size_t kMaxFileBytes = 64 * 1024;

  // Tests: every following write fails in this way (nullopt: writes work again).
  void setWriteFault(std::optional<WriteFault> f) { fault_ = f; }

 private:
  std::string docs_;
  std::unordered_map<std::string, Value> cache_;
  std::unordered_set<std::string> unreadable_;
  std::unordered_set<std::string> warned_;  // keys whose bad value was logged (once a run)
  std::optional<WriteFault> fault_;
  struct Writer;
  std::unique_ptr<Writer> writer_;  // made at the first background write
  bool background_ = false;
};

// The app's store, as the global `fileHandler` of the screens and games.
namespace fileHandler {
void install(KeyStore* store);  // null uninstalls
KeyStore* installed();
// Without an installed store: the default (normalized), nothing stored.
Value getValue(const std::string& key, const Value& def);
bool setValue(const std::string& key, const Value& value, Flush flush = Flush::Now);
int getInt(const std::string& key, int def, int lo, int hi, OutOfRange mode = OutOfRange::Default);
bool getSwitch(const std::string& key, bool def);
bool unreadable(const std::string& key);
}  // namespace fileHandler

}  // namespace core
