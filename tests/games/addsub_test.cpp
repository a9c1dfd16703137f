// Add & Subtract: the choice of round, the draws, judging of cards, counters and signs, the win
// step and what is spoken, the cycle of kinds with the switches, leaving early and lesson plans.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/content.h"
#include "core/screen_metrics.h"
#include "engine/device/clock.h"
#include "engine/physics/physics.h"
#include "tests/games/addsub_fixture.h"

namespace {

using addsubtest::AddSubTest;
using pellux::games::AddSubKind;
using pellux::games::AddSubScene;
using pellux::games::AddSubTask;

// ---- Rules and draws ------------------------------------------------------------------------------

struct KindCase {
  // Place in the cycle of four rounds, and the run of wins that can call up a hard round.
  int cycle, streak;
  bool threeTrue, dice, ops;
  AddSubKind want;
};
class Kinds : public ::testing::TestWithParam<KindCase> {};
TEST_P(Kinds, ChoiceOfRound) {
  const auto& c = GetParam();
  // The hard round is decided first: with the three-number switch true and a streak above 5 it
  // replaces whatever the cycle would give. Otherwise place 3 gives dice and place 4 operators,
  // each only if its switch is on, and the rest is standard.
  EXPECT_EQ(pellux::games::chooseAddSubKind(c.cycle, c.streak, c.threeTrue, c.dice, c.ops), c.want);
}
INSTANTIATE_TEST_SUITE_P(
    Table, Kinds,
    ::testing::Values(KindCase{1, 0, true, true, true, AddSubKind::Standard},
                      KindCase{2, 5, true, true, true, AddSubKind::Standard},  // 5 is not above 5
                      KindCase{3, 0, true, true, true, AddSubKind::Dice},
                      KindCase{4, 0, true, true, true, AddSubKind::Operators},
                      KindCase{3, 6, true, true, true, AddSubKind::Hard},
                      KindCase{1, 9, true, true, true, AddSubKind::Hard},
                      KindCase{3, 6, false, true, true, AddSubKind::Dice},  // no hard round without 3 numbers
                      KindCase{3, 0, true, false, true, AddSubKind::Standard},
                      KindCase{4, 0, true, true, false, AddSubKind::Standard},
                      KindCase{4, 9, false, false, false, AddSubKind::Standard}));

struct SizeCase {
  int n;
  float size;
};
class CounterSizes : public ::testing::TestWithParam<SizeCase> {};
TEST_P(CounterSizes, ByCount) { EXPECT_FLOAT_EQ(pellux::games::counterSizeFor(GetParam().n), GetParam().size); }
// The cases stand in pairs on both sides of each step, so a limit moved by one fails: 24 counters
// are still 140 wide, 25 are 105. Sizes only shrink as the count grows.
INSTANTIATE_TEST_SUITE_P(Table, CounterSizes,
                         ::testing::Values(SizeCase{1, 140}, SizeCase{24, 140}, SizeCase{25, 105}, SizeCase{44, 105},
                                           SizeCase{45, 95}, SizeCase{54, 95}, SizeCase{55, 90}, SizeCase{64, 90},
                                           SizeCase{65, 84}, SizeCase{74, 84}, SizeCase{75, 75}));

TEST(AddSubDraws, StandardTasksStayInRangeAndDifferencesAboveZero) {
  eng::Random r(11);
  // Tasks 1 and 2 are sums, 3 and 4 differences; 2 and 4 have three operands, the others two.
  for (int k = 1; k <= 4; ++k)
    for (int max : {5, 12, 25}) {
      std::set<int> seen;
      for (int i = 0; i < 300; ++i) {
        const AddSubTask t = pellux::games::planStandardTask(k, max, r);
        ASSERT_EQ(t.kind, k);
        ASSERT_EQ(t.operands.size(), k == 2 || k == 4 ? 3u : 2u);
        for (int o : t.operands) {
          EXPECT_GE(o, 1);
          EXPECT_LE(o, max);
          seen.insert(o);
        }
        int v = t.operands[0];
        // Works the task out again from left to right, independently of the planner. With k = 4
        // and operands 17, 5, 7 it goes 17, 12, 5.
        for (size_t j = 1; j < t.operands.size(); ++j) v += k <= 2 ? t.operands[j] : -t.operands[j];
        EXPECT_EQ(t.answer, v);
        EXPECT_GT(t.answer, 0);
        // A sum needs as many counters as its answer, since both parts are laid out. A difference
        // lays out only its first operand, from which the others are crossed off.
        EXPECT_EQ(t.counters, k <= 2 ? t.answer : t.operands[0]);
      }
      // Shows that both ends of the range can be drawn, which the bounds above alone would not.
      // The seed is fixed, so the 300 draws are the same on every run.
      EXPECT_EQ(int(seen.size()), max) << "k " << k << " max " << max;  // every operand is drawn
    }
}

TEST(AddSubDraws, HardTasksMixOnePlusAndOneMinus) {
  eng::Random r(5);
  int plusFirst = 0;
  for (int i = 0; i < 400; ++i) {
    const AddSubTask t = pellux::games::planHardTask(25, r);
    ASSERT_EQ(t.operands.size(), 3u);
    ASSERT_EQ(t.signs.size(), 2u);
    // One plus and one minus, in either order; two equal signs would make it a standard task.
    EXPECT_NE(t.signs[0], t.signs[1]);
    plusFirst += t.signs[0] == '+';
    const int v = t.signs[0] == '+' ? t.operands[0] + t.operands[1] - t.operands[2]
                                    : t.operands[0] - t.operands[1] + t.operands[2];
    EXPECT_EQ(t.answer, v);
    EXPECT_GT(t.answer, 0);
    for (int o : t.operands) EXPECT_TRUE(o >= 1 && o <= 25);
    EXPECT_EQ(t.counters, 0);
  }
  // About half of the 400 tasks should start with a plus. The band from 30 to 70 percent allows
  // for chance but catches a planner that strongly favours one order.
  EXPECT_GT(plusFirst, 120);
  EXPECT_LT(plusFirst, 280);
}

TEST(AddSubDraws, TaskTextAndWhatIsSpoken) {
  AddSubTask t;
  // Filled in by hand, so only the formatting is tested: 12 - 3 + 4 = 13.
  t.operands = {12, 3, 4};
  t.signs = {'-', '+'};
  t.answer = 13;
  EXPECT_EQ(t.text(false), "12 - 3 + 4 = ?");
  EXPECT_EQ(t.text(true), "12 - 3 + 4 = 13");
  const auto table = pellux::games::AddSubTable::load(core::content::folderIn(PELLUX_ASSETS));
  // Numbers and signs are spoken in reading order and "equals" comes last. The answer 13 is not
  // among the clips, so the question does not give it away.
  EXPECT_EQ(pellux::games::taskClips(t, table),
            (std::vector<std::string>{"numbers/12", "numbers/minus", "numbers/3", "numbers/plus", "numbers/4",
                                      "numbers/equals"}));
}

TEST(AddSubDraws, CardsHoldThreeDistinctWrongNumbersAndTheAnswerLast) {
  eng::Random r(3);
  bool wrongOne = false;
  for (int answer : {1, 2, 7, 40, 75})
    for (int i = 0; i < 50; ++i) {
      // The arguments are the lowest and highest wrong number, both included, and then the answer.
      // For answer 1 the wrong cards come from 2 to 11.
      const auto v = pellux::games::planCards(pellux::games::kLowestWrongCard, answer + 10, answer, r);
      ASSERT_EQ(v.size(), 4u);
      EXPECT_EQ(v.back(), answer);
      // A set drops duplicates, so four entries mean that no wrong card repeats another or equals
      // the answer.
      EXPECT_EQ(std::set<int>(v.begin(), v.end()).size(), 4u);
      for (size_t j = 0; j < 3; ++j) {
        EXPECT_GE(v[j], 1);
        EXPECT_LE(v[j], answer + 10);
        wrongOne = wrongOne || v[j] == 1;
      }
    }
  EXPECT_TRUE(wrongOne) << "a card showing 1 must not always be the right one";
  // Dice: n to the sum + 6.
  const auto d = pellux::games::planCards(5, 11, 5, r);
  // The answer 5 is also the lower limit here, which leaves 6 to 11 for the three wrong cards.
  for (size_t j = 0; j < 3; ++j) EXPECT_TRUE(d[j] >= 5 && d[j] <= 11 && d[j] != 5);
}

TEST(AddSubDraws, OperatorRowsUseOneToNineAndNeverGoBelowOne) {
  eng::Random r(9);
  int minus = 0;
  for (int i = 0; i < 500; ++i) {
    const auto row = pellux::games::planOperatorRow(r);
    EXPECT_TRUE(row.a >= 1 && row.a <= 9);
    EXPECT_TRUE(row.b >= 1 && row.b <= 9);
    EXPECT_EQ(row.result, row.sign == '+' ? row.a + row.b : row.a - row.b);
    // A minus row therefore needs a greater than b: 4 - 4 and 3 - 5 may not come up.
    EXPECT_GE(row.result, 1);
    minus += row.sign == '-';
  }
  // The limits are 35 and 65 percent of the 500 rows, so both signs must come up regularly
  // although minus rows are more restricted.
  EXPECT_GT(minus, 175);
  EXPECT_LT(minus, 325);
}

TEST(AddSubContent, CountersDiceAndClips) {
  const auto t = pellux::games::AddSubTable::load(core::content::folderIn(PELLUX_ASSETS));
  EXPECT_EQ(t.counters, (std::vector<std::string>{"images/stickers/star.png", "images/stickers/heart.png",
                                                  "images/stickers/basketball.png", "images/stickers/soccerball.png",
                                                  "images/stickers/acorn.png", "images/stickers/football.png"}));
  ASSERT_EQ(t.dice.size(), 6u);
  EXPECT_EQ(t.dice[5], "images/dice/6.png");
  EXPECT_EQ(t.diceClip, "addsub/dice");
  EXPECT_EQ(t.dragClip, "addsub/drag");
  EXPECT_EQ(t.equalsClip, "numbers/equals");
  // Recorded numbers must be present without a gap from 1 to 40, because an answer in that range
  // is read aloud.
  for (int v = 1; v <= 40; ++v) EXPECT_EQ(t.numberClips.count(v), 1u) << v;
  // A folder that does not exist must give the same counters as the real table, so a round can
  // still be built.
  EXPECT_EQ(pellux::games::AddSubTable::load("/nonexistent").counters, t.counters);
}

// ---- The scene: standard rounds -------------------------------------------------------------------

// The seeded rounds below were drawn with the largest number at 25.
class Seeded : public AddSubTest {
 protected:
  // The seed fixes the draws, which lets the tests name the exact first task. A change in the
  // order or number of draws made before that task, or in the largest number, changes these tasks
  // and the expectations built on them.
  explicit Seeded(uint64_t seed) : AddSubTest(seed) {}
  void SetUp() override {
    AddSubTest::SetUp();
    // Stored after the base has set up and before a test opens the scene; the tasks noted below
    // hold only for this value.
    setMax(25);
  }
};
class Seed4 : public Seeded {  // first round 8 + 15
 protected:
  Seed4() : Seeded(4) {}
};
class Seed8 : public Seeded {  // first round 25 - 21
 protected:
  Seed8() : Seeded(8) {}
};
class Seed3 : public Seeded {  // first round 17 - 5 - 7
 protected:
  Seed3() : Seeded(3) {}
};
class Seed30 : public Seeded {  // first round 22 + 24
 protected:
  // 22 + 24 = 46 lies above 40, the last number that is read aloud.
  Seed30() : Seeded(30) {}
};

TEST_F(Seed4, TheFirstRoundIsAStandardSumWithCountersCardsAndTheTaskSpoken) {
  open("addsub");
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->kind(), AddSubKind::Standard);
  EXPECT_EQ(game()->roundCycle(), 1);
  EXPECT_EQ(game()->streak(), 0);
  ASSERT_EQ(game()->task().text(false), "8 + 15 = ?");
  ASSERT_NE(game()->taskText(), nullptr);
  h->frames(1);
  EXPECT_EQ(game()->taskText()->face()->text(), "8 + 15 = ?");
  // The background stands on the bottom edge.
  ASSERT_NE(game()->background(), nullptr);
  // y is the centre, so half the height leads to the lower edge. It reaches one unit past the
  // screen.
  EXPECT_FLOAT_EQ(game()->background()->y + game()->background()->height() / 2, screenBottom + 1);

