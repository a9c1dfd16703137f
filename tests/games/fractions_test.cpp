// Fractions: the shape table and the keep-moving rule, the first round and what it says, right and
// wrong taps in Endless mode, a whole timed round, and leaving mid-refill.
#include <gtest/gtest.h>

#include <map>

#include "engine/physics/physics.h"
#include "games/math/fractions.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::FractionsScene;

// A code is the numerator digit followed by the denominator digit, so "34" reads as 3/4. Comparing
// the whole map also catches a code that should not be there, and its counts add up to the sixteen
// rows: 3+2+3+2+3+3. The clip name keeps the code unreduced, so 24 has a clip name of its own.
TEST(FractionsTable, SixteenRowsWithTheirShares) {
  const auto& t = pellux::games::fractionShapeTable();
  ASSERT_EQ(t.size(), 16u);
  std::map<std::string, int> codes;
  for (const auto& r : t) ++codes[r.code];
  EXPECT_EQ(codes, (std::map<std::string, int>{{"12", 3}, {"13", 2}, {"14", 3}, {"23", 2}, {"24", 3}, {"34", 3}}));
  EXPECT_EQ(pellux::games::fractionText("34"), "3/4");
  EXPECT_EQ(pellux::games::fractionText("12"), "1/2");
  EXPECT_EQ(pellux::games::fractionClip("24"), "fractions/24");
}

// One half and two quarters are the only two of the six codes with equal value, so the loop holds
// both against each of the other four.
TEST(FractionsTable, EqualValuesCountAsTheSameFraction) {
  using pellux::games::sameFraction;
  EXPECT_TRUE(sameFraction("12", "24"));
  EXPECT_TRUE(sameFraction("24", "12"));
  EXPECT_TRUE(sameFraction("34", "34"));
  for (const char* other : {"13", "14", "23", "34"}) {
    EXPECT_FALSE(sameFraction("12", other)) << other;
    EXPECT_FALSE(sameFraction("24", other)) << other;
  }
  EXPECT_FALSE(sameFraction("13", "23"));
}

// One call of keepMoving: the speed component, the drawn number passed in with it so that the
// result is repeatable, and the expected speed.
struct KeepCase {
  float v;
  int draw;
  float out;
};
// From 36 up the value is unchanged, and 35 or 10 is raised to 36. Close to zero the draw can
// settle the direction: 0 with draw 1 gives -36, 0 with draw 0 gives 36. The limit is not
// symmetric, as -200 comes back as -36.
TEST(FractionsKeepMoving, EachComponent) {
  for (const auto& c : {KeepCase{100, 1, 100}, KeepCase{36, -1, 36}, KeepCase{35, 1, 36}, KeepCase{0.5f, 1, -36}, KeepCase{0, 1, -36},
                        KeepCase{0, 0, 36}, KeepCase{-0.5f, 0, -36}, KeepCase{-200, -1, -36}, KeepCase{10, -1, 36}})
    EXPECT_FLOAT_EQ(pellux::games::keepMoving(c.v, c.draw), c.out) << c.v << " " << c.draw;
}

class Fractions : public gametest::GameTest {
 protected:
  void SetUp() override {
    bgList["fractions"] = "wood";
    scenes().add("fractions", [] { return std::make_unique<FractionsScene>(); });
  }
  FractionsScene* game() { return dynamic_cast<FractionsScene*>(scenes().get("fractions")); }
  // Returns the first slot whose shape matches the target or, with false, does not. Slots awaiting
  // a refill have no image and are passed over. Slots count from 1, so 0 means none was found, and
  // tapSlot fails on it.
  int slotWith(bool right) {
    for (const auto& s : game()->shapes())
      if (s.image && pellux::games::sameFraction(s.what, game()->targetCode()) == right) return s.slot;
    return 0;
  }
  // Waits up to 120 frames for the shape to be topmost at its own origin, then taps there. If it
  // stays covered no tap is sent, and the caller's next check on the count has to show it. A
  // failed ASSERT here leaves only this helper, not the test.
  void tapSlot(int slot) {
    ASSERT_GT(slot, 0);
    auto img = game()->shapes()[size_t(slot - 1)].image;
    ASSERT_NE(img, nullptr);
    // Shapes overlap as they drift: touch the one meant by its listener's event directly.
    for (int i = 0; i < 120; ++i) {
      // Worked out anew on each pass, because the shape moves between frames.
      const auto p = img->toContent({0, 0});
      if (h->topmostAt(p.x, p.y) == img.get()) {
        h->tap(p.x, p.y);
        return;
      }
      h->frames(1);
    }
    }
  std::string text(const eng::Ref<zarn::StyledText>& t) { return t->face()->text(); }
};

TEST_F(Fractions, TheFirstRoundFillsTwelveSlotsAndAsksAFractionOnThem) {
  open("fractions");
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(engine().physics().gravity().y, 0);
  ASSERT_EQ(game()->shapes().size(), 12u);
  bool asked = false;
  for (const auto& s : game()->shapes()) {
    ASSERT_NE(s.image, nullptr);
    EXPECT_EQ(s.image->path(), "images/fractions/" + s.kind + s.what + ".png");
    EXPECT_NE(engine().physics().bodyOf(s.image.get()), nullptr);
    // The exact code must be on show here; a shape of merely equal value would not do.
    asked = asked || s.what == game()->targetCode();
  }
  EXPECT_TRUE(asked);
  EXPECT_EQ(text(game()->prompt()), pellux::games::fractionText(game()->targetCode()));
  EXPECT_EQ(text(game()->countText()), "Streak: 0");
  EXPECT_EQ(text(game()->modeLabel()), "Mode: Endless");
  EXPECT_FALSE(game()->timerText()->isVisible);
  h->advance(3000);
  EXPECT_EQ(played("voices/fractions/taptheshape."), 1);
  EXPECT_GE(played("voices/fractions/" + game()->targetCode() + "."), 1);
}

