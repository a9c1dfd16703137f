// 5 Senses: the content, the mode draw, the intro and its play button, the drops of mode 1, the
// taps of modes 2 and 3, what is spoken and leaving mid-round.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/content.h"
#include "engine/input/input.h"
#include "games/science/senses.h"
#include "kit/voices.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::SensesScene;
using pellux::games::SensesTable;

// Compares the table read from the assets with the built-in one entry by entry, so a change to a
// pool or a question text has to be made in both. A folder that does not exist must still give 13
// questions.
TEST(SensesContent, FiveSensesAndThirteenQuestionsLikeTheBuiltInTable) {
  const auto t = SensesTable::load(core::content::folderIn(PELLUX_ASSETS));
  const auto b = SensesTable::builtIn();
  // at() throws on a sense missing from this map, so a renamed sense fails the test.
  const std::map<std::string, std::string> parts = {
      {"sight", "eyes"}, {"taste", "mouth"}, {"smell", "nose"}, {"hearing", "ears"}, {"touch", "hands"}};
  ASSERT_EQ(t.senses.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(t.senses[i].bodyPart, parts.at(t.senses[i].sense));
    EXPECT_EQ(t.senses[i].pool, b.senses[i].pool);
    EXPECT_EQ(t.senses[i].pool.size(), 5u);
  }
  ASSERT_EQ(t.questions.size(), 13u);
  std::map<std::string, int> per;
  for (size_t i = 0; i < 13; ++i) {
    ++per[t.questions[i].sense];
    EXPECT_EQ(t.questions[i].text, b.questions[i].text);
  }
  // The counts add up to the 13 questions: 3 + 3 + 3 + 2 + 2. Whole maps are compared, so an extra
  // sense name fails too.
  EXPECT_EQ(per, (std::map<std::string, int>{{"sight", 3}, {"taste", 3}, {"hearing", 3}, {"smell", 2}, {"touch", 2}}));
  EXPECT_EQ(SensesTable::load("/nonexistent").questions.size(), 13u);
}

TEST(SensesDraws, NoModeFollowsItselfAndAllThreeCome) {
  eng::Random r(3);
  // Modes run from 1 to 3, so a last mode of 0 rules out none of them for the first draw. Slot 0
  // of seen stays unused.
  int last = 0, seen[4] = {};
  for (int i = 0; i < 300; ++i) {
    const int m = pellux::games::drawSensesMode(last, r);
    ASSERT_GE(m, 1);
    ASSERT_LE(m, 3);
    ASSERT_NE(m, last);
    ++seen[m];
    last = m;
  }
  // An even spread of 300 draws gives about 100 to each mode; 50 leaves room for chance but
  // catches a mode that hardly comes.
  EXPECT_GT(seen[1], 50);
  EXPECT_GT(seen[2], 50);
  EXPECT_GT(seen[3], 50);
}

class Senses : public gametest::GameTest {
 protected:
  explicit Senses(uint64_t seed = 7) : GameTest(seed) {}
  void SetUp() override {
    scenes().add("senses", [] { return std::make_unique<SensesScene>(); });
    bgList["senses"] = "chalkboard";
  }
  // Looked up afresh on each call, as the scene goes away when the game is left; the result is
  // then null, which the leaving test checks.
  SensesScene* game() { return dynamic_cast<SensesScene*>(scenes().get("senses")); }
  // Opens the game and waits for the play button to stand.
  void throughIntro() {
    open("senses");
    h->advance(3700 + 5 * 750 + 400);
  }
  // Needs the intro to have run its course, so throughIntro() or the same wait comes first. When
  // it returns, the first mode is drawn and lastMode() is no longer 0.
  void pressPlay() {
    ASSERT_NE(game()->playButton(), nullptr);
    h->tap(game()->playButton()->x, game()->playButton()->y);
    h->frames(2);
    h->advance(700);
  }
  // Wins round after round, at most 12, until mode m is up; returns at once if it already is. The
  // 4000 ms let a won round give way to the next. False means the mode did not come, so callers
  // assert the result.
  bool playUntilMode(int m) {
    for (int i = 0; i < 12 && game()->lastMode() != m; ++i) {
      winRound();
      h->advance(4000);
    }
    return game()->lastMode() == m;
  }
  // Mode 1 is won by dragging each icon onto its own picture, with 1100 ms after each drop; the
  // tap modes by one tap on the correct choice, with no wait afterwards. Callers advance the clock
  // themselves to reach the next round.
  void winRound() {
    if (game()->lastMode() == 1) {
      for (size_t k = 0; k < game()->icons().size(); ++k) {
        const auto& ic = game()->icons()[k];
        h->drag(1, {ic.icon->x, ic.icon->y}, {ic.pic->x, ic.pic->y});
        h->advance(1100);
      }
      return;
    }
    for (const auto& c : game()->choices())
      if (c.correct) h->tap(c.image->x, c.image->y);
  }
};

