// From the real main menu: the Word Bingo tile opens the game with its board, balloons and exit
// control on top; two exit taps bring the menu back, which removes the game.
#include <gtest/gtest.h>

#include "games/language/bingo.h"
#include "tests/games/menu_tile.h"

namespace {

TEST(BingoFromTheMenu, TheTileOpensABoardAndTheExitControlLiesAboveEverything) {
  menutest::Menu m({.resources = PELLUX_ASSETS});
  m.tapTile("bingo");
  m.h().advance(1100);
  ASSERT_EQ(m.scenes().current(), "bingo");
  auto* g = dynamic_cast<pellux::games::BingoScene*>(m.scenes().get("bingo"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(int(g->cells().size()), g->boardSize() * g->boardSize());
  EXPECT_EQ(g->balloons().size(), 22u);
  EXPECT_EQ(g->background()->path(), "images/bg/rays.jpg");
  auto* x = g->exitControl().get();
  ASSERT_NE(x, nullptr);
  const auto& kids = g->view().children();
  const int exitAt = g->view().indexOf(x);
  const int controlsAt = g->view().indexOf(m.h().find("restartButton")->parent());
  ASSERT_GE(controlsAt, 0);
  EXPECT_GT(exitAt, controlsAt);
  EXPECT_GT(exitAt, g->view().indexOf(g->balloons().front().image->parent()));
  EXPECT_EQ(kids.front(), g->background());

  const auto xp = x->toContent({0, 0});
  menutest::leaveByExit(m, xp);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
  EXPECT_FALSE(m.scenes().exists("bingo"));
  m.h().advance(10000);  // nothing of the game runs on
}

}  // namespace