  // Only the first operand has dropped. The 15 counters of the second follow shortly before 2000
  // ms and bring the count to 23.
  EXPECT_EQ(game()->counters().size(), 8u);
  // Every check below keeps 100 ms from the step it tests: the round began during open().
  h->advance(1850);
  EXPECT_EQ(game()->counters().size(), 8u);
  h->advance(150);
  // Exactly one play each: neither the second drop nor a later step may repeat the question.
  for (const char* c : {"numbers/8", "numbers/plus", "numbers/15", "numbers/equals"}) EXPECT_EQ(clipPlays(c), 1) << c;
  EXPECT_FLOAT_EQ(game()->taskText()->y, screenTop + 100);
  ASSERT_EQ(game()->counters().size(), 23u);
  for (const auto& c : game()->counters()) {
    EXPECT_FLOAT_EQ(c.picture->width(), 140);
    EXPECT_NE(engine().physics().bodyOf(c.group.get()), nullptr);
    // A sum takes nothing away, so no counter may be marked for removal.
    EXPECT_FALSE(c.removeable);
  }
  // The task text stays on top of the counters.
  const auto& layer = game()->taskText()->parent()->children();
  // The second drop adds counters after the text was made, and later children cover earlier ones,
  // so the text has to be last again.
  EXPECT_EQ(layer.back().get(), game()->taskText().get());