TEST_F(Senses, TheIntroBringsFiveButtonsThenPlayWhichStartsTheFirstRound) {
  open("senses");
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->background()->path(), "images/bg/chalkboard.jpg");
  EXPECT_EQ(played("voices/senses/intro."), 1);
  EXPECT_TRUE(game()->introShowing());
  EXPECT_EQ(game()->lastMode(), 0);
  h->advance(3700 + 5 * 750 + 400);
  int buttons = 0;
  for (const auto& c : game()->introGroup()->children())
    if (c->name == "senseButton") ++buttons;
  EXPECT_EQ(buttons, 5);
  // The dot after the name keeps "hearing." apart from "hearing_def.", so definitions are not
  // counted as names.
  for (const char* s : {"taste", "smell", "hearing", "sight", "touch"})
    EXPECT_EQ(played(std::string("voices/senses/") + s + "."), 1) << s;
  // A sense button plays its definition on a channel of its own.
  const auto at = pellux::games::introPlace("hearing");
  h->tap(at.x, at.y);
  h->frames(2);
  EXPECT_EQ(played("voices/senses/hearing_def."), 1);
  EXPECT_NE(game()->defChannel(), 0);
  pressPlay();
  EXPECT_FALSE(game()->introShowing());
  // The definition started above is still on its channel when play is pressed; starting the round
  // has to give that channel up.
  EXPECT_EQ(game()->defChannel(), 0);
  EXPECT_GE(game()->lastMode(), 1);
  EXPECT_EQ(rows().back(), (gametest::Row{"senses", 0, 0, 1}));
}

struct DropCase {
  const char* name;
  int target;  // 0: its own picture, 1: another sense's picture, 2: near home
  float dx;
  // How much the row's two counters must grow. Both are 0 for a drop that is not judged at all,
  // such as one 9 from home.
  int right, wrong;
};
class SenseDrops : public Senses, public ::testing::WithParamInterface<DropCase> {};

TEST_P(SenseDrops, Judged) {
  const auto& c = GetParam();
  throughIntro();
  pressPlay();
  ASSERT_TRUE(playUntilMode(1));
  h->advance(700);
  const auto& ic = game()->icons()[0];
  const eng::Vec2 base = c.target == 0   ? eng::Vec2{ic.pic->x, ic.pic->y}
                         : c.target == 1 ? eng::Vec2{game()->icons()[1].pic->x, game()->icons()[1].pic->y}
                                         : eng::Vec2{ic.origX, ic.origY};
  const auto before = rows().back();
  // The intro has already spoken each sense once, so the count is taken before the drag and only
  // the growth is checked.
  const int name = played("voices/senses/" + ic.sense + ".");
  h->drag(1, {ic.icon->x, ic.icon->y}, {base.x + c.dx, base.y});
  EXPECT_EQ(played("voices/senses/" + ic.sense + "."), name + 1);
  EXPECT_EQ(rows().back().right - before.right, c.right);
  EXPECT_EQ(rows().back().wrong - before.wrong, c.wrong);
  // The round is fresh, so the number of placed icons equals the expected right count: 1 or 0.
  EXPECT_EQ(game()->placedCount(), c.right);
  h->advance(400);
  if (!c.right) {
    EXPECT_NEAR(game()->icons()[0].icon->x, ic.origX, 0.01);
  }
}

