// The two older two-column scenes, compound_old and contractions_old: what they share with
// Compound Words (board, streak, instructions, wins, no lesson-plan step), and where each differs
// (no fish; contractions with their long forms, judged in lower case and shown over a veil).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/lesson.h"
#include "core/screen_metrics.h"
#include "games/base/registry.h"
#include "games/language/compound.h"
#include "games/language/contractions.h"
#include "kit/media.h"
#include "screens/select_level.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::CompoundScene;

TEST(OlderContractionsRule, TheContractionOfTheLongFormJudgedInLowerCase) {
  // Each case names both halves and the partner each of them carries. The last value is the
  // verdict expected when compoundPairs gets true as its fifth argument.
  struct Case {
    const char *left, *leftPartner, *right, *rightPartner;
    bool right_;
  };
  // The second case differs from the first only in the small "i" on the right half, and it must
  // still pair. The last one has two sound halves from different pairs, so neither partner names
  // the other half.
  for (const auto& c : {Case{"I'm", "I am", "I am", "I'm", true}, Case{"I'm", "I am", "i am", "i'm", true},
                        Case{"can't", "cannot", "cannot", "can't", true}, Case{"I'm", "I am", "we are", "we're", false}})
    EXPECT_EQ(pellux::games::compoundPairs(c.left, c.leftPartner, c.right, c.rightPartner, true), c.right_)
        << c.left << " / " << c.right;
  // Compound Words keeps its exact texts.
  EXPECT_FALSE(pellux::games::compoundPairs("Sun", "flower", "shine", "sun"));
  // The left half's partner is "flower", not "shine", so the match can only come from the right
  // half, whose partner "sun" names the left one. In exact text "Sun" and "sun" differ, and the
  // line above is refused for that reason alone.
  EXPECT_TRUE(pellux::games::compoundPairs("Sun", "flower", "shine", "sun", true));
}

TEST(OlderContractionsBoard, ContractionsLeftLongFormsRightEachWithItsClip) {
  pellux::games::ContractionsTable t;
  t.pairs = {{"I'm", "I am"}, {"can't", "cannot"}};
  const auto board = pellux::games::olderContractionsBoard(t);
  ASSERT_EQ(board.pairs.size(), 2u);
  EXPECT_EQ(board.pairs[0].first, "I'm");
  EXPECT_EQ(board.pairs[0].second, "I am");
  EXPECT_EQ(board.halfClip("I'm"), "contractions/im");
  EXPECT_EQ(board.halfClip("I am"), "contractions/iam");
  EXPECT_EQ(board.halfClip("cannot"), "contractions/cannot");
  EXPECT_EQ(board.instructions, "contractions/instructions");
}

// One scene's expectations. The id serves as scene name, row lesson and test name; the
// instructions are a clip path below voices/; veil picks which way of showing a right pair is
// checked.
struct Older {
  const char* id;
  const char* instructions;
  bool veil;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Older.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const Older& o, std::ostream* os) { *os << o.id; }

