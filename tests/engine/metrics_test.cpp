/*
 * Checks how a window size in pixels becomes a content area in units, how bars appear when the
 * shapes differ, and which picture file a screen gets. The pure functions are tested with tables
 * of numbers, and one test goes through a running engine to see that new metrics apply at once
 * while listeners hear of the resize a frame later. Origins are zero or negative: they give the
 * visible area's top left corner relative to the content, so a bar of 50 units reads as -50.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/renderer.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/testing/harness.h"

namespace eng {
namespace {

struct MetricsRow {
  int pxW, pxH;
  float contentW, contentH, scale, originX, originY, visibleW, visibleH;
  bool hiRes, extraWide;
};

class MetricsTable : public ::testing::TestWithParam<MetricsRow> {};

// For 2436 x 1125 the scale is 1125 / 800 = 1.40625, which makes 1732.27 units visible. The
// content width is the whole number 1732, and half of the remaining 0.27 gives the origin of
// -0.133.
TEST_P(MetricsTable, ContentAreaLetterboxAndPictureVariant) {
  const MetricsRow& r = GetParam();
  Metrics m = computeContentArea(r.pxW, r.pxH);
  EXPECT_EQ(m.contentW, r.contentW);
  EXPECT_EQ(m.contentH, r.contentH);
  EXPECT_NEAR(m.pxPerUnit, r.scale, 1e-3);
  EXPECT_NEAR(m.originX, r.originX, 2e-3);
  EXPECT_NEAR(m.originY, r.originY, 2e-3);
  EXPECT_NEAR(m.visibleW, r.visibleW, 0.01);
  EXPECT_NEAR(m.visibleH, r.visibleH, 0.01);
  EXPECT_NEAR(m.visibleW, m.contentW - 2 * m.originX, 0.01);
  EXPECT_EQ(m.hiRes(), r.hiRes);
  // An aspect of exactly 2, as in the 2000 x 1000 row, already counts as extra wide.
  EXPECT_EQ(m.visibleW / m.visibleH >= 2, r.extraWide);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MetricsTable,
    ::testing::Values(MetricsRow{2400, 1600, 1200, 800, 2.0f, 0, 0, 1200, 800, true, false},
                      MetricsRow{2048, 1536, 1200, 900, 1.7067f, 0, 0, 1200, 900, true, false},
                      MetricsRow{1920, 1080, 1422, 800, 1.35f, -0.111f, 0, 1422.22f, 800, true, false},
                      MetricsRow{1280, 720, 1422, 800, 0.9f, -0.111f, 0, 1422.22f, 800, false, false},
                      MetricsRow{2000, 1000, 1600, 800, 1.25f, 0, 0, 1600, 800, false, true},
                      MetricsRow{2436, 1125, 1732, 800, 1.40625f, -0.133f, 0, 1732.27f, 800, true, true},
                      // portrait window: the long side is still the content width
                      MetricsRow{1080, 1920, 1422, 800, 0.75949f, 0, -864, 1422, 2528, false, false}));

// The content stays 1422 x 800 as at launch. Width limits the scale: 1600 / 1422 = 1.125, so 1200
// pixels show about 1066.5 units, and the surplus over 800 is split into two bars of 133.25.
TEST(Metrics, ResizedWindowKeepsTheContentAndGrowsTheBars) {
  Metrics launch = computeContentArea(1920, 1080);
  Metrics m = letterbox(launch.contentW, launch.contentH, 1600, 1200);
  EXPECT_EQ(m.contentW, 1422);
  EXPECT_EQ(m.contentH, 800);
  EXPECT_NEAR(m.pxPerUnit, 1.125, 1e-3);
  EXPECT_NEAR(m.originX, 0, 1e-3);
  EXPECT_NEAR(m.originY, -133.25, 0.5);
}

TEST(Metrics, EngineResizeRecomputesAndQueuesTheResizeEvent) {
  testing::Harness h;
  int resizes = 0;
  h.engine().input().onResize([&] { ++resizes; });
  h.engine().resized(1600, 1200);
  // 1600 / 1200 = 4/3 pixels per unit shows 900 units of height, 100 more than the content, half
  // of it above.
  EXPECT_NEAR(h.engine().metrics().originY, -50, 1e-3);
  EXPECT_EQ(h.engine().metrics().contentW, 1200);
  EXPECT_EQ(resizes, 0);  // delivered by the next frame
  h.frames(1);
  EXPECT_EQ(resizes, 1);
}

// Which file a picture resolves to, by screen and by what exists on disk.
struct VariantRow {
  const char* path;
  bool hiRes;
  const char* expectFile;  // "" : nothing
};

TEST(PictureVariant, HighResolutionFileOnlyWhenPresentAndScreenAsksForIt) {
  const std::string dir = std::string(PELLUX_FIXTURES) + "/engine";
  const VariantRow rows[] = {
      {"pics/two.png", true, "pics/two@2x.png"},
      {"pics/two.png", false, "pics/two.png"},
      {"pics/one.png", true, "pics/one.png"},  // no @2x file: the base picture
      {"pics/none.png", true, ""},
      {"../engine/pics/two.png", false, ""},  // never outside the resources
      {"/etc/passwd", false, ""},
      {"", false, ""},
  };
  for (auto& r : rows) {
    // Starts true so that a false result proves the call wrote it, also when nothing was found.
    bool hi = true;
    std::string got = resolvePicture(dir, r.path, r.hiRes, &hi);
    std::string want = *r.expectFile ? dir + "/" + r.expectFile : "";
    EXPECT_EQ(got, want) << r.path << " hi=" << r.hiRes;
    // The flag tells which file was chosen, not what the screen asked for: one.png on a
    // high-resolution screen gives false.
    EXPECT_EQ(hi, std::string(r.expectFile).find("@2x") != std::string::npos) << r.path;
  }
}

}  // namespace
}  // namespace eng
