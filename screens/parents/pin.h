#pragma once
// The parents' area PIN, held under the key `pin`: "tbd" when none is set, otherwise a salted slow
// hash (libsodium crypto_pwhash_str, interactive limits). Four plain digits, as older versions
// stored them, still count as that PIN and are replaced by their hash the first time they are
// read. The digits themselves are never stored, shown or logged.
#include <string>

namespace screens::pin {

enum class State {
  None,    // "tbd": the area opens without a PIN
  Set,     // a hash this build can check
  Broken,  // anything else: only the master PIN opens (fail closed)
};

// Reads the stored value, migrating an older plain-text PIN first.
State state();
inline bool isSet() { return state() != State::None; }

// Four digits 0-9 and nothing else.
bool wellFormed(const std::string& digits);

// True when the digits match the stored PIN or the build's master PIN (`masterPinHash`).
bool verify(const std::string& digits);

// Stores the digits' hash; false when nothing reached disk (the old value stays in force).
bool store(const std::string& digits);
// Stores "tbd"; false when nothing reached disk.
bool clear();

// The one-way form: crypto_pwhash_str of the digits (empty when hashing failed).
std::string hash(const std::string& digits);
// Constant-time check of digits against a crypto_pwhash_str line; a malformed line never matches.
bool matches(const std::string& hashed, const std::string& digits);

// Replaces an older plain-text PIN by its hash (done by state() too). True when a migration ran.
bool migrateLegacy();

}  // namespace screens::pin
