// From the real main menu: the Photosynthesis tile opens the game's intro; the exit control stays
// usable over the slides, and two taps bring the menu back, which removes the game and its clips.
#include <gtest/gtest.h>

#include "games/science/photosynth.h"
#include "tests/screens/menu_fixture.h"

namespace {

TEST(PhotosynthFromTheMenu, TheTileOpensTheIntroAndTheExitControlLeavesMidIntro) {
  menutest::Menu m({.resources = PELLUX_ASSETS});
  m.tapTile("photosynth");
  m.h().advance(1100);
  ASSERT_EQ(m.scenes().current(), "photosynth");
  auto* g = dynamic_cast<pellux::games::PhotosynthScene*>(m.scenes().get("photosynth"));
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->introShowing());
  EXPECT_EQ(g->background()->path(), "images/bg/vines.jpg");

  const auto xp = g->exitControl()->toContent({0, 0});
  m.h().tap(xp.x, xp.y);
  m.h().advance(100);
  m.h().tap(xp.x, xp.y);
  m.h().advance(700);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
  EXPECT_FALSE(m.scenes().exists("photosynth"));
  int loads = 0, unloads = 0;
  for (const auto& e : m.h().audio().log)
    if (e.path.find("voices/photo/") != std::string::npos) {
      loads += e.op == "load";
      unloads += e.op == "unload";
    }
  EXPECT_EQ(loads, 11);
  EXPECT_EQ(unloads, 11);
  m.h().advance(20000);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
}

}  // namespace