  ASSERT_EQ(game()->cards().size(), 4u);
  std::set<float> xs;
  for (const auto& c : game()->cards()) {
    // The cards wait 100 units below the screen edge, out of reach, until they rise to 140 above
    // it.
    EXPECT_FLOAT_EQ(c.button->y, screenBottom + 100);
    xs.insert(c.button->x - screenMiddleX);
  }
  // The set sorts the positions, so the test does not depend on which card took which place, and
  // two cards on one spot would leave fewer than four entries.
  EXPECT_EQ(xs, (std::set<float>{-420, -140, 140, 420}));
  EXPECT_EQ(card(true)->what, 23);
  EXPECT_FALSE(game()->optionsButton()->isVisible);
  h->advance(350);  // about 2450 ms
  EXPECT_FALSE(game()->optionsButton()->isVisible);
  h->advance(250);  // past 2600 ms
  EXPECT_TRUE(game()->optionsButton()->isVisible);
  h->advance(600);
  for (const auto& c : game()->cards()) EXPECT_NEAR(c.button->y, screenBottom - 140, 0.5);
  // The counters lie on the floor.
  h->advance(3000);
  for (const auto& c : game()->counters()) {
    // y grows downwards, so this line fails if a counter falls through the floor; the next two
    // fail if one leaves through a side.
    EXPECT_LT(c.group->y, screenMiddleY + 165);
    EXPECT_GT(c.group->x, screenLeft);
    EXPECT_LT(c.group->x, screenRight);
  }
}

