#include "app/build_settings.h"

#include <map>

namespace app {

namespace {

const std::string kWebsite = "https://pellux.example.org/";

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

const std::string& supportMail() {
  static const std::string s = "support@pellux.example.org";
  return s;
}
const std::string& websiteLink() { return kWebsite; }
const std::string& privacyLink() {
  static const std::string s = kWebsite + "privacy";
  return s;
}

const std::string& masterPinHash() {
#ifdef PELLUX_MASTER_PIN_HASH
  static const std::string s = PELLUX_MASTER_PIN_HASH;
#else
  static const std::string s;
#endif
  return s;
}

}  // namespace app
