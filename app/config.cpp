#include "app/config.h"

#include <cctype>
#include <charconv>

#include "app/build_settings.h"
#include "app/globals.h"
#include "engine/core/engine.h"
#include "screens/screen_metrics.h"

namespace app {

void updateScreenMetrics(const eng::Metrics& m) { screens::updateScreenMetrics(m); }

void computeWideScreen() {
  extraWideScreen = screenHeight > 0 && screenWidth / screenHeight >= 2;
  bg_sizes = extraWideScreen ? BgSizes{2604, 1651, 2466, 1644} : BgSizes{2134, 1352, 1800, 1200};
}

bool applyBuildSettings(const std::string& build) {
  deviceBuild = build;
  bool fullscreen = false;
  schoolVersion = false;
  if (deviceBuild == "win32") {
    schoolVersion = true;
    fullscreen = true;
  }
  disableExternalLinking = schoolVersion;
  BuildLinks l = buildLinks(deviceBuild);
  reviewLink = l.reviewLink;
  moreGamesLink = l.moreGamesLink;
  return fullscreen;
}

double platformVersionNumber(const std::string& versionText) {
  std::string head = versionText.substr(0, 4);
  // The whole prefix must read as a number: "9.3." is none.
  bool dot = false, digit = false;
  for (char c : head) {
    if (c == '.') {
      if (dot) return 0;
      dot = true;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else {
      return 0;
    }
  }
  if (!digit) return 0;
  // from_chars ignores the locale: a comma locale must not change the rule.
  double v = 0;
  std::from_chars(head.data(), head.data() + head.size(), v);
  return v;
}

}  // namespace app
