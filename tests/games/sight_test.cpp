// Sight Words: columns and the word draw, the content list; in the scene: the layout, the float,
// what is spoken, right and wrong taps with the refill, the tenth find and the next round, the
// speaker, a lesson plan, no points, leaving mid-round.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "core/lesson.h"
#include "core/screen_metrics.h"
#include "engine/device/clock.h"
#include "games/base/registry.h"
#include "games/language/sight.h"
#include "kit/media.h"
#include "kit/voices.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::SightScene;
using pellux::games::SightTable;

const std::string kFixtureContent = PELLUX_FIXTURES "/games/sight";

// ---- Rules ---------------------------------------------------------------------------------------

TEST(SightRules, ColumnsStand240ApartAroundTheMiddle) {
  // The offsets follow (c - 3) * 240: column 1 gives -480, column 3 the middle itself and column 5
  // gives 480.
  const float want[] = {-480, -240, 0, 240, 480};
  for (int c = 1; c <= 5; ++c) EXPECT_FLOAT_EQ(pellux::games::sightColumnX(c), screenMiddleX + want[c - 1]) << c;
}

TEST(SightRules, TheDrawSkipsTakenWordsAndEndsWhenAllAreTaken) {
  const auto t = SightTable::builtIn();
  eng::Random r(11);
  const std::vector<std::string> taken{"a", "and", "the", "see", "go"};
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) {
    const auto& w = t.words[pellux::games::drawSightWord(t.words, taken, r)].word;
    EXPECT_EQ(std::count(taken.begin(), taken.end(), w), 0) << w;
    seen.insert(w);
  }
  // The subtraction holds only while all five taken words are in the built-in list.
  EXPECT_EQ(seen.size(), t.words.size() - taken.size());  // uniform enough to reach every free word
  // Only one word free: found at once or by the fallback; none free: the first, without hanging.
  std::vector<std::string> allButLast;
  // Writing i + 1 < size() instead of i < size() - 1 keeps the unsigned size from wrapping round
  // on an empty list.
  for (size_t i = 0; i + 1 < t.words.size(); ++i) allButLast.push_back(t.words[i].word);
  EXPECT_EQ(pellux::games::drawSightWord(t.words, allButLast, r), t.words.size() - 1);
  allButLast.push_back(t.words.back().word);
  EXPECT_EQ(pellux::games::drawSightWord(t.words, allButLast, r), 0u);
  // An empty list gives 0 as well, which is no valid index there, so a caller has to check for
  // words before using the result.
  EXPECT_EQ(pellux::games::drawSightWord({}, {}, r), 0u);
}

