// From the real main menu: the Skip Counting tile opens the game after the half-second wait and
// the 500 ms cross-fade; two exit taps bring the menu back, which removes the game.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "games/math/counting.h"
#include "tests/games/menu_tile.h"

namespace {

TEST(CountingFromTheMenu, TheTileOpensTheGameAfterTheCrossFade) {
  menutest::Menu m({.resources = PELLUX_ASSETS});
  m.tapTile("counting");
  m.h().advance(400);
  EXPECT_FALSE(m.scenes().exists("counting"));
  m.h().advance(150);  // 500 ms after the tap the cross-fade begins
  ASSERT_TRUE(m.scenes().exists("counting"));
  auto* g = dynamic_cast<pellux::games::CountingScene*>(m.scenes().get("counting"));
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->sceneActive());
  EXPECT_TRUE(g->bubbles().empty());
  m.h().advance(550);
  EXPECT_EQ(m.scenes().current(), "counting");
  EXPECT_TRUE(g->sceneActive());
  EXPECT_EQ(int(g->bubbles().size()), g->countGoal());
  ASSERT_NE(g->background(), nullptr);
  EXPECT_EQ(g->background()->path(), "images/bg/trees.jpg");
  EXPECT_FLOAT_EQ(m.engine().physics().gravity().y, 4);

  // Two taps on the exit control: back to the menu, which removes the game.
  auto* x = g->exitControl().get();
  ASSERT_NE(x, nullptr);
  const auto xp = x->toContent({0, 0});
  menutest::leaveByExit(m, xp);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
  EXPECT_FALSE(m.scenes().exists("counting"));
  m.h().advance(10000);  // nothing of the game runs on
}

}  // namespace
