/*
 * Runs the game menu in a test harness and checks what a player would see, hear and touch, from
 * the tile layout to the exit question. Most tests build a Menu, act through taps or scene
 * changes, advance the clock and then look objects up by name. Opening a game takes a press, a
 * release, a 500 ms wait with the loading picture and a 500 ms cross-fade, so the times advanced
 * follow from these steps. Hooks, flags and the current learner are globals that outlive a Menu,
 * so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/core.h"
#include "core/hooks.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/physics/physics.h"
#include "engine/widgets/image_button.h"
#include "kit/media.h"
#include "kit/text.h"
#include "screens/select_level.h"
#include "tests/screens/menu_fixture.h"

// Options are written as designated initializers that leave the rest at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using menutest::Menu;
using menutest::MenuOpts;

const char* const kToday = "2026-06-01";

// ---- Layout ------------------------------------------------------------------------------------

struct LayoutCase {
  int w, h;                 // device pixels (the content area follows from them)
  // Centres of tiles 1, 6, 7 and 18, counted from 1 along rows of six. Tile 6 ends the first row
  // and shares y1; tile 7 starts the second and tile 18 ends the third, so these four fix both
  // spacings.
  float x1, y1, x6, x7, y7, x18, y18;
  float tileW, tileH;
  float owlX, owlY;         // the owl's centre in the strip
  float titleY, titleScale; // after the first show
};

// Takes one LayoutCase for each run; the values stand in the instantiation below.
class TileLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TileLayout, TilesLabelsOwlAndTitleSitWhereTheirScreenShapeSays) {
  const auto c = GetParam();
  // The screen size has to be given at construction, because the menu picks its layout row while
  // it is being built.
  Menu m({.w = c.w, .h = c.h});
  struct Want {
    const char* name;
    float x, y;
  } want[] = {{"tile_patterns", c.x1, c.y1}, {"tile_fractions", c.x6, c.y1}, {"tile_bingo", c.x7, c.y7},
              {"tile_senses", c.x18, c.y18}};
  for (auto& w : want) {
    auto* t = dynamic_cast<eng::Image*>(m.obj(w.name));
    ASSERT_NE(t, nullptr) << w.name;
    EXPECT_NEAR(t->x, w.x, 0.01) << w.name;
    EXPECT_NEAR(t->y, w.y, 0.01) << w.name;
    // The expected sizes are 460 x 280 divided by the row's k: with k = 1.55 that is 296.7742 x
    // 180.6452.
    EXPECT_NEAR(t->width(), c.tileW, 0.01) << w.name;
    EXPECT_NEAR(t->height(), c.tileH, 0.01) << w.name;
    // Being children of the strip's content is what makes the tiles scroll with it.
    EXPECT_EQ(t->parent(), &m.strip()->content()) << w.name;
  }
  // Subject labels: turned a quarter to the left, 28 left of their row's first tile, 4 above its centre.
  struct Label {
    const char* name;
    float tileX, tileY;
  } labels[] = {{"label_math", c.x1, c.y1}, {"label_language", c.x7, c.y7}};
  for (auto& l : labels) {
    auto* o = m.obj(l.name);
    ASSERT_NE(o, nullptr) << l.name;
    EXPECT_FLOAT_EQ(o->rotation, -90) << l.name;
    // At 1200 x 800 the Math label sits at 297.5 - 148.39 - 28 = 121.11, level with 300 - 4 = 296.
    EXPECT_NEAR(o->x, l.tileX - c.tileW / 2 - 28, 0.01) << l.name;
    EXPECT_NEAR(o->y, l.tileY - 4, 0.01) << l.name;
  }
  EXPECT_NE(m.obj("label_science"), nullptr);
  auto* owl = m.obj("owl");
  ASSERT_NE(owl, nullptr);
  // The owl does not follow the row's sideways shift: at 4:3 the first tile moves 30 left to 259
  // while the owl stays at 289.
  EXPECT_NEAR(owl->x, c.owlX, 0.01);
  EXPECT_NEAR(owl->y, c.owlY, 0.01);
  // The standing and the flying owl take turns being visible, so they must share their place or
  // the owl would jump.
  EXPECT_EQ(owl->x, m.obj("owlFly")->x);
  auto* title = m.obj("title");
  EXPECT_NEAR(title->y, c.titleY + screenTop, 0.01);  // the visible area may start a hair above 0
  EXPECT_FLOAT_EQ(title->xScale, c.titleScale);
  // The strip has slid in to the middle.
  EXPECT_FLOAT_EQ(m.strip()->x, screenMiddleX);
}

// Values worked out by hand from the layout table: x = px + px((n-1) mod 6 - 0.15) + ox,
// y = py + py(floor((n-1)/6) - 0.5) + oy.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TileLayout,
    ::testing::Values(
        // 3:2, 1200 x 800: the wide row.
        LayoutCase{1200, 800, 297.5f, 300, 2047.5f, 297.5f, 500, 2047.5f, 700, 296.7742f, 180.6452f, 297.5f,
                   144.665f, 112.7905f, 0.58f},
        // 16:9, 1422 x 800: the same row.
        LayoutCase{1422, 800, 297.5f, 300, 2047.5f, 297.5f, 500, 2047.5f, 700, 296.7742f, 180.6452f, 297.5f,
                   144.665f, 112.7905f, 0.58f},
        // 4:3, 1200 x 900: the squarer row; the owl 6 higher, the title 8 lower and smaller.
        LayoutCase{1200, 900, 259, 342.5f, 1959, 259, 567.5f, 1959, 792.5f, 317.2414f, 193.1034f, 289, 181.165f,
                   120.7905f, 0.55f},
        // 1732 x 800 (over 2:1): the extra-wide row.
        LayoutCase{1732, 800, 297.5f, 292.5f, 2047.5f, 297.5f, 477.5f, 2047.5f, 662.5f, 278.7879f, 169.6970f, 297.5f,
                   137.165f, 112.7905f, 0.58f},
        // 1200 x 839 (r 1.43): the row between.
        LayoutCase{1430, 1000, 257.5f, 311, 2007.5f, 257.5f, 521, 2007.5f, 731, 333.3333f, 202.8986f, 297.5f,
                   155.665f, 112.7905f, 0.58f}));

// Each limit belongs to the wider side: 1400 x 1000 is exactly 1.4 and takes the middle row, 1399
// x 1000 the squarer one, and 1.46 already the wide one. The flag for extra-wide screens is looked
// at before the shape, so even 1200 x 900 takes that row when it is set.
TEST(MenuLayoutRows, BoundariesPickTheirRow) {
  struct Case {
    float w, h;
    bool wide;
    float px, py, k;
  } cases[] = {
      {1400, 1000, false, 350, 210, 1.38f},  // exactly 1.4: the middle row
      {1200, 1200 / 1.4f, false, 350, 210, 1.38f},  // 7:5 as rounded content units
      {1200, 1200 / 1.46f, false, 350, 200, 1.55f},
      {1399, 1000, false, 340, 225, 1.45f},
      {1460, 1000, false, 350, 200, 1.55f},  // exactly 1.46: the wide row
      {1459, 1000, false, 350, 210, 1.38f},
      {1200, 900, true, 350, 185, 1.65f},    // extra-wide wins over the shape
  };
  for (auto& c : cases) {
    auto l = screens::menuLayout(c.w, c.h, c.wide);
    EXPECT_EQ(l.px, c.px) << c.w << "x" << c.h;
    EXPECT_EQ(l.py, c.py) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(l.k, c.k) << c.w << "x" << c.h;
  }
}

// The result is the sign of w/h compared with 7/5. Heights such as 1200 / 1.4 are rounded in float
// and may land a hair to either side, so the comparison needs some slack. The slack must stay
// small enough to tell 1401 x 1000 from 1400 x 1000.
TEST(MenuLayoutRows, SevenToFiveIsSquarerHoweverItIsRounded) {
  for (float h : {1000.f, 1200 / 1.4f, 857.1429f, 857.1428f}) {
    const float w = h == 1000.f ? 1400.f : 1200.f;
    EXPECT_EQ(screens::compareRatio(w, h, 7, 5), 0) << w << "x" << h;
  }
  EXPECT_EQ(screens::compareRatio(1401, 1000, 7, 5), 1);
  EXPECT_EQ(screens::compareRatio(1399, 1000, 7, 5), -1);
  EXPECT_EQ(screens::compareRatio(1200, 800, 7, 5), 1);
  EXPECT_EQ(screens::compareRatio(1200, 900, 7, 5), -1);
}

// Index k here is tile n = k + 1 in the layout formula, so indices 0, 6 and 12 each start a row.
// Reordering the list would move games between the subjects' rows.
TEST(MenuLayoutRows, TileOrderIsThreeSubjectRows) {
  const auto& o = screens::menuTileOrder();
  EXPECT_EQ(o[0], "patterns");
  EXPECT_EQ(o[5], "fractions");
  EXPECT_EQ(o[6], "bingo");
  EXPECT_EQ(o[11], "sight");
  EXPECT_EQ(o[12], "body");
  EXPECT_EQ(o[17], "senses");
}

// ---- Stars -------------------------------------------------------------------------------------

std::vector<std::string> starPaths(Menu& m, const std::string& game) {
  // Lists the five star pictures from left to right without their folder. A star that is absent
  // gives "none", so the result keeps five entries and the comparison shows which place is empty.
  std::vector<std::string> out;
  for (int p = 1; p <= 5; ++p) {
    auto* s = dynamic_cast<eng::Image*>(m.obj("star_" + game + "_" + std::to_string(p)));
    out.push_back(s ? s->path().substr(std::string("images/ui/").size()) : "none");
  }
  return out;
}

// False as soon as one of the five stars is missing or hidden.
bool starsVisible(Menu& m, const std::string& game) {
  for (int p = 1; p <= 5; ++p) {
    auto* s = m.obj("star_" + game + "_" + std::to_string(p));
    if (!s || !s->isVisible) return false;
  }
  return true;
}

void seedRows(core::Services& s) {
  auto& db = s.stats();
  db.init(1, "patterns", kToday, 5, 101, 0);  // 101 of 101: five full stars
  db.init(1, "compare", kToday, 5, 90, 10);   // 90 %: four and a half
  db.init(1, "bingo", kToday, 3, 30, 0);      // 50 answers in two rows: one and a half
  db.init(1, "bingo", "2026-05-30", 3, 20, 0);
  db.init(2, "ordering", kToday, 3, 101, 0);  // another learner's rows count for nobody else
}

TEST(MenuStars, RatingsFromTheDatabaseInFullHalfAndEmptyStars) {
  // The rows are seeded before the menu exists, because ratings are read when the stars are built
  // and not when the database changes.
  Menu m({.seed = seedRows});
  using V = std::vector<std::string>;
  const V full5(5, "star_full.png");
  EXPECT_EQ(starPaths(m, "patterns"), full5);
  EXPECT_EQ(starPaths(m, "compare"), (V{"star_full.png", "star_full.png", "star_full.png", "star_full.png",
                                         "star_half.png"}));
  EXPECT_EQ(starPaths(m, "bingo"), (V{"star_full.png", "star_half.png", "star_empty.png", "star_empty.png",
                                       "star_empty.png"}));
  // Learner 2 has 101 right answers in ordering, but learner 1 is playing, so the tile stays
  // empty.
  EXPECT_EQ(starPaths(m, "ordering"), V(5, "star_empty.png"));
  // In a row under the tile, in the strip.
  auto* tile = m.obj("tile_patterns");
  for (int p = 1; p <= 5; ++p) {
    auto* s = m.obj("star_patterns_" + std::to_string(p));
    // Stars are 36 apart and centred on the tile: star 1 at -72, star 3 at 0 and star 5 at +72.
    EXPECT_NEAR(s->x, tile->x - 108 + 36 * p, 0.01);
    // The stars' centres lie 25 above the tile's lower edge.
    EXPECT_NEAR(s->y, tile->y + tile->height() / 2 - 25, 0.01);
    EXPECT_EQ(s->parent(), tile->parent());
  }
  EXPECT_TRUE(starsVisible(m, "patterns"));
}

TEST(MenuStars, StarsOffOrViewStarsOffHidesEveryStar) {
  struct Case {
    const char* what;
    // The first switch holds for the whole app; the second ends in the learner's number, here 1.
    const char* key;
  } cases[] = {{"starsOn off", "starsOn"}, {"View Stars off", "profile_setting2_1"}};
  for (auto& c : cases) {
    std::string key = c.key;
    // The key is captured by value, so the seed function does not depend on the loop variable.
    Menu m({.seed = [key](core::Services& s) {
      seedRows(s);
      s.store().setValue(key, false);
    }});
    for (const auto& g : screens::menuTileOrder()) EXPECT_FALSE(starsVisible(m, g)) << c.what << " " << g;
    // The stars are still built and merely hidden, so the lookup must find them.
    for (int p = 1; p <= 5; ++p) EXPECT_NE(m.obj("star_patterns_" + std::to_string(p)), nullptr);
  }
}

// The key ends in 2 while learner 1 is playing. This also shows that a tile without answers still
// displays its five empty stars.
TEST(MenuStars, AnotherLearnersViewStarsSwitchDoesNotHideTheCurrentOnes) {
  Menu m({.seed = [](core::Services& s) { s.store().setValue("profile_setting2_2", false); }});
  EXPECT_TRUE(starsVisible(m, "patterns"));
}

// Both lessons get the same new rows while the menu is already built. Returning from patterns
// rebuilds the stars of that tile alone, so compare keeps its old picture until the flagged
// update.
TEST(MenuStars, ComingBackFromAGameRefreshesThatTileOnly) {
  Menu m({.stubGames = {"patterns", "compare"}});
  using V = std::vector<std::string>;
  const V empty5(5, "star_empty.png"), full5(5, "star_full.png");
  auto& db = m.services().stats();
  db.init(1, "patterns", kToday, 5, 101, 0);
  db.init(1, "compare", kToday, 5, 101, 0);
  m.visit("patterns");
  EXPECT_EQ(starPaths(m, "patterns"), full5);
  EXPECT_EQ(starPaths(m, "compare"), empty5);  // until it is next rebuilt

  // The parents' view closing: nothing without the flag, everything with it.
  needStarUpdate = false;
  checkStarsAndUpdate();
  EXPECT_EQ(starPaths(m, "compare"), empty5);
  needStarUpdate = true;
  checkStarsAndUpdate();
  EXPECT_FALSE(needStarUpdate);
  EXPECT_EQ(starPaths(m, "compare"), full5);
  // Rebuilding replaced the five: no stale star is left in the strip.
  int stars = 0;
  // Looking up by name would not reveal leftovers, so the children are counted; a rebuild that
  // forgot to remove the old stars would give ten.
  for (auto& c : m.strip()->content().children())
    if (c->name.rfind("star_compare_", 0) == 0) ++stars;
  EXPECT_EQ(stars, 5);
}

// ---- Avatar and name ---------------------------------------------------------------------------

TEST(MenuLearner, StickersOffHidesAvatarAndName) {
  // The objects exist in both cases and just their visibility follows the switch, so the lookups
  // can be used directly.
  for (bool on : {true, false}) {
    Menu m({.seed = [on](core::Services& s) { s.store().setValue("stickersOn", on); }});
    EXPECT_EQ(m.obj("avatar")->isVisible, on);
    EXPECT_EQ(m.obj("learnerName")->isVisible, on);
  }
}

TEST(MenuLearner, UpdateHookRebuildsTheAvatarAndRenamesEveryLayer) {
  Menu m;
  auto* before = dynamic_cast<eng::ImageButton*>(m.obj("avatar"));
  ASSERT_NE(before, nullptr);
  // Copied out now, because the hook replaces the button and the old pointer must not be used
  // afterwards.
  float x = before->x, y = before->y;
  EXPECT_EQ(before->describe(), "images/core/avatar/28.png");
  core::profile::currentAvatar = 7;
  core::profile::currentName = "Ada";
  core::updateSelectLevelAvatarAndName();  // as the learner screens call it
  auto* after = dynamic_cast<eng::ImageButton*>(m.obj("avatar"));
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->describe(), "images/core/avatar/7.png");
  EXPECT_EQ(after->x, x);
  EXPECT_EQ(after->y, y);
  auto* name = dynamic_cast<zarn::StyledText*>(m.obj("learnerName"));
  ASSERT_NE(name, nullptr);
  // Styled text is made of several layers holding the same string. One that kept the old name
  // would show through behind the new one.
  for (auto& layer : name->children()) EXPECT_EQ(layer->describe(), "Ada");
  // The last child is drawn in front, so the name must again come after the rebuilt avatar.
  EXPECT_EQ(name->parent()->children().back().get(), name);
  // The learner is a global, so later tests would otherwise start with this avatar and name.
  core::profile::currentAvatar = 28;
  core::profile::currentName = "Student";
}

// The name object survives each update, unlike the avatar, so one pointer serves throughout. The
// scale is worked out afresh each time: a short name after a long one returns to full size.
TEST(MenuLearner, ALongNameShrinksToStayClearOfTheParentsButton) {
  Menu m;
  auto* name = m.obj("learnerName");
  ASSERT_NE(name, nullptr);
  EXPECT_FLOAT_EQ(name->xScale, 1);  // "Student" fits
  core::profile::currentName = "WWWWWWWWWWWWW";  // 13 bytes of the widest letter
  core::updateSelectLevelAvatarAndName();
  EXPECT_LT(name->xScale, 1);
  EXPECT_LE(name->bounds().xMax, m.obj("parents")->bounds().xMin);
  // Both directions shrink alike, so the letters keep their shape.
  EXPECT_FLOAT_EQ(name->xScale, name->yScale);
  core::profile::currentName = "Ada";
  core::updateSelectLevelAvatarAndName();
  EXPECT_FLOAT_EQ(name->xScale, 1);
  core::profile::currentName = "Student";
}

// The hooks can be called by other screens after the menu has been destroyed. Both the global
// functions and the one in core must notice this and return.
TEST(MenuLearner, HooksDoNothingOnceTheMenuIsGone) {
  { Menu m; }
  ::updateSelectLevelAvatarAndName();
  ::checkStarsAndUpdate();
  core::updateSelectLevelAvatarAndName();
  SUCCEED();  // nothing reached freed memory (the sanitizers would say)
}

// ---- Tile touches ------------------------------------------------------------------------------

struct Move {
  // The finger's way from press to release, and whether the tile still opens afterwards.
  float dx, dy;
  bool opens;
};

class TileThreshold : public ::testing::TestWithParam<Move> {};

// The limit applies to each axis by itself: the move (-9, 9) is 12.7 long and still counts as a
// tap, while 9.5 along one axis already scrolls.
TEST_P(TileThreshold, NineUnitsIsATapTenIsAScroll) {
  auto mv = GetParam();
  Menu m({.stubGames = {"patterns"}});
  auto p = m.at("tile_patterns");
  auto& h = m.h();
  h.touch(1, eng::Phase::Began, p.x, p.y);
  h.frames(1);
  // The press shows at once by a slight shrink. It must be undone at the release whether the touch
  // became a tap or a scroll.
  EXPECT_FLOAT_EQ(m.obj("tile_patterns")->xScale, 0.98f);
  h.touch(1, eng::Phase::Moved, p.x + mv.dx, p.y + mv.dy);
  h.frames(1);
  h.touch(1, eng::Phase::Ended, p.x + mv.dx, p.y + mv.dy);
  h.frames(1);
  EXPECT_FLOAT_EQ(m.obj("tile_patterns")->xScale, 1);
  EXPECT_EQ(m.obj("loading")->isVisible, mv.opens);
  h.advance(1100);  // 500 ms wait, then a 500 ms cross-fade
  EXPECT_EQ(m.scenes().current(), mv.opens ? "patterns" : "selectLevel");
  EXPECT_EQ(m.made("patterns"), mv.opens ? 1 : 0);
  // A touch that kept its focus after lifting would go on catching later events for this finger.
  EXPECT_EQ(m.engine().input().focusOf(1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Moves, TileThreshold,
                         ::testing::Values(Move{9, 0, true}, Move{0, 9, true}, Move{-9, 9, true}, Move{10, 0, false},
                                           Move{0, -10, false}, Move{9.5f, 0, false}));

// At 400 ms after the tap nothing has been created. At 550 ms the game exists and the fade is
// running; another 550 ms later the fade is over.
TEST(MenuTiles, ATapWaitsHalfASecondThenCrossFades) {
  Menu m({.stubGames = {"patterns"}});
  m.tapObj("tile_patterns");
  EXPECT_TRUE(m.obj("loading")->isVisible);
  auto* loading = m.obj("loading");
  // Last among its siblings means drawn on top of them.
  EXPECT_EQ(loading->parent()->children().back().get(), loading);  // in front of the whole menu
  m.h().advance(400);
  EXPECT_EQ(m.made("patterns"), 0);
  m.h().advance(150);
  EXPECT_EQ(m.made("patterns"), 1);
  EXPECT_TRUE(m.scenes().transitioning());
  m.h().advance(550);
  EXPECT_FALSE(m.scenes().transitioning());
  EXPECT_EQ(m.scenes().current(), "patterns");
  EXPECT_FALSE(loading->isVisible);  // hide "did"
}

TEST(MenuTiles, ADragScrollsTheStripAndOpensNothing) {
  Menu m({.stubGames = {"patterns", "ordering"}});
  auto p = m.at("tile_ordering");
  EXPECT_EQ(m.strip()->scrollX(), 0);
  // The slight vertical drift of 3 makes the swipe like a real finger's and must not stop the
  // sideways scroll.
  m.h().drag(1, p, {p.x - 400, p.y + 3}, 8);
  EXPECT_GT(m.strip()->scrollX(), 300);
  // Longer than the wait and the fade together, so a game opened by mistake would have appeared by
  // now.
  m.h().advance(1500);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
  EXPECT_EQ(m.made("ordering") + m.made("patterns"), 0);
  EXPECT_FALSE(m.obj("loading")->isVisible);
  EXPECT_FLOAT_EQ(m.obj("tile_ordering")->xScale, 1);
  // The glide ends inside the strip's extent.
  m.h().advance(1500);
  EXPECT_FALSE(m.strip()->moving());
  EXPECT_LE(m.strip()->scrollX(), m.strip()->maxScrollX() + 0.01f);
}

TEST(MenuTiles, ASwipeFromBetweenTilesOrBetweenRowsScrollsTooButTheTitleStaysAToy) {
  struct Start {
    const char* where;
    // A plain function pointer, which the lambdas below can convert to because they capture
    // nothing. The point is worked out anew from each menu's own tile bounds.
    eng::Vec2 (*at)(Menu&);
  } starts[] = {
      {"between two tiles", [](Menu& m) {
         const auto a = m.obj("tile_patterns")->bounds(), b = m.obj("tile_ordering")->bounds();
         return eng::Vec2{(a.xMax + b.xMin) / 2, (a.yMin + a.yMax) / 2};
       }},
      {"between two rows", [](Menu& m) {
         const auto a = m.obj("tile_ordering")->bounds(), b = m.obj("tile_compound")->bounds();
         return eng::Vec2{(a.xMin + a.xMax) / 2, (a.yMax + b.yMin) / 2};
       }},
  };
  for (const auto& st : starts) {
    Menu m;
    const eng::Vec2 p = st.at(m);
    m.h().drag(1, p, {p.x - 400, p.y + 3}, 8);
    EXPECT_GT(m.strip()->scrollX(), 300) << st.where;
  }
  // The title above the band still takes its taps, and a swipe there scrolls nothing.
  Menu m;
  // The strip must not cover the title, or the title could no longer be tapped.
  EXPECT_EQ(m.h().topmostAt(m.at("title").x, m.at("title").y), m.obj("title"));
  const auto t = m.at("title");
  m.h().drag(1, t, {t.x - 300, t.y}, 8);
  EXPECT_EQ(m.strip()->scrollX(), 0);
}

// The first tap locks the menu for the length of the wait. The second tile keeps its full size,
// which shows that the touch never reached it and was not just ignored on release.
TEST(MenuTiles, TapsDuringTheWaitAreSwallowed) {
  Menu m({.stubGames = {"patterns", "ordering"}});
  m.tapObj("tile_patterns");
  m.h().advance(100);
  m.tapObj("tile_ordering");
  EXPECT_FLOAT_EQ(m.obj("tile_ordering")->xScale, 1);
  m.h().advance(1100);
  EXPECT_EQ(m.scenes().current(), "patterns");
  EXPECT_EQ(m.made("ordering"), 0);
}

// Both tiles are pressed before either finger lifts, so blocking new presses is not enough: the
// second release must also find that a game is already opening. The finger lifted first wins.
TEST(MenuTiles, TwoFingersLiftedTogetherOpenOneGame) {
  Menu m({.stubGames = {"patterns", "ordering"}});
  auto a = m.at("tile_patterns"), b = m.at("tile_ordering");
  auto& h = m.h();
  h.touch(1, eng::Phase::Began, a.x, a.y);
  h.touch(2, eng::Phase::Began, b.x, b.y);
  h.frames(1);
  h.touch(1, eng::Phase::Ended, a.x, a.y);
  h.touch(2, eng::Phase::Ended, b.x, b.y);
  h.frames(1);
  h.advance(1100);
  EXPECT_EQ(m.scenes().current(), "patterns");
  EXPECT_EQ(m.made("ordering"), 0);
}

TEST(MenuTiles, AGameThatDoesNotExistYetShowsOnlyThePress) {
  Menu m;
  // Registers the scene name with no way to build it, so there is nothing to go to when the wait
  // ends. The loading picture must then be taken away and the menu unlocked, or it would stay
  // stuck.
  m.scenes().add("compound", nullptr);  // as if its game were not written yet
  m.tapObj("tile_compound");
  EXPECT_TRUE(m.obj("loading")->isVisible);
  m.h().advance(600);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
  EXPECT_FALSE(m.obj("loading")->isVisible);
  // And the menu still answers.
  m.tapObj("tile_compound");
  EXPECT_TRUE(m.obj("loading")->isVisible);
}

// A cancelled touch has no release, so the tile must restore its size and give up the focus here.
// The later tap proves that nothing stayed locked.
TEST(MenuTiles, ASystemCancelLetsGoWithoutOpening) {
  Menu m({.stubGames = {"patterns"}});
  auto p = m.at("tile_patterns");
  m.h().touch(1, eng::Phase::Began, p.x, p.y);
  m.h().frames(1);
  m.h().touch(1, eng::Phase::Cancelled, p.x, p.y);
  m.h().frames(1);
  EXPECT_FLOAT_EQ(m.obj("tile_patterns")->xScale, 1);
  EXPECT_EQ(m.engine().input().focusOf(1), nullptr);
  m.h().advance(1100);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
  m.tapObj("tile_patterns");
  m.h().advance(1100);
  EXPECT_EQ(m.scenes().current(), "patterns");
}

// The flag is used up by the first press, even though that press opens nothing; the next tap works
// as usual.
TEST(MenuTiles, TheSwallowFlagIgnoresOneTouchAndClears) {
  Menu m({.stubGames = {"patterns"}});
  screens::menuGate().swallow = true;
  m.tapObj("tile_patterns");
  EXPECT_FALSE(screens::menuGate().swallow);
  m.h().advance(1100);
  EXPECT_EQ(m.scenes().current(), "selectLevel");  // the began went past the tile
  m.tapObj("tile_patterns");
  m.h().advance(1100);
  EXPECT_EQ(m.scenes().current(), "patterns");
}

// ---- Show and hide -----------------------------------------------------------------------------

// The music channel's volume each time it changed.
std::vector<float> menuVolumes(Menu& m) {
  std::vector<float> v;
  for (auto& e : m.h().audio().log)
    if (e.op == "volume" && e.channel == 1 && (v.empty() || v.back() != e.volume)) v.push_back(e.volume);
  return v;
}

// Four values and no more mean that the volume jumps between its levels without steps in between.
// When muted it is 0 from the start and no other value is ever set, also not on the way back from
// the game.
TEST(MenuMusic, VolumeSequenceAcrossAGame) {
  struct Case {
    bool mute;
    std::vector<float> want;  // create, show, in the game, back
  } cases[] = {{false, {0, 0.65f, 0.35f, 0.65f}}, {true, {0}}};
  for (auto& c : cases) {
    // A local copy for the lambda to capture.
    bool mute = c.mute;
    Menu m({.seed = [mute](core::Services& s) { s.store().setValue("mute", mute); }, .stubGames = {"patterns"}});
    m.visit("patterns");
    auto got = menuVolumes(m);
    ASSERT_EQ(got.size(), c.want.size()) << "mute " << mute;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-6) << "mute " << mute << " #" << i;
    EXPECT_NEAR(m.engine().audio().volume(1), mute ? 0 : 0.65f, 1e-6);
  }
}

TEST(MenuMusic, PlaysTheStreamOnChannelOneForEver) {
  Menu m;
  int plays = 0;
  for (auto& e : m.h().audio().plays())
    if (e.channel == 1) {
      ++plays;
      EXPECT_EQ(e.path, "sounds/music.mp3");
    }
  // One call to play for the whole run: looping is left to the channel, which is why it still
  // plays after five seconds.
  EXPECT_EQ(plays, 1);
  m.h().advance(5000);
  EXPECT_TRUE(m.engine().audio().playing(1));
}

// Going from one game straight to another leaves both scenes behind, so the menu has to clear the
// whole list and not just the scene it came from. It waits until the fade has ended, because the
// outgoing scene is still being drawn.
TEST(MenuShow, EveryGameSceneIsRemovedAtShowDid) {
  Menu m({.stubGames = {"*"}});
  auto& sc = m.scenes();
  sc.go("patterns");
  m.h().frames(1);
  sc.go("bingo");  // a lesson plan moving on
  m.h().frames(1);
  ASSERT_TRUE(sc.exists("patterns"));
  ASSERT_TRUE(sc.exists("bingo"));
  m.h().engine().physics().setGravity(0, 0);  // as the fractions game leaves it
  sc.go("selectLevel", eng::Effect::CrossFade, 500);
  m.h().frames(2);
  EXPECT_TRUE(sc.exists("bingo"));  // still fading out
  EXPECT_TRUE(onSelectLevel);
  m.h().advance(600);
  for (const auto& g : games) EXPECT_FALSE(sc.exists(g)) << g;
  EXPECT_TRUE(sc.exists("selectLevel"));
  EXPECT_TRUE(core::loaded);
  EXPECT_TRUE(screens::menuGate().active);
  // World gravity belongs to the engine and not to a scene, so the menu sets its own value again.
  EXPECT_EQ(m.h().engine().physics().gravity(), (eng::Vec2{0, 4}));
}

// The two flags change at different moments of the same hide: onSelectLevel drops when the fade
// begins, the gate's active flag when it has ended.
TEST(MenuShow, FlagsFollowShowAndHide) {
  Menu m({.stubGames = {"patterns"}});
  EXPECT_EQ(games.size(), 18u);
  EXPECT_EQ(games.front(), "senses");
  EXPECT_EQ(games.back(), "bingo");
  EXPECT_TRUE(onSelectLevel);
  EXPECT_TRUE(screens::menuGate().active);
  m.scenes().go("patterns", eng::Effect::CrossFade, 500);
  m.h().frames(1);
  EXPECT_FALSE(onSelectLevel);                // hide "will"
  EXPECT_TRUE(screens::menuGate().active);    // until hide "did"
  m.h().advance(600);
  EXPECT_FALSE(screens::menuGate().active);
}

TEST(MenuShow, PromptsRunAtEveryShowAfterTheGamesAreGone) {
  // Declared outside the inner block so that it outlives the menu whose hook writes into it.
  std::vector<bool> patternsLeft;
  {
    Menu m({.stubGames = {"patterns"}});
    // Start-up installed the real prompts; watch the next two shows instead.
    screens::menuGate().runPrompts = [&] {
      patternsLeft.push_back(eng::Engine::current().scenes().exists("patterns"));
    };
    // Two visits must give two entries, one prompt run for each return. Both are false because the
    // game's scene was removed before the prompts ran.
    m.visit("patterns");
    m.visit("patterns");
  }
  // The hook refers to a local of this test and must not outlive it.
  screens::menuGate().runPrompts = nullptr;
  EXPECT_EQ(patternsLeft, (std::vector<bool>{false, false}));
}

// ---- Gate hooks and toys -----------------------------------------------------------------------

TEST(MenuGateHooks, GrownUpButtonsCallTheHandlersOfTheirBuild) {
  struct Case {
    const char* build;
    bool reviewHolds;  // the review button takes the hold handler
  } cases[] = {{"ios", true}, {"android", false}, {"generic", false}};
  for (auto& c : cases) {
    std::vector<std::string> hold, tap;
    // Kept before the menu starts, because its start-up replaces both handlers.
    auto keepHold = threeSecTouch, keepTap = threeSecTouchOverride;
    {
      Menu m({.build = c.build});
      // Start-up installed the real gate; record what reaches the handlers instead.
      threeSecTouch = [&](const eng::TouchEvent& e) {
        // Each button carries its name in the field "what", which tells the shared handler who
        // called.
        hold.push_back(std::get<std::string>(e.target->field("what")));
        return true;
      };
      threeSecTouchOverride = [&](const eng::TouchEvent& e) {
        tap.push_back(std::get<std::string>(e.target->field("what")));
        return true;
      };
      m.tapObj("parents");
      // Made visible by hand so that the tap can reach it whatever the start-up decided.
      m.obj("review")->isVisible = true;
      m.tapObj("review");
      EXPECT_EQ(screens::menuGate().parents.get(), m.obj("parents"));
      EXPECT_EQ(screens::menuGate().review.get(), m.obj("review"));
      EXPECT_EQ(screens::menuGate().reviewText.get(), m.obj("reviewLabel"));
      auto* hint = screens::menuGate().hint.get();
      ASSERT_NE(hint, nullptr);
      EXPECT_EQ(hint->alpha, 0);
      // The hint hangs on the stage and not in the menu's scene, and it starts fully transparent.
      EXPECT_EQ(hint->parent(), &m.engine().stage());
    }
    // Restored once the menu is gone, since the recorders refer to locals of this round.
    threeSecTouch = keepHold;
    threeSecTouchOverride = keepTap;
    std::vector<std::string> wantHold = {"parents", "parents"}, wantTap;
    if (c.reviewHolds)
      wantHold.insert(wantHold.end(), {"review", "review"});
    else
      wantTap = {"review", "review"};
    EXPECT_EQ(hold, wantHold) << c.build;  // began and ended each
    EXPECT_EQ(tap, wantTap) << c.build;
  }
}

TEST(MenuToys, TheTitleSpinsAfterItsFirstMove) {
  Menu m;
  auto* title = m.obj("title");
  auto& log = m.h().audio().log;
  // Drops the sounds of the start-up, so that those found below come from the tap.
  log.clear();
  m.tapObj("title");
  m.h().advance(300);
  EXPECT_NE(title->rotation, 0);
  bool bonus = false;
  // A prefix is enough, so any of the bonus sounds will do.
  for (auto& e : m.h().audio().plays()) bonus |= e.path.rfind("sounds/bonus", 0) == 0;
  EXPECT_TRUE(bonus);
}

TEST(MenuToys, TheOwlIsBusyForElevenHundredMs) {
  Menu m;
  auto* owl = m.obj("owl");
  auto* fly = m.obj("owlFly");
  int sounds = 0;
  // A tap makes the owl either fly off or react where it stands, so several rounds are played and
  // the checks hold for both. Each tap gives exactly one sound.
  for (int round = 0; round < 6; ++round) {
    m.h().audio().log.clear();
    m.tapObj("owl");
    bool flying = !owl->isVisible;
    EXPECT_EQ(fly->isVisible, flying);
    int plays = int(m.h().audio().plays().size());
    EXPECT_EQ(plays, 1);
    m.h().advance(500);
    m.h().audio().log.clear();
    // While flying the standing owl is hidden and cannot be tapped; in the other case the tap
    // lands but must be ignored.
    if (owl->isVisible) m.tapObj("owl");  // busy: nothing
    EXPECT_EQ(m.h().audio().plays().size(), 0u);
    // 500 + 700 = 1200 ms, just past the busy time, so the next round starts with an owl that
    // answers.
    m.h().advance(700);
    EXPECT_TRUE(owl->isVisible);
    EXPECT_FALSE(fly->isVisible);
    sounds += plays;
  }
  EXPECT_EQ(sounds, 6);
}

// ---- The school build's exit question ----------------------------------------------------------

TEST(MenuExit, OnlyTheSchoolBuildAsksAndTheChecksAnswer) {
  {
    Menu m;
    EXPECT_EQ(m.obj("exitButton"), nullptr);
  }
  Menu m({.build = "win32"});
  ASSERT_NE(m.obj("exitButton"), nullptr);
  m.tapObj("exitButton");
  ASSERT_NE(m.obj("exitQuestion"), nullptr);
  // Its backdrop swallows touches meant for the tiles.
  m.tapObj("tile_patterns");
  EXPECT_FALSE(m.obj("loading")->isVisible);
  m.tapObj("exitNo");
  EXPECT_EQ(m.obj("exitQuestion"), nullptr);
  EXPECT_FALSE(m.engine().quitting());
  m.tapObj("exitButton");
  m.tapObj("exitYes");
  EXPECT_TRUE(m.engine().quitting());
  EXPECT_TRUE(core::backHistory().empty());
}

}  // namespace

namespace {

// The pair is the device's width and height in pixels.
class ReviewBesideOwl : public ::testing::TestWithParam<std::pair<int, int>> {};

// The review button shares the space beside the owl, whose place and size change with the screen
// shape, so the gap is checked for several shapes.
TEST_P(ReviewBesideOwl, TheReviewButtonAndItsLabelKeepOffTheOwl) {
  MenuOpts o;
  o.w = GetParam().first;
  o.h = GetParam().second;
  Menu m(o);
  m.h().advance(2000);  // the strip has slid in
  const auto owl = m.obj("owl")->bounds();
  for (const char* name : {"review", "reviewLabel"}) {
    const auto b = m.obj(name)->bounds();
    // Both may reach into the left 15% of the owl's bounds: for an owl 100 wide, up to 15 past its
    // left edge.
    EXPECT_LE(b.xMax, owl.xMin + 0.15f * (owl.xMax - owl.xMin)) << name;  // the owl's picture has a margin
    EXPECT_GE(b.xMin, screenLeft) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReviewBesideOwl,
                         ::testing::Values(std::make_pair(1200, 800), std::make_pair(1422, 800),
                                           std::make_pair(1200, 900), std::make_pair(1732, 800)));

}  // namespace