TEST_F(Seed4, TheRightCardSolvesTheTaskSpeaksTheAnswerAndPraisesASecondLater) {
  open("addsub");
  tapCard(true);
  EXPECT_EQ(answers(), std::make_pair(int64_t(1), int64_t(0)));
  EXPECT_EQ(game()->streak(), 1);
  // The cycle moves on at the moment of the win, not when the next round is built.
  EXPECT_EQ(game()->roundCycle(), 2);
  EXPECT_EQ(points(), 1);
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_FALSE(game()->optionsButton()->isVisible);
  EXPECT_EQ(game()->taskText()->face()->text(), "8 + 15 = 23");
  int shown = 0;
  // Each visible card adds one; only the right card may remain.
  for (const auto& c : game()->cards()) shown += c.button->isVisible;
  EXPECT_EQ(shown, 1);
  h->frames(2);
  EXPECT_EQ(clipPlays("numbers/23"), 1);
  // The answer's clip has just begun. Praise and its caption wait a second so that the two voices
  // do not overlap.
  EXPECT_EQ(shortPraisePlayed(), 0);
  EXPECT_EQ(h->find("addsubPraise"), nullptr);
  h->advance(1000);
  EXPECT_EQ(shortPraisePlayed(), 1);
  EXPECT_NE(h->find("addsubPraise"), nullptr);
  h->advance(400);
  EXPECT_NEAR(card(true)->button->x, screenMiddleX, 0.5);
  // Taps where the other cards were do nothing.
  h->tap(screenMiddleX - 420, screenBottom - 140);
  h->tap(screenMiddleX + 420, screenBottom - 140);
  EXPECT_EQ(answers(), std::make_pair(int64_t(1), int64_t(0)));
  const std::string before = game()->task().text(false);
  // Together with the waits above this makes about 4100 ms after the tap, when the next round has
  // replaced this one.
  h->advance(2700);
  // Still 2: building the round must not advance the cycle a second time.
  EXPECT_EQ(game()->roundCycle(), 2);
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_NE(game()->task().text(false), before);
  EXPECT_EQ(h->find("addsubPraise"), nullptr);  // the last round's objects are gone
}

TEST_F(Seed4, AWrongCardCountsOnceVanishesAndTheRoundGoesOn) {
  open("addsub");
  h->advance(4700);
  const auto* wrong = card(false);
  ASSERT_NE(wrong, nullptr);
  // Kept before the tap, because the same spot is tapped again once the card has vanished.
  const auto at = wrong->button->toContent({0, 0});
  const size_t logAt = h->audio().log.size();
  tapWhenReachable(wrong->button.get());
  EXPECT_EQ(answers(), std::make_pair(int64_t(0), int64_t(1)));
  EXPECT_FALSE(wrong->button->isVisible);
  EXPECT_EQ(game()->streak(), 0);
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_GE(effectPlaysSince(logAt), 2);  // the click and a try-again clip
  EXPECT_EQ(triesPlayed(), 1);
  h->tap(at.x, at.y);
  // The hidden card takes no second touch, so one mistake is not counted twice.
  EXPECT_EQ(answers(), std::make_pair(int64_t(0), int64_t(1)));
  tapCard(true, 0);
  EXPECT_EQ(answers(), std::make_pair(int64_t(1), int64_t(1)));
  EXPECT_EQ(game()->streak(), 1);  // a right answer after wrong ones starts the streak
}

TEST_F(Seed30, AnAnswerAbove40IsNotReadAndThePraiseComesAtOnce) {
  open("addsub");
  ASSERT_GT(game()->task().answer, 40);
  tapCard(true);
  h->frames(2);
  // Two frames are enough here: with no answer clip to wait for, the one-second delay is left out.
  EXPECT_EQ(shortPraisePlayed(), 1);
  EXPECT_NE(h->find("addsubPraise"), nullptr);
  EXPECT_EQ(clipPlays("numbers/" + std::to_string(game()->task().answer)), 0);
}

