/*
 * Checks how experience points turn into a bar level, when the bar shows itself and when a
 * level-up is handed out. The two rules are tested first as plain tables; the rest calls addExp
 * and checkLevelUp and compares the stored key file, xpbar.amt and the bar's display objects.
 * addExp updates the file and amt at once, while position and scale follow over the next frames. A
 * test that sets points calls buildBar afterwards, so that the bar starts at the level those
 * points give.
 */
#include "kit/xp.h"

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "xp_fixture.h"

namespace {

using kittest::near;
using kittest::XpTest;

// ---- The fill rule and the rise rule --------------------------------------------------------

struct FillCase {
  double points;
  // An empty bar has scale 0.001 while its amt is exactly 0, so the two cannot stand in for each
  // other.
  float scale;
  double amt;
};

// The level steps up at 4, 7, 10 and 13 points. Each step is tested on both sides, as with 6 and
// 7, and 500 shows that the level stops at 1.
TEST(XpRules, FillLevelAtEveryQuarterBoundary) {
  const std::vector<FillCase> cases{
      {0, 0.001f, 0},  {3, 0.001f, 0},  {4, 0.25f, 0.25}, {6, 0.25f, 0.25}, {7, 0.5f, 0.5},
      {9, 0.5f, 0.5},  {10, 0.75f, 0.75}, {12, 0.75f, 0.75}, {13, 1, 1}, {14, 1, 1}, {500, 1, 1},
  };
  for (const auto& c : cases) {
    const zarn::XpFill f = zarn::xpFillFor(c.points);
    EXPECT_FLOAT_EQ(f.scale, c.scale) << c.points << " points";
    EXPECT_DOUBLE_EQ(f.amt, c.amt) << c.points << " points";
  }
}

struct RiseCase {
  double points, shown;
  // Empty when the bar is to stay down.
  std::optional<double> level;
};

// The level has to exceed what is shown: 4 points against a shown 0.75 give no rise, so the bar
// never drops this way. 13 points against 0 go to 1 in one rise, without stops at the quarters
// between.
TEST(XpRules, BarRisesOnlyToAHigherQuarterAndStraightToTheHighest) {
  const std::vector<RiseCase> cases{
      {3, 0, std::nullopt},     {4, 0, 0.25},          {6, 0.25, std::nullopt}, {7, 0.25, 0.5},
      {9, 0.5, std::nullopt},   {10, 0.5, 0.75},       {12, 0.75, std::nullopt}, {13, 0.75, 1},
      {14, 1, std::nullopt},    {13, 0, 1},            {10, 0, 0.75},            {7, 0, 0.5},
      {4, 0.75, std::nullopt},  {30, 0.25, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zarn::xpRiseFor(c.points, c.shown), c.level) << c.points << " points, showing " << c.shown;
}

// ---- Points, quarters and level-ups ---------------------------------------------------------

TEST_F(XpTest, NewLearnerLevelsUpAfterThreeOnePointRounds) {
  // Without stored points a learner has 10, the lowest count of the 0.75 quarter, so 11 and 12
  // change nothing and 13 fills the bar.
  EXPECT_EQ(zarn::currentExp(), 10);
  EXPECT_DOUBLE_EQ(xpbar.amt, 0.75) << "a new learner starts three quarters full";
  for (int round = 1; round <= 2; ++round) {
    zarn::addExp(1);
    EXPECT_DOUBLE_EQ(xpbar.amt, 0.75) << "round " << round;
    runFor(100);
    EXPECT_TRUE(barHidden()) << "round " << round << ": 11 and 12 stay in the 0.75 quarter";
    EXPECT_FALSE(zarn::checkLevelUp()) << "round " << round;
  }
  zarn::addExp(1);
  EXPECT_EQ(fileText("exp_1"), "13");
  EXPECT_DOUBLE_EQ(xpbar.amt, 1);
  // The fill is over by about 1630 ms and the bar is down again by 2900, so 1700 and then 1300
  // more look at it after each.
  runFor(1700);
  EXPECT_FLOAT_EQ(xpbar.bar->xScale, 1) << "the third round fills the bar";
  runFor(1300);
  EXPECT_TRUE(barHidden());

  EXPECT_TRUE(zarn::checkLevelUp());
  EXPECT_EQ(fileText("exp_1"), "0");
  EXPECT_FLOAT_EQ(xpbar.bar->xScale, 0.001f);
  EXPECT_DOUBLE_EQ(xpbar.amt, 0);
  runFor(1000);
  EXPECT_TRUE(barHidden()) << "a level-up does not show the bar";
  EXPECT_FLOAT_EQ(xpbar.bar->xScale, 0.001f);
  EXPECT_FALSE(zarn::checkLevelUp()) << "once only";
}

TEST_F(XpTest, FromZeroOnePointRoundsShowTheBarAtFourSevenTenAndThirteenOnly) {
  setPoints(0);
  buildBar();
  std::vector<int> shownAt;
  for (int p = 1; p <= 16; ++p) {
    const double before = xpbar.amt;
    zarn::addExp(1);
    // 400 ms is halfway up, so a rise shows as a bar away from hidey; the 2600 ms below let it
    // finish before the next point.
    runFor(400);
    const bool risen = !barHidden();
    EXPECT_EQ(risen, xpbar.amt != before) << p << " points: the bar rises exactly when its quarter changes";
    if (risen) shownAt.push_back(p);
    runFor(2600);
    EXPECT_TRUE(barHidden()) << p << " points: down again";
  }
  EXPECT_EQ(shownAt, (std::vector<int>{4, 7, 10, 13}));
  EXPECT_EQ(fileText("exp_1"), "16");
}

TEST_F(XpTest, ABigAwardShowsFullOnceAndTheLevelUpStoresZero) {
  setPoints(11);
  buildBar();
  zarn::addExp(3);
  EXPECT_EQ(fileText("exp_1"), "14");
  EXPECT_DOUBLE_EQ(xpbar.amt, 1);
  runFor(3000);
  EXPECT_FLOAT_EQ(xpbar.bar->xScale, 1);
  // Now at 15, two past the 13 that a level-up needs. The surplus is dropped, not carried over.
  zarn::addExp(1);
  runFor(400);
  EXPECT_TRUE(barHidden()) << "a full bar does not rise again before the level-up";
  EXPECT_TRUE(zarn::checkLevelUp());
  EXPECT_EQ(fileText("exp_1"), "0") << "not 1 or 2";
}

TEST_F(XpTest, SecondAwardWithinTheSameQuarterShowsNothing) {
  setPoints(4);
  buildBar();
  zarn::addExp(1);  // 5: still a quarter
  runFor(400);
  EXPECT_TRUE(barHidden());
  // No tween at all may be running, which a look at the position alone would not tell.
  EXPECT_EQ(eng::Engine::current().tweens().size(), 0);
}

struct SwitchCase {
  const char* stored;  // nullptr: no file
  bool earns;
};

TEST_F(XpTest, OnlyASwitchThatReadsTrueEarnsPoints) {
  const std::vector<SwitchCase> cases{{nullptr, true}, {"true", true},  {"true\r\n", true}, {"false", false},
                                      {"TRUE", false}, {"1", false},    {"", false},        {"yes", false}};
  for (const auto& c : cases) {
    const std::string label = c.stored ? std::string("\"") + c.stored + "\"" : "missing";
    std::filesystem::remove(std::filesystem::path(h->documents()) / "profile_setting1_1.txt");
    if (c.stored) writeFile("profile_setting1_1", c.stored);
    // 9 is one short of a quarter, so an earned point shows twice: the file goes to 10 and amt
    // from 0.5 to 0.75. The files are written past the store, which is why it is reopened before
    // the award.
    writeFile("exp_1", "9");
    reopenStore();
    buildBar();
    zarn::addExp(1);
    EXPECT_EQ(fileText("exp_1"), c.earns ? "10" : "9") << label;
    EXPECT_DOUBLE_EQ(xpbar.amt, c.earns ? 0.75 : 0.5) << label;
    runFor(3000);
    EXPECT_TRUE(barHidden()) << label;
  }
}

// The switch stops points from being earned, not a level-up from being collected: 13 stored points
// still pay out.
TEST_F(XpTest, RewardsOffStillHandsOutALevelUpAlreadyDue) {
  core::fileHandler::setValue("profile_setting1_1", false);
  setPoints(13);
  buildBar();
  zarn::addExp(3);
  EXPECT_EQ(fileText("exp_1"), "13") << "nothing earned";
  runFor(400);
  EXPECT_TRUE(barHidden());
  EXPECT_TRUE(zarn::checkLevelUp());
  EXPECT_EQ(fileText("exp_1"), "0");
}

TEST_F(XpTest, PointsArePerLearner) {
  core::profile::currentId = 3;
  zarn::addExp(2);
  EXPECT_EQ(fileText("exp_3"), "12");
  EXPECT_EQ(fileText("exp_1"), "10") << "learner 1 keeps the points it had";
  reopenStore();
  EXPECT_EQ(zarn::currentExp(), 12) << "kept across a restart";
  core::profile::currentId = 1;
  EXPECT_EQ(zarn::currentExp(), 10);
}

struct StoredCase {
  const char* stored;
  int reads;         // what currentExp gives
  const char* after;  // the file after addExp(1)
};

// Text that is no whole number, or too large for an int, reads as the starting 10, and a negative
// number as 0. Spaces and leading zeros are accepted. Adding to INT_MAX stays there instead of
// wrapping round to a negative count.
TEST_F(XpTest, BadStoredPointsFallBackWithoutHarm) {
  const std::vector<StoredCase> cases{
      {"", 10, "11"},          {"abc", 10, "11"},       {"1e3", 10, "11"},
      {"0x10", 10, "11"},      {"3.5", 10, "11"},       {"-1", 0, "1"},
      {"-500", 0, "1"},        {" 12 ", 12, "13"},      {"007", 7, "8"},
      {"99999999999999999999", 10, "11"},               {"2147483647", INT_MAX, "2147483647"},
  };
  for (const auto& c : cases) {
    writeFile("exp_1", c.stored);
    reopenStore();
    EXPECT_EQ(zarn::currentExp(), c.reads) << '"' << c.stored << '"';
    EXPECT_EQ(fileText("exp_1"), c.stored) << "reading leaves the file as it is";
    buildBar();
    zarn::addExp(1);
    EXPECT_EQ(fileText("exp_1"), c.after) << '"' << c.stored << '"';
  }
  // Relies on the INT_MAX row being last in the table, since its points are still stored here.
  EXPECT_TRUE(zarn::checkLevelUp()) << "a saturated count still levels up";
  EXPECT_EQ(fileText("exp_1"), "0");
}

TEST_F(XpTest, NegativeAwardsRaiseNothing) {
  setPoints(12);
  zarn::addExp(-5);
  EXPECT_EQ(zarn::currentExp(), 12);
  zarn::addExp(0);
  EXPECT_EQ(zarn::currentExp(), 12);
}

// ---- The bar's positions over time ----------------------------------------------------------

struct BarAt {
  double ms;
  const char* where;  // "hidden", "shown", "between"
  // Empty while the fill is moving, when no exact value is expected.
  std::optional<float> scale;
};

// From 0.25 to 0.5 the bar first rises to goaly by 830 ms, then fills by 1630, rests, and is back
// at hidey by 2900. Times count from the award.
TEST_F(XpTest, BarRisesFillsAndDropsOnSchedule) {
  setPoints(6);
  buildBar();
  zarn::addExp(1);  // 7: half
  const double t0 = now();
  // Samples fall on the first frame at or after each time (frames are 33.3 ms apart).
  const std::vector<BarAt> timeline{
      {0, "hidden", 0.25f},   {30, "hidden", 0.25f},   {400, "between", 0.25f}, {830, "shown", 0.25f},
      {1200, "shown", std::nullopt}, {1630, "shown", 0.5f}, {2060, "shown", 0.5f}, {2500, "between", 0.5f},
      {2900, "hidden", 0.5f}, {4000, "hidden", 0.5f},
  };
  for (const auto& at : timeline) {
    runUntil(t0 + at.ms);
    const std::string w = at.where;
    const float fy = xpbar.frame->y;
    SCOPED_TRACE("at " + std::to_string(int(at.ms)) + " ms");
    if (w == "hidden") {
      EXPECT_FLOAT_EQ(fy, xpbar.hidey);
    } else if (w == "shown") {
      EXPECT_FLOAT_EQ(fy, xpbar.goaly);
    } else {
      EXPECT_TRUE(fy != xpbar.hidey && fy != xpbar.goaly) << fy;
    }
    // The strip and the fill ride 31 below the frame.
    EXPECT_FLOAT_EQ(xpbar.bg->y, fy + 31);
    EXPECT_FLOAT_EQ(xpbar.bar->y, fy + 31);
    if (at.scale) {
      EXPECT_FLOAT_EQ(xpbar.bar->xScale, *at.scale);
    }
  }
  EXPECT_DOUBLE_EQ(xpbar.amt, 0.5);
  EXPECT_EQ(eng::Engine::current().tweens().size(), 0) << "nothing left running";
}

TEST_F(XpTest, FullBarFillsWithoutOvershoot) {
  setPoints(12);
  buildBar();
  zarn::addExp(1);
  const double t0 = now();
  // The peak is tracked on every frame, because an overshoot would have settled back to 1 by the
  // end.
  float highest = 0;
  while (now() < t0 + 3000) {
    h->frames(1);
    highest = std::max(highest, xpbar.bar->xScale);
  }
  EXPECT_FLOAT_EQ(highest, 1) << "a full bar eases out without going past the frame";
  EXPECT_FLOAT_EQ(xpbar.bar->xScale, 1);
}

TEST_F(XpTest, LevelUpDuringTheRiseEmptiesTheBarForGood) {
  setPoints(12);
  buildBar();
  zarn::addExp(1);
  // At 1000 ms the bar is up and its fill still under way. The level-up has to cancel that fill
  // and the later drop; the four seconds below run well past their scheduled end.
  runFor(1000);  // risen, filling
  EXPECT_FALSE(barHidden());
  EXPECT_TRUE(zarn::checkLevelUp());
  EXPECT_TRUE(barHidden());
  for (int i = 0; i < 4; ++i) {
    runFor(1000);
    EXPECT_FLOAT_EQ(xpbar.bar->xScale, 0.001f) << "the rise that was running does not fill it again";
    EXPECT_TRUE(barHidden());
  }
  EXPECT_DOUBLE_EQ(xpbar.amt, 0);
}

TEST_F(XpTest, ANewRiseTakesOverFromOneStillRunning) {
  setPoints(3);
  buildBar();
  zarn::addExp(1);  // 4: a quarter
  // The first rise is up and filling towards 0.25 here. The second award must replace it, or both
  // would move the same objects.
  runFor(900);
  zarn::addExp(3);  // 7: a half, while the first is still up
  EXPECT_DOUBLE_EQ(xpbar.amt, 0.5);
  runFor(3000);
  EXPECT_TRUE(barHidden());
  EXPECT_FLOAT_EQ(xpbar.bar->xScale, 0.5f);
  EXPECT_EQ(eng::Engine::current().tweens().size(), 0);
}

TEST_F(XpTest, WorksWithoutABar) {
  // Leaves out the objects that buildBar makes, so points, amt and level-ups have to work with
  // nothing to animate.
  xpbar = XpBar{};
  setPoints(12);
  zarn::addExp(1);
  EXPECT_DOUBLE_EQ(xpbar.amt, 1);
  runFor(3000);
  EXPECT_TRUE(zarn::checkLevelUp());
  EXPECT_DOUBLE_EQ(xpbar.amt, 0);
}

}  // namespace
