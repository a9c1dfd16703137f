// Ordering: the values a round draws, the balloon scales and drift targets, judging of pops, what
// is spoken, the difficulty buttons, the celebration's rhythm and leaving mid-round.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/screen_metrics.h"
#include "engine/device/clock.h"
#include "engine/widgets/image_button.h"
#include "core/lesson.h"
#include "games/math/ordering.h"
#include "kit/media.h"
#include "kit/voices.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::OrderingScene;

// ---- The draws -----------------------------------------------------------------------------------

struct ValueCase {
  // The kind and difficulty of a round, and the smallest and largest step expected between
  // neighbouring values.
  int kind, difficulty, lo, hi;
};
class OrderingValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(OrderingValues, RunningSumsOfStepsInRange) {
  const auto& c = GetParam();
  EXPECT_EQ(pellux::games::valueStep(c.kind, c.difficulty), std::make_pair(c.lo, c.hi));
  // Forty seeds per case, since a single draw could stay within the range by luck.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    eng::Random r(seed);
    const auto labels = pellux::games::planLabels(c.kind, c.difficulty, r);
    ASSERT_EQ(labels.size(), 5u);
    std::vector<int> v;
    // Letters are turned into their place in the alphabet, "a" to 1 and "c" to 3, so that one step
    // check serves numbers and letters alike.
    for (const auto& l : labels) v.push_back(c.kind == 5 ? l[0] - 'a' + 1 : std::stoi(l));
    // In pop order the values rise, except for "greatest to least".
    if (c.kind == 4) std::reverse(v.begin(), v.end());
    // Starting at 0 makes the first value a step as well: with steps of 1 to 5 it lies in 1 to 5,
    // and the fifth value is at most 25.
    int prev = 0;
    for (int x : v) {
      EXPECT_GE(x - prev, c.lo);
      EXPECT_LE(x - prev, c.hi);
      prev = x;
    }
    if (c.kind == 5) {
      // The hardest letters take five steps of at most 5, so the last is at most the 25th, "y",
      // and the draw cannot run past the alphabet.
      EXPECT_LE(v.back(), 25);
      for (const auto& l : labels) EXPECT_EQ(l.size(), 1u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OrderingValues,
                         ::testing::Values(ValueCase{3, 1, 1, 5}, ValueCase{3, 2, 2, 10}, ValueCase{4, 3, 3, 20},
                                           ValueCase{5, 1, 1, 2}, ValueCase{5, 2, 1, 3}, ValueCase{5, 3, 1, 5}));

TEST(OrderingRules, ScalesSpeedsLabelsAndClips) {
  using namespace pellux::games;
  // The scales for kind 1, smallest first. Kind 2 reads the same list backwards, so its balloon 1
  // has scale 2.5 and its balloon 5 has 0.66. In both, index 1 is the first to pop.
  const float up[] = {0.66f, 1, 1.5f, 2, 2.5f};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_FLOAT_EQ(balloonScale(1, i), up[i - 1]);
    EXPECT_FLOAT_EQ(balloonScale(2, i), up[5 - i]);
    // The other kinds carry their order in the labels, so a size difference would be a misleading
    // hint.
    for (int k = 3; k <= 5; ++k) EXPECT_FLOAT_EQ(balloonScale(k, i), 1);
  }
  EXPECT_EQ(driftSpeedFor(1), 0.0);
  EXPECT_EQ(driftSpeedFor(2), 0.1);
  EXPECT_EQ(driftSpeedFor(3), 0.2);
  EXPECT_STREQ(difficultyLabel(1), "Easy");
  EXPECT_STREQ(difficultyLabel(3), "Hard");
  eng::Random r(1);
  // Kinds 1 and 2 are ordered by size alone and get no labels, whatever the difficulty.
  EXPECT_TRUE(planLabels(1, 2, r).empty());
  EXPECT_TRUE(planLabels(2, 3, r).empty());
  EXPECT_EQ(orderClip(1), "ordering/smallesttolargest");
  EXPECT_EQ(orderClip(5), "ordering/alphabeticalorder");
}

TEST(OrderingRules, DriftTargetsLieInTheirSideBands) {
  using pellux::games::driftTarget;
  // One generator runs through all the draws, so each pass sees new targets while the test stays
  // repeatable.
  eng::Random r(3);
  for (int i = 0; i < 50; ++i) {
    auto t = driftTarget("top", r);
    EXPECT_GE(t.y, screenTop + 150);
    EXPECT_LE(t.y, screenTop + 250);
    EXPECT_GE(t.x, screenLeft);
    EXPECT_LE(t.x, screenRight);
    t = driftTarget("left", r);
    EXPECT_GE(t.x, screenLeft + 50);
    EXPECT_LE(t.x, screenLeft + 250);
    EXPECT_GE(t.y, screenTop + 100);
    EXPECT_LE(t.y, screenBottom - 100);
    t = driftTarget("right", r);
    EXPECT_GE(t.x, screenRight - 250);
    EXPECT_LE(t.x, screenRight - 50);
    t = driftTarget("bottom", r);
    EXPECT_GE(t.y, screenBottom - 250);
    EXPECT_LE(t.y, screenBottom - 50);
    // Targets are whole numbers; the last one drawn stands for the rest.
    EXPECT_EQ(t.x, std::round(t.x));
  }
}

// ---- The scene -----------------------------------------------------------------------------------

class Ordering : public gametest::GameTest {
 protected:
  void SetUp() override {
    scenes().add("ordering", [] { return std::make_unique<OrderingScene>(); });
    bgList["ordering"] = "clouds";
  }
  OrderingScene* game() { return dynamic_cast<OrderingScene*>(scenes().get("ordering")); }

