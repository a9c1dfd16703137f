#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "core/file_handler.h"
#include "core/profile.h"
#include "engine/display/image.h"
#include "engine/display/renderer.h"
#include "engine/display/stage.h"
#include "engine/scene/scenes.h"
#include "engine/testing/harness.h"
#include "kit/media.h"
#include "screens/splash.h"

namespace {

using eng::testing::Harness;

TEST(Splash, ResizeXPFollowsTheCurrentLearnerAtOnce) {
  Harness h;
  auto session = app::start(h.engine(), {});
  h.frames(1);
  ASSERT_TRUE(xpbar.bar);
  EXPECT_DOUBLE_EQ(xpbar.amt, 0.75);  // a new learner has 10 points
  EXPECT_FLOAT_EQ(xpbar.frame->y, xpbar.hidey);
  EXPECT_FLOAT_EQ(xpbar.hidey - xpbar.goaly, 294);

  core::fileHandler::setValue(core::profile::key("exp_", core::profile::currentId), 3);
  screens::resizeXP();
  EXPECT_DOUBLE_EQ(xpbar.amt, 0);
  EXPECT_FLOAT_EQ(xpbar.bar->xScale, 0.001f);
  // Fill above the backing, frame above the fill.
  auto& stage = h.engine().stage();
  EXPECT_LT(stage.indexOf(xpbar.bg.get()), stage.indexOf(xpbar.bar.get()));
  EXPECT_LT(stage.indexOf(xpbar.bar.get()), stage.indexOf(xpbar.frame.get()));
}

TEST(Splash, LogoThenTitleThenMenu) {
  Harness h;
  auto session = app::start(h.engine(), {});
  auto* logo = dynamic_cast<eng::Image*>(h.find("splash.logo"));
  auto* title = dynamic_cast<eng::Image*>(h.find("splash.title"));
  ASSERT_TRUE(logo && title);
  h.advance(400);
  EXPECT_FLOAT_EQ(logo->alpha, 1);  // faded in over 350 ms
  EXPECT_FLOAT_EQ(title->alpha, 0);
  h.advance(1300);
  EXPECT_FLOAT_EQ(logo->alpha, 0);  // held 900 ms, faded out 350 ms
  h.advance(720);
  EXPECT_FLOAT_EQ(title->xScale, 1);  // 50 ms later, 750 ms of growth (done at 2400 ms)
  EXPECT_FLOAT_EQ(title->alpha, 1);
  EXPECT_TRUE(sounds.empty());  // the media come 50 ms after the title
  h.advance(100);
  EXPECT_EQ(sounds.size(), 24u);
  EXPECT_EQ(h.audio().plays().size(), 0u);
}

// Drawn one a frame through the splash, the menu's pictures are ready when it is built: its first
// frame decodes none of them.
TEST(Splash, MenuPicturesAreDecodedBeforeTheMenuIsBuilt) {
  eng::testing::HarnessOpts o;
  o.resourcesDir = PELLUX_ASSETS;
  o.pixelW = 480;
  o.pixelH = 320;
  Harness h(o);
  auto& e = h.engine();
  if (!std::filesystem::exists(PELLUX_ASSETS "/images/bg/summer/bg.jpg")) GTEST_SKIP() << "no generated assets";
  auto session = app::start(e, {});
  for (h.frames(1); e.scenes().current() == "splash" && e.now() < 6000; h.frames(1)) e.render();
  ASSERT_EQ(e.scenes().current(), "selectLevel");
  int loads = e.renderer().pictureLoads();
  e.render();
  EXPECT_EQ(e.renderer().pictureLoads(), loads) << "the menu's first frames decode no picture";
}

}  // namespace
