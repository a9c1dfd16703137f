// Contractions: the lanes, colours and next-target rule, the pairs and their clips, the first
// round's wait, right and wrong taps, the paused falls, a landing, a won round, leaving and plans.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/content.h"
#include "core/lesson.h"
#include "core/screen_metrics.h"
#include "engine/display/image.h"
#include "games/base/registry.h"
#include "games/language/contractions.h"
#include "kit/media.h"
#include "kit/voices.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::ContractionsScene;
using pellux::games::ContractionsTable;

// ---- Rules and content ----------------------------------------------------------------------------

TEST(ContractionsRules, LanesColoursAndClipNames) {
  const auto& l = pellux::games::contractionLanes();
  EXPECT_FLOAT_EQ(l[0].startX, -500);
  EXPECT_FLOAT_EQ(l[1].turn, -15);
  EXPECT_FLOAT_EQ(l[2].endY, -225);
  EXPECT_FLOAT_EQ(l[3].textX, -30);
  EXPECT_EQ(pellux::games::asteroidColor(1), eng::Color::rgb255(145, 84, 61));
  EXPECT_EQ(pellux::games::asteroidColor(8), eng::Color::rgb255(190, 198, 22));
  EXPECT_EQ(pellux::games::contractionClip("I'm"), "contractions/im");
  EXPECT_EQ(pellux::games::contractionClip("you are"), "contractions/youare");
}

struct NearCase {
  // Slots are indexed by position in the array, and an empty result means that no asteroid is
  // close enough to become the target.
  std::array<eng::Vec2, 4> centres;
  std::optional<int> slot;
};
class NextTarget : public ::testing::TestWithParam<NearCase> {};
TEST_P(NextTarget, HighestSlotWithin450) {
  // Distances are taken from (600, 730). In the third case the slots lie 450, 449, 30 and 451
  // away, so slots 1 and 2 qualify and 2 is expected. In the first case even the closest is about
  // 654 away.
  EXPECT_EQ(pellux::games::nearestTargetSlot(GetParam().centres, {600, 730}), GetParam().slot);
}
INSTANTIATE_TEST_SUITE_P(Table, NextTarget,
                         ::testing::Values(NearCase{{{{100, 100}, {425, 100}, {775, 100}, {1100, 100}}}, std::nullopt},
                                           NearCase{{{{600, 300}, {600, 400}, {775, 100}, {1100, 100}}}, 1},
                                           // 450 is not less than 450.
                                           NearCase{{{{600, 280}, {600, 281}, {600, 700}, {600, 279}}}, 2}));

TEST(ContractionsContent, FortySevenPairsEachTextWithItsOwnClip) {
  const auto t = ContractionsTable::load(core::content::folderIn(PELLUX_ASSETS));
  ASSERT_EQ(t.pairs.size(), 47u);
  std::set<std::string> clips;
  const auto voice = [](const std::string& c) {
    return std::filesystem::exists(std::string(PELLUX_ASSETS) + "/voices/" + c + ".ogg") ||
           std::filesystem::exists(std::string(PELLUX_ASSETS) + "/voices/" + c + ".mp3");
  };
  for (const auto& p : t.pairs)
    for (const auto& text : {p.contraction, p.longForm}) {
      const auto c = pellux::games::contractionClip(text);
      // The insert fails on a repeated name, so two texts that differ only in case, spaces or
      // apostrophes cannot share a clip unnoticed.
      EXPECT_TRUE(clips.insert(c).second) << text;
      EXPECT_TRUE(voice(c)) << c;
    }
  EXPECT_NE(t.pairs.front().contraction.find('\''), std::string::npos);
  EXPECT_TRUE(voice(t.instructions));
  EXPECT_EQ(ContractionsTable::load("/nonexistent/content").pairs.size(), 47u);
}

// ---- The scene -----------------------------------------------------------------------------------

class Contractions : public gametest::GameTest {
 protected:
  void SetUp() override {
    bgList["contractions"] = "night";
    pellux::games::registerAll(scenes());
  }
  ContractionsScene* game() { return dynamic_cast<ContractionsScene*>(scenes().get("contractions")); }
  void openToRound() {
    open("contractions");
    // The first round starts 4600 ms after opening; before that there are no asteroids to tap.
    h->advance(4600);
  }
  void tapSlot(int k) {
    // The position is read at the moment of the tap, because the asteroids keep falling.
    const auto& im = game()->asteroids()[size_t(k)].image;
    h->tap(im->x, im->y);
  }
  // The next slot, wrapping round: target 3 gives slot 0. It cannot be the target itself.
  int wrongSlot() { return (game()->target() + 1) % 4; }
  static constexpr eng::Ms kNext = 400 + 1700 + 50;  // a hit's flight and its wait
  eng::Vec2 at(int k) {
    const auto& im = game()->asteroids()[size_t(k)].image;
    return {im->x, im->y};
  }
};

