#include "screens/parents/pin.h"

#include <sodium.h>

#include "core/build_settings.h"
#include "core/file_handler.h"
#include "core/log.h"

namespace screens::pin {

namespace {

constexpr const char* kKey = "pin";
constexpr const char* kNone = "tbd";

bool ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

std::string storedText() {
  core::Value v = core::fileHandler::getValue(kKey, kNone);
  // A file that is there but cannot be read must not pass for "no PIN".
  if (core::fileHandler::unreadable(kKey)) return std::string("\x01");
  // A boolean or a number is no form this app ever wrote.
  return v.isText() ? v.asText() : std::string("\x01");
}

bool looksHashed(const std::string& s) { return s.rfind("$argon2", 0) == 0 && s.size() < crypto_pwhash_STRBYTES; }

// The store keeps a value it could not write for the rest of the run; a PIN change that did not
// reach disk must not be in force either, so the old value goes back.
bool replaceStored(const std::string& text) {
  const core::Value old = core::fileHandler::getValue(kKey, kNone);
  if (core::fileHandler::setValue(kKey, text)) return true;
  core::fileHandler::setValue(kKey, old);
  return false;
}

}  // namespace

bool wellFormed(const std::string& digits) {
  if (digits.size() != 4) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string hash(const std::string& digits) {
  if (!ready()) return {};
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, digits.data(), digits.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  return std::string(out);
}

bool matches(const std::string& hashed, const std::string& digits) {
  if (!ready() || !looksHashed(hashed) || !wellFormed(digits)) return false;
  return crypto_pwhash_str_verify(hashed.c_str(), digits.data(), digits.size()) == 0;
}

bool migrateLegacy() {
  const std::string s = storedText();
  if (!wellFormed(s)) return false;
  const std::string h = hash(s);
  if (h.empty() || !core::fileHandler::setValue(kKey, h)) {
    core::logWarning("pin: could not replace the older stored form");
    return false;
  }
  return true;
}

State state() {
  migrateLegacy();
  const std::string s = storedText();
  if (s == kNone) return State::None;
  // An older form that could not be migrated still counts as that PIN.
  if (looksHashed(s) || wellFormed(s)) return State::Set;
  // Fail closed, but say which file is at fault (never its content) and how to recover.
  core::logWarning("pin.txt is damaged or unreadable: only the master PIN opens the parents' area; "
                   "to recover, quit the app and delete pin.txt in the documents folder (see README)");
  return State::Broken;
}

bool verify(const std::string& digits) {
  if (!wellFormed(digits)) return false;
  migrateLegacy();
  const std::string s = storedText();
  bool ok = false;
  if (looksHashed(s)) {
    ok = matches(s, digits);
  } else if (wellFormed(s)) {
    ok = sodium_memcmp(s.data(), digits.data(), 4) == 0;
  }
  if (!ok && !masterPinHash.empty()) ok = matches(masterPinHash, digits);
  return ok;
}

bool store(const std::string& digits) {
  if (!wellFormed(digits)) return false;
  const std::string h = hash(digits);
  if (h.empty()) {
    core::logWarning("pin: hashing failed");
    return false;
  }
  return replaceStored(h);
}

bool clear() { return replaceStored(kNone); }

}  // namespace screens::pin
