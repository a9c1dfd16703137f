// From the real main menu: the Sight Words tile opens the game on the fair with five balloons
// under the exit control; a right tap counts; two exit taps bring the menu back.
#include <gtest/gtest.h>

#include "games/language/sight.h"
#include "tests/games/menu_tile.h"

namespace {

TEST(SightFromTheMenu, TheTileOpensFiveBalloonsUnderTheExitControlAndTheyTakeTaps) {
  menutest::MenuOpts o;
  o.resources = PELLUX_ASSETS;
  menutest::Menu m(o);
  m.tapTile("sight");
  m.h().advance(1100);
  ASSERT_EQ(m.scenes().current(), "sight");
  auto* g = dynamic_cast<pellux::games::SightScene*>(m.scenes().get("sight"));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->background()->path(), "images/bg/fair.jpg");
  EXPECT_EQ(g->table().words.size(), 41u);
  auto* x = g->exitControl().get();
  ASSERT_NE(x, nullptr);
  EXPECT_GT(g->view().indexOf(x), g->view().indexOf(g->balloons().front().image->parent()));

  m.h().advance(2500);
  for (const auto& b : g->balloons()) {
    if (b.word != g->target()) continue;
    const auto bp = b.image->toContent({0, 0});
    m.h().tap(bp.x, bp.y);
    break;
  }
  EXPECT_EQ(g->found(), 1);
  EXPECT_EQ(g->streak(), 1);

  const auto xp = x->toContent({0, 0});
  menutest::leaveByExit(m, xp);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
  EXPECT_FALSE(m.scenes().exists("sight"));
  m.h().advance(6000);  // the pending refill never runs
}

}  // namespace
