/*
 * Turns a build name into the shared build settings and a version text into a number, and passes
 * the metric updates on to the code that owns them.
 */
#include "app/config.h"

#include <cctype>
#include <charconv>

#include "app/build_settings.h"
#include "core/build_settings.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "screens/screen_metrics.h"

namespace app {

void updateScreenMetrics(const eng::Metrics& m) { screens::updateScreenMetrics(m); }

void computeWideScreen() { core::computeWideScreen(); }

bool applyBuildSettings(const std::string& build) {
  core::BuildSettings s = core::buildSettings();
  s.deviceBuild = build;
  bool fullscreen = false;
  // Cleared first because the settings outlive a session: an earlier win32 start in the same
  // process would otherwise leave it set.
  s.schoolVersion = false;
  if (s.deviceBuild == "win32") {
    s.schoolVersion = true;
    fullscreen = true;
  }
  s.disableExternalLinking = s.schoolVersion;
  BuildLinks l = buildLinks(s.deviceBuild);
  s.reviewLink = l.reviewLink;
  s.moreGamesLink = l.moreGamesLink;
  core::setBuildSettings(s);
  return fullscreen;
}

double platformVersionNumber(const std::string& versionText) {
  std::string head = versionText.substr(0, 4);
  // The whole prefix must read as a number: "9.3." is none.
  bool dot = false, digit = false;
  for (char c : head) {
    if (c == '.') {
      // A second dot voids the whole prefix: "9.3.5" is cut to "9.3." and gives 0, while "12.2.1"
      // is cut to "12.2".
      if (dot) return 0;
      dot = true;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else {
      return 0;
    }
  }
  // Empty text and a lone "." reach this point without a digit.
  if (!digit) return 0;
  // from_chars ignores the locale: a comma locale must not change the rule.
  double v = 0;
  std::from_chars(head.data(), head.data() + head.size(), v);
  return v;
}

}  // namespace app
