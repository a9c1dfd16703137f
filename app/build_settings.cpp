#include "app/build_settings.h"

#include <map>

#include "app/globals.h"

namespace app {

namespace {

const char* const kWebsite = "https://pellux.example.org/";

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
  return {kWebsite, kWebsite};
}

void applyLinkSettings() {
  ::supportMail = "support@pellux.example.org";
  ::privacyLink = std::string(kWebsite) + "privacy";
  ::attributionsLink = std::string(kWebsite) + "attributions";
  ::socialAppLink = "pelluxsocial://page/pellux";
  ::socialWebLink = "https://social.example.org/pellux";
  ::musicCredit = "Music: \"Pellux Tune\", made for this app";
  ::musicLicenseLink = "https://creativecommons.org/licenses/by/3.0/";
  ::companionAppKey = "pellux_companion";
#ifdef PELLUX_MASTER_PIN_HASH
  ::masterPinHash = PELLUX_MASTER_PIN_HASH;
#endif
}

}  // namespace app