TEST_F(Fractions, RightTapCountsAndRefillsItsSlotWrongTapBreaksTheStreak) {
  open("fractions");
  h->advance(300);
  const int right = slotWith(true);
  tapSlot(right);
  EXPECT_EQ(game()->count(), 1);
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_EQ(game()->shapes()[size_t(right - 1)].image, nullptr);
  EXPECT_EQ(text(game()->countText()), "Streak: 1");
  // The slot stays empty and the round locked until the refill, which is done within these 1550
  // ms.
  h->advance(1550);
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_NE(game()->shapes()[size_t(right - 1)].image, nullptr);

  // All twelve shapes may equal the target; the skip then also leaves out the row checks at the
  // end.
  int wrong = slotWith(false);
  if (wrong == 0) GTEST_SKIP() << "every shape shows the target";
  tapSlot(wrong);
  EXPECT_EQ(game()->count(), 0);
  EXPECT_EQ(text(game()->countText()), "Streak: 0");
  EXPECT_NE(game()->shapes()[size_t(wrong - 1)].image, nullptr);
  EXPECT_FALSE(game()->roundLocked);
  leave();
  ASSERT_FALSE(rows().empty());
  EXPECT_EQ(rows().back().right, 1);
  EXPECT_EQ(rows().back().wrong, 1);
}

TEST_F(Fractions, AShapeOfEqualValueIsRight) {
  open("fractions");
  h->advance(300);
  // Right taps ask new fractions until one half is asked with a shape of the other code on show.
  for (int tries = 0; tries < 60; ++tries) {
    const std::string asked = game()->targetCode();
    int twin = 0;
    for (const auto& s : game()->shapes())
      if (s.image && s.what != asked && pellux::games::sameFraction(s.what, asked)) twin = s.slot;
    if (twin) {
      const int before = game()->count();
      tapSlot(twin);
      EXPECT_EQ(game()->count(), before + 1) << asked << " asked";
      EXPECT_TRUE(game()->roundLocked);
      return;
    }
    tapSlot(slotWith(true));
    h->advance(1550);
  }
  FAIL() << "one half and two quarters never stood together";
}

TEST_F(Fractions, ATimedRoundEndsAfterThirtySecondsWithTwoPointsAndStartsAgain) {
  open("fractions");
  const int before = points();
  game()->toggleMode();
  EXPECT_EQ(game()->mode(), 2);
  EXPECT_EQ(text(game()->modeLabel()), "Mode: Timed");
  EXPECT_EQ(text(game()->countText()), "Score: 0");
  EXPECT_EQ(text(game()->timerText()), "Timer: 30");
  EXPECT_TRUE(game()->timerText()->isVisible);
  h->advance(300);
  tapSlot(slotWith(true));
  EXPECT_EQ(game()->count(), 1);
  // Brings the advances to 29799 ms, plus any frames tapSlot waited; the next 300 ms carry the
  // round past its end.
  h->advance(29800 - 300 - 1);
  EXPECT_FALSE(game()->timedOver());
  h->advance(300);
  EXPECT_TRUE(game()->timedOver());
  for (const auto& s : game()->shapes()) EXPECT_EQ(s.image, nullptr);
  EXPECT_EQ(points(), before + 2);
  h->advance(700);
  EXPECT_FALSE(game()->prompt()->isVisible);
  EXPECT_NE(h->find("congratsCaption"), nullptr);
  h->advance(3400);
  EXPECT_FALSE(game()->timedOver());
  EXPECT_EQ(game()->mode(), 2);
  EXPECT_EQ(game()->count(), 0);
  EXPECT_EQ(game()->secondsLeft(), 30);
  EXPECT_EQ(h->find("congratsCaption"), nullptr);
  for (const auto& s : game()->shapes()) EXPECT_NE(s.image, nullptr);
}

TEST_F(Fractions, OnlyTheEndsOfTimedRoundsAdvanceALessonPlan) {
  // The plan entry is read below as plan[0] while idx is 1, so idx counts from 1.
  core::lesson::plan = {{"fractions", 2, 0}};
  core::lesson::idx = 1;
  setPoints(0);  // no level-up reward in between
  open("fractions");
  h->advance(300);
  tapSlot(slotWith(true));
  h->advance(1550);
  // Endless play never moves the plan on; the mode button does nothing while a refill is due.
  EXPECT_EQ(scenes().current(), "fractions");
  tapSlot(slotWith(true));
  game()->toggleMode();
  EXPECT_EQ(game()->mode(), 1);
  h->advance(1550);
  game()->toggleMode();
  ASSERT_EQ(game()->mode(), 2);
  // Covers the thirty seconds, the congratulations and the restart, so the next timed round is
  // already running when the checks are made.
  h->advance(30000 + 4000 + 600);
  // The show's round is counted too; the entry moves on at the count after its last round.
  EXPECT_EQ(core::lesson::plan[0].roundsDone, 2);
  EXPECT_EQ(game()->secondsLeft(), 30);
  h->advance(30000 + 4000 + 600);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_TRUE(core::lesson::plan.empty());
}

TEST_F(Fractions, LeavingDuringARefillLeavesNothingRunning) {
  open("fractions");
  h->advance(300);
  tapSlot(slotWith(true));
  leave();
  EXPECT_EQ(scenes().get("fractions"), nullptr);
  // Longer than the 1550 ms refill wait, so a refill left pending would come due here and could
  // add a body.
  h->advance(2000);
  EXPECT_EQ(engine().physics().bodyCount(), 0);
}

}  // namespace
