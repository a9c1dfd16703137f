/*
 * Starts the app inside the test harness, moves its clock on by hand and checks what stands at
 * chosen moments. The object returned by start is kept to the end of each test, and the harness
 * outlives it.
 */
#include <gtest/gtest.h>

#include "app/startup.h"
#include "engine/scene/scenes.h"
#include "engine/testing/harness.h"
#include "kit/media.h"

namespace {

using eng::testing::Harness;

TEST(Startup, SplashHandsOverToTheMenuOnTime) {
  Harness h;
  auto session = app::start(h.engine(), {});
  auto& scenes = h.engine().scenes();
  h.frames(1);
  EXPECT_EQ(scenes.current(), "splash");
  // Logo 350 + 900 + 350 ms, title 50 + 750 ms, media 50 ms later, the menu 700 ms after that.
  h.advance(3100);
  // The parts add up to 3150 ms, so 3100 ms stops just short of the change and the next 150 ms
  // passes it.
  EXPECT_EQ(scenes.current(), "splash");
  EXPECT_EQ(sounds.size(), 24u);
  EXPECT_TRUE(music);
  EXPECT_EQ(imgCache.size(), 5u);
  h.advance(150);
  EXPECT_EQ(scenes.current(), "selectLevel");
  h.frames(2);
  EXPECT_FALSE(scenes.exists("splash"));
  EXPECT_NE(h.find("xpbar"), nullptr);
}

TEST(Startup, ReservesTheFirstThreeChannels) {
  Harness h;
  auto session = app::start(h.engine(), {});
  EXPECT_EQ(h.engine().audio().reservedChannels(), 3);
}

TEST(Startup, BackKeyOnTheMenuLeavesTheAppOnBuildsWithTheKey) {
  Harness h;
  auto session = app::start(h.engine(), {"generic"});
  h.advance(3500);
  ASSERT_EQ(h.engine().scenes().current(), "selectLevel");
  EXPECT_FALSE(h.key("back"));
  EXPECT_TRUE(h.engine().quitting());
}

}  // namespace