TEST_F(Contractions, TheGroundAndInstructionsComeFirstAndFourAsteroidsFall4600msLater) {
  open("contractions");
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->background()->path(), "images/bg/night.jpg");
  EXPECT_NE(game()->exitControl(), nullptr);
  EXPECT_EQ(played("voices/contractions/instructions."), 1);
  EXPECT_FLOAT_EQ(game()->ground()->x, screenMiddleX);
  EXPECT_FLOAT_EQ(game()->ground()->y, screenBottom - 70);
  EXPECT_EQ(game()->dealt(), 0);
  h->advance(4500);
  EXPECT_EQ(game()->dealt(), 0);
  h->advance(100);
  ASSERT_EQ(game()->dealt(), 4);
  std::set<int> lanes;
  std::set<std::string> longs;
  for (int k = 0; k < 4; ++k) {
    const auto& a = game()->asteroids()[size_t(k)];
    // Slots and lanes are separate numbers: slotLanes() tells which lane a slot uses this round,
    // and the start position comes from that lane.
    const auto& lane = pellux::games::contractionLanes()[size_t(game()->slotLanes()[size_t(k)])];
    lanes.insert(game()->slotLanes()[size_t(k)]);
    longs.insert(a.pair.longForm);
    // The fall has already begun by the time of the check, hence the small tolerance.
    EXPECT_NEAR(a.image->x, screenMiddleX + lane.startX, 2);
    EXPECT_NEAR(a.image->y, screenMiddleY + lane.startY, 2);
    EXPECT_NEAR(a.text->x - a.image->x, lane.textX, 0.5);
    EXPECT_EQ(a.text->face()->text(), a.pair.longForm);
  }
  EXPECT_EQ(lanes.size(), 4u);
  EXPECT_EQ(longs.size(), 4u);
  const auto& c = game()->asteroids()[size_t(game()->target())].pair.contraction;
  EXPECT_EQ(game()->targetText()->face()->text(), c);
  EXPECT_EQ(played("voices/" + pellux::games::contractionClip(c) + "."), 1);
}

TEST_F(Contractions, ARightHitPausesTheFallsExplodesAndDealsTheNextPairInItsLane) {
  openToRound();
  const int k = game()->target();
  // A copy, because the slot is given a new pair after the hit.
  const auto pair = game()->asteroids()[size_t(k)].pair;
  const int other = wrongSlot();
  tapSlot(k);
  EXPECT_TRUE(game()->roundLocked);
  // Taken after the hit, when the falls are already paused, so it can be compared exactly at 1500
  // ms.
  const auto before = at(other);
  tapSlot(other);  // ignored while locked
  h->advance(450);
  EXPECT_NE(h->find("explosion"), nullptr);
  EXPECT_EQ(played("sounds/explode."), 1);
  h->advance(1050);
  EXPECT_EQ(at(other), before);  // paused
  EXPECT_EQ(game()->streak(), 1);
  EXPECT_EQ(rows().back().right, 1);
  // The tap on the other asteroid must leave no mark under the lock, so it is not counted as wrong
  // either.
  EXPECT_EQ(rows().back().wrong, 0);
  EXPECT_EQ(played("voices/" + pellux::games::contractionClip(pair.longForm) + "."), 1);
  h->advance(kNext - 1500);
  EXPECT_FALSE(game()->roundLocked);
  // Four at the start and one to replace the asteroid that was hit. The new one takes the same
  // slot and begins at the top of its lane.
  EXPECT_EQ(game()->dealt(), 5);
  const auto& lane = pellux::games::contractionLanes()[size_t(game()->slotLanes()[size_t(k)])];
  EXPECT_NEAR(at(k).x, screenMiddleX + lane.startX, 5);
  EXPECT_NE(game()->asteroids()[size_t(k)].pair.longForm, pair.longForm);
  // The contraction flew to the asteroid, so the next one has to be back on the ground and fully
  // visible.
  EXPECT_FLOAT_EQ(game()->targetText()->y, screenBottom - 70);
  EXPECT_FLOAT_EQ(game()->targetText()->alpha, 1);
  h->advance(500);
  EXPECT_GT(at(other).y, before.y);  // falling again
}

TEST_F(Contractions, AWrongTapResetsTheStreakWithoutLocking) {
  openToRound();
  // The streak needs to be 1 first, or the reset to 0 would prove nothing.
  tapSlot(game()->target());
  h->advance(kNext);
  ASSERT_EQ(game()->streak(), 1);
  const size_t logAt = h->audio().log.size();
  tapSlot(wrongSlot());
  EXPECT_EQ(game()->streak(), 0);
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_EQ(rows().back().wrong, 1);
  EXPECT_GE(effectPlaysSince(logAt), 1);
  EXPECT_EQ(played("sounds/spring."), 1);
  tapSlot(game()->target());  // taken at once
  EXPECT_TRUE(game()->roundLocked);
}

