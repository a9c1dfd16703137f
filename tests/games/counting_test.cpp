// Skip Counting: the round table and its draws, judging of taps, what is spoken, the end of a
// count and the chooser, leaving early, lesson plans and the level-up reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/content.h"
#include "core/screen_metrics.h"
#include "engine/device/clock.h"
#include "engine/display/shapes.h"
#include "engine/input/input.h"
#include "kit/exit_control.h"
#include "engine/physics/physics.h"
#include "games/base/registry.h"
#include "games/math/counting.h"
#include "kit/stickers.h"
#include "kit/voices.h"
#include "tests/games/game_fixture.h"
#include "tests/fixtures/core/screen_metrics.h"

namespace {

using pellux::games::CountingScene;
using pellux::games::CountingTable;

// ---- The table and the draws ---------------------------------------------------------------------

struct StepCase {
  // Here goal is both the bubble count and the last multiple, so last is step times goal: a step
  // of 3 with 20 bubbles ends at 3 * 20 = 60.
  int step, goal, first, last;
};

class Steps : public ::testing::TestWithParam<StepCase> {};

// Draws one round per row of the table below from a fixed seed, then checks both the values and
// the places against the plain rule of multiples.
TEST_P(Steps, BubblesOfARound) {
  const auto& c = GetParam();
  const auto table = CountingTable::load(core::content::folderIn(PELLUX_ASSETS));
  ASSERT_NE(table.find(c.step), nullptr);
  EXPECT_EQ(table.find(c.step)->goal, c.goal);
  EXPECT_EQ(pellux::games::countGoalFor(c.step), c.goal);
  eng::Random r(42);
  const auto plan = pellux::games::planBubbles(table, c.step, c.goal, r);
  ASSERT_EQ(int(plan.size()), c.goal);
  EXPECT_EQ(plan.front().what, c.first);
  EXPECT_EQ(plan.back().what, c.last);
  std::set<std::string> colors;
  for (size_t k = 0; k < plan.size(); ++k) {
    // Values rise through the list in counting order. With a step of 4, index 0 holds 4 and index
    // 19 holds 80.
    EXPECT_EQ(plan[k].what, int(k + 1) * c.step);
    EXPECT_GE(plan[k].x, screenLeft + 50);
    EXPECT_LE(plan[k].x, screenRight - 50);
    // Since y grows downwards, these bounds put each bubble 100 to 500 units above the screen, out
    // of sight until it falls.
    EXPECT_GE(plan[k].y, screenTop - 500);
    EXPECT_LE(plan[k].y, screenTop - 100);
    // The round trip through int leaves only whole numbers unchanged, so this fails for an x with
    // a fraction.
    EXPECT_EQ(plan[k].x, float(int(plan[k].x)));
    EXPECT_EQ(plan[k].picture, "images/alphabet/bubble_" + plan[k].color + ".png");
    colors.insert(plan[k].color);
  }
  // Checks that no colour outside the palette is drawn. It does not ask for all five to turn up in
  // one round.
  for (const auto& col : colors)
    EXPECT_TRUE(col == "blue" || col == "green" || col == "purple" || col == "red" || col == "yellow") << col;
  // The same seed draws the same round.
  eng::Random again(42);
  // A fresh generator is needed here, because planning the first round has already moved r on.
  const auto replay = pellux::games::planBubbles(table, c.step, c.goal, again);
  for (size_t k = 0; k < plan.size(); ++k) {
    EXPECT_EQ(replay[k].x, plan[k].x);
    EXPECT_EQ(replay[k].color, plan[k].color);
  }
}

// Steps 6 to 9 stop after 10 bubbles and the others after 20, which is why 9 ends at 90 while 10
// ends at 200.
INSTANTIATE_TEST_SUITE_P(Table, Steps,
                         ::testing::Values(StepCase{2, 20, 2, 40}, StepCase{3, 20, 3, 60}, StepCase{4, 20, 4, 80},
                                           StepCase{5, 20, 5, 100}, StepCase{6, 10, 6, 60}, StepCase{7, 10, 7, 70},
                                           StepCase{8, 10, 8, 80}, StepCase{9, 10, 9, 90},
                                           StepCase{10, 20, 10, 200}));

TEST(CountingContent, StepsInChooserOrderAndAClipForEveryNumberARoundReaches) {
  const auto table = CountingTable::load(core::content::folderIn(PELLUX_ASSETS));
  std::vector<int> order;
  for (const auto& s : table.steps) {
    order.push_back(s.step);
    EXPECT_EQ(s.clip, "counting/voice_countby" + std::to_string(s.step));
    EXPECT_EQ(s.button, "images/counting/" + std::to_string(s.step) + ".png");
    for (int k = 1; k <= s.goal; ++k) {
      const int v = k * s.step;
      // Looks in the map itself first, so a number without an entry of its own is reported with
      // its value.
      EXPECT_TRUE(table.numberClips.count(v)) << v;
      EXPECT_EQ(table.numberClip(v), "numbers/" + std::to_string(v));
    }
  }
  // Comparing vectors checks the order as well as the content, as the chooser's order matters; the
  // first steps below are compared the same way.
  EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(table.firstSteps, (std::vector<int>{2, 5}));
  // Every draw of a first step is one of them, and both come up.
  eng::Random r(5);
  std::set<int> first;
  // The seed is fixed, so these 60 draws are the same on each run and the test cannot fail by
  // chance.
  for (int i = 0; i < 60; ++i) first.insert(table.drawFirstStep(r));
  EXPECT_EQ(first, (std::set<int>{2, 5}));
  EXPECT_EQ(table.randomButton, "images/counting/random.png");
  EXPECT_EQ(table.bubbles.size(), 5u);
}

// A path that does not exist must still give a playable table: nine steps, their goals and the
// number clips, with no error for the caller to handle.
TEST(CountingContent, AnUnreadableFolderGivesTheBuiltInTable) {
  const auto table = CountingTable::load("/nonexistent/content");
  ASSERT_EQ(table.steps.size(), 9u);
  EXPECT_EQ(table.find(7)->goal, 10);
  EXPECT_EQ(table.find(10)->goal, 20);
  EXPECT_EQ(table.numberClip(140), "numbers/140");
}

struct SlotCase {
  // Slots count from 1, not 0, and dx is measured from the middle of the screen, so a slot in the
  // left half has a negative dx.
  int slot, goal;
  float dx, scale;
};
class RowSlots : public ::testing::TestWithParam<SlotCase> {};
TEST_P(RowSlots, Position) {
  const auto& c = GetParam();
  const auto s = pellux::games::countRowSlot(c.slot, c.goal);
  EXPECT_FLOAT_EQ(s.x, screenMiddleX + c.dx);
  EXPECT_FLOAT_EQ(s.y, screenTop + 40);
  EXPECT_FLOAT_EQ(s.scale, c.scale);
}
// Twenty slots at a spacing of 57 span 19 * 57 = 1083, so the first stands 541.5 left of the
// middle. With the last slot held at 442, the span shrinks to 541.5 + 442 = 983.5, and the scale
// shrinks in the same proportion, from 0.31 to about 0.28. For ten slots the span goes from 900 to
// 892.
INSTANTIATE_TEST_SUITE_P(Row, RowSlots,
                         ::testing::Values(SlotCase{1, 20, -541.5f, 0.31f * 983.5f / 1083}, SlotCase{1, 10, -450, 0.35f * 892.f / 900}));

// The row's last slot stays clear of the exit control; where there is room the row keeps its
// spacing (57 for 20, 100 for 10).
struct WidthCase {
  float w;
  int goal;
  float lastDx, scale;  // from screenMiddleX
};
class RowFits : public ::testing::TestWithParam<WidthCase> {};
TEST_P(RowFits, TheLastSlotClearsTheExitControl) {
  const auto& c = GetParam();
  // The width has to be in force before a slot is asked for: countRowSlot takes no width, yet its
  // result depends on the current screen.
  screentest::At at(c.w);
  const auto last = pellux::games::countRowSlot(c.goal, c.goal);
  const auto first = pellux::games::countRowSlot(1, c.goal);
  EXPECT_NEAR(last.x - screenMiddleX, c.lastDx, 0.01);
  EXPECT_NEAR(last.scale, c.scale, 1e-4);
  EXPECT_LE(last.x, screenRight - zarn::kExitInset - 39 - pellux::games::kRowClearance + 0.01f);
  // The first slot stays where it is at each of these widths. A narrow screen pulls in the right
  // end and tightens the spacing; it does not shift the row.
  EXPECT_FLOAT_EQ(first.x - screenMiddleX, c.goal == 10 ? -450 : -541.5f);
}
// At 1200 the last slot stands 600 - 442 = 158 from the right edge. Keeping 158 clear at 1422
// would allow 711 - 158 = 553, more than the 541.5 a full row of twenty needs, so from there on
// the row is not squeezed.
INSTANTIATE_TEST_SUITE_P(Widths, RowFits,
                         ::testing::Values(WidthCase{1200, 20, 442, 0.31f * 983.5f / 1083},
                                           WidthCase{1200, 10, 442, 0.35f * 892.f / 900},
                                           WidthCase{1422, 20, 541.5f, 0.31f}, WidthCase{1422, 10, 450, 0.35f},
                                           WidthCase{1732, 20, 541.5f, 0.31f}));

// ---- The scene -----------------------------------------------------------------------------------

class Counting : public gametest::GameTest {
 protected:
  explicit Counting(uint64_t seed = 7) : GameTest(seed) {}
  void SetUp() override { pellux::games::registerAll(scenes()); }