class OlderScene : public gametest::GameTest, public ::testing::WithParamInterface<Older> {
 protected:
  void SetUp() override {
    pellux::games::registerAll(scenes());
    // Just the two newer games are listed here and given backgrounds. An older scene that relied
    // on either list would then open without its entry.
    games = {"compound", "contractions"};
    bgList["compound"] = "dock";
    bgList["contractions"] = "night";
  }
  const char* id() const { return GetParam().id; }
  // Looked up anew on each call, since a scene is gone after leaving. The result is null if the
  // scene is missing or is not a CompoundScene.
  CompoundScene* game() { return dynamic_cast<CompoundScene*>(scenes().get(id())); }
  void tapHalf(size_t i) {
    EXPECT_TRUE(tapWhenOnTop(*game()->halves()[i].text)) << "never reachable: " << game()->halves()[i].word;
  }
  // A right pair on the board: (left, right) indices.
  std::pair<size_t, size_t> rightPair() {
    // Takes the first open left half whose partner is still open on the right. Joined halves are
    // skipped, so repeated calls work through the board.
    const auto& hs = game()->halves();
    for (size_t l = 0; l < hs.size(); ++l)
      if (hs[l].left && !hs[l].joined)
        for (size_t r = 0; r < hs.size(); ++r)
          if (!hs[r].left && !hs[r].joined && hs[r].word == hs[l].partner) return {l, r};
    ADD_FAILURE() << "no pair left";
    // ADD_FAILURE does not end the function, so some pair of indices still has to be returned.
    return {0, 1};
  }
  // Keeps the left half of the right pair and looks for another open right half. The word is
  // compared as well as the index, because a second half with the same text would also be a right
  // answer. It needs at least two open pairs.
  std::pair<size_t, size_t> wrongPair() {
    auto [l, r] = rightPair();
    const auto& hs = game()->halves();
    for (size_t k = 0; k < hs.size(); ++k)
      if (!hs[k].left && !hs[k].joined && k != r && hs[k].word != hs[l].partner) return {l, k};
    return {l, r};
  }
};

TEST_P(OlderScene, OpensOnItsOwnRowBackgroundAndInstructionsWithNoScreenNamingIt) {
  // Checks the setup itself: if either list named the scene, the checks below would prove nothing
  // about its own defaults.
  EXPECT_EQ(std::count(games.begin(), games.end(), id()), 0);
  EXPECT_EQ(bgList.count(id()), 0u);
  const auto& ids = pellux::games::registeredIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), id()), ids.end());
  open(id());
  ASSERT_NE(game(), nullptr);
  ASSERT_NE(game()->background(), nullptr);
  EXPECT_EQ(game()->background()->path(), "images/bg/chalkboard.jpg");
  EXPECT_NE(game()->exitControl(), nullptr);
  // The trailing dot ends the clip's name right before its extension, so a clip whose name merely
  // starts the same is not counted.
  EXPECT_EQ(played(std::string("voices/") + GetParam().instructions + "."), 1);
  auto* streak = dynamic_cast<zarn::StyledText*>(h->find("streakText"));
  ASSERT_NE(streak, nullptr);
  EXPECT_FLOAT_EQ(streak->y, screenTop + 30);
  // Ten halves make five pairs, which is why five right pairings win the board.
  EXPECT_EQ(game()->halves().size(), 10u);
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].lesson, id());
}

