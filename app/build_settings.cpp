/*
 * Supplies the app's fixed data in two ways: link settings are written into the core's shared
 * build settings, while the classroom and more-games settings are returned by value for start-up
 * to hand on. The store links of a build come from a table lookup that applyBuildSettings calls.
 * That function and applyLinkSettings each copy the whole shared struct, change their own fields
 * and store it back, so neither wipes what the other wrote.
 */
#include "app/build_settings.h"

#include <cstdio>
#include <map>

#include "core/build_settings.h"

namespace app {

namespace {

// The closing slash matters: page names are appended directly, as in the privacy link.
const char* const kWebsite = "https://pellux.example.org/";

// Built on the first call and then shared. Each row gives the review link first and the more-games
// link second, the field order of BuildLinks.
const std::map<std::string, BuildLinks>& links() {
  static const std::map<std::string, BuildLinks> m = {
      {"ios", {"https://apps.apple.com/app/id0000000000?action=write-review",
               "https://apps.apple.com/developer/id0000000000"}},
      {"mac", {"https://apps.apple.com/app/id0000000001?mt=12", "https://apps.apple.com/developer/id0000000000"}},
      {"kindle", {"https://www.amazon.com/gp/mas/dl/android?p=org.pellux.app",
                  "https://www.amazon.com/gp/mas/dl/android?showAll=1&p=org.pellux.app"}},
      {"android", {"https://play.google.com/store/apps/details?id=org.pellux.app",
                   "https://play.google.com/store/apps/developer?id=Pellux"}},
  };
  return m;
}

}  // namespace

BuildLinks buildLinks(const std::string& build) {
  auto it = links().find(build);
  if (it != links().end()) return it->second;
  // "generic" and "win32" are accepted builds without a row in the table, so both of their links
  // are the web site.
  return {kWebsite, kWebsite};
}

void applyLinkSettings() {
  core::BuildSettings s = core::buildSettings();
  s.supportMail = "support@pellux.example.org";
  s.privacyLink = std::string(kWebsite) + "privacy";
  s.attributionsLink = std::string(kWebsite) + "attributions";
  s.socialAppLink = "pelluxsocial://page/pellux";
  s.socialWebLink = "https://social.example.org/pellux";
  s.musicCredit = "Music: \"Pellux Tune\", made for this app";
  s.musicLicenseLink = "https://creativecommons.org/licenses/by/3.0/";
  s.companionAppKey = "pellux_companion";
#ifdef PELLUX_MASTER_PIN_HASH
  // Without the define the field keeps whatever the core settings already held.
  s.masterPinHash = PELLUX_MASTER_PIN_HASH;
#endif
  core::setBuildSettings(s);
}

core::classroom::Settings classroomSettings() { return {"pellux", "org.pellux.app."}; }

moregames::Settings moreGamesSettings() {
  struct App {
    const char* key;
    const char* name;
    bool onMac;
  };
  // The studio's other apps. Store links are placeholders, numbered by place, until real ones exist.
  static const App apps[] = {
      {"spellbee", "Spelling Bee", true},     {"mathrace", "Math Race", true},
      {"clockwise", "Clock Wise", true},      {"moneybox", "Money Box", true},
      {"shapeland", "Shape Land", true},      {"letterlab", "Letter Lab", true},
      {"readaloud", "Read Aloud", true},      {"rhymetime", "Rhyme Time", true},
      {"planetpals", "Planet Pals", true},    {"oceanquest", "Ocean Quest", true},
      {"bugbuddies", "Bug Buddies", true},    {"weatherwhiz", "Weather Whiz", true},
      {"mapmakers", "Map Makers", true},      {"pianopaws", "Piano Paws", true},
      {"colormix", "Color Mix", false},       {"tangramtown", "Tangram Town", false},
      {"countingcows", "Counting Cows", false}, {"timestables", "Times Tables", false},
      {"sightsafari", "Sight Safari", false}, {"farmfriends", "Farm Friends", false},
      {"rocketreader", "Rocket Reader", false}, {"puzzlepond", "Puzzle Pond", false},
  };
  moregames::Settings s;
  int n = 0;
  for (const App& a : apps) {
    char num[8];
    // The number is the app's place in the array, padded to two digits: spellbee gets 01, colormix
    // 15. Inserting an app in the middle shifts the iOS and Mac ids of those after it; Android and
    // Kindle links depend on the key alone.
    std::snprintf(num, sizeof num, "%02d", ++n);
    const std::string key = a.key;
    moregames::Entry e;
    e.name = a.name;
    e.ios = std::string("https://apps.apple.com/app/id10000000") + num;
    e.mac = a.onMac ? std::string("https://apps.apple.com/app/id20000000") + num + "?mt=12" : "";
    e.android = "https://play.google.com/store/apps/details?id=org.pellux." + key;
    e.kindle = "https://www.amazon.com/gp/mas/dl/android?p=org.pellux." + key;
    s.gameCatalogue[key] = e;
  }
  // Both grids hold catalogue keys. The Mac grid names only apps with onMac set, so none of its
  // entries has an empty Mac link.
  s.macGrid = {"spellbee", "mathrace", "clockwise", "moneybox", "shapeland", "letterlab",
               "readaloud", "rhymetime", "planetpals", "oceanquest", "bugbuddies", "weatherwhiz"};
  s.otherGrid = {"spellbee",  "mathrace",  "clockwise", "moneybox",     "shapeland",   "letterlab",
                 "readaloud", "colormix", "tangramtown", "countingcows", "timestables", "sightsafari"};
  s.minAge = 18;
  s.maxAge = 100;
  return s;
}

}  // namespace app