  // Balloons drift and can cover one another, so the position is worked out again on each frame
  // and the tap waits until the object itself is topmost there. This moves the game's clock by up
  // to 200 frames, which matters to tests that count milliseconds.
  void tapWhenReachable(eng::DisplayObject* o) {
    for (int i = 0; i < 200; ++i) {
      const auto p = o->toContent({0, 0});
      if (h->topmostAt(p.x, p.y) == o) {
        h->tap(p.x, p.y);
        return;
      }
      h->frames(1);
    }
    ADD_FAILURE() << "never reachable: " << o->name;
  }
  // Searches by pop index, not by place in the list. The pointer belongs to the scene, so fetch it
  // again after a new round instead of keeping it.
  eng::DisplayObject* balloon(int index) {
    for (const auto& b : game()->balloons())
      if (b.index == index) return b.image.get();
    return nullptr;
  }
  void press(eng::DisplayObject* button) { tapWhenReachable(button); }
  std::string difficultyText() { return game()->difficultyText()->face()->text(); }
};

TEST_F(Ordering, TheFirstRoundSpeaksTheIntroAndGrowsFiveBalloonsOfDifferentColoursOnTheSpots) {
  open("ordering");
  ASSERT_NE(game(), nullptr);
  const int kind = game()->orderKind();
  EXPECT_GE(kind, 1);
  EXPECT_LE(kind, 4);  // never alphabetical first
  // Opening has already drawn the first round, so the flag is down by the time a test can read it.
  EXPECT_FALSE(game()->firstRound());
  EXPECT_EQ(played("voices/ordering/poptheballoons."), 1);
  EXPECT_EQ(game()->difficulty(), 2);
  EXPECT_EQ(difficultyText(), "Difficulty: Medium");
  EXPECT_EQ(game()->streakText()->text(), "Streak: 0");
  ASSERT_EQ(game()->balloons().size(), 5u);
  std::set<std::string> colors;
  // Spots are kept relative to the middle of the screen, so the expected offsets hold for any
  // screen size. A set is used because which balloon gets which spot is left open.
  std::set<std::pair<float, float>> spots;
  for (const auto& b : game()->balloons()) {
    colors.insert(b.color);
    spots.insert({b.origX - screenMiddleX, b.origY - screenMiddleY});
    EXPECT_EQ(bool(b.label), kind >= 3);
  }
  EXPECT_EQ(colors.size(), 5u);
  EXPECT_EQ(spots, (std::set<std::pair<float, float>>{{-300, -200}, {0, -200}, {300, -200}, {-250, 200}, {250, 200}}));
  // At 400 ms the balloons are fully grown but not yet drifting, so scale and resting place can be
  // checked together.
  h->advance(400);
  for (const auto& b : game()->balloons()) {
    EXPECT_NEAR(b.image->xScale, pellux::games::balloonScale(kind, b.index), 1e-3);
    EXPECT_FLOAT_EQ(b.image->x, b.origX);  // the drift starts 550 ms after creation
  }
  // One second after opening, the Medium drift has been running for a while, and each of the five
  // must have left its spot.
  h->advance(600);
  int moved = 0;
  for (const auto& b : game()->balloons()) moved += b.image->x != b.origX || b.image->y != b.origY;
  EXPECT_EQ(moved, 5);
  for (const auto& b : game()->balloons())
    if (b.label) {
      // A label is a separate object that has to follow its balloon, kLabelRise above the centre.
      EXPECT_NEAR(b.label->x, b.image->x, 0.5);
      EXPECT_NEAR(b.label->y, b.image->y - pellux::games::kLabelRise, 0.5);
    }
  // The speaker repeats the instruction alone.
  const int intro = played("voices/ordering/"), pops = played("poptheballoons");
  // The opening clips already count, so the checks compare with the totals from before the press.
  // The folder total includes poptheballoons; it grows by one while that clip's own count stands
  // still, so the new clip is the instruction.
  press(game()->speakButton().get());
  EXPECT_EQ(played("voices/ordering/"), intro + 1);
  EXPECT_EQ(played("poptheballoons"), pops);
}

TEST_F(Ordering, AWrongPopResetsTheStreakAndFiveRightPopsWinWithAnOwlThenANewRound) {
  open("ordering");
  press(game()->minusButton().get());  // Easy: the balloons stay on their spots
  EXPECT_EQ(difficultyText(), "Difficulty: Easy");
  h->advance(400);
  tapWhenReachable(balloon(1));
  EXPECT_EQ(game()->streak(), 1);
  // Balloon 2 is due, so popping 3 is wrong: the streak falls from 1 to 0, the next balloon stays
  // 2, and balloon 3 remains to be popped in its turn below.
  tapWhenReachable(balloon(3));
  EXPECT_EQ(game()->streak(), 0);
  EXPECT_EQ(game()->nextBalloon(), 2);
  EXPECT_EQ(triesPlayed(), 1);
  for (int i = 2; i <= 5; ++i) tapWhenReachable(balloon(i));
  // One past the last balloon means the round is complete. The streak is 4, not 5, because it
  // started again after the mistake.
  EXPECT_EQ(game()->nextBalloon(), 6);
  EXPECT_EQ(game()->streak(), 4);
  EXPECT_EQ(game()->streakText()->text(), "Streak: 4");
  // Six balloons were tapped but five pop sounds are heard, so the wrong tap makes none.
  EXPECT_EQ(played("sounds/pop."), 5);
  EXPECT_EQ(rows().back().right, 5);
  EXPECT_EQ(rows().back().wrong, 1);
  EXPECT_NE(h->find("congratsCaption"), nullptr);
  EXPECT_EQ(game()->celebrationCounter(), 3);
  // The celebration lasts about 3000 ms: at 2900 the old round still stands, and at 3100 the new
  // one has begun.
  h->advance(2900);
  const int instructions = played("voices/ordering/");
  EXPECT_EQ(game()->nextBalloon(), 6);
  h->advance(200);
  EXPECT_EQ(game()->nextBalloon(), 1);
  EXPECT_EQ(played("voices/ordering/"), instructions + 1);
  EXPECT_EQ(played("poptheballoons"), 1);
  EXPECT_EQ(game()->streak(), 4);  // carried over
  EXPECT_EQ(game()->difficulty(), 1);
  EXPECT_EQ(points(), 10);  // no points
}

TEST_F(Ordering, DifficultyButtonsStepWithinEasyToHardAndRestartTheBalloons) {
  open("ordering");
  h->advance(200);  // mid-grow
  // The game opens at Medium, 2. The first press goes to 1 and the second finds the lower end and
  // stays there.
  press(game()->minusButton().get());
  press(game()->minusButton().get());
  EXPECT_EQ(game()->difficulty(), 1);
  EXPECT_EQ(game()->driftSpeed(), 0.0);
  h->advance(3000);
  for (const auto& b : game()->balloons()) {
    EXPECT_FLOAT_EQ(b.image->x, b.origX);
    EXPECT_FLOAT_EQ(b.image->y, b.origY);
    EXPECT_NEAR(b.image->xScale, b.scale, 1e-3);  // a cut grow ends at full size
    if (b.label) EXPECT_FLOAT_EQ(b.label->y, b.origY - pellux::games::kLabelRise);
  }
  // Three presses from 1 give 2, 3 and 3 again, so the last one tests the upper end.
  press(game()->plusButton().get());
  press(game()->plusButton().get());
  press(game()->plusButton().get());
  EXPECT_EQ(game()->difficulty(), 3);
  EXPECT_EQ(game()->driftSpeed(), 0.2);
  EXPECT_EQ(difficultyText(), "Difficulty: Hard");
  h->advance(500);
  // At Hard, both the chosen direction and the actual movement are checked, so a drift that was
  // picked but never started would fail.
  for (const auto& b : game()->balloons()) {
    EXPECT_NE(b.direction, "");
    EXPECT_TRUE(b.image->x != b.origX || b.image->y != b.origY);
  }
}

TEST_F(Ordering, ALessonPlanOfOneRoundLeavesAfterTheWin) {
  // One round is wanted and none is done, so a single win completes the plan.
  core::lesson::plan = {{"ordering", 1, 0}};
  core::lesson::idx = 1;
  open("ordering");
  press(game()->minusButton().get());
  h->advance(400);
  for (int i = 1; i <= 5; ++i) tapWhenReachable(balloon(i));
  // The celebration takes 3000 ms, and the rest is for the change to the menu. With its only entry
  // finished, the plan is emptied.
  h->advance(3000 + 1200);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_TRUE(core::lesson::plan.empty());
}

TEST_F(Ordering, LeavingMidRoundStopsTheDriftAndPlaysNothingMore) {
  open("ordering");
  h->advance(1000);
  tapWhenReachable(balloon(1));
  // A copy, so that it can be compared with the last row after the scene is gone.
  const auto row = rows().back();
  // Marked before leaving, so an effect played by the leaving itself would count as well.
  const size_t logAt = h->audio().log.size();
  leave();
  EXPECT_FALSE(scenes().exists("ordering"));
  h->advance(10000);
  EXPECT_EQ(rows().back(), row);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
}

// Rounds of several seeds: the labels read in pop order and the stacking puts balloon 1 first.
class OrderingSeeds : public gametest::GameTest, public ::testing::WithParamInterface<uint64_t> {
 protected:
  // The seed must reach the base fixture before the scene draws anything. GetParam reads a static
  // value, so it can be used here although the WithParamInterface base is not yet constructed.
  OrderingSeeds() : GameTest(GetParam()) {}
  void SetUp() override {
    scenes().add("ordering", [] { return std::make_unique<OrderingScene>(); });
    bgList["ordering"] = "clouds";
  }
  OrderingScene* game() { return dynamic_cast<OrderingScene*>(scenes().get("ordering")); }
};

TEST_P(OrderingSeeds, LabelsFollowTheKindAndTheFirstToPopLiesOnTop) {
  open("ordering");
  const auto& bs = game()->balloons();
  ASSERT_EQ(bs.size(), 5u);
  const int kind = game()->orderKind();
  // An object's place among its parent's children, where a later child lies above an earlier one.
  // Results can only be compared between siblings; -1 means the object was not found.
  auto depth = [](const eng::DisplayObject* o) {
    const auto& kids = o->parent()->children();
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i].get() == o) return int(i);
    return -1;
  };
  for (size_t i = 1; i < bs.size(); ++i) {
    // These kinds have no labels, so the loop must go on before the label pointers below are used.
    // Balloon i lies above balloon i + 1, which keeps the next one to pop within reach.
    if (kind <= 2) {
      EXPECT_GT(depth(bs[i - 1].image.get()), depth(bs[i].image.get()));
      continue;
    }
    const auto& a = bs[i - 1].label->face()->text();
    const auto& b = bs[i].label->face()->text();
    if (kind == 5) EXPECT_LT(a, b);
    // Numbers are compared by value, since as text "10" would come before "9".
    if (kind == 3) EXPECT_LT(std::stoi(a), std::stoi(b));
    if (kind == 4) EXPECT_GT(std::stoi(a), std::stoi(b));
  }
  // The bar stays over the balloons.
  EXPECT_GT(depth(game()->speakButton().get()), depth(bs[0].image.get()));
}

INSTANTIATE_TEST_SUITE_P(Seeds, OrderingSeeds, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

}  // namespace
