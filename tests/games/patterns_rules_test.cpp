// Patterns without a scene: the difficulty table, the draws of a race and the content it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/content.h"
#include "core/screen_metrics.h"
#include "engine/device/clock.h"
#include "games/math/patterns.h"

namespace {

namespace pg = pellux::games;
using pg::PatternKind;
using pg::PatternsTable;
using pg::RacePlan;

// Loaded once, at the first call, and shared by the tests as a constant, so none of them can
// change what another reads.
const PatternsTable& table() {
  static const PatternsTable t = PatternsTable::load(core::content::folderIn(PELLUX_ASSETS));
  return t;
}

// ---- Difficulty ----------------------------------------------------------------------------------

struct LevelCase {
  // A difficulty with the number of gaps and the other car's driving time expected for it.
  int difficulty;
  int gaps;
  eng::Ms cpuMs;
};
class Levels : public ::testing::TestWithParam<LevelCase> {};
TEST_P(Levels, GapsAndTheOtherCarsTime) {
  EXPECT_EQ(pg::gapsFor(GetParam().difficulty), GetParam().gaps);
  EXPECT_EQ(pg::cpuDriveMs(GetParam().difficulty), GetParam().cpuMs);
}
// The cases sit on both sides of each change in time: 5 still gives 21500 while 6 gives 17000, and
// likewise at 7 and 8, 11 and 12, 15 and 16. Gaps stop at two from difficulty 2 on.
INSTANTIATE_TEST_SUITE_P(Table, Levels,
                         ::testing::Values(LevelCase{1, 1, 25000}, LevelCase{2, 2, 21500}, LevelCase{5, 2, 21500},
                                           LevelCase{6, 2, 17000}, LevelCase{7, 2, 17000}, LevelCase{8, 2, 14000},
                                           LevelCase{11, 2, 14000}, LevelCase{12, 2, 12000},
                                           LevelCase{15, 2, 12000}, LevelCase{16, 2, 9000},
                                           LevelCase{20, 2, 9000}));

TEST(PatternsDifficulty, WinsAddTwoLossesTakeOneWithinOneToTwenty) {
  int d = 1;
  std::vector<int> seen;
  // The assignment inside the call feeds each result into the next step: 1 rises to 3 and 5, then
  // falls through 4, 3 and 2 to 1, where a further loss changes nothing.
  for (bool won : {true, true, false, false, false, false, false}) seen.push_back(d = pg::nextDifficulty(d, won));
  EXPECT_EQ(seen, (std::vector<int>{3, 5, 4, 3, 2, 1, 1}));
  // 19 plus 2 would be 21, so the result is held at 20.
  EXPECT_EQ(pg::nextDifficulty(19, true), 20);
  EXPECT_EQ(pg::nextDifficulty(20, true), 20);
  EXPECT_EQ(pg::nextDifficulty(20, false), 19);
}

TEST(PatternsRoad, PositionsAreCentredAndWiderOnExtraWideScreens) {
  EXPECT_FLOAT_EQ(pg::roadX(3, 5), screenMiddleX);
  // Places are 160 apart around the middle of the row: with five, place 1 is two steps left, 320;
  // with eight, it is three and a half steps, 560.
  EXPECT_FLOAT_EQ(pg::roadX(1, 5), screenMiddleX - 320);
  EXPECT_FLOAT_EQ(pg::roadX(1, 8), screenMiddleX - 560);
  EXPECT_FLOAT_EQ(pg::roadX(8, 8), screenMiddleX + 560);
  core::setWideScreen(true);
  // On a wide screen the step is 200, so place 1 of 7 lies three steps, 600, to the left.
  EXPECT_FLOAT_EQ(pg::roadX(1, 7), screenMiddleX - 600);
  // The width is a global setting, so it is put back for the tests that follow.
  core::setWideScreen(false);
}

// ---- The draws of a race -------------------------------------------------------------------------

// Which rows of each kind allow two gaps (numbers always do).
bool twoGapsAllowed(const RacePlan& p) {
  // The rows are written out here instead of being read from the table's twoGaps flags, so a
  // changed flag makes the tests fail.
  switch (p.kind) {
    case PatternKind::Number: return true;
    case PatternKind::Picture: return p.row == 0 || p.row == 1 || p.row == 3;
    case PatternKind::Shape: return p.row == 0 || p.row == 1;
  }
  return false;
}

// Pieces come in a fixed order: first the one for each gap, in the order of the gaps, then wrong
// ones up to five. A failed ASSERT leaves only this helper, and the calling test goes on.
void checkPieces(const RacePlan& p) {
  ASSERT_EQ(p.pieces.size(), 5u);
  for (size_t g = 0; g < p.gaps.size(); ++g) {
    EXPECT_EQ(p.pieces[g], p.valueAt(p.gaps[g]));
    EXPECT_EQ(p.goalOf(int(g)), int(g));
  }
  std::set<int> wrong;
  for (size_t i = p.gaps.size(); i < 5; ++i) {
    const int v = p.pieces[i];
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 8);
    EXPECT_EQ(p.goalOf(int(i)), -1);
    // A wrong piece equal to a gap's value would fit that gap and so be a second right answer.
    for (int g : p.gaps) EXPECT_NE(v, p.valueAt(g));
    EXPECT_TRUE(wrong.insert(v).second) << "twice: " << v;
  }
  EXPECT_EQ(wrong.size(), 5 - p.gaps.size());
  // Sorted as a copy, which shows that the slots are -2 to 2 in some order with none used twice.
  std::vector<int> slots = p.slots;
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(slots, (std::vector<int>{-2, -1, 0, 1, 2}));
  for (int v : p.pieces) EXPECT_FALSE(p.picture(v).empty()) << v;
}

