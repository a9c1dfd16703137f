// From the real main menu: the Photosynthesis tile opens the game's intro; the exit control stays
// usable over the slides, and two taps bring the menu back, which removes the game and its clips.
#include <gtest/gtest.h>

#include "games/science/photosynth.h"
#include "tests/games/menu_tile.h"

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
  menutest::leaveByExit(m, xp);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
  EXPECT_FALSE(m.scenes().exists("photosynth"));
  const auto [loads, unloads] = menutest::countClips(m.h().audio().log, [](const std::string& path) {
    return path.find("voices/photo/") != std::string::npos;
  });
  EXPECT_EQ(loads, 11);
  EXPECT_EQ(unloads, 11);
  m.h().advance(20000);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
}

}  // namespace