TEST_P(OlderScene, ARightPairingCountsAndUnlocksAfterItsFadeAWrongOneBreaksTheStreak) {
  open(id());
  h->advance(650);
  auto [l, r] = rightPair();
  const std::string leftWord = game()->halves()[l].word, rightWord = game()->halves()[r].word;
  tapHalf(l);
  tapHalf(r);
  // The lock and both counters are set by the second tap itself, not at the end of the fade.
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_EQ(game()->streak(), 1);
  EXPECT_EQ(game()->rightPairings(), 1);
  h->advance(350);
  const auto& a = game()->halves()[l];
  const auto& b = game()->halves()[r];
  if (GetParam().veil) {
    // Large in the middle over a veil, contraction above, long form below; no joined word.
    auto veil = game()->veil();
    ASSERT_NE(veil, nullptr);
    EXPECT_FLOAT_EQ(veil->alpha, 0.7f);
    EXPECT_FLOAT_EQ(veil->width(), screenWidth);
    EXPECT_FLOAT_EQ(veil->height(), screenHeight);
    EXPECT_NEAR(a.text->x, screenMiddleX, 0.5);
    EXPECT_NEAR(a.text->y, screenMiddleY - 100, 0.5);
    EXPECT_NEAR(b.text->y, screenMiddleY + 100, 0.5);
    EXPECT_NEAR(a.text->xScale, 1.3, 0.01);
    EXPECT_FLOAT_EQ(a.text->alpha, 1);
    EXPECT_EQ(game()->joinedWord(), nullptr);
    // The exit control stays above the veil.
    const auto xp = game()->exitControl()->toContent({0, 0});
    // The topmost object at that point may be a child of the exit control, so the walk goes up
    // through the parents until it meets the control or runs out.
    bool exitOnTop = false;
    for (auto* t = h->topmostAt(xp.x, xp.y); t; t = t->parent()) exitOnTop = exitOnTop || t == game()->exitControl().get();
    EXPECT_TRUE(exitOnTop);
  } else {
    ASSERT_NE(game()->joinedWord(), nullptr);
    EXPECT_EQ(game()->joinedWord()->face()->text(), leftWord + rightWord);
    // The joined word is on screen 350 ms after the pairing, but its clip is only expected by 750
    // ms.
    h->advance(400);
    EXPECT_EQ(played("voices/compound/" + leftWord + rightWord + "."), 1);
  }
  h->advance(3000);
  // No fish in either; the veil has gone with the texts.
  EXPECT_EQ(h->find("fish"), nullptr);
  EXPECT_EQ(played("sounds/splash."), 0);
  EXPECT_EQ(game()->veil(), nullptr);
  EXPECT_FALSE(game()->roundLocked);

  // The indices are drawn again because the first two halves are joined by now.
  auto [wl, wr] = wrongPair();
  tapHalf(wl);
  tapHalf(wr);
  EXPECT_EQ(game()->streak(), 0);
  // A wrong pair clears the streak but takes nothing from the right pairings, so progress towards
  // the win is kept.
  EXPECT_EQ(game()->rightPairings(), 1);
  h->advance(400);
  EXPECT_FALSE(game()->roundLocked);
  leave();
  EXPECT_EQ(rows().back(), (gametest::Row{id(), 1, 1, 1}));
}

TEST_P(OlderScene, FiveRightPairingsWinAPointAndANewBoardEvenWhileAPlanRuns) {
  // Starts from zero so that the single point checked below is the one this win gave.
  setPoints(0);
  // A plan naming the scene (none of the app's does) is never counted here.
  core::lesson::plan = {{id(), 1, 0}};
  // The index counts from 1, so this selects plan[0], the entry whose roundsDone is checked at the
  // end.
  core::lesson::idx = 1;
  open(id());
  h->advance(650);
  for (int k = 0; k < 5; ++k) {
    auto [l, r] = rightPair();
    tapHalf(l);
    tapHalf(r);
    // Each wait outlasts the fade, so the board is unlocked before the next pair is tapped. After
    // the fifth pair it stays locked, because the win is running.
    h->advance(2600);
  }
  EXPECT_TRUE(game()->won());
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_EQ(points(), 1);
  EXPECT_NE(h->find("congratsCaption"), nullptr);
  h->advance(7000);
  // The plan asked for one round, yet the scene stays open with a fresh board and the plan's count
  // remains 0.
  EXPECT_EQ(scenes().current(), id());
  EXPECT_FALSE(game()->won());
  EXPECT_EQ(game()->rightPairings(), 0);
  EXPECT_EQ(game()->halves().size(), 10u);
  EXPECT_EQ(core::lesson::plan[0].roundsDone, 0);
}

TEST_P(OlderScene, LeavingMidPairingLeavesNothingRunning) {
  open(id());
  h->advance(650);
  auto [l, r] = rightPair();
  tapHalf(l);
  tapHalf(r);
  // Leaves while the right pair is still being shown, with its fade and unlocking ahead.
  leave();
  EXPECT_EQ(scenes().get(id()), nullptr);
  // The mark is set after leaving, so the sounds of the exit itself do not count.
  const size_t log = h->audio().log.size();
  h->advance(10000);
  EXPECT_EQ(effectPlaysSince(log), 0);
  EXPECT_EQ(rows().back().right, 1);
}

// The ids serve as test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Both, OlderScene,
                         ::testing::Values(Older{"compound_old", "compound/instructions", false},
                                           Older{"contractions_old", "contractions/instructions", true}),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace
