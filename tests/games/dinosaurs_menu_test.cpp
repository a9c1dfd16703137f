// From the real main menu: the Dinosaurs & Fossils tile opens the slideshow on its black cover;
// two exit taps in the middle of it bring the menu back, which removes the game and its clips.
#include <gtest/gtest.h>

#include "games/science/dinosaurs.h"
#include "tests/games/menu_tile.h"

namespace {

TEST(DinosaursFromTheMenu, TheTileOpensTheSlideshowAndTheExitControlLeavesMidIntro) {
  menutest::Menu m({.resources = PELLUX_ASSETS});
  m.tapTile("dinosaurs");
  m.h().advance(1100);
  ASSERT_EQ(m.scenes().current(), "dinosaurs");
  auto* g = dynamic_cast<pellux::games::DinosaursScene*>(m.scenes().get("dinosaurs"));
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->background(), nullptr);
  EXPECT_EQ(g->background()->path(), "images/bg/dino.jpg");
  EXPECT_TRUE(g->introShowing());
  EXPECT_EQ(g->slideIndex(), 1);

  auto* x = g->exitControl().get();
  ASSERT_NE(x, nullptr);
  const auto xp = x->toContent({0, 0});
  EXPECT_EQ(m.h().topmostAt(xp.x, xp.y), x);  // above the slides
  menutest::leaveByExit(m, xp);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
  EXPECT_FALSE(m.scenes().exists("dinosaurs"));
  const auto [loads, unloads] = menutest::countClips(m.h().audio().log, [](const std::string& path) {
    return path.find("voices/dinos/") == 0 &&
           (path.find("_desc.mp3") != std::string::npos || path == "voices/dinos/intro.mp3");
  });
  EXPECT_EQ(loads, 11);
  EXPECT_EQ(unloads, 11);
  m.h().advance(70000);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
}

}  // namespace