// The cases sit on both sides of two limits: 99 from its own picture is right and 101 is wrong; 9
// from home is ignored and 10 is wrong.
INSTANTIATE_TEST_SUITE_P(Radii, SenseDrops,
                         ::testing::Values(DropCase{"OwnAt99", 0, 99, 1, 0}, DropCase{"OwnAt101", 0, 101, 0, 1},
                                           DropCase{"Another", 1, 0, 0, 1}, DropCase{"NineFromHome", 2, 9, 0, 0},
                                           DropCase{"TenFromHome", 2, 10, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Senses, FiveDropsPraiseAndEarnAPoint) {
  throughIntro();
  pressPlay();
  ASSERT_TRUE(playUntilMode(1));
  h->advance(700);
  // Read only now, because rounds won on the way to mode 1 earn points as well.
  const int pts = points();
  winRound();
  EXPECT_EQ(game()->placedCount(), 5);
  EXPECT_EQ(points(), pts + 1);
  EXPECT_NE(h->find("congratsCaption"), nullptr);
  h->advance(3600);
  // No mode follows itself, so any other mode here proves that a new round has begun.
  EXPECT_NE(game()->lastMode(), 1);
}

TEST_F(Senses, TheTapModesShakeWrongAnswersAndWinQuietlyOnTheRightOne) {
  throughIntro();
  pressPlay();
  for (int mode : {2, 3}) {
    ASSERT_TRUE(playUntilMode(mode)) << mode;
    h->advance(700);
    const SensesScene::Choice* wrong = nullptr;
    const SensesScene::Choice* right = nullptr;
    // The conditional picks which pointer to set, so wrong ends on the last incorrect choice. Both
    // point into choices() and hold for this round only.
    for (const auto& c : game()->choices()) (c.correct ? right : wrong) = &c;
    ASSERT_NE(right, nullptr);
    ASSERT_NE(wrong, nullptr);
    if (mode == 3) {
      // question() counts from 1, the table from 0. In mode 3 the answer is a sense; in mode 2 it
      // is the body part of the sense asked for.
      EXPECT_EQ(game()->table().questions[size_t(game()->question() - 1)].sense, right->what);
      EXPECT_GE(played("voices/senses/which_sense."), 1);
    } else {
      EXPECT_EQ(game()->table().bySense(game()->asked())->bodyPart, right->what);
    }
    const auto before = rows().back();
    h->tap(wrong->image->x, wrong->image->y);
    EXPECT_EQ(rows().back().wrong, before.wrong + 1);
    // A wrong tap must leave the round open, or the right tap below would not count.
    EXPECT_FALSE(game()->roundLocked);
    const int pts = points();
    h->tap(right->image->x, right->image->y);
    EXPECT_EQ(rows().back().right, before.right + 1);
    EXPECT_TRUE(game()->roundLocked);
    EXPECT_EQ(played("voices/senses/correct_" + right->what + "."), 1);
    h->advance(450);
    EXPECT_EQ(points(), pts + 1);
    EXPECT_EQ(h->find("congratsCaption"), nullptr);
    h->advance(3600);
  }
}

// Boxes that only share an edge count as apart: xMax 100 beside xMin 100 gives true.
bool apart(const eng::Box& a, const eng::Box& b) {
  return a.xMax <= b.xMin || b.xMax <= a.xMin || a.yMax <= b.yMin || b.yMax <= a.yMin;
}

TEST_F(Senses, TheTasteButtonClearsTheTitleAndTheSpeakerTheQuestion) {
  throughIntro();
  const auto* title = h->find("sensesTitle");
  ASSERT_NE(title, nullptr);
  for (const auto& c : game()->introGroup()->children())
    if (c->name == "senseButton")
      EXPECT_TRUE(apart(c->bounds(), title->bounds())) << std::get<std::string>(c->field("what"));
  pressPlay();
  ASSERT_TRUE(playUntilMode(3));
  h->advance(700);
  const auto* speaker = h->find("sensesSpeaker");
  const auto* line = h->find("sensesLine2");
  ASSERT_NE(speaker, nullptr);
  ASSERT_NE(line, nullptr);
  // y grows downwards, so the speaker's top edge lies at least 4 below the bottom of the question.
  EXPECT_GE(speaker->bounds().yMin, line->bounds().yMax + 4);
  for (const auto& c : game()->choices()) EXPECT_TRUE(apart(speaker->bounds(), c.image->bounds()));
}

TEST_F(Senses, LeavingMidIntroAndMidRoundLeavesNothingRunning) {
  open("senses");
  h->advance(2000);
  leave();
  // Longer than the 7850 ms throughIntro() waits, so an intro timer that outlived the scene would
  // fire here.
  h->advance(8000);
  EXPECT_EQ(game(), nullptr);
  throughIntro();
  pressPlay();
  winRound();
  leave();
  h->advance(8000);
  EXPECT_EQ(game(), nullptr);
}

}  // namespace
