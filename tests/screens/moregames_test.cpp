// The more-games panel: its catalogue and grids, the pull-down and its slide lock, what an app
// button opens on each build, and the year gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "app/build_settings.h"
#include "core/build_settings.h"
#include "core/screen_metrics.h"
#include "engine/device/clock.h"
#include "screens/moregames/moregames.h"
#include "tests/fixtures/core/build_settings.h"
#include "tests/fixtures/parents/parents_fixture.h"

namespace {

using parentstest::ParentsTest;
using screens::Overlay;

// Checks the panel from its data up to its taps. The first test reads the app's settings alone;
// the others configure the panel with them on the parents' harness, with the clock fixed in 2026.
// From there they build the panel and slide it by its tabs, or press an app button directly and
// look at the gate and at the links the fake device recorded. The panel's state is global, so the
// fixture resets it before and after each test, and tests that loop over builds also clean up
// between cases.
TEST(MoreGamesCatalogue, EntriesAndGridsFollowTheRules) {
  const auto s = app::moreGamesSettings();
  ASSERT_EQ(s.gameCatalogue.size(), 22u);
  int noMac = 0;
  for (const auto& [key, e] : s.gameCatalogue) {
    EXPECT_FALSE(e.name.empty()) << key;
    EXPECT_FALSE(e.android.empty() || e.kindle.empty() || e.ios.empty()) << key;
    // Adds 1 for an entry without a Mac link; such an entry may not stand in the Mac grid.
    noMac += e.mac.empty();
  }
  EXPECT_EQ(noMac, 8);
  ASSERT_EQ(s.macGrid.size(), 12u);
  ASSERT_EQ(s.otherGrid.size(), 12u);
  std::set<std::string> used;
  for (const auto& key : s.macGrid) {
    // Fatal, because at() on the next line would throw for an unknown key.
    ASSERT_TRUE(s.gameCatalogue.count(key)) << key;
    EXPECT_FALSE(s.gameCatalogue.at(key).mac.empty()) << key;
    used.insert(key);
  }
  for (const auto& key : s.otherGrid) {
    ASSERT_TRUE(s.gameCatalogue.count(key)) << key;
    used.insert(key);
  }
  // The 24 grid places use 17 different keys, as the set holds a key shared by both grids once.
  // Each key was found in the catalogue, so the subtraction can't go below zero.
  EXPECT_EQ(s.gameCatalogue.size() - used.size(), 5u);
  EXPECT_LT(s.minAge, s.maxAge);

  // Every entry has a generated button picture.
  std::ifstream f(std::string(PELLUX_SOURCE_DIR) + "/tools/assetgen/manifest.json");
  // The manifest is searched as plain text for the quoted path. If the file can't be read, the
  // text is empty and each entry fails.
  std::stringstream manifest;
  manifest << f.rdbuf();
  for (const auto& [key, e] : s.gameCatalogue)
    EXPECT_NE(manifest.str().find("\"images/more/" + key + ".png\""), std::string::npos) << key;
}

class MoreGamesTest : public ParentsTest {
 protected:
  MoreGamesTest() {
    moregames::reset();
    moregames::configure(app::moreGamesSettings());
    std::time_t t = 0;
    // The year gate works out ages from this clock, so the years in its test hold whatever the
    // real date.
    eng::FixedClock::parse("2026-06-01 12:00:00", &t);
    h.clock().set(t);
  }
  ~MoreGamesTest() override { moregames::reset(); }
  void buildPanel() {
    moregames::build(h.engine().stage());
    // Long enough for the tab to finish sliding in, so that it can be tapped.
    h.advance(1600);
  }
  float groupY() { return moregames::group()->y; }
  // Null when no gate is open, which is how the tests see that it closed.
  moregames::YearGate* gate() { return Overlay::find<moregames::YearGate>(); }
  void typeYear(const std::string& year) {
    // The gate judges the year at the fourth digit and closes, so a fifth would find no key to
    // tap.
    for (char c : year) tapObj(std::string("yearGateKey") + c);
  }
};

TEST_F(MoreGamesTest, ShowAndHideDoNothingBeforeABuild) {
  // The fixture has configured the panel but not built it.
  moregames::show();
  moregames::hide();
  EXPECT_FALSE(moregames::isBuilt());
  EXPECT_EQ(moregames::group(), nullptr);
}

TEST_F(MoreGamesTest, BuiltAboveTheScreenWithTheTabSlidingIn) {
  moregames::build(h.engine().stage());
  EXPECT_TRUE(moregames::isBuilt());
  auto* panel = h.find("moregamesPanel");
  ASSERT_NE(panel, nullptr);
  // Half the panel's height below its centre is the top of the screen, so the panel waits just out
  // of sight.
  EXPECT_FLOAT_EQ(panel->y + bg_sizes.h / 1.25f / 2, screenTop);
  EXPECT_FLOAT_EQ(moregames::handleShow()->y, screenTop - 50);
  h.advance(1600);
  EXPECT_FLOAT_EQ(moregames::handleShow()->y, screenTop + 50);
  EXPECT_NE(allText().find("Available now to download!"), std::string::npos);

  moregames::hide();
  EXPECT_FALSE(moregames::group()->isVisible);
  moregames::show();
  EXPECT_TRUE(moregames::group()->isVisible);
  // Showing again puts the tab back above the screen, and it slides in once more.
  EXPECT_FLOAT_EQ(moregames::handleShow()->y, screenTop - 50);
  h.advance(1500);
  EXPECT_FLOAT_EQ(moregames::handleShow()->y, screenTop - 50);  // the tab waits 1800 ms
  h.advance(700);
  EXPECT_FLOAT_EQ(moregames::handleShow()->y, screenTop + 50);
}

TEST_F(MoreGamesTest, EachBuildShowsItsGridAndCaption) {
  struct Case {
    const char* build;
    const char* caption;
    bool macGrid;
  };
  for (const Case& c : {Case{"mac", "Available now on the Mac App Store!", true},
                        Case{"ios", "Available now on the App Store!", false},
                        Case{"kindle", "Available now on the Amazon App Store!", false},
                        Case{"android", "Available now to download!", false},
                        Case{"generic", "Available now to download!", false}}) {
    SCOPED_TRACE(c.build);
    buildtest::set(&core::BuildSettings::deviceBuild, c.build);
    moregames::build(h.engine().stage());
    EXPECT_NE(allText().find(c.caption), std::string::npos);
    const auto& grid = c.macGrid ? moregames::settings().macGrid : moregames::settings().otherGrid;
    // Start values below any real position, so the first button passes.
    float lastY = -1e9f, lastX = -1e9f;
    for (size_t i = 0; i < grid.size(); ++i) {
      auto* b = h.find("moregames_" + grid[i]);
      ASSERT_NE(b, nullptr) << grid[i];
      // Left to right, then top to bottom.
      if (i % 4 == 0) {
        // A new row starts at every fourth button: number 4 must lie lower than number 3, and its
        // x is not compared.
        EXPECT_GT(b->y, lastY);
      } else {
        EXPECT_FLOAT_EQ(b->y, lastY);
        EXPECT_GT(b->x, lastX);
      }
      lastX = b->x;
      lastY = b->y;
    }
    // Clears this panel away before the next build name makes its own.
    moregames::reset();
  }
}

TEST_F(MoreGamesTest, TapsOnEitherTabDuringASlideDoNothing) {
  buildPanel();
  const float down = bg_sizes.h / 1.25f;
  // Each accepted tap pops once, so the count of pops tells how many taps were taken.
  const int pops = plays("pop");
  tapObj("moregamesShow");
  EXPECT_TRUE(moregames::sliding());
  // Comes while the panel is still moving, so there is no second pop and the panel doesn't turn
  // back.
  tapObj("moregamesShow");
  EXPECT_EQ(plays("pop"), pops + 1);
  h.advance(400);
  EXPECT_FALSE(moregames::sliding());
  EXPECT_FLOAT_EQ(groupY(), down);
  // Pulled down, the close tab sits at the top of the screen.
  EXPECT_NEAR(moregames::group()->y + h.find("moregamesHide")->y, screenTop + 40, 0.01f);
  tapObj("moregamesHide");
  h.advance(100);
  tapObj("moregamesHide");
  h.advance(400);
  EXPECT_FLOAT_EQ(groupY(), 0);
  EXPECT_EQ(plays("pop"), pops + 2);
}

TEST_F(MoreGamesTest, WhatAnAppButtonOpensOnEachBuild) {
  struct Case {
    const char* build;
    bool gate;
    const char* opened;  // at once
  };
  const auto& catalogue = moregames::settings().gameCatalogue;
  // A copy that outlives the loop, because the kindle case keeps only a pointer to its characters.
  const std::string kindle = catalogue.at("spellbee").kindle;
  // Three builds ask for the year first, kindle opens its link at once, and the last two do
  // neither.
  for (const Case& c : {Case{"ios", true, ""}, Case{"mac", true, ""}, Case{"android", true, ""},
                        Case{"kindle", false, kindle.c_str()}, Case{"generic", false, ""}, Case{"win32", false, ""}}) {
    SCOPED_TRACE(c.build);
    buildtest::set(&core::BuildSettings::deviceBuild, c.build);
    h.device().openedUrls.clear();
    moregames::press("spellbee");
    EXPECT_EQ(gate() != nullptr, c.gate);
    EXPECT_EQ(h.device().openedUrls,
              std::string(c.opened).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
    // The android case comes right before kindle, whose check for no gate would find this one if
    // it stayed open.
    if (gate()) gate()->close();
  }
}

TEST_F(MoreGamesTest, TheGateOpensTheLinkOnlyForAGrownUpsYear) {
  struct Case {
    const char* year;
    bool opens;
  };
  buildtest::set(&core::BuildSettings::deviceBuild, "ios");
  const std::string link = moregames::settings().gameCatalogue.at("mathrace").ios;
  // With the clock in 2026, 2008 makes 18 and passes while 2009 makes 17 and fails; 1926 makes 100
  // and passes while 1925 makes 101 and fails. A year to come is refused too.
  for (const Case& c : {Case{"1980", true}, Case{"2008", true}, Case{"2009", false}, Case{"1926", true},
                        Case{"1925", false}, Case{"2030", false}, Case{"0000", false}}) {
    SCOPED_TRACE(c.year);
    h.device().openedUrls.clear();
    const int springs = plays("spring");
    moregames::press("mathrace");
    ASSERT_NE(gate(), nullptr);
    // The gate puts no entry on the back stack.
    EXPECT_TRUE(core::backHistory().empty());
    typeYear(c.year);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(h.device().openedUrls, c.opens ? std::vector<std::string>{link} : std::vector<std::string>{});
    // A refused year closes the gate as well, but with a spring sound and no link.
    EXPECT_EQ(plays("spring"), springs + (c.opens ? 0 : 1));
  }
}

TEST_F(MoreGamesTest, TheBackdropClosesTheGateAndTheDialogDoesNot) {
  buildtest::set(&core::BuildSettings::deviceBuild, "android");
  moregames::press("clockwise");
  ASSERT_NE(gate(), nullptr);
  // Two digits are not yet a year, so the gate stays open and keeps them.
  typeYear("19");
  EXPECT_EQ(gate()->typed(), "19");
  h.tap(screenMiddleX, screenMiddleY - 300);  // on the dialog, between its texts
  ASSERT_NE(gate(), nullptr);
  h.tap(screenLeft + 20, screenMiddleY);
  EXPECT_EQ(gate(), nullptr);
  EXPECT_TRUE(h.device().openedUrls.empty());
  // Opened again, it starts afresh.
  moregames::press("clockwise");
  ASSERT_NE(gate(), nullptr);
  EXPECT_EQ(gate()->typed(), "");
}

}  // namespace