TEST(SightContent, FortyOneDistinctLowerCaseWordsWithTheirClips) {
  std::set<std::string> manifest;
  std::ifstream in(std::string(PELLUX_ASSETS) + "/sounds.manifest");
  // Keeps the path in front of the tab; a line without a tab is kept whole, since find then
  // returns npos.
  for (std::string line; std::getline(in, line);) manifest.insert(line.substr(0, line.find('\t')));
  // A manifest that cannot be opened reads as no lines, so this stops the test before every clip
  // is reported missing.
  ASSERT_FALSE(manifest.empty());
  for (const auto& t : {SightTable::load(PELLUX_SOURCE_DIR "/content"), SightTable::builtIn()}) {
    std::set<std::string> words;
    for (const auto& w : t.words) {
      words.insert(w.word);
      EXPECT_TRUE(std::all_of(w.word.begin(), w.word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << w.word;
      EXPECT_EQ(w.clip, "sight/" + w.word);
      EXPECT_TRUE(manifest.count("voices/" + w.clip + ".mp3")) << w.clip;
    }
    EXPECT_EQ(words.size(), t.words.size());
    // Six is the least a refill can work with: four words still on the board, the one just found,
    // and one left to draw.
    EXPECT_GE(words.size(), 6u);
    EXPECT_EQ(t.intro, "sight/tapontheword");
    EXPECT_TRUE(manifest.count("voices/" + t.intro + ".mp3"));
  }
  EXPECT_EQ(SightTable::load(PELLUX_SOURCE_DIR "/content").words.size(), 41u);
  EXPECT_EQ(SightTable::load("/nonexistent/content").words.size(), SightTable::builtIn().words.size());
}

// ---- The scene -----------------------------------------------------------------------------------

class Sight : public gametest::GameTest {
 protected:
  void SetUp() override {
    pellux::games::registerAll(scenes());
    bgList["sight"] = "fair";
  }
  // Six words: a board of five and the word just found leave exactly one word for each refill.
  void useSixWords() {
    // Takes the place of the "sight" scene that SetUp registered, so call it before start() or
    // open().
    scenes().add("sight", [] { return std::make_unique<SightScene>(SightTable::load(kFixtureContent)); });
  }
  SightScene* game() { return dynamic_cast<SightScene*>(scenes().get("sight")); }
  // Opens the game and lets the balloons rise onto the screen.
  void start() {
    open("sight");
    ASSERT_NE(game(), nullptr);
    h->advance(2000);
  }
  // Skips popped columns, whose image is null, so the size tells how many balloons are left: 5 on
  // a full board, 4 while a refill is due.
  std::vector<std::string> boardWords() {
    std::vector<std::string> out;
    for (const auto& b : game()->balloons())
      if (b.image) out.push_back(b.word);
    return out;
  }
  // Columns count from 1, the balloons vector from 0. A word that is not on the board gives 0,
  // which tapColumn() rejects.
  int columnOf(const std::string& word) {
    const auto& bs = game()->balloons();
    for (size_t i = 0; i < bs.size(); ++i)
      if (bs[i].image && bs[i].word == word) return int(i) + 1;
    return 0;
  }
  // Turns the object's own origin into content coordinates, which is what tap() takes, so an
  // object inside a moved group is still hit.
  void tapAt(const eng::DisplayObject& o) {
    const auto p = o.toContent({0, 0});
    h->tap(p.x, p.y);
  }
  // The column must hold a balloon, as its image is dereferenced without a check. The ASSERT ends
  // only this helper; the calling test goes on.
  void tapColumn(int c) {
    ASSERT_GE(c, 1);
    tapAt(*game()->balloons()[size_t(c - 1)].image);
  }
  void tapTarget() { tapColumn(columnOf(game()->target())); }
  // Gives the lowest column with a balloon that is not the target. Popped columns are passed over,
  // so it can be used while the board is locked too.
  int wrongColumn() {
    for (int c = 1; c <= 5; ++c)
      if (const auto& b = game()->balloons()[size_t(c - 1)]; b.image && b.word != game()->target()) return c;
    return 0;
  }
  // Right taps with their refills until `n` words are found in this round.
  void findUpTo(int n) {
    // Waits out the refill between finds but not after the last one. It therefore returns with the
    // round locked and a refill, or the end of the round, still pending; a test that wants a full
    // board advances another 1250 ms.
    while (game()->found() < n) {
      tapTarget();
      if (game()->found() < n) h->advance(1250);
    }
  }
  // The dot closes the file name: "sight/a." does not match the clip of "and".
  int voice(const std::string& clip) { return played("voices/" + clip + "."); }
  std::pair<int64_t, int64_t> answers() { return {rows().back().right, rows().back().wrong}; }
};

TEST_F(Sight, FiveBalloonsOfDifferentWordsRiseInTheirColumnsUnderTheSpeakerAndStreak) {
  open("sight");
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->background()->path(), "images/bg/fair.jpg");
  const auto words = boardWords();
  ASSERT_EQ(words.size(), 5u);
  EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), 5u);
  EXPECT_EQ(columnOf(game()->target()) > 0, true);
  for (int c = 1; c <= 5; ++c) {
    const auto& b = game()->balloons()[size_t(c - 1)];
    EXPECT_FLOAT_EQ(b.image->x, pellux::games::sightColumnX(c));
    // 144.3 is half the height of 288.6, so the balloon's top edge starts level with the bottom of
    // the screen. The tolerance of 10 covers the rise during the frames that open() has already
    // run.
    EXPECT_NEAR(b.image->y, screenBottom + 144.3f, 10);  // just below the bottom edge, rising
    EXPECT_NEAR(b.image->width(), 205.7f, 0.1f);
    EXPECT_NEAR(b.image->height(), 288.6f, 0.1f);
    EXPECT_EQ(b.image->path(), "images/balloon/" + b.color + ".png");
    // rfind with position 0 looks only at the start, so this checks that the colour name begins
    // with "balloon_".
    EXPECT_EQ(b.color.rfind("balloon_", 0), 0u);
    EXPECT_FLOAT_EQ(b.text->y, b.image->y - 20);
    EXPECT_EQ(b.text->face()->text(), b.word);
  }
  const auto& sp = *game()->speaker();
  EXPECT_FLOAT_EQ(sp.x, screenLeft + 75);
  EXPECT_FLOAT_EQ(sp.y, screenTop + 75);
  EXPECT_EQ(game()->streakText()->text(), "Streak: 0");
  EXPECT_FLOAT_EQ(game()->streakText()->object()->y, screenTop + 50);
  EXPECT_NE(game()->exitControl(), nullptr);
  // The instruction, then the target.
  h->advance(1500);
  EXPECT_EQ(voice("sight/tapontheword"), 1);
  EXPECT_EQ(voice("sight/" + game()->target()), 1);
}