  // Asked for anew on each call, so a test that leaves the game does not go on using a pointer to
  // a removed scene.
  CountingScene* game() { return dynamic_cast<CountingScene*>(scenes().get("counting")); }
  int step() { return game()->countStep().value_or(0); }
  // Long enough for the bubbles to drop into the box and come to rest, so that a tap finds them at
  // a steady place.
  void settle() { h->advance(7000); }

  // Finds a bubble still in play; a popped one gives null although its entry stays in the list.
  // The pointer leads into the game's own list, so use it before the next round replaces the
  // bubbles.
  const CountingScene::Bubble* bubble(int value) {
    for (const auto& b : game()->bubbles())
      if (b.what == value && !b.popped) return &b;
    return nullptr;
  }
  // Taps an object where it is, once nothing lies over it (celebrations fly about).
  void tapWhenReachable(eng::DisplayObject* o) {
    // Tries for up to 90 frames and works out the position afresh each time, because both the
    // object and what covers it may be moving. If it stays covered, the test is marked as failed
    // and no tap is sent.
    for (int i = 0; i < 90; ++i) {
      const auto p = o->toContent({0, 0});
      if (h->topmostAt(p.x, p.y) == o) {
        h->tap(p.x, p.y);
        return;
      }
      h->frames(1);
    }
    ADD_FAILURE() << "never reachable: " << o->name;
  }
  void tapBubble(int value) {
    const auto* b = bubble(value);
    // The assertion leaves only this helper; the calling test goes on after it.
    ASSERT_NE(b, nullptr) << value;
    tapWhenReachable(b->image.get());
  }
  void popAll() {
    // Step and goal are read before the first tap. The loop starts at the next number due, so it
    // also finishes a count already begun: with a step of 5 and nextCount at 3, it taps 15, 20 and
    // so on up to 100.
    const int s = step(), goal = game()->countGoal();
    for (int k = game()->nextCount(); k <= goal; ++k) tapBubble(k * s);
  }
  // Zero stands for the random button, which has a name without a number. The result is null while
  // no chooser is up.
  eng::DisplayObject* button(int stepOrRandom) {
    return h->find(stepOrRandom ? "countBy" + std::to_string(stepOrRandom) : "countByRandom");
  }
  // A whole count: open (if needed), settle, pop every bubble, wait for the chooser, pick.
  void playCount(int pick) {
    settle();
    popAll();
    // The chooser appears 750 ms after the last pop; the other 650 ms give it time to move in.
    h->advance(750 + 650);
    ASSERT_NE(button(pick), nullptr);
    tapWhenReachable(button(pick));
  }
};

TEST_F(Counting, TheFirstRoundDrawsAStepSpeaksItAndDropsItsBubblesIntoTheBox) {
  open("counting");
  ASSERT_NE(game(), nullptr);
  const int s = step();
  ASSERT_TRUE(s == 2 || s == 5) << "a visit starts on an easy step, not " << s;
  EXPECT_EQ(played("voices/counting/voice_countby" + std::to_string(s) + "."), 1);
  EXPECT_EQ(game()->countGoal(), pellux::games::countGoalFor(s));
  EXPECT_EQ(int(game()->bubbles().size()), game()->countGoal());
  EXPECT_EQ(game()->nextCount(), 1);
  // Bubbles are smaller when there are twenty of them: a radius of 90 makes them 180 wide, against
  // 220 in a round of ten. Both opening steps, 2 and 5, have twenty.
  const float r = game()->countGoal() == 20 ? 90 : 110;
  for (const auto& b : game()->bubbles()) {
    EXPECT_FLOAT_EQ(b.image->width(), 2 * r);
    EXPECT_NE(engine().physics().bodyOf(b.image.get()), nullptr);
    EXPECT_EQ(b.label->face()->text(), std::to_string(b.what));
  }
  settle();
  const float floorTop = screenBottom - 85;  // 1200 x 800 is wider than 1.4
  for (const auto& b : game()->bubbles()) {
    EXPECT_LT(b.image->y, floorTop) << b.what;
    EXPECT_GT(b.image->y, screenTop) << b.what;
    EXPECT_GT(b.image->x, screenLeft);
    EXPECT_LT(b.image->x, screenRight);
    // Labels stay upright on their bubbles.
    EXPECT_FLOAT_EQ(b.label->x, b.image->x);
    EXPECT_FLOAT_EQ(b.label->y, b.image->y);
    EXPECT_FLOAT_EQ(b.label->rotation, 0);
  }
  EXPECT_EQ(h->find("streakText"), nullptr);  // this game keeps no streak
}

TEST_F(Counting, AWrongTapChangesNothingButTheWrongCountAndARightOneFliesIntoSlotOne) {
  open("counting");
  settle();
  const int s = step();
  const auto* two = bubble(2 * s);
  // The place is copied before the tap, since the image itself goes on moving with the physics.
  // The check afterwards allows 5 units of drift for the same reason.
  const float x = two->image->x, y = two->image->y;
  tapBubble(2 * s);
  // The row holds the right answers first and then the wrong ones, so this is none right and one
  // wrong.
  EXPECT_EQ(rows().back(), (gametest::Row{"counting", 0, 1, 1}));
  EXPECT_EQ(triesPlayed(), 1);
  EXPECT_EQ(game()->nextCount(), 1);
  ASSERT_NE(bubble(2 * s), nullptr);
  EXPECT_NEAR(bubble(2 * s)->image->x, x, 5);
  EXPECT_NEAR(bubble(2 * s)->image->y, y, 5);
  EXPECT_EQ(played("voices/numbers/"), 0);

  // Marks the place in the play log before the right tap, so that only sounds from this pop are
  // counted below.
  const size_t before = h->audio().plays().size();
  tapBubble(s);
  EXPECT_EQ(rows().back(), (gametest::Row{"counting", 1, 1, 1}));
  EXPECT_EQ(game()->nextCount(), 2);
  // The closing dot ends the number: without it, a search for numbers/2 would also find
  // numbers/20.
  EXPECT_EQ(played("voices/numbers/" + std::to_string(s) + "."), 1);
  int squish = 0;
  const auto plays = h->audio().plays();
  for (size_t i = before; i < plays.size(); ++i)
    if (plays[i].path.find("squish_quiet") != std::string::npos) ++squish;
  EXPECT_EQ(squish, 1);
  const auto& popped = game()->bubbles();
  // The helper bubble() passes over popped entries, so the list is searched directly. The entry
  // outlives its removed image because its label still has to fly to the row.
  auto it = std::find_if(popped.begin(), popped.end(), [&](const auto& b) { return b.what == s; });
  ASSERT_NE(it, popped.end());
  EXPECT_TRUE(it->popped);
  EXPECT_TRUE(it->image->removed());
  h->advance(450);
  const auto slot = pellux::games::countRowSlot(1, game()->countGoal());
  EXPECT_NEAR(it->label->x, slot.x, 0.01);
  EXPECT_NEAR(it->label->y, slot.y, 0.01);
  EXPECT_NEAR(it->label->xScale, slot.scale, 0.001);
}

TEST_F(Counting, AFinishedCountShowsTheChooserAfter750MsWithAPointAndACelebration) {
  open("counting");
  settle();
  const int goal = game()->countGoal();
  popAll();
  // The lock comes with the last pop itself, well before the chooser, so nothing can be judged
  // during the wait.
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_EQ(rows().back(), (gametest::Row{"counting", goal, 0, 1}));
  EXPECT_EQ(points(), 10);
  // The checks at 700 and 800 ms enclose the 750 ms wait. The point is still missing just before
  // this and arrives together with the chooser.
  h->advance(700);
  EXPECT_EQ(h->find("countByLabel"), nullptr);
  h->advance(100);
  EXPECT_EQ(points(), 11);
  ASSERT_NE(h->find("countByLabel"), nullptr);
  ASSERT_NE(h->find("congratsCaption"), nullptr);
  int praised = 0;
  // The praise is drawn from a set, so the test finds which clip was played and expects the
  // caption that belongs to it. The count then shows that exactly one was chosen.
  for (const auto& p : zarn::congratsSet())
    if (played(std::string("general/") + p.key + ".") > 0) {
      ++praised;
      EXPECT_EQ(dynamic_cast<zarn::StyledText*>(h->find("congratsCaption"))->face()->text(), p.caption);
    }
  EXPECT_EQ(praised, 1);
  EXPECT_EQ(game()->chooserButtons().size(), 10u);
  h->advance(700);
  EXPECT_NEAR(h->find("countByLabel")->y, screenMiddleY - 84, 0.01);
  EXPECT_NEAR(h->find("congratsCaption")->y, screenTop + 160, 0.01);
  // Samples of the layout, with 0 for the random button. Steps 2 to 6 fill the upper row from -300
  // to 300, four gaps of 150; steps 7 to 10 fill the lower row from -225 to 225, three gaps of
  // 150.
  const struct {
    int step;
    float dx, dy;
  } want[] = {{2, -300, 20}, {4, 0, 20}, {6, 300, 20}, {7, -225, 140}, {10, 225, 140}, {0, 0, 270}};
  for (const auto& w : want) {
    auto* b = button(w.step);
    ASSERT_NE(b, nullptr) << w.step;
    EXPECT_NEAR(b->x, screenMiddleX + w.dx, 0.01) << w.step;
    EXPECT_NEAR(b->y, screenMiddleY + w.dy, 0.01) << w.step;
  }
  // The count row stays under the chooser: every label sits in its slot.
  for (const auto& b : game()->bubbles()) {
    // Dividing a bubble's value by the step gives its slot, counted from 1: with a step of 5, the
    // bubble 35 belongs in slot 7.
    const auto slot = pellux::games::countRowSlot(b.what / step(), goal);
    EXPECT_NEAR(b.label->x, slot.x, 0.01);
  }
}

TEST_F(Counting, OnlyTheFirstChooserTapCountsAndTheNextRoundUsesIt) {
  open("counting");
  settle();
  popAll();
  h->advance(1400);
  const int wrongTaps = int(rows().back().wrong);
  const int nines = played("voices/counting/voice_countby9.");
  tapWhenReachable(button(9));
  // The buttons are still on screen after the first choice, so this tap does reach one. It must
  // neither change the step nor start another round.
  tapWhenReachable(button(4));
  EXPECT_EQ(step(), 9);
  // Passes the 300 ms between the choice and the next round, after which the bubbles are those of
  // step 9.
  h->advance(350);
  EXPECT_EQ(step(), 9);
  EXPECT_EQ(game()->countGoal(), 10);
  ASSERT_EQ(game()->bubbles().size(), 10u);
  EXPECT_EQ(game()->bubbles().front().what, 9);
  EXPECT_EQ(game()->bubbles().back().what, 90);
  EXPECT_EQ(game()->nextCount(), 1);
  EXPECT_EQ(h->find("countByLabel"), nullptr);
  EXPECT_EQ(played("voices/counting/voice_countby9."), nines + 1);
  EXPECT_EQ(rows().back().wrong, wrongTaps);  // chooser taps are not judged
}

TEST_F(Counting, TheRandomButtonDrawsFromTheStepList) {
  open("counting");
  // Picking 0 taps the random button. The drawn step is not fixed here, so only its range and the
  // matching number of bubbles are checked.
  playCount(0);
  h->advance(350);
  EXPECT_GE(step(), 2);
  EXPECT_LE(step(), 10);
  EXPECT_EQ(int(game()->bubbles().size()), pellux::games::countGoalFor(step()));
}

TEST_F(Counting, LeavingWithin750MsOfTheLastPopShowsNoChooserAndGivesNoPoint) {
  open("counting");
  settle();
  popAll();
  const auto row = rows().back();
  h->advance(100);
  // Taken just before leaving, so that the sounds of the last pop do not count as sounds played
  // after the exit.
  const size_t logAt = h->audio().log.size();
  leave();
  EXPECT_FALSE(scenes().exists("counting"));
  h->advance(60000);
  EXPECT_EQ(points(), 10);
  EXPECT_EQ(h->find("countByLabel"), nullptr);
  EXPECT_EQ(rows().back(), row);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
}

TEST_F(Counting, ALessonPlanOfTwoCountsEndsAfterTheSecondChoice) {
  // One lesson entry asking for two counts. A count is complete only once the next step has been
  // chosen, so the second choice ends the lesson and no third round follows.
  core::lesson::plan = {{"counting", 2, 0}};
  core::lesson::idx = 1;
  open("counting");
  playCount(5);
  h->advance(350);
  EXPECT_EQ(scenes().current(), "counting");
  EXPECT_EQ(step(), 5);
  playCount(3);
  EXPECT_EQ(scenes().current(), "counting");  // not before the 300 ms after the choice
  // The first advance passes the 300 ms after the choice; the second covers the change of scene
  // back to the menu.
  h->advance(350);
  h->advance(600);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_TRUE(core::lesson::plan.empty());
}

TEST_F(Counting, TheThirdCountOfANewLearnerLevelsUpAfterTheChoice) {
  open("counting");
  playCount(5);
  h->advance(350);
  playCount(5);
  h->advance(350);
  // Points start at 10 and each finished count adds one, so two counts give 12 and the third gives
  // 13. The reward then waits for the choice and sets the points back to 0.
  EXPECT_EQ(points(), 12);
  settle();
  popAll();
  h->advance(1400);
  EXPECT_EQ(points(), 13);
  EXPECT_FALSE(zarn::rewardShowing());
  tapWhenReachable(button(8));
  h->advance(350);
  EXPECT_TRUE(zarn::rewardShowing());  // over the chooser and the count row
  EXPECT_EQ(points(), 0);
  EXPECT_NE(h->find("countByLabel"), nullptr);
  ASSERT_TRUE(dropOfferedSticker());
  EXPECT_EQ(services->stats().getStickers(1).size(), 1u);
  // Together the two advances show that the chooser stays for more than 2100 ms after the sticker
  // is dropped and is gone by 2300 ms. Only then does the chosen step 8 begin.
  h->advance(2100);
  EXPECT_NE(h->find("countByLabel"), nullptr);
  h->advance(200);
  EXPECT_EQ(h->find("countByLabel"), nullptr);
  EXPECT_EQ(step(), 8);
  EXPECT_EQ(game()->bubbles().size(), 10u);
  EXPECT_EQ(game()->bubbles().back().what, 80);
}

TEST_F(Counting, TapsWhileTheRoundIsLockedDoNothing) {
  open("counting");
  settle();
  popAll();
  const auto row = rows().back();
  // No bubble is left; taps anywhere in the heap's place record nothing.
  h->tap(screenMiddleX, screenBottom - 200);
  h->tap(screenLeft + 200, screenBottom - 200);
  EXPECT_EQ(rows().back(), row);
}

// The floor's height depends on the screen's shape.
struct BoxCase {
  float w, h;
  float floorTop;  // above screenBottom
};
// Counting is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Box : public Counting, public ::testing::WithParamInterface<BoxCase> {};
TEST_P(Box, WallsAndFloor) {
  const core::ScreenMetrics saved = {screenLeft,    screenTop,     screenRight, screenBottom,
                                     screenMiddleX, screenMiddleY, screenWidth, screenHeight};
  core::ScreenMetrics m = saved;
  m.screenWidth = m.screenRight = GetParam().w;
  m.screenHeight = m.screenBottom = GetParam().h;
  m.screenMiddleX = m.screenWidth / 2;
  m.screenMiddleY = m.screenHeight / 2;
  // The metrics must be in place before the scene opens, as it builds its walls from them. Left
  // and top keep their saved values.
  core::setScreenMetrics(m);
  open("counting");
  std::vector<eng::DisplayObject*> walls;
  // The walls are the hidden rectangles among the view's children, found in the order left, right,
  // floor, which the indexes below rely on.
  for (const auto& c : game()->view().children())
    if (std::string(c->kind()) == "rect" && !c->isVisible) walls.push_back(c.get());
  ASSERT_EQ(walls.size(), 3u);
  EXPECT_FLOAT_EQ(walls[0]->x, screenLeft - 25);
  EXPECT_FLOAT_EQ(walls[1]->x, screenRight + 25);
  // On a screen 800 high a wall is 2400 high around the middle, so it reaches 800 above the top.
  // Bubbles start at most 500 above it and are held in from the beginning.
  EXPECT_FLOAT_EQ(walls[0]->height(), 3 * screenHeight);
  EXPECT_FLOAT_EQ(walls[0]->y, screenMiddleY);
  EXPECT_FLOAT_EQ(walls[2]->width(), 2 * screenBottom);
  // Taking 25 from the floor's centre gives its upper face. With 85 on an 800 high screen, that
  // face is at 715 and the centre at 740.
  EXPECT_FLOAT_EQ(walls[2]->y - 25, screenBottom - GetParam().floorTop);
  for (auto* w : walls) EXPECT_NE(engine().physics().bodyOf(w), nullptr);
  core::setScreenMetrics(saved);
}
// The shapes are 1.5, 1.4, about 1.33 and 2 times as wide as high. A shape of exactly 1.4 already
// gets the higher floor of 130.
INSTANTIATE_TEST_SUITE_P(Shapes, Box,
                         ::testing::Values(BoxCase{1200, 800, 85}, BoxCase{1120, 800, 130}, BoxCase{1066, 800, 130},
                                           BoxCase{1600, 800, 85}));

}  // namespace