TEST_F(Seed8, CrossedCountersGoOnlyOnceTheirCrossShowsAndNoCounterTapIsJudged) {
  open("addsub");
  ASSERT_EQ(game()->task().text(false), "25 - 21 = ?");
  h->frames(1);
  ASSERT_EQ(game()->counters().size(), 25u);
  int removeable = 0;
  for (size_t i = 0; i < game()->counters().size(); ++i) {
    const auto& c = game()->counters()[i];
    EXPECT_FLOAT_EQ(c.picture->width(), 105);
    // The first 21 counters in the list are the ones to take away, which leaves 25 - 21 = 4.
    EXPECT_EQ(c.removeable, i < 21);
    removeable += c.removeable;
    if (c.removeable) {
      ASSERT_NE(c.cross, nullptr);
      EXPECT_FLOAT_EQ(c.cross->width(), 75);
      // The crosses exist from the start but are transparent, so the presence of a cross does not
      // yet mean that its counter may be tapped away.
      EXPECT_FLOAT_EQ(c.cross->alpha, 0);
    }
  }
  EXPECT_EQ(removeable, 21);
  h->advance(1800);
  // Picks a counter that is meant to go but whose cross has not shown; tapping it must change
  // nothing.
  const auto* early = reachableCounter(true);
  ASSERT_NE(early, nullptr);
  const auto p = early->group->toContent({0, 0});
  h->tap(p.x, p.y);
  EXPECT_FALSE(early->gone);
  EXPECT_TRUE(early->group->isVisible);

  h->advance(800);  // 2600 ms: every cross has shown
  for (const auto& c : game()->counters())
    if (c.removeable) EXPECT_NEAR(c.cross->alpha, 1, 0.01);
  // Set the counters rolling (whether they roll by themselves depends on the draw); their crosses
  // stand upright all the same (an "x", never a "+").
  for (const auto& c : game()->counters())
    if (auto* b = engine().physics().bodyOf(c.group.get()); b && c.removeable) b->setAngularVelocity(90);
  h->frames(3);
  float rolled = 0;
  for (const auto& c : game()->counters())
    if (c.removeable) {
      rolled = std::max(rolled, std::abs(c.group->rotation));
      // The cross is a child of the turning group and has to turn back by the same angle: a group
      // at 30 degrees needs its cross at -30.
      EXPECT_NEAR(c.cross->rotation + c.group->rotation, 0, 0.01);
    }
  // Keeps the check above from passing on counters that never turned, where 0 + 0 would satisfy
  // it.
  EXPECT_GT(rolled, 0.5f);
  const auto* x = reachableCounter(true);
  ASSERT_NE(x, nullptr);
  tapWhenReachable(x->group.get());
  EXPECT_TRUE(x->gone);
  EXPECT_FALSE(x->group->isVisible);
  // The body has to go with the picture, or an invisible counter would keep holding up its
  // neighbours.
  EXPECT_EQ(engine().physics().bodyOf(x->group.get()), nullptr);
  const auto* plain = reachableCounter(false);
  // The four plain counters may all lie covered in the heap; then there is none to tap and this
  // part is skipped.
  if (plain) {
    tapWhenReachable(plain->group.get());
    EXPECT_FALSE(plain->gone);
    EXPECT_TRUE(plain->group->isVisible);
  }
  // Taking counters away is only an aid to counting. Neither kind of tap may count as a right or a
  // wrong answer.
  EXPECT_EQ(answers(), std::make_pair(int64_t(0), int64_t(0)));
}

TEST_F(Seed3, ATwoStepDifferenceCrossesItsSecondNumberLater) {
  open("addsub");
  ASSERT_EQ(game()->task().text(false), "17 - 5 - 7 = ?");
  h->advance(2300);
  ASSERT_EQ(game()->counters().size(), 17u);
  // The first 5 counters are crossed for the first step; the next 7, at indexes 5 to 11, must
  // still wait.
  for (size_t i = 0; i < 17; ++i) EXPECT_EQ(game()->counters()[i].crossShown, i < 5) << i;
  h->advance(1700);  // past 4000 ms, before 4100
  // 5 + 7 = 12 are crossed now, and the 5 left plain are the answer.
  for (size_t i = 0; i < 17; ++i) EXPECT_EQ(game()->counters()[i].crossShown, i < 12) << i;
  // The options button waits for the second crossing, so it comes later than in a two-number
  // round, which shows it by 2600 ms.
  EXPECT_FALSE(game()->optionsButton()->isVisible);
  h->advance(150);
  EXPECT_TRUE(game()->optionsButton()->isVisible);
}

// ---- The cycle ------------------------------------------------------------------------------------

