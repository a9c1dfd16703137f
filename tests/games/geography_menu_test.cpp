// From the real main menu: the Geography tile opens the game on its ocean background with a
// round under way; two exit taps bring the menu back, which removes the game and its clips.
#include <gtest/gtest.h>

#include "games/science/geography.h"
#include "tests/games/menu_tile.h"

namespace {

TEST(GeographyFromTheMenu, TheTileOpensARoundAndTheExitControlLeavesMidRound) {
  menutest::Menu m({.resources = PELLUX_ASSETS});
  m.tapTile("geography");
  m.h().advance(1100);
  ASSERT_EQ(m.scenes().current(), "geography");
  auto* g = dynamic_cast<pellux::games::GeographyScene*>(m.scenes().get("geography"));
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->background(), nullptr);
  EXPECT_EQ(g->background()->path(), "images/bg/ocean.jpg");
  EXPECT_GE(g->lastMode(), 1);
  EXPECT_FALSE(g->probe().empty());

  auto* x = g->exitControl().get();
  ASSERT_NE(x, nullptr);
  const auto xp = x->toContent({0, 0});
  menutest::leaveByExit(m, xp);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
  EXPECT_FALSE(m.scenes().exists("geography"));
  const auto [loads, unloads] = menutest::countClips(m.h().audio().log, [](const std::string& path) {
    return path.find("geography/") != std::string::npos && path.find("_def.mp3") != std::string::npos;
  });
  EXPECT_EQ(loads, 12);
  EXPECT_EQ(unloads, 12);
  m.h().advance(10000);
}

}  // namespace