TEST(PatternsPlan, AtDifficultyOneOneGapNeverBeforeFourAndNumbersAlwaysAtFour) {
  // Collects the kinds drawn, so the final check proves that the loop tested all three and not
  // just one.
  std::set<PatternKind> kinds;
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    eng::Random r(seed);
    const RacePlan p = pg::planRace(table(), 1, r);
    kinds.insert(p.kind);
    ASSERT_EQ(p.gaps.size(), 1u) << seed;
    // The gap lies between 4 and one less than the number of values. For a row of five values that
    // leaves only 4, hence the exact check for numbers.
    EXPECT_GE(p.gaps[0], 4);
    EXPECT_LE(p.gaps[0], int(p.values.size()) - 1);
    if (p.kind == PatternKind::Number) EXPECT_EQ(p.gaps[0], 4);
    EXPECT_EQ(p.cpuMs, 25000);
    checkPieces(p);
  }
  EXPECT_EQ(kinds.size(), 3u);
}

TEST(PatternsPlan, FromDifficultyTwoTheRowsThatAllowItGetTwoDifferentGaps) {
  int two = 0, one = 0;
  std::set<int> firstGaps;
  for (uint64_t seed = 1; seed <= 600; ++seed) {
    eng::Random r(seed);
    // Spreads the seeds over difficulties 2 to 20: seed 19 gives 2 and seed 18 gives 20.
    const int d = 2 + int(seed % 19);
    const RacePlan p = pg::planRace(table(), d, r);
    EXPECT_EQ(p.cpuMs, pg::cpuDriveMs(d));
    const int n = int(p.values.size());
    for (int g : p.gaps) {
      // At difficulty 2 only the first gap keeps the lower limit of 4, and a second one may lie as
      // early as 2. From 3 on, 2 is the limit for both.
      EXPECT_GE(g, d < 3 ? (g == p.gaps[0] ? 4 : 2) : 2);
      EXPECT_LE(g, n - 1);
    }
    if (d >= 3) firstGaps.insert(p.gaps[0]);
    // The difficulty asks for two gaps throughout this loop, but the row has the last word, so
    // some races still get one.
    ASSERT_EQ(p.gaps.size(), twoGapsAllowed(p) ? 2u : 1u) << int(p.kind) << " row " << p.row;
    if (p.gaps.size() == 2) {
      ++two;
      EXPECT_NE(p.gaps[0], p.gaps[1]);
      // Different places are not enough: a row can repeat a value, and then one piece would fit
      // both gaps.
      EXPECT_NE(p.valueAt(p.gaps[0]), p.valueAt(p.gaps[1]));
    } else {
      ++one;
    }
    checkPieces(p);
  }
  // Makes sure that both branches above were really reached.
  EXPECT_GT(two, 0);
  EXPECT_GT(one, 0);
  EXPECT_TRUE(firstGaps.count(2));  // from difficulty 3 the first gap may come early
}

