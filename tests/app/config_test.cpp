/*
 * Checks the settings that follow from a build name, a platform version text and the screen's
 * metrics. The results are read from shared globals such as reviewLink and screenLeft, so each
 * test sets them up itself before it reads them.
 */
#include <gtest/gtest.h>

#include "app/config.h"
#include "core/build_settings.h"
#include "core/core.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"

namespace app {
namespace {

TEST(Config, BuildRules) {
  struct Row {
    const char* build;
    bool school, noLinks, fullscreen, backKey;
  };
  const Row rows[] = {
      {"android", false, false, false, true}, {"ios", false, false, false, false},
      {"mac", false, false, false, false},    {"kindle", false, false, false, true},
      {"generic", false, false, false, true}, {"win32", true, true, true, false},
  };
  for (const Row& r : rows) {
    bool fs = applyBuildSettings(r.build);
    EXPECT_EQ(deviceBuild, r.build);
    EXPECT_EQ(schoolVersion, r.school) << r.build;
    EXPECT_EQ(disableExternalLinking, r.noLinks) << r.build;
    EXPECT_EQ(fs, r.fullscreen) << r.build;
    EXPECT_EQ(core::hasKeyListener(r.build), r.backKey) << r.build;
    EXPECT_FALSE(reviewLink.empty()) << r.build;
    EXPECT_FALSE(moreGamesLink.empty()) << r.build;
  }
  // The links are overwritten by each call, so the first one is copied before the build changes.
  applyBuildSettings("android");
  std::string android = reviewLink;
  applyBuildSettings("generic");
  EXPECT_NE(android, reviewLink);  // stores differ; the generic build points at the web site
}

TEST(Config, VersionRule) {
  // The rule is not simply "major.minor": "10.3.3" gives 10.3, but "9.3.5" must give 0, while "8"
  // and "6.0" are taken as they are.
  const std::pair<const char*, double> rows[] = {
      {"12.2.1", 12.2}, {"10.3.3", 10.3}, {"9.3.5", 0}, {"11.4", 11.4}, {"", 0},
      {"abc", 0},       {"8", 8},         {"6.0", 6.0}, {"13", 13},     {"5.x1", 0},
  };
  for (const auto& [text, want] : rows) EXPECT_DOUBLE_EQ(platformVersionNumber(text), want) << text;
}

TEST(Config, ScreenMetricsAndWideScreens) {
  struct Row {
    eng::Metrics m;
    float left, right, width, height;
    bool extraWide;
    float splashW;
  };
  auto metrics = [](float cw, float ch, float ox, float oy) {
    eng::Metrics m;
    m.contentW = cw;
    m.contentH = ch;
    m.originX = ox;
    m.originY = oy;
    return m;
  };
  // In the third row an origin of -100 widens the screen on both sides: it runs from -100 to 1300,
  // 1400 wide, and its middle stays at 600. The last row is one unit short of 2:1 and so is not
  // extra wide.
  const Row rows[] = {
      {metrics(1200, 800, 0, 0), 0, 1200, 1200, 800, false, 2134},
      {metrics(1600, 800, 0, 0), 0, 1600, 1600, 800, true, 2604},    // exactly 2:1
      {metrics(1200, 800, -100, 0), -100, 1300, 1400, 800, false, 2134},
      {metrics(1599, 800, 0, 0), 0, 1599, 1599, 800, false, 2134},
  };
  for (const Row& r : rows) {
    // The metrics are updated before the wide-screen step, so that each row is judged by its own
    // screen and not by the one before.
    updateScreenMetrics(r.m);
    computeWideScreen();
    EXPECT_FLOAT_EQ(screenLeft, r.left);
    EXPECT_FLOAT_EQ(screenRight, r.right);
    EXPECT_FLOAT_EQ(screenWidth, r.width);
    EXPECT_FLOAT_EQ(screenHeight, r.height);
    EXPECT_FLOAT_EQ(screenMiddleX, r.m.contentW / 2);
    EXPECT_EQ(extraWideScreen, r.extraWide);
    EXPECT_FLOAT_EQ(bg_sizes.splash_w, r.splashW);
  }
}

}  // namespace
}  // namespace app