TEST_F(AddSubTest, WithEverySwitchOnSixCleanWinsBringAHardRoundInPlaceOfTheDice) {
  setMax(5);
  open("addsub");
  std::vector<AddSubKind> kinds;
  std::vector<int> streaks;
  for (int i = 0; i < 8; ++i) {
    // Noted before the round is won, so each entry is the state with which that round began.
    kinds.push_back(game()->kind());
    streaks.push_back(game()->streak());
    if (game()->kind() == AddSubKind::Hard) {
      // A hard task is solved without counters; its text stands near the middle of the screen
      // instead of at the top.
      EXPECT_TRUE(game()->counters().empty());
      EXPECT_EQ(game()->task().operands.size(), 3u);
      h->advance(2450);
      EXPECT_FLOAT_EQ(game()->taskText()->y, screenMiddleY - 100);
      EXPECT_FALSE(game()->optionsButton()->isVisible);
      h->advance(1350);
      EXPECT_TRUE(game()->optionsButton()->isVisible);
      for (const auto& c : game()->cards()) EXPECT_NEAR(c.button->y, screenBottom - 150, 0.5);
    }
    for (int o : game()->task().operands) EXPECT_LE(o, 5);
    winRound();
  }
  using K = AddSubKind;
  // The cycle runs 1, 2, 3, 4, 1, 2, 3, 4. The seventh round would be dice, but six wins in a row
  // turn it into a hard round.
  EXPECT_EQ(kinds, (std::vector<K>{K::Standard, K::Standard, K::Dice, K::Operators, K::Standard, K::Standard,
                                   K::Hard, K::Operators}));
  // The seventh entry is 0 and not 6: choosing the hard round uses up the streak. The eighth is 0
  // as well, so winning the hard round adds nothing, and the operator round that follows brings
  // the streak to 1.
  EXPECT_EQ(streaks, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 0}));
  EXPECT_EQ(game()->streak(), 1);
  EXPECT_EQ(game()->roundCycle(), 1);
  // Four standard rounds and the dice round give 5 right answers, the hard round 1, and the two
  // operator rounds 3 each, one for every placed sign: 12 in all.
  EXPECT_EQ(answers(), std::make_pair(int64_t(5 + 1 + 2 * 3), int64_t(0)));
  // Points go by rounds won, so an operator round gives one point although it counts three right
  // answers.
  EXPECT_EQ(points(), 8);
}

TEST_F(AddSubTest, WithEverySwitchOffOnlyTwoNumberStandardRoundsPlay) {
  setMax(5);
  for (int k = 1; k <= 3; ++k) setSwitch(k, false);
  open("addsub");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(game()->kind(), AddSubKind::Standard) << i;
    EXPECT_EQ(game()->task().operands.size(), 2u) << i;
    winRound();
  }
  // The streak passes 5 and is not reset, because no hard round is chosen to use it up.
  EXPECT_EQ(game()->streak(), 8);  // no hard round, however long the streak
}

TEST_F(AddSubTest, AHardRoundsPraiseLeavesItsSolvedTaskReadable) {
  setMax(5);
  open("addsub");
  // Ends as soon as a hard round comes; the limit of eight wins keeps the loop finite, and the
  // check after it reports if none came.
  for (int i = 0; i < 8 && game()->kind() != AddSubKind::Hard; ++i) winRound();
  ASSERT_EQ(game()->kind(), AddSubKind::Hard);
  tapCard(true);
  // The answer is at most 5 + 5 - 1 = 9, so it is read aloud and the praise follows a second
  // later. Two seconds leave time for the caption to appear.
  h->advance(2000);
  const auto* praise = h->find("addsubPraise");
  ASSERT_NE(praise, nullptr);
  const auto p = praise->bounds(), t = game()->taskText()->bounds();
  // The two boxes do not overlap vertically when one ends before the other begins, whichever of
  // them is on top.
  EXPECT_TRUE(p.yMax <= t.yMin || t.yMax <= p.yMin) << "praise " << p.yMin << "-" << p.yMax << ", task " << t.yMin
                                                    << "-" << t.yMax;
  EXPECT_GE(p.yMin, screenTop);
}

TEST_F(AddSubTest, AThreeNumberSwitchThatDoesNotReadTrueGivesNoHardRound) {
  setMax(5);
  core::fileHandler::setValue("addsub_type11", "yes");  // on for the tasks, not true for the hard rounds
  setSwitch(2, false);
  setSwitch(3, false);
  open("addsub");
  // The seventh round begins with a streak of 6, where a switch reading true would bring a hard
  // round. Seven wins take the test through that point.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(game()->kind(), AddSubKind::Standard) << i;
    winRound();
  }
  EXPECT_EQ(game()->kind(), AddSubKind::Standard);
  EXPECT_EQ(game()->streak(), 7);
}

// ---- Dice and operator rounds ---------------------------------------------------------------------