TEST_F(Sight, EachBalloonFloatsBetweenTwoEndsAroundTheMiddleWithItsWordAndRocks) {
  open("sight");
  std::vector<float> ys;
  h->advance(7050);  // every first leg has ended (5000 or 7000 ms)
  for (const auto& b : game()->balloons()) {
    const float d = b.image->y - screenMiddleY;
    EXPECT_LE(std::abs(d), 160.5f);
    EXPECT_NEAR(b.text->y, b.image->y - 20, 0.01f);
    // Only the balloon rocks; its word follows it up and down but stays upright.
    EXPECT_NE(b.image->rotation, 0);
    EXPECT_EQ(b.text->rotation, 0);
    ys.push_back(b.image->y);
  }
  // Two legs in 10000 ms make 5000 ms each. There and back ends at the same height wherever in its
  // leg a balloon was, so the test needs no knowledge of each balloon's phase.
  h->advance(10000);  // two full legs later each is back where it was
  for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(game()->balloons()[i].image->y, ys[i], 1) << i;
}

TEST_F(Sight, ARightTapPopsLocksAndRefillsTheColumnWithANewWordAndTarget) {
  useSixWords();
  start();
  const std::string first = game()->target();
  // Has to be read before the tap: once the balloon is popped, columnOf(first) gives 0.
  const int col = columnOf(first);
  std::set<std::string> board;
  for (const auto& w : boardWords()) board.insert(w);
  const int shortBefore = praisePlayed(zarn::shortCongratsSet());
  // A touch on the word reaches the balloon below it.
  tapAt(*game()->balloons()[size_t(col - 1)].text);
  EXPECT_EQ(game()->found(), 1);
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_EQ(game()->balloons()[size_t(col - 1)].image, nullptr);
  EXPECT_EQ(game()->lastFound(), first);
  EXPECT_EQ(game()->streak(), 1);
  EXPECT_EQ(answers(), std::make_pair(int64_t(1), int64_t(0)));
  EXPECT_EQ(praisePlayed(zarn::shortCongratsSet()), shortBefore + 1);
  EXPECT_EQ(played("sounds/squish_quiet"), 1);
  // Locked: another balloon's tap is not judged.
  tapColumn(wrongColumn());
  // Neither counter moved, so the tap on a wrong balloon was ignored and not counted as a mistake.
  EXPECT_EQ(answers(), std::make_pair(int64_t(1), int64_t(0)));

  // The column is still empty after 1000 ms and filled by 1250 ms, which is why findUpTo() waits
  // 1250 between taps.
  h->advance(1000);
  EXPECT_EQ(game()->balloons()[size_t(col - 1)].image, nullptr);
  h->advance(250);
  const auto& refill = game()->balloons()[size_t(col - 1)];
  ASSERT_NE(refill.image, nullptr);
  // The one word neither on the board nor just found.
  std::string sixth;
  for (const char* w : {"a", "and", "the", "see", "go", "up"})
    if (!board.count(w)) sixth = w;
  EXPECT_EQ(refill.word, sixth);
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_GT(columnOf(game()->target()), 0);
  h->advance(800);
  EXPECT_EQ(voice("sight/tapontheword"), 1);  // the instruction only before the visit's first target
  EXPECT_EQ(voice("sight/" + game()->target()), game()->target() == first ? 2 : 1);
}

