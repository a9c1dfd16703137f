// From the real main menu: the Animals tile opens the game on its forest background with a label
// round; two exit taps bring the menu back, which removes the game and its clips.
#include <gtest/gtest.h>

#include "games/science/animals.h"
#include "tests/games/menu_tile.h"

namespace {

TEST(AnimalsFromTheMenu, TheTileOpensALabelRoundAndTheExitControlLeavesCleanly) {
  menutest::Menu m({.resources = PELLUX_ASSETS});
  m.tapTile("animals");
  m.h().advance(1100);
  ASSERT_EQ(m.scenes().current(), "animals");
  auto* g = dynamic_cast<pellux::games::AnimalsScene*>(m.scenes().get("animals"));
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->background(), nullptr);
  EXPECT_EQ(g->background()->path(), "images/bg/forest.jpg");
  EXPECT_EQ(g->lastMode(), 1);
  EXPECT_EQ(g->labels().size(), 4u);

  auto* x = g->exitControl().get();
  ASSERT_NE(x, nullptr);
  const auto xp = x->toContent({0, 0});
  menutest::leaveByExit(m, xp);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
  EXPECT_FALSE(m.scenes().exists("animals"));
  const auto [loads, unloads] = menutest::countClips(m.h().audio().log, [](const std::string& path) {
    return path.find("_def.mp3") != std::string::npos;
  });
  EXPECT_EQ(loads, 5);
  EXPECT_EQ(unloads, 5);
  m.h().advance(10000);
}

}  // namespace