TEST_F(Contractions, TheFirstLandingLosesTheRoundForAllFourAndTheNextRoundFollows) {
  openToRound();
  tapSlot(game()->target());
  h->advance(kNext);
  const int before = points();
  // The three paused through the hit land that much later.
  h->advance(20000 - kNext + 50);
  EXPECT_FALSE(game()->lost());
  h->advance(kNext);
  ASSERT_TRUE(game()->lost());
  for (const auto& a : game()->asteroids()) {
    EXPECT_FALSE(a.image->isVisible);
    EXPECT_FALSE(a.text->isVisible);
  }
  EXPECT_FALSE(game()->targetText()->isVisible);
  EXPECT_EQ(game()->streak(), 0);
  EXPECT_EQ(played("sounds/explode."), 2);  // the hit's and the landing's, not one per asteroid
  h->advance(450);
  auto* caption = dynamic_cast<zarn::StyledText*>(h->find("tryAgainCaption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->face()->text(), "Try Again!");
  EXPECT_EQ(played("voices/general/tryagain."), 1);
  // A weak pointer keeps nothing alive, so the caption counts as gone whether it was destroyed or
  // just removed.
  std::weak_ptr<eng::DisplayObject> shown = caption->shared_from_this();
  // Unlike the first round, the next one has no 4600 ms wait: four new asteroids are out as soon
  // as the caption has gone.
  h->advance(1700);
  EXPECT_FALSE(game()->lost());
  EXPECT_EQ(game()->dealt(), 4);
  EXPECT_TRUE(shown.expired() || shown.lock()->removed());
  EXPECT_EQ(points(), before);
  EXPECT_EQ(rows().back().right, 1);
}

TEST_F(Contractions, NineHitsWinTwoPointsAndTheNextRoundSevenSecondsLater) {
  openToRound();
  const int before = points();
  for (int i = 0; i < 9; ++i) {
    ASSERT_FALSE(game()->won()) << i;
    tapSlot(game()->target());
    h->advance(kNext);
  }
  ASSERT_TRUE(game()->won());
  // Four asteroids at the start and eight replacements; the ninth hit wins the round and brings no
  // new one.
  EXPECT_EQ(game()->dealt(), 12);
  EXPECT_EQ(points(), before + 2);
  EXPECT_EQ(game()->streak(), 9);
  EXPECT_NE(h->find("congratsCaption"), nullptr);
  for (const auto& a : game()->asteroids()) EXPECT_FALSE(a.image->isVisible);
  h->advance(7000);
  EXPECT_FALSE(game()->won());
  EXPECT_EQ(game()->dealt(), 4);
  EXPECT_EQ(rows().back().right, 9);
}

TEST_F(Contractions, LeavingDuringAHitLeavesNothingRunning) {
  openToRound();
  tapSlot(game()->target());
  // The explosion is on screen and the falls are paused, so the new deal and the resumed falls are
  // still to come when the scene is left.
  h->advance(450);
  const auto row = rows().back();
  const size_t logAt = h->audio().log.size();
  leave();
  EXPECT_FALSE(scenes().exists("contractions"));
  // Longer than a full fall of 20000 ms and the wait after a landing, so a fall or timer left
  // running would be heard.
  h->advance(25000);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  EXPECT_EQ(rows().back(), row);
  open("contractions");
  EXPECT_EQ(game()->streak(), 0);
  EXPECT_EQ(game()->dealt(), 0);
}

TEST_F(Contractions, AOneRoundLessonPlanGoesOnAfterALanding) {
  core::lesson::plan = {{"contractions", 1, 0}};
  core::lesson::idx = 1;
  openToRound();
  ASSERT_EQ(game()->dealt(), 4);
  // The round is lost here without a single tap: a landing uses up the plan's one round just as a
  // win does.
  h->advance(20000 + 2100 + 100);
  h->advance(600);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_TRUE(core::lesson::plan.empty());
}

}  // namespace

namespace {

// Two boxes are apart when a gap separates them along at least one axis; touching edges count as
// apart.
bool apart(const eng::Box& a, const eng::Box& b) {
  return a.xMax <= b.xMin || b.xMax <= a.xMin || a.yMax <= b.yMin || b.yMax <= a.yMin;
}

TEST_F(Contractions, NearTheGroundNoTwoLongFormsRunTogether) {
  openToRound();
  for (int round = 0; round < 6; ++round) {
    h->advance(19900);  // just before the landing
    // Four long forms give six pairs to compare, and further rounds bring other words and widths
    // into the same check.
    const auto& as = game()->asteroids();
    for (size_t i = 0; i < as.size(); ++i)
      for (size_t j = i + 1; j < as.size(); ++j)
        EXPECT_TRUE(apart(as[i].text->bounds(), as[j].text->bounds()))
            << as[i].pair.longForm << " / " << as[j].pair.longForm;
    h->advance(100 + 450 + 1700 + 100);  // the landing, the caption, the next round
    // The next round has to be under way before the loop measures again.
    ASSERT_FALSE(game()->lost());
  }
}

}  // namespace