TEST_F(AddSubTest, ADiceRoundRollsThreeToFiveDiceAndAsksForTheirSum) {
  setMax(5);
  open("addsub");
  // Two wins lead to the third place of the cycle, the dice round.
  winRound();
  winRound();
  ASSERT_EQ(game()->kind(), AddSubKind::Dice);
  const int n = int(game()->diceValues().size());
  EXPECT_TRUE(n >= 3 && n <= 5);
  int sum = 0;
  for (int v : game()->diceValues()) sum += v;
  EXPECT_EQ(game()->diceSum(), sum);
  // The dice themselves pose the question, so there is no written task.
  EXPECT_EQ(game()->taskText(), nullptr);
  EXPECT_EQ(card(true)->what, sum);
  // With n dice no sum can be below n, so lower cards would be wrong at a glance. Dice showing 3,
  // 1 and 5 give a sum of 9 and cards between 3 and 15.
  for (const auto& c : game()->cards()) EXPECT_TRUE(c.what >= n && c.what <= sum + 6);
  EXPECT_EQ(clipPlays("addsub/dice"), 0);
  h->advance(400);
  EXPECT_EQ(played("sounds/dice."), 0);
  h->advance(200);
  EXPECT_EQ(played("sounds/dice."), 1);
  EXPECT_EQ(clipPlays("addsub/dice"), 1);
  h->advance(600);  // about 1200 ms
  EXPECT_FALSE(game()->optionsButton()->isVisible);
  h->advance(200);
  EXPECT_TRUE(game()->optionsButton()->isVisible);
  const int streak = game()->streak();
  // The same number may have been spoken in the two rounds before, so the count is noted and only
  // the increase is checked.
  const int sumSaid = clipPlays("numbers/" + std::to_string(sum));
  tapCard(true, 800);
  EXPECT_EQ(game()->streak(), streak + 1);
  h->frames(2);
  EXPECT_EQ(clipPlays("numbers/" + std::to_string(sum)), sumSaid + 1);
  h->advance(1100);
  EXPECT_EQ(h->find("addsubPraise"), nullptr);  // no caption after dice
  // Two standard wins and this one, each praised once.
  EXPECT_EQ(shortPraisePlayed(), 3);
}

TEST_F(AddSubTest, SignsGoHomeUnjudgedNearHomeCountWrongElsewhereAndTheThirdPlacedWins) {
  setMax(5);
  open("addsub");
  // Three wins lead to the fourth place of the cycle, the operator round.
  for (int i = 0; i < 3; ++i) winRound();
  ASSERT_EQ(game()->kind(), AddSubKind::Operators);
  EXPECT_EQ(clipPlays("addsub/drag"), 1);
  ASSERT_EQ(game()->rows().size(), 3u);
  ASSERT_EQ(game()->signs().size(), 6u);
  int plus = 0;
  for (const auto& s : game()->signs()) {
    plus += s.what == '+';
    EXPECT_FLOAT_EQ(s.origY, screenBottom - 140);
  }
  // Three of each sign are enough for any rows, even when all three need the same one.
  EXPECT_EQ(plus, 3);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(game()->boxes()[i].what, game()->rows()[i].sign);
    // For i = 0, 1, 2 the boxes stand at -290, -90 and +110 from the middle.
    EXPECT_FLOAT_EQ(game()->boxes()[i].image->y, screenMiddleY + 200.f * float(i + 1) - 500 + 10);
  }
  h->advance(600);
  const auto start = rows().back();
  // A reference and not a copy, so the checks below see the sign's current position and state
  // after each drag.
  const auto& s0 = game()->signs()[0];

  // 3 units from home: back home, nothing judged.
  h->drag(1, {s0.text->x, s0.text->y}, {s0.text->x + 3, s0.text->y});
  h->advance(350);
  // The whole row of counts must be unchanged: a sign let go almost where it was taken up is not
  // an attempt.
  EXPECT_EQ(rows().back(), start);
  EXPECT_FLOAT_EQ(s0.text->x, s0.origX);

  // Away from every box: wrong, home again.
  h->drag(1, {s0.text->x, s0.text->y}, {screenMiddleX + 450, screenMiddleY});
  EXPECT_EQ(answers(), std::make_pair(start.right, start.wrong + 1));
  h->advance(350);
  EXPECT_NEAR(s0.text->x, s0.origX, 0.5);
  // On a box of the other sign: wrong, home again.
  const auto other = std::find_if(game()->boxes().begin(), game()->boxes().end(),
                                  [&](const auto& b) { return b.what != s0.what; });
  // All three rows may need the sign held by s0; then no box of the other sign exists and this
  // step is skipped.
  if (other != game()->boxes().end()) {
    const size_t logAt = h->audio().log.size();
    h->drag(1, {s0.text->x, s0.text->y}, {other->image->x, other->image->y});
    EXPECT_EQ(rows().back().wrong, start.wrong + 2);
    EXPECT_EQ(game()->streak(), 0);
    EXPECT_GE(effectPlaysSince(logAt), 2);  // spring and a try-again clip
    h->advance(350);
    EXPECT_NEAR(s0.text->x, s0.origX, 0.5);
    EXPECT_NEAR(s0.text->y, s0.origY, 0.5);
    EXPECT_FALSE(s0.placed);
  }
  // One or two wrong drops have been counted by now, depending on the branch above, so later
  // checks compare with this row.
  const auto afterWrong = rows().back();
  const int praiseBefore = shortPraisePlayed();
  // The right boxes: the first two get a click and a short praise, the third wins.
  for (int placed = 0; placed < 3; ++placed) {
    const auto& box = *std::find_if(game()->boxes().begin(), game()->boxes().end(),
                                    [](const auto& b) { return !b.placed; });
    // Noted before the drag, which hides the box, to find the sign that belongs there.
    const float bx = box.image->x, by = box.image->y;
    // An offset of 30 and 20 is about 36 units from the centre, so the drop is accepted without
    // being exact.
    dragSign(box.what, {bx + 30, by + 20});  // within 70 of its centre
    EXPECT_TRUE(box.placed);
    EXPECT_FALSE(box.image->isVisible);
    // Each placed sign counts as a right answer at once, not only when the round is complete.
    EXPECT_EQ(rows().back().right, afterWrong.right + placed + 1);
    const auto it = std::find_if(game()->signs().begin(), game()->signs().end(), [&](const auto& s) {
      // An accepted sign does not stay where it was dropped: it takes the box's x and stands 15
      // units above its centre. Exact comparison works because the position is set directly from
      // these numbers.
      return s.placed && s.text->x == bx && s.text->y == by - 15;
    });
    EXPECT_NE(it, game()->signs().end());
    if (placed < 2) {
      EXPECT_FALSE(game()->roundLocked);
      EXPECT_EQ(shortPraisePlayed(), praiseBefore + placed + 1);
    }
  }
  EXPECT_TRUE(game()->roundLocked);
  // The wrong drops had set the streak to 0. It grows by one for the whole round, not for each of
  // the three signs.
  EXPECT_EQ(game()->streak(), 1);
  // After the fourth place the cycle starts again at 1.
  EXPECT_EQ(game()->roundCycle(), 1);
  h->frames(2);
  EXPECT_EQ(shortPraisePlayed(), praiseBefore + 3);  // no answer: the praise at once
  EXPECT_EQ(h->find("addsubPraise"), nullptr);
  // A placed sign no longer moves.
  const auto& placedSign = *std::find_if(game()->signs().begin(), game()->signs().end(),
                                         [](const auto& s) { return s.placed; });
  const float px = placedSign.text->x;
  // Pulls the sign well away from its box; it has to stay where it was placed.
  h->drag(1, {px, placedSign.text->y}, {px + 200, placedSign.text->y + 100});
  EXPECT_FLOAT_EQ(placedSign.text->x, px);
  h->advance(4100);
  EXPECT_EQ(game()->kind(), AddSubKind::Standard);
}

