// Verbs, Nouns, Adjs: the prompt and word-size rules, the first board and what it says, right and
// wrong taps with the 1500 ms refill, the keep-moving step, both modes and a whole Timed round,
// a lesson plan, leaving mid-round, and the tile on the real menu.
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/physics.h"
#include "games/language/verbnoun.h"
#include "kit/media.h"
#include "tests/games/game_fixture.h"
#include "tests/screens/menu_fixture.h"

namespace {

using pellux::games::VerbNounScene;

TEST(VerbNounRules, PromptWordSizeAndSlots) {
  struct PromptCase {
    const char* category;
    const char* prompt;
  };
  for (const auto& c : {PromptCase{"adjectives", "Adjective"}, PromptCase{"nouns", "Noun"}, PromptCase{"verbs", "Verb"}})
    EXPECT_EQ(pellux::games::verbNounPrompt(c.category), c.prompt);
  // Seven letters and more are drawn smaller.
  EXPECT_EQ(pellux::games::verbNounWordSize("listen"), 140);
  EXPECT_EQ(pellux::games::verbNounWordSize("giraffe"), 120);
  EXPECT_EQ(pellux::games::verbNounWordSize("beautiful"), 120);
  // Slots count from 1, left to right in two rows of four, 230 apart. Slot 7 is the third of the
  // lower row: -345 + 2 * 230 = 115.
  struct SlotCase {
    int slot;
    float x, y;
  };
  for (const auto& c : {SlotCase{1, -345, -220}, SlotCase{2, -115, -220}, SlotCase{3, 115, -220}, SlotCase{4, 345, -220},
                        SlotCase{5, -345, 140}, SlotCase{6, -115, 140}, SlotCase{7, 115, 140}, SlotCase{8, 345, 140}}) {
    EXPECT_EQ(pellux::games::verbNounSlot(c.slot).x, c.x) << c.slot;
    EXPECT_EQ(pellux::games::verbNounSlot(c.slot).y, c.y) << c.slot;
  }
}

class VerbNoun : public gametest::GameTest {
 protected:
  void SetUp() override {
    bgList["verbnoun"] = "space";
    scenes().add("verbnoun", [] { return std::make_unique<VerbNounScene>(); });
  }
  VerbNounScene* game() { return dynamic_cast<VerbNounScene*>(scenes().get("verbnoun")); }
  // Gives the slot of the first live bubble that is, or is not, of the target's class, and 0 when
  // there is none. Slots start at 1, so 0 is free to mean that. Emptied and popped bubbles are
  // passed over because they can't be answered.
  int slotWith(bool right) {
    for (const auto& b : game()->bubbles())
      if (b.group && !b.popped && (b.what == game()->target()) == right) return b.i;
    return 0;
  }
  void tapSlot(int slot) {
    ASSERT_GT(slot, 0);
    // Slot numbers start at 1 and the list at 0. The copied reference keeps the bubble's object
    // alive during the tap, even if the scene lets go of it.
    auto g = game()->bubbles()[size_t(slot - 1)].group;
    ASSERT_NE(g, nullptr);
    // Bubbles drift over one another, so a tap at a fixed moment could hit the wrong one. Waiting
    // for a clear view takes time, and tests with deadlines read the clock after this call.
    EXPECT_TRUE(tapWhenOnTop(*g)) << "bubble " << slot << " stayed covered";
  }
  void tapObject(const eng::Ref<eng::DisplayObject>& o) {
    const auto p = o->toContent({0, 0});
    h->tap(p.x, p.y);
  }
  std::string text(const eng::Ref<zarn::StyledText>& t) { return t->face()->text(); }
  // A set, so two bubbles with the same word would make it smaller than eight.
  std::set<std::string> boardWords() {
    std::set<std::string> w;
    for (const auto& b : game()->bubbles())
      if (b.group) w.insert(b.word);
    return w;
  }
};

TEST_F(VerbNoun, AVisitStartsInEndlessWithEightBubblesAndSaysTheTarget) {
  open("verbnoun");
  ASSERT_NE(game(), nullptr);
  // Without zero gravity the bubbles would sink to the bottom instead of floating about.
  EXPECT_EQ(engine().physics().gravity().x, 0);
  EXPECT_EQ(engine().physics().gravity().y, 0);
  ASSERT_NE(game()->background(), nullptr);
  EXPECT_EQ(game()->background()->path(), "images/bg/space.jpg");
  bool targetOnBoard = false;
  for (const auto& b : game()->bubbles()) {
    ASSERT_NE(b.group, nullptr);
    EXPECT_NE(engine().physics().bodyOf(b.group.get()), nullptr);
    EXPECT_EQ(b.bubble->path().rfind("images/bubble_", 0), 0u);
    EXPECT_FLOAT_EQ(b.text->xScale, 0.5f);
    // Compares two yes-or-no answers: the colour is named blue exactly when the blue picture is
    // shown, so neither may be true alone.
    EXPECT_EQ(b.color == "bubble_blue", b.bubble->path() == "images/bubble_blue.png");
    targetOnBoard = targetOnBoard || b.what == game()->target();
  }
  EXPECT_TRUE(targetOnBoard);
  EXPECT_EQ(boardWords().size(), 8u);
  EXPECT_EQ(text(game()->prompt()), pellux::games::verbNounPrompt(game()->target()));
  EXPECT_EQ(text(game()->countText()), "Streak: 0");
  EXPECT_EQ(text(game()->modeLabel()), "Mode: Endless");
  EXPECT_FALSE(game()->timerText()->isVisible);
  ASSERT_NE(game()->exitControl(), nullptr);
  h->advance(100);
  EXPECT_EQ(played("voices/verbnoun/find_" + game()->target() + "."), 1);
}

TEST_F(VerbNoun, ARightTapPopsLocksForTheRefillAndAWrongTapOnlyBreaksTheStreak) {
  open("verbnoun");
  h->advance(300);
  const eng::Ms before = engine().now();
  h->frames(1);
  // The length of one frame is measured, not assumed, and is used below to find the moment of the
  // tap and to stop one frame before the refill.
  const eng::Ms frame = engine().now() - before;
  for (int round = 0; round < 6; ++round) {
    const int slot = slotWith(true);
    const std::string popped = game()->bubbles()[size_t(slot - 1)].word;
    const std::string target = game()->target();
    tapSlot(slot);
    const eng::Ms tapped = engine().now() - frame;  // the release was taken a frame before
    EXPECT_TRUE(game()->roundLocked);
    EXPECT_EQ(game()->count(), round + 1);
    EXPECT_EQ(text(game()->countText()), "Streak: " + std::to_string(round + 1));
    EXPECT_EQ(text(game()->prompt()), "");
    // At least once and not exactly once, because a word may come back in a later round.
    EXPECT_GE(played("voices/spelling/" + popped + "."), 1);
    // A copy, so the popped bubble's objects can still be examined after the scene has put a new
    // bubble into the slot.
    const auto pop = game()->bubbles()[size_t(slot - 1)];
    EXPECT_FLOAT_EQ(pop.bubble->alpha, 0);
    EXPECT_EQ(engine().physics().bodyOf(pop.group.get()), nullptr);
    // The buttons and the other bubbles ignore taps while the refill is due.
    tapObject(game()->modeButton());
    EXPECT_EQ(game()->mode(), VerbNounScene::Endless);
    // Another right bubble isn't certain to be there. If it is, tapping it must not raise the
    // count while the round is locked.
    if (const int other = slotWith(true)) tapObject(game()->bubbles()[size_t(other - 1)].group);
    EXPECT_EQ(game()->count(), round + 1);
    EXPECT_FALSE(pop.group->removed());
    // Stops one frame before the refill is due. The growth and the fade take 300 + 800 + 200 =
    // 1300 ms, so both are over, but the slot still holds the old word.
    h->advance(tapped + 1500 - frame - engine().now());
    EXPECT_NEAR(pop.text->xScale, 1.2, 0.01);  // grown in 300 ms
    EXPECT_TRUE(pop.group->removed());         // faded 800 ms later, in 200 ms
    EXPECT_TRUE(game()->roundLocked);
    EXPECT_EQ(game()->bubbles()[size_t(slot - 1)].word, popped);
    // Runs the last frame up to 1500 ms after the tap, which pins the refill to that frame.
    h->advance(tapped + 1500 - engine().now());
    EXPECT_FALSE(game()->roundLocked);
    EXPECT_NE(game()->bubbles()[size_t(slot - 1)].word, popped);
    EXPECT_EQ(boardWords().size(), 8u);
    EXPECT_NE(slotWith(true), 0);
    EXPECT_EQ(text(game()->prompt()), pellux::games::verbNounPrompt(game()->target()));
  }
  const int wrong = slotWith(false);
  // The eight words are drawn at random, so the board may hold no wrong answer. The test is then
  // marked as skipped and the checks below aren't made.
  if (wrong == 0) GTEST_SKIP() << "every bubble is of the target's class";
  tapSlot(wrong);
  EXPECT_EQ(game()->count(), 0);
  EXPECT_EQ(text(game()->countText()), "Streak: 0");
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_FALSE(game()->bubbles()[size_t(wrong - 1)].popped);
  leave();
  ASSERT_FALSE(rows().empty());
  EXPECT_EQ(rows().back().right, 6);
  EXPECT_EQ(rows().back().wrong, 1);
}

TEST_F(VerbNoun, TheQuestionButtonExplainsTheTargetClass) {
  open("verbnoun");
  h->advance(300);
  tapObject(game()->questionButton());
  h->advance(50);
  // The explanation is the clip named after the class alone, for example "nouns", and not the
  // "find_nouns" clip that states the task.
  EXPECT_EQ(played("voices/verbnoun/" + game()->target() + "."), 1);
  EXPECT_TRUE(rows().back().right == 0 && rows().back().wrong == 0);
}

TEST_F(VerbNoun, TheKeepMovingStepSetsLeftAndUpMotionToThirtySix) {
  open("verbnoun");
  auto* body = engine().physics().bodyOf(game()->bubbles()[0].group.get());
  ASSERT_NE(body, nullptr);
  // Negative x is left and positive y is down. The step acts on the leftward part, -200 to -36,
  // and leaves the downward 200 alone, so one velocity shows both cases.
  body->setVelocity(-200, 200);
  h->advance(260);  // one tick of the 250 ms step
  EXPECT_NEAR(body->velocity().x, -36, 0.5);
  EXPECT_NEAR(body->velocity().y, 200, 0.5);
}

TEST_F(VerbNoun, SwitchingModesZeroesTheCountEitherWay) {
  open("verbnoun");
  h->advance(300);
  tapSlot(slotWith(true));
  // Past the 1500 ms refill, so the round is unlocked before the mode changes.
  h->advance(1550);
  ASSERT_EQ(game()->count(), 1);
  const float home = game()->countText()->y;
  game()->toggleMode();
  EXPECT_EQ(game()->mode(), VerbNounScene::Timed);
  EXPECT_EQ(text(game()->countText()), "Score: 0");
  EXPECT_FLOAT_EQ(game()->countText()->y, home - 40);
  EXPECT_TRUE(game()->timerText()->isVisible);
  EXPECT_EQ(text(game()->timerText()), "Timer: 30");
  h->advance(600);  // the press springs back
  game()->toggleMode();
  EXPECT_EQ(game()->mode(), VerbNounScene::Endless);
  EXPECT_EQ(text(game()->countText()), "Streak: 0");
  EXPECT_FLOAT_EQ(game()->countText()->y, home);
  EXPECT_FALSE(game()->timerText()->isVisible);
  // The countdown is gone: no Timed end comes.
  h->advance(31000);
  EXPECT_FALSE(game()->timedOver());
  EXPECT_FALSE(game()->roundLocked);
}

TEST_F(VerbNoun, ATimedRoundEndsAtZeroWithTwoPointsAndNoRefillAfterTheEnd) {
  setPoints(0);
  open("verbnoun");
  h->advance(300);
  const eng::Ms start = engine().now();
  game()->toggleMode();
  if (const int wrong = slotWith(false)) {
    tapSlot(wrong);
    EXPECT_EQ(game()->count(), 0);  // a wrong tap leaves the score
    EXPECT_EQ(text(game()->countText()), "Score: 0");
  }
  // A right tap under 1500 ms before the end: its refill never comes.
  h->advance(29000 - (engine().now() - start));
  EXPECT_EQ(game()->secondsLeft(), 1);
  tapSlot(slotWith(true));
  const int score = game()->count();
  EXPECT_EQ(score, 1);
  while (!game()->timedOver() && engine().now() - start < 31000) h->frames(1);
  const eng::Ms end = engine().now();
  // Thirty ticks of one second, to the frame.
  EXPECT_NEAR(double(end - start), 30000, 17);
  ASSERT_TRUE(game()->timedOver());
  EXPECT_EQ(text(game()->timerText()), "Timer: 0");
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_EQ(points(), 2);
  for (const auto& b : game()->bubbles()) EXPECT_EQ(b.group, nullptr);
  const size_t log = h->audio().log.size();
  // Runs past the moment when the pending refill would have come, so an empty board now shows that
  // it was dropped.
  h->advance(1600);
  for (const auto& b : game()->bubbles()) EXPECT_EQ(b.group, nullptr);
  EXPECT_EQ(played("voices/verbnoun/find_"), 1);  // no new target was said after the end
  EXPECT_FALSE(game()->prompt()->isVisible);
  EXPECT_FALSE(game()->questionButton()->isVisible);
  EXPECT_FALSE(game()->modeButton()->isVisible);
  EXPECT_NE(h->find("congratsCaption"), nullptr);
  EXPECT_EQ(text(game()->countText()), "Score: 1");
  EXPECT_GT(h->audio().log.size(), log);  // the short praise
  // The next two steps reach 3950 and 4020 ms after the end, one on each side of the 4000 ms
  // pause.
  h->advance(end + 3950 - engine().now());
  EXPECT_TRUE(game()->timedOver());
  h->advance(end + 4020 - engine().now());  // 4000 ms after the end, the next Timed round
  EXPECT_FALSE(game()->timedOver());
  EXPECT_EQ(game()->mode(), VerbNounScene::Timed);
  EXPECT_EQ(game()->count(), 0);
  EXPECT_EQ(game()->secondsLeft(), 30);
  EXPECT_EQ(h->find("congratsCaption"), nullptr);
  EXPECT_TRUE(game()->prompt()->isVisible && game()->questionButton()->isVisible);
  for (const auto& b : game()->bubbles()) EXPECT_NE(b.group, nullptr);
}

TEST_F(VerbNoun, OnlyTheEndsOfTimedRoundsAdvanceALessonPlan) {
  core::lesson::plan = {{"verbnoun", 2, 0}};
  core::lesson::idx = 1;
  setPoints(0);
  open("verbnoun");
  h->advance(300);
  tapSlot(slotWith(true));
  // Longer than a whole Timed round with its pause, so a plan that counted time in either mode
  // would have moved on.
  h->advance(40000);  // Endless play never moves the plan on
  EXPECT_EQ(scenes().current(), "verbnoun");
  game()->toggleMode();
  ASSERT_EQ(game()->mode(), VerbNounScene::Timed);
  // One round of 30 seconds, the 4 second pause and 600 ms to spare.
  h->advance(30000 + 4000 + 600);
  // The count reads 2 after a single finished round, with the second now under way. The plan is
  // over only when that one has ended too.
  EXPECT_EQ(core::lesson::plan[0].roundsDone, 2);
  EXPECT_EQ(scenes().current(), "verbnoun");
  h->advance(30000 + 4000 + 600);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_TRUE(core::lesson::plan.empty());
}

TEST_F(VerbNoun, LeavingMidRoundLeavesNothingRunning) {
  // Each mode leaves different work pending: Endless the refill, Timed the refill and the
  // countdown.
  for (bool timed : {false, true}) {
    open("verbnoun");
    if (timed) game()->toggleMode();
    h->advance(300);
    tapSlot(slotWith(true));
    leave();
    EXPECT_EQ(scenes().get("verbnoun"), nullptr);
    const size_t log = h->audio().log.size();
    // Outlasts the 30 second countdown and the 4 second pause together, so nothing that was due
    // can hide behind a short wait.
    h->advance(40000);
    EXPECT_EQ(engine().physics().bodyCount(), 0);
    EXPECT_EQ(effectPlaysSince(log), 0);
  }
  // One row for each of the two visits, and the tap made just before leaving is counted in both.
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(rows()[0].right, 1);
  EXPECT_EQ(rows()[1].right, 1);
}

TEST(VerbNounFromTheMenu, TheTileOpensTheGameAndTheExitLeavesIt) {
  // Uses the menu's own scenes and the full assets, so the game opens by its registered tile and
  // not by a scene that the test adds.
  menutest::Menu m({.resources = PELLUX_ASSETS});
  m.tapTile("verbnoun");
  m.h().advance(1100);
  ASSERT_EQ(m.scenes().current(), "verbnoun");
  auto* g = dynamic_cast<VerbNounScene*>(m.scenes().get("verbnoun"));
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->sceneActive());
  EXPECT_FLOAT_EQ(m.engine().physics().gravity().y, 0);
  auto* x = g->exitControl().get();
  ASSERT_NE(x, nullptr);
  const auto xp = x->toContent({0, 0});
  EXPECT_EQ(m.h().topmostAt(xp.x, xp.y) != nullptr, true);
  m.h().tap(xp.x, xp.y);
  m.h().advance(100);
  // The second tap on the exit follows 100 ms after the first, and the scene is gone 700 ms later.
  // The point was stored beforehand, so the exit needn't be looked up again.
  m.h().tap(xp.x, xp.y);
  m.h().advance(700);
  EXPECT_EQ(m.scenes().current(), "selectLevel");
  EXPECT_FALSE(m.scenes().exists("verbnoun"));
  // The program runs on for ten seconds after the scene is destroyed, so a callback that still
  // pointed into it would have time to fire.
  m.h().advance(10000);
}

}  // namespace