TEST_F(Sight, AWrongTapResetsTheStreakAndNeverLocks) {
  start();
  findUpTo(2);
  // findUpTo(2) stops right after the second tap, so its refill must land first; otherwise the
  // board would be locked and the wrong tap ignored.
  h->advance(1250);
  ASSERT_EQ(game()->streak(), 2);
  const int tries = praisePlayed(zarn::tryAgainSet());
  tapColumn(wrongColumn());
  EXPECT_EQ(game()->streak(), 0);
  EXPECT_EQ(game()->streakText()->text(), "Streak: 0");
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_EQ(boardWords().size(), 5u);
  EXPECT_EQ(played("sounds/spring"), 1);
  EXPECT_EQ(praisePlayed(zarn::tryAgainSet()), tries + 1);
  EXPECT_EQ(answers(), std::make_pair(int64_t(2), int64_t(1)));
  tapTarget();  // at once
  // The find count goes on from 2 to 3: a wrong tap clears the streak but not the progress of the
  // round.
  EXPECT_EQ(game()->found(), 3);
}

TEST_F(Sight, TheTenthFindBurstsTheBoardThenANewRoundWithoutThatWordAndNoPoints) {
  useSixWords();
  setPoints(0);
  start();
  findUpTo(10);
  const std::string last = game()->lastFound();
  EXPECT_TRUE(game()->roundLocked);
  // The tenth find gets no refill; its column stays empty until the next round.
  EXPECT_EQ(boardWords().size(), 4u);
  // Locked for balloons; the speaker still says the last target.
  const auto before = answers();
  tapColumn(wrongColumn());
  EXPECT_EQ(answers(), before);
  // Ten finds from six words mean repeats, so this word may have been spoken several times before;
  // only the growth counts.
  const int heard = voice("sight/" + last);
  tapAt(*game()->speaker());
  EXPECT_EQ(voice("sight/" + last), heard + 1);

  const int praise = praisePlayed(zarn::congratsSet());
  h->advance(1250);
  ASSERT_NE(game()->caption(), nullptr);
  EXPECT_EQ(praisePlayed(zarn::congratsSet()), praise + 1);
  // The burst hides the four remaining balloons but does not remove them yet; the popped column
  // has no image to look at.
  for (const auto& b : game()->balloons()) {
    if (b.image) {
      EXPECT_FALSE(b.image->isVisible || b.text->isVisible);
    }
  }
  // 1250 + 650 puts this 1900 ms after the tenth find, when the caption has reached the middle of
  // the screen.
  h->advance(650);
  EXPECT_NEAR(game()->caption()->y, screenMiddleY, 1);

  h->advance(2350);  // 4200 ms after the tenth find
  EXPECT_EQ(game()->found(), 0);
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_EQ(game()->caption(), nullptr);
  EXPECT_EQ(h->find("caption"), nullptr);
  const auto words = boardWords();
  ASSERT_EQ(words.size(), 5u);
  // With six words and the last one barred, exactly five are left, so the new board must hold each
  // of them.
  EXPECT_EQ(std::count(words.begin(), words.end(), last), 0);
  EXPECT_EQ(answers(), std::make_pair(int64_t(10), int64_t(0)));
  EXPECT_EQ(points(), 0);
}

TEST_F(Sight, APlanOfOneRoundGoesBackToTheMenuAfterTheTenthFind) {
  core::lesson::plan = {{"sight", 1, 0}};
  core::lesson::idx = 1;
  start();
  findUpTo(10);
  // Past the moment when the next round would otherwise begin; the 600 ms after it are for the
  // change of scene.
  h->advance(4250);
  h->advance(600);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_TRUE(core::lesson::plan.empty());
}

TEST_F(Sight, LeavingDuringARefillOrAfterTheTenthFindLeavesNothingRunning) {
  // One find leaves a refill pending, ten leave the burst and the next round pending. All of them
  // fall due within the 6000 ms waited below.
  for (const int finds : {1, 10}) {
    start();
    findUpTo(finds);
    const auto row = rows().back();
    // Marks the end of the sound log before leaving, so an effect started by the leaving itself
    // would be counted as well.
    const size_t logAt = h->audio().log.size();
    leave();
    EXPECT_FALSE(scenes().exists("sight"));
    h->advance(6000);
    EXPECT_EQ(rows().back(), row) << finds;
    EXPECT_EQ(effectPlaysSince(logAt), 0) << finds;
  }
}

}  // namespace