// ---- Leaving and plans ----------------------------------------------------------------------------

TEST_F(Seed4, LeavingRightAfterTheAnswerStartsNoClipAndScoresNothingMore) {
  open("addsub");
  tapCard(true);
  // Well before the praise, which is due a second after the answer, so leaving has pending steps
  // to cancel.
  h->advance(200);
  const auto row = rows().back();
  const int pts = points();
  const size_t logAt = h->audio().log.size();
  leave();
  EXPECT_FALSE(scenes().exists("addsub"));
  // Ten seconds outlast both the praise and the change of round at about 4100 ms, so a step left
  // running would show itself.
  h->advance(10000);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  EXPECT_EQ(rows().back(), row);
  EXPECT_EQ(points(), pts);
}

TEST_F(Seed4, LeavingWhileTheCountersFallBuildsNothingLater) {
  open("addsub");
  // The 8 counters of the first operand have dropped; the other 15 are still due.
  h->advance(500);
  const size_t logAt = h->audio().log.size();
  scenes().go("selectLevel", eng::Effect::CrossFade, 500);
  h->advance(200);  // mid-fade: the second drop and the cards' timers are still due
  // The scene still exists during the fade, so its counters can be looked at: leaving must not let
  // the second drop happen.
  EXPECT_EQ(game()->counters().size(), 8u);
  h->advance(10000);
  EXPECT_FALSE(scenes().exists("addsub"));
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  EXPECT_EQ(answers(), std::make_pair(int64_t(0), int64_t(0)));
}

TEST_F(AddSubTest, ALessonPlanOfTwoRoundsMovesOnAfterTheSecondWin) {
  setMax(5);
  core::lesson::plan = {{"addsub", 2, 0}};
  core::lesson::idx = 1;
  open("addsub");
  winRound();
  EXPECT_EQ(scenes().current(), "addsub");
  tapCard(true);
  // 4100 ms cover the steps after the win and 600 ms the change of scene. The first win stayed in
  // the game; the second completes the two rounds of the plan.
  h->advance(4100 + 600);
  EXPECT_EQ(scenes().current(), "selectLevel");
  // The plan's only entry is done, so nothing may be left to steer later games.
  EXPECT_TRUE(core::lesson::plan.empty());
}

}  // namespace