TEST(PatternsPlan, EveryRaceShufflesItsListsAndValueEightHasNoColour) {
  // Both races draw from the same generator, so the second goes on where the first stopped and
  // gets another order.
  eng::Random r(3);
  const RacePlan a = pg::planRace(table(), 1, r);
  const RacePlan b = pg::planRace(table(), 1, r);
  ASSERT_EQ(a.pictures.size(), 62u);
  ASSERT_EQ(a.shapes.size(), 10u);
  ASSERT_EQ(a.colors.size(), 7u);
  std::vector<std::string> na, nb;
  for (const auto& e : a.pictures) na.push_back(e.name);
  for (const auto& e : b.pictures) nb.push_back(e.name);
  EXPECT_NE(na, nb);
  // Sorted, the two lists are equal, so the shuffle neither loses nor repeats a picture.
  std::sort(na.begin(), na.end());
  std::sort(nb.begin(), nb.end());
  EXPECT_EQ(na, nb);
  std::vector<std::string> colors = a.colors;
  std::sort(colors.begin(), colors.end());
  // Purple is listed twice, so the seven entries hold six different colours.
  EXPECT_EQ(colors, (std::vector<std::string>{"blue", "green", "pink", "purple", "purple", "red", "yellow"}));
  // Values count from 1, so 7 is the last colour, at index 6. Value 8 is past the end and gives an
  // empty word, while shapes still have an entry for it.
  EXPECT_EQ(a.colorWord(7), a.colors[6]);
  EXPECT_EQ(a.colorWord(8), "");
  // Copies of the race with another kind set, which allows each kind's pictures to be checked
  // without waiting for a draw of it.
  RacePlan shape = a;
  shape.kind = PatternKind::Shape;
  EXPECT_EQ(shape.picture(8), a.shapes[7].picture);
  EXPECT_TRUE(shape.tinted());
  RacePlan number = a;
  number.kind = PatternKind::Number;
  EXPECT_EQ(number.picture(10), "images/numbers/10.png");
  EXPECT_FALSE(number.tinted());
  // The same seed draws the same race.
  eng::Random again(3);
  // The fresh generator's first race is compared with a, the first race drawn from seed 3 above.
  const RacePlan c = pg::planRace(table(), 1, again);
  EXPECT_EQ(c.pieces, a.pieces);
  EXPECT_EQ(c.slots, a.slots);
  EXPECT_EQ(c.values, a.values);
}

// ---- Content -------------------------------------------------------------------------------------

TEST(PatternsContent, TheTablesTheGameReads) {
  const auto& t = table();
  ASSERT_EQ(t.numberRows.size(), 6u);
  EXPECT_EQ(t.numberRows[3].values, (std::vector<int>{10, 9, 8, 7, 6}));
  ASSERT_EQ(t.pictureRows.size(), 6u);
  EXPECT_EQ(t.pictureRows[5].values, (std::vector<int>{1, 2, 2, 3, 1, 2, 2, 3}));
  // Agrees with twoGapsAllowed, which leaves out picture row 4.
  EXPECT_FALSE(t.pictureRows[4].twoGaps);
  ASSERT_EQ(t.shapeRows.size(), 3u);
  EXPECT_EQ(t.pictures.size(), 62u);
  for (const auto& p : t.pictures) EXPECT_EQ(p.picture, "images/" + p.name + ".png");
  EXPECT_EQ(t.shapes.front().name, "shapes/circle");
  EXPECT_EQ(t.shapes.back().picture, "images/shapes/triangle.png");
  EXPECT_EQ(t.pickClip, "patterns/pickyourcar");
  EXPECT_EQ(t.longIntroClip, "patterns/long_intro");
  EXPECT_EQ(t.shortIntroClip, "patterns/short_intro");
  EXPECT_TRUE(t.hasPictures());
}

TEST(PatternsContent, RowsWithoutASecondPictureKeepOneGapAndTheDrawEnds) {
  const auto t = PatternsTable::load(std::string(PELLUX_FIXTURES) + "/games/patterns/same_values");
  // The built-in table has six number rows, so a single row shows that the fixture folder was
  // really read.
  ASSERT_EQ(t.numberRows.size(), 1u);
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    eng::Random r(seed);
    // Difficulty 10 asks for two gaps, but no second gap with another value can be found. The race
    // must settle for one instead of searching on.
    const RacePlan p = pg::planRace(t, 10, r);
    EXPECT_EQ(p.gaps.size(), 1u);
    checkPieces(p);
  }
}

TEST(PatternsContent, ListsTooShortForTheWrongPiecesGiveTheBuiltInTable) {
  for (const std::string& folder :
       {std::string(PELLUX_FIXTURES) + "/games/patterns/short_lists", std::string("/nonexistent/content")}) {
    // A folder with too few entries and a folder that does not exist must end in the same table.
    const auto t = PatternsTable::load(folder);
    EXPECT_EQ(t.shapes.size(), 10u) << folder;
    EXPECT_EQ(t.numberRows.size(), 6u);
    EXPECT_FALSE(t.hasPictures());
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      eng::Random r(seed);
      const RacePlan p = pg::planRace(t, 5, r);
      // The built-in table has no pictures, so the draw has to keep to numbers and shapes.
      EXPECT_NE(p.kind, PatternKind::Picture);
      checkPieces(p);
    }
  }
}

}  // namespace
