#pragma once
// Values that differ per build or that a deployment may change: store links, the support mail
// address and the stored form of the master PIN. Kept in one place so they never hide in code.
#include <string>

namespace app {

struct BuildLinks {
  std::string reviewLink;
  std::string moreGamesLink;
};

// The links of one build ("ios", "mac", "kindle", "android", anything else: the web site).
BuildLinks buildLinks(const std::string& build);

// Where parents write to, and the web pages the credits open.
const std::string& supportMail();
const std::string& websiteLink();
const std::string& privacyLink();
// Salted slow hash of the build's master PIN (libsodium crypto_pwhash_str format); empty when the
// build has none. Set at configure time with -DPELLUX_MASTER_PIN_HASH=...
const std::string& masterPinHash();

}  // namespace app
