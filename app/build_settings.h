#pragma once
// The settings of a build: store links, the support address, the credits' links and the stored
// form of the master PIN. They live here, in one place, and start-up copies them into the
// read-only build settings of core/build_settings.h that the screens read.
#include <string>

#include "core/classroom.h"
#include "screens/moregames/moregames.h"

namespace app {

struct BuildLinks {
  std::string reviewLink;
  std::string moreGamesLink;
};

// The links of one build ("ios", "mac", "kindle", "android", anything else: the web site).
BuildLinks buildLinks(const std::string& build);

// Fills supportMail, privacyLink, attributionsLink, the social links, the music credit, the
// companion app's key and masterPinHash. The master PIN's salted slow hash (crypto_pwhash_str)
// is set at configure time with -DPELLUX_MASTER_PIN_HASH=...; empty means the build has none.
void applyLinkSettings();

// The classroom activities' link scheme and reverse-domain identifier.
core::classroom::Settings classroomSettings();
// The more-games panel's catalogue of the studio's other apps, its two grids and the year gate's
// accepted ages.
moregames::Settings moreGamesSettings();

}  // namespace app
