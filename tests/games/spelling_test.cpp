// Spelling: metrics and columns, the word draw and the shuffle, the release decision, the stored
// length, the content lists; in the scene: the layout, what is spoken, taps and drops, a finished
// word and its celebration, the length buttons with lesson plans and rewards, leaving mid-word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/content.h"
#include "core/file_handler.h"
#include "core/screen_metrics.h"
#include "engine/device/clock.h"
#include "engine/input/input.h"
#include "games/base/registry.h"
#include "games/language/spelling.h"
#include "kit/media.h"
#include "kit/stickers.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::SpellingScene;
using pellux::games::SpellingTable;
using pellux::games::SpellPlace;
using pellux::games::SpellRelease;
using pellux::games::SpellVerdict;

// A small word set with two words per length, so once one word is drawn the next must be the
// other, and a test can tell a new word from a kept one.
const std::string kFixtureContent = PELLUX_FIXTURES "/games/spelling";

// ---- Pure rules ----------------------------------------------------------------------------------

TEST(SpellingRules, MetricsAndColumnsByLength) {
  // firstX is the offset of column 1 from the middle of the screen, half of the row's span to the
  // left. For four letters that is -(4 - 1) / 2 * 230 = -345, and for six it is -2.5 * 180 = -450.
  // A changed pitch therefore needs a changed firstX as well.
  struct M {
    int n;
    float side, pitch, size, firstX;
  };
  for (const M& m : {M{3, 200, 250, 140, -250}, M{4, 180, 230, 120, -345}, M{5, 160, 200, 110, -400},
                     M{6, 140, 180, 100, -450}}) {
    const auto got = pellux::games::spellingMetrics(m.n);
    EXPECT_EQ(got.side, m.side) << m.n;
    EXPECT_EQ(got.pitch, m.pitch) << m.n;
    EXPECT_EQ(got.letterSize, m.size) << m.n;
    EXPECT_FLOAT_EQ(pellux::games::spellingColumnX(1, m.n), screenMiddleX + m.firstX) << m.n;
    // Symmetric about the middle, one pitch apart.
    EXPECT_FLOAT_EQ(pellux::games::spellingColumnX(m.n, m.n), screenMiddleX - m.firstX) << m.n;
    EXPECT_FLOAT_EQ(pellux::games::spellingColumnX(2, m.n) - pellux::games::spellingColumnX(1, m.n), m.pitch);
  }
}

// Places of "book" on a row 230 apart, and a card whose home lies 230 above place 1.
struct ReleaseCase {
  // The title becomes the last part of the test's name, so it may hold only letters and digits and
  // must differ from the other titles.
  const char* title;
  eng::Vec2 at;  // release point, relative to the card's home (0, 0)
  // Whether the drag went far at some moment before the release. The release point alone can't
  // tell this: 5 units from home is a tap for a card that stayed near and a quiet return for one
  // that came back.
  bool movedFar;
  char letter;
  std::vector<bool> placed;
  // The outcome, the zero-based index of the place (-1 when no place takes the card), and whether
  // the release counted as a tap.
  SpellVerdict want;
};

class Release : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(Release, Decision) {
  const auto& c = GetParam();
  std::vector<SpellPlace> places;
  const std::string word = "book";
  // The places stand at x = 0, 230, 460 and 690, all at y = 230. Each row of the table must list
  // four placed flags, one per letter, because c.placed is indexed without a check.
  for (size_t i = 0; i < word.size(); ++i) places.push_back({{230.f * float(i), 230}, word[i], c.placed[i]});
  EXPECT_EQ(pellux::games::judgeSpellRelease({0, 0}, c.at, c.movedFar, c.letter, places), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Release,
    ::testing::Values(
        ReleaseCase{"TapOfTheLeftmostLetter", {0, 0}, false, 'b', {false, false, false, false}, {SpellRelease::IntoPlace, 0, true}},
        ReleaseCase{"TapJustInsideTwelve", {11.9f, 0}, false, 'b', {false, false, false, false}, {SpellRelease::IntoPlace, 0, true}},
        ReleaseCase{"TapOfAnotherLetterMisses", {0, 0}, false, 'o', {false, false, false, false}, {SpellRelease::Miss, -1, true}},
        ReleaseCase{"TapOfARepeatedLetterTakesTheLeftmostPlace", {3, 0}, false, 'o', {true, false, false, false}, {SpellRelease::IntoPlace, 1, true}},
        ReleaseCase{"TapAfterTheFirstOFillsTheSecond", {0, 0}, false, 'o', {true, true, false, false}, {SpellRelease::IntoPlace, 2, true}},
        ReleaseCase{"TapOfTheRightLetterForALaterPlaceMisses", {0, 0}, false, 'k', {true, false, false, false}, {SpellRelease::Miss, -1, true}},
        ReleaseCase{"ReturnedNearHomeAfterGoingFarIsQuiet", {5, 0}, true, 'b', {false, false, false, false}, {SpellRelease::SilentReturn, -1, false}},
        ReleaseCase{"TwelveToFifteenNeverFurtherIsADropAndMisses", {13, 0}, false, 'b', {false, false, false, false}, {SpellRelease::Miss, -1, false}},
        ReleaseCase{"ExactlyTwelveIsADrop", {12, 0}, false, 'b', {false, false, false, false}, {SpellRelease::Miss, -1, false}},
        ReleaseCase{"FarThenBackWithinThirtyIsQuiet", {29.9f, 0}, true, 'b', {false, false, false, false}, {SpellRelease::SilentReturn, -1, false}},
        ReleaseCase{"FarThenBackAtThirtyMisses", {30, 0}, true, 'b', {false, false, false, false}, {SpellRelease::Miss, -1, false}},
        ReleaseCase{"DropOnItsPlace", {690, 200}, true, 'k', {false, false, false, false}, {SpellRelease::IntoPlace, 3, false}},
        ReleaseCase{"DropInsideNinety", {460 + 89.9f, 230}, true, 'o', {false, false, false, false}, {SpellRelease::IntoPlace, 2, false}},
        ReleaseCase{"DropAtNinetyMisses", {460 + 90.f, 230}, true, 'o', {false, false, false, false}, {SpellRelease::Miss, -1, false}},
        ReleaseCase{"DropOnAFilledPlaceMisses", {460, 230}, true, 'o', {false, false, true, false}, {SpellRelease::Miss, -1, false}},
        ReleaseCase{"DropOnTheWrongLettersPlaceMisses", {0, 230}, true, 'o', {false, false, false, false}, {SpellRelease::Miss, -1, false}},
        ReleaseCase{"DropOnTheFirstOsPlace", {230, 230}, true, 'o', {false, false, false, false}, {SpellRelease::IntoPlace, 1, false}}),
    [](const auto& info) { return std::string(info.param.title); });

// Places on the real rows are at least 180 apart, where two circles of radius 90 can't overlap, so
// the tie needs places set closer than the metrics ever put them.
TEST(SpellingRules, ADropWithinReachOfTwoWantingPlacesTakesTheLaterOne) {
  // Two places 100 apart, both wanting 'o'; the release lies 50 from each.
  const std::vector<SpellPlace> places{{{0, 200}, 'o', false}, {{100, 200}, 'o', false}};
  EXPECT_EQ(pellux::games::judgeSpellRelease({0, 0}, {50, 200}, true, 'o', places),
            (SpellVerdict{SpellRelease::IntoPlace, 1, false}));
  // With the later place filled the same release falls to the earlier one, so filled places are
  // passed over before the choice and do not block it.
  const std::vector<SpellPlace> firstFilled{{{0, 200}, 'o', false}, {{100, 200}, 'o', true}};
  EXPECT_EQ(pellux::games::judgeSpellRelease({0, 0}, {50, 200}, true, 'o', firstFilled),
            (SpellVerdict{SpellRelease::IntoPlace, 0, false}));
}

TEST(SpellingRules, TheShuffleNeverSpellsTheWordAndKeepsItsLetters) {
  // The fixed seed makes each run draw the same sequence, so a failure can be repeated.
  eng::Random r(3);
  // Short words and repeated letters are the hard cases. "ab" has one other order, and "bee" has
  // three orders in all, so a plain shuffle would often give the word back. Fifty draws per word
  // make such a slip very likely to show.
  for (const std::string w : std::vector<std::string>{"bee", "egg", "book", "ab", "sheep", "banana", "cat"}) {
    for (int i = 0; i < 50; ++i) {
      const auto s = pellux::games::shuffleSpellingLetters(w, r);
      EXPECT_NE(s, w);
      EXPECT_TRUE(std::is_permutation(s.begin(), s.end(), w.begin(), w.end())) << s;
    }
  }
  // Nothing to change: returned as it is, at once.
  EXPECT_EQ(pellux::games::shuffleSpellingLetters("aaa", r), "aaa");
  EXPECT_EQ(pellux::games::shuffleSpellingLetters("a", r), "a");
}

TEST(SpellingRules, TheDrawNeverRepeatsTheLastWordAndEndsOnAOneWordList) {
  eng::Random r(5);
  const std::vector<std::string> list{"cat", "dog", "sun"};
  // No word has been drawn yet, so the first draw has nothing to avoid; from then on each result
  // is passed back in as the word to avoid.
  std::string last;
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const auto w = pellux::games::drawSpellingWord(list, last, r);
    EXPECT_NE(w, last);
    seen.insert(w);
    last = w;
  }
  // All three words must turn up in 200 draws; a draw that merely swapped between two of them
  // would satisfy the check in the loop but fail here.
  EXPECT_EQ(seen.size(), 3u);
  // Avoiding the last word must give way when the list holds nothing else, or a draw that tries
  // again until the word differs would not end.
  EXPECT_EQ(pellux::games::drawSpellingWord({"cat"}, "cat", r), "cat");
  // The comparison is by word and not by position: both "cat" entries are ruled out, which leaves
  // "dog" whatever the random numbers are.
  EXPECT_EQ(pellux::games::drawSpellingWord({"cat", "cat", "dog"}, "cat", r), "dog");
  EXPECT_EQ(pellux::games::drawSpellingWord({}, "", r), "");
}

// ---- Content -------------------------------------------------------------------------------------

TEST(SpellingContent, FourListsOfDistinctLowerCaseWordsWithTheirClips) {
  const auto t = SpellingTable::load(PELLUX_SOURCE_DIR "/content");
  std::set<std::string> manifest;
  std::ifstream in(std::string(PELLUX_ASSETS) + "/sounds.manifest");
  // Keeps the text before the first tab, which is the asset's path. A line without a tab is kept
  // whole, since find then gives npos and substr takes everything.
  for (std::string line; std::getline(in, line);) manifest.insert(line.substr(0, line.find('\t')));
  // A manifest that can't be opened reads as no lines at all. Stopping here gives one clear
  // failure instead of one for each word and letter.
  ASSERT_FALSE(manifest.empty());
  // The exact sizes are pinned, so adding or removing a word in the content means changing the
  // number here too.
  const std::map<int, size_t> sizes{{3, 38}, {4, 50}, {5, 38}, {6, 32}};
  for (const auto& [n, size] : sizes) {
    const auto& list = t.lists.at(n);
    EXPECT_EQ(list.size(), size) << n;
    // A set drops duplicates, so its size equals the list's only when no word occurs twice. A word
    // listed twice would be drawn more often than the others.
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size()) << n;
    for (const auto& w : list) {
      EXPECT_EQ(int(w.size()), n) << w;
      EXPECT_TRUE(std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << w;
      EXPECT_EQ(t.wordClip(w), "spelling/" + w);
      // Clip names carry neither folder nor ending: "spelling/cat" has to stand in the manifest as
      // "voices/spelling/cat.mp3".
      EXPECT_TRUE(manifest.count("voices/" + t.wordClip(w) + ".mp3")) << w;
    }
  }
  // The letters share the folder with the words. Their one-letter names can't clash with a word's
  // clip, because the words have three letters or more.
  for (char c = 'a'; c <= 'z'; ++c) {
    EXPECT_EQ(t.letterClip(c), std::string("spelling/") + c);
    EXPECT_TRUE(manifest.count("voices/spelling/" + std::string(1, c) + ".mp3")) << c;
  }
  EXPECT_TRUE(manifest.count("voices/" + t.intro + ".mp3"));
}

TEST(SpellingContent, AnUnreadableFolderGivesTheBuiltInWords) {
  const auto t = SpellingTable::load("/nonexistent/content");
  for (int n = 3; n <= 6; ++n) {
    // Two words are the least that let the draw avoid a repeat. ASSERT leaves the test before the
    // loop below would pass on an empty list without checking anything.
    ASSERT_GE(t.lists.at(n).size(), 2u) << n;
    for (const auto& w : t.lists.at(n)) EXPECT_EQ(int(w.size()), n) << w;
  }
}

// ---- The scene -----------------------------------------------------------------------------------

class Spelling : public gametest::GameTest {
 protected:
  // The seed is handed to the base fixture; a derived fixture can pass another one.
  explicit Spelling(uint64_t seed = 7) : GameTest(seed) {}
  void SetUp() override {
    pellux::games::registerAll(scenes());
    bgList["spelling"] = "snow";
  }
  // The fixture's words (two per length) instead of the app's lists.
  void useFixtureWords() {
    // Registers a scene under the name that SetUp has already used, and the later entry is the one
    // that opens. Call it before start(), since a scene that is already open keeps its own table.
    scenes().add("spelling", [] { return std::make_unique<SpellingScene>(SpellingTable::load(kFixtureContent)); });
  }
  // Looks the scene up afresh on each call, as leaving destroys it and a stored pointer would
  // dangle. The result is null when no such scene exists.
  SpellingScene* game() { return dynamic_cast<SpellingScene*>(scenes().get("spelling")); }
  // Opens the game and lets the cards slide in.
  void start() {
    open("spelling");
    ASSERT_NE(game(), nullptr);
    // Enough for the slide to end, so that taps aimed at a card's position hit it. The ASSERT
    // above leaves just this helper on failure; the test itself goes on.
    h->advance(650);
  }
  eng::Vec2 at(const eng::DisplayObject& o) { return o.toContent({0, 0}); }
  // Finds the unplaced card with this letter, after passing over skip earlier matches in row
  // order. For "book", card('o', 1) is the second 'o' from the left. The pointer leads into the
  // scene's own list, so it must not be kept once a new word is dealt.
  const SpellingScene::Card* card(char letter, int skip = 0) {
    for (const auto& c : game()->cards())
      if (!c.placed && c.letter == letter && skip-- == 0) return &c;
    return nullptr;
  }
  void tapCard(char letter, int skip = 0) {
    const auto* c = card(letter, skip);
    ASSERT_NE(c, nullptr) << letter;
    const auto p = at(*c->group);
    h->tap(p.x, p.y);
  }
  // Taps every letter in word order.
  void spellByTaps() {
    const std::string w = game()->word();
    // Starting at placedCount() is right as long as the word was filled from the left. After a
    // drop onto place 2 alone the count is 1, and the loop would start at the second letter with
    // the first still empty.
    for (size_t i = size_t(game()->placedCount()); i < w.size(); ++i) tapCard(w[i]);
  }
  // The index counts from 0, while spellingColumnX counts its columns from 1.
  eng::Vec2 placeAt(int i) { return at(*game()->places()[size_t(i)].picture); }
  void tapObject(const eng::DisplayObject& o) {
    const auto p = at(o);
    h->tap(p.x, p.y);
  }
  // Runs a frame after each point, so the scene sees every step of the way and can notice that the
  // card went far. The path needs at least one point, and the release happens at the last one.
  void touchPath(const std::vector<eng::Vec2>& path) {
    h->touch(1, eng::Phase::Began, path.front().x, path.front().y);
    h->frames(1);
    for (size_t i = 1; i < path.size(); ++i) {
      h->touch(1, eng::Phase::Moved, path[i].x, path[i].y);
      h->frames(1);
    }
    h->touch(1, eng::Phase::Ended, path.back().x, path.back().y);
    h->frames(1);
  }
  // Right and wrong answers of the visit's row.
  std::pair<int64_t, int64_t> answers() { return {rows().back().right, rows().back().wrong}; }
  // The whole wait after the last letter: the celebration, then the next word.
  static eng::Ms wait(size_t n) { return 2500 + 500 * eng::Ms(n) + 7000; }
};

TEST_F(Spelling, TheFirstWordIsSpokenAndLaidOutInTwoRowsUnderTheButtons) {
  start();
  h->advance(1000);  // the second clip of the chain starts when the first ends
  const std::string w = game()->word();
  ASSERT_EQ(int(w.size()), 3);
  EXPECT_EQ(game()->length(), 3);
  EXPECT_EQ(played("voices/spelling/spelltheword."), 1);
  // The dot closes the clip's name, so a clip whose name merely begins with the same letters isn't
  // counted.
  EXPECT_EQ(played("voices/spelling/" + w + "."), 1);
  // Spoken in that order.
  const auto plays = h->audio().plays();
  std::vector<std::string> voices;
  for (const auto& p : plays)
    if (p.path.find("voices/spelling/") != std::string::npos) voices.push_back(p.path);
  ASSERT_GE(voices.size(), 2u);
  EXPECT_NE(voices[0].find("spelltheword"), std::string::npos);

  EXPECT_NE(game()->letters(), w);
  EXPECT_TRUE(std::is_permutation(w.begin(), w.end(), game()->letters().begin()));
  ASSERT_EQ(game()->cards().size(), 3u);
  ASSERT_EQ(game()->places().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const auto& c = game()->cards()[size_t(i)];
    const auto& p = game()->places()[size_t(i)];
    EXPECT_EQ(c.letter, game()->letters()[size_t(i)]);
    EXPECT_EQ(p.letter, w[size_t(i)]);
    // The columns of a three-letter word lie at -250, 0 and 250 from the middle; a card and the
    // place below it share one column.
    const float x = screenMiddleX + 250.f * float(i - 1);
    EXPECT_NEAR(at(*c.group).x, x, 0.5f);
    EXPECT_NEAR(at(*c.group).y, screenMiddleY - 125, 0.5f);
    EXPECT_NEAR(placeAt(i).x, x, 0.5f);
    EXPECT_NEAR(placeAt(i).y, screenMiddleY + 125, 0.5f);
    // Its white dashes are tinted so that they show on the snow.
    const auto tint = p.picture->fillColor();
    // A weighted brightness, in which white would give 1.0. It must stay under 0.6 for the outline
    // to stand out.
    EXPECT_LT(0.3f * tint.r + 0.6f * tint.g + 0.1f * tint.b, 0.6f);
    EXPECT_EQ(c.picture->width(), 200);
    EXPECT_EQ(c.text->face()->text(), std::string(1, c.letter));
    EXPECT_FLOAT_EQ(c.text->y, -8);
  }
  EXPECT_NEAR(at(*game()->speaker()).x, screenMiddleX, 0.01);
  EXPECT_NEAR(at(*game()->speaker()).y, screenMiddleY - 320, 0.01);
  const float xs[] = {-300, -100, 100, 300};
  ASSERT_EQ(game()->lengthButtons().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(at(*game()->lengthButtons()[i]).x, screenMiddleX + xs[i], 0.01);
    EXPECT_NEAR(at(*game()->lengthButtons()[i]).y, screenMiddleY + 320, 0.01);
    EXPECT_EQ(game()->lengthButtons()[i]->width(), 195.2f);
  }
  EXPECT_EQ(game()->background()->describe(), "images/bg/snow.jpg");
  EXPECT_NE(game()->exitControl(), nullptr);
  EXPECT_EQ(game()->streakText()->text(), "Streak: 0");
}

TEST_F(Spelling, TheCardsSlideInFromTheLeftAndThePlacesFromTheRight) {
  // Opened without start(), because that would run the slide to its end before the first positions
  // are read.
  open("spelling");
  const auto& c = game()->cards().front();
  const auto& p = game()->places().front();
  EXPECT_LT(at(*c.group).x, c.home.x - 500);
  EXPECT_GT(at(*p.picture).x, c.home.x + 500);
  h->advance(650);
  EXPECT_NEAR(at(*c.group).x, c.home.x, 0.5f);
}

TEST_F(Spelling, TapsSpellTheWordThenItIsSpeltAloudCelebratedAndANewWordFollows) {
  useFixtureWords();
  start();
  const std::string w = game()->word();
  // Bonus sounds are counted from here, so one played during the opening can't pass for an
  // answer's.
  const size_t bonusBefore = size_t(played("sounds/bonus"));
  spellByTaps();
  EXPECT_EQ(game()->placedCount(), 3);
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_EQ(answers(), std::make_pair(int64_t(3), int64_t(0)));
  EXPECT_EQ(game()->streak(), 3);
  EXPECT_EQ(points(), 11);  // 10 to start with, one for the word
  h->advance(150);
  EXPECT_EQ(size_t(played("sounds/bonus")), bonusBefore + 3);
  // 500 ms after the last letter: each letter, then the word.
  const std::string first = "voices/spelling/" + std::string(1, w[0]) + ".";
  // The times add up from the last tap: 150 + 250 = 400 ms is still before the 500 ms mark, and
  // another 150 gives 550, just after it.
  h->advance(250);  // frames round the waits up
  EXPECT_EQ(played(first), 0);
  h->advance(150);
  EXPECT_EQ(played(first), 1);
  // Places hidden; each placed card stands at the middle height in its column.
  h->advance(200);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(game()->places()[i].picture->isVisible);
    // A place stores the index of the card that filled it. The cards are in shuffled order, so
    // cards()[i] would usually be another letter's card.
    const auto& c = game()->cards()[size_t(game()->places()[i].card)];
    EXPECT_EQ(c.letter, w[i]);
    // The picture and the text move inside the group, so the check reads their own positions on
    // the screen and not the group's.
    EXPECT_NEAR(at(*c.picture).x, pellux::games::spellingColumnX(int(i) + 1, 3), 0.5f);
    EXPECT_NEAR(at(*c.picture).y, screenMiddleY, 0.5f);
    EXPECT_NEAR(at(*c.text).y, screenMiddleY - 8, 0.5f);
    // The group itself rests at home.
    EXPECT_FLOAT_EQ(c.group->x, c.home.x);
  }
  h->advance(3000);  // the letters and the word have played by now
  std::vector<std::string> spoken;
  for (const auto& p : h->audio().plays())
    if (p.path.find("voices/spelling/") != std::string::npos) spoken.push_back(p.path);
  // Six clips at least: the introduction and the word from the opening, then three letters and the
  // word again. The last four are the ones compared.
  ASSERT_GE(spoken.size(), 6u);
  const std::vector<std::string> tail(spoken.end() - 4, spoken.end());
  for (size_t i = 0; i < 3; ++i) EXPECT_NE(tail[i].find("spelling/" + std::string(1, w[i]) + "."), std::string::npos);
  EXPECT_NE(tail[3].find("spelling/" + w + "."), std::string::npos);
  // The same word does not come next; with two words per list it is the other one.
  h->advance(wait(3) - 3750 + 100);
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_NE(game()->word(), w);
  EXPECT_EQ(game()->placedCount(), 0);
  EXPECT_EQ(game()->streak(), 3);  // the streak lasts the visit
}

TEST_F(Spelling, TheCelebrationComesAtItsTimeAndTheNextWordSevenSecondsLater) {
  useFixtureWords();
  start();
  const std::string w = game()->word();
  spellByTaps();
  // 4000 ms for three letters. The steps below stop at 3900, 4100, 10850 and 11050 ms, which
  // brackets the celebration at 4000 and the next word at 11000.
  const eng::Ms win = 2500 + 500 * 3;
  h->advance(win - 100);
  EXPECT_EQ(game()->word(), w);
  EXPECT_EQ(played("sounds/cheer"), 0);
  h->advance(200);
  EXPECT_EQ(played("sounds/cheer"), 1);  // the show has begun
  h->advance(7000 - 250);
  EXPECT_EQ(game()->word(), w);
  h->advance(200);
  EXPECT_NE(game()->word(), w);
}

TEST_F(Spelling, AWrongTapShakesTheCardSpringsAndResetsTheStreak) {
  scenes().add("spelling", [] {
    auto t = SpellingTable::load(kFixtureContent);
    // With a repeated letter, as in "bee", both cards left after the first would fit the next
    // place and no wrong tap could be made.
    t.lists[3] = {"cat", "sun"};  // three different letters
    return std::make_unique<SpellingScene>(t);
  });
  start();
  const std::string w = game()->word();
  tapCard(w[0]);
  EXPECT_EQ(game()->streak(), 1);
  // A letter that the leftmost empty place does not want.
  char other = 0;
  for (const auto& c : game()->cards())
    if (!c.placed && c.letter != w[1]) other = c.letter;
  ASSERT_NE(other, 0);
  const int springs = played("sounds/spring");
  tapCard(other);
  EXPECT_EQ(answers(), std::make_pair(int64_t(1), int64_t(1)));
  EXPECT_EQ(game()->streak(), 0);
  EXPECT_EQ(game()->streakText()->text(), "Streak: 0");
  EXPECT_EQ(played("sounds/spring"), springs + 1);
  // card() returns unplaced cards, so finding it again also shows that the wrong tap didn't place
  // it.
  const auto* c = card(other);
  ASSERT_NE(c, nullptr);
  h->advance(100);
  EXPECT_NE(c->picture->rotation, 0);  // shaking
  h->advance(2000);
  EXPECT_FLOAT_EQ(c->picture->rotation, 0);
  EXPECT_NEAR(c->group->x, c->home.x, 0.01);
  // Nothing may still hold touch 1, or the next touch with that id would go to this card.
  EXPECT_EQ(engine().input().focusOf(1), nullptr);
}

TEST_F(Spelling, DropsPlaceCardsAnywhereTheirLetterBelongsAndTheRestGoHome) {
  useFixtureWords();
  scenes().add("spelling", [] {
    auto t = SpellingTable::load(kFixtureContent);
    t.lists[3] = {"egg", "bee"};  // either has a letter twice
    return std::make_unique<SpellingScene>(t);
  });
  start();
  const std::string w = game()->word();
  // Both words have their letter twice at places 2 and 3; the card goes to the later place.
  ASSERT_EQ(w[1], w[2]);
  // A zero-based index, so this is the third place.
  const size_t second = 2;
  const char twice = w[second];
  const auto* c = card(twice);
  ASSERT_NE(c, nullptr);
  const auto home = at(*c->group);
  const auto target = placeAt(int(second));
  const int bonus = played("sounds/bonus");
  // An offset of (40, 40) is about 57 units from the place, inside the reach of 90, while place 1
  // is about 293 away. The drop therefore names one place clearly.
  h->drag(1, home, {target.x + 40, target.y + 40});
  h->frames(1);
  EXPECT_TRUE(game()->places()[second].placed);
  EXPECT_FALSE(game()->places()[1].placed);
  EXPECT_EQ(played("sounds/bonus"), bonus + 1);  // at once
  EXPECT_EQ(answers(), std::make_pair(int64_t(1), int64_t(0)));
  EXPECT_EQ(engine().input().focusOf(1), nullptr);

  // A quiet return: far away, then back within 30 units of home.
  const auto* first = card(w[0]);
  ASSERT_NE(first, nullptr);
  const auto h0 = at(*first->group);
  touchPath({h0, {h0.x + 60, h0.y}, {h0.x + 120, h0.y}, {h0.x + 20, h0.y}});
  // Gives the card time to glide home, because the next path starts at its home position and has
  // to pick it up there.
  h->advance(400);
  EXPECT_EQ(answers(), std::make_pair(int64_t(1), int64_t(0)));
  EXPECT_NEAR(first->group->x, first->home.x, 0.01);
  // Brought back to 40 units: a miss.
  touchPath({h0, {h0.x + 60, h0.y}, {h0.x + 120, h0.y}, {h0.x + 40, h0.y}});
  EXPECT_EQ(answers(), std::make_pair(int64_t(1), int64_t(1)));
  h->advance(400);
  // 13 units that never went further: a drop with no place near, a miss.
  touchPath({h0, {h0.x + 7, h0.y}, {h0.x + 13, h0.y}});
  EXPECT_EQ(answers(), std::make_pair(int64_t(1), int64_t(2)));
  h->advance(400);
  // Dropped on a place that wants another letter.
  touchPath({h0, placeAt(0), placeAt(1)});
  EXPECT_EQ(game()->placedCount(), 1);
  EXPECT_EQ(answers(), std::make_pair(int64_t(1), int64_t(3)));
}

TEST_F(Spelling, ATapOfARepeatedLetterFillsTheLeftmostPlaceOnly) {
  useFixtureWords();
  scenes().add("spelling", [] {
    auto t = SpellingTable::load(kFixtureContent);
    t.lists[4] = {"book", "moon"};
    return std::make_unique<SpellingScene>(t);
  });
  // The number after the last underscore is the learner's id. The value has to be stored before
  // the scene opens, since that is when the length is taken.
  core::fileHandler::setValue("spelling_length_1", 4);
  start();
  ASSERT_EQ(game()->length(), 4);
  const std::string w = game()->word();
  tapCard(w[0]);
  // Which of the two equal cards is tapped makes no difference to the place: the card from further
  // right still goes to place 1.
  tapCard('o', 1);  // the second 'o' card in row order
  EXPECT_TRUE(game()->places()[1].placed);
  EXPECT_FALSE(game()->places()[2].placed);
  tapCard('o');
  EXPECT_TRUE(game()->places()[2].placed);
  EXPECT_EQ(answers(), std::make_pair(int64_t(3), int64_t(0)));
}

TEST_F(Spelling, TheSpeakerRepeatsTheWordUntilItIsSpelt) {
  useFixtureWords();
  start();
  const std::string w = game()->word();
  // Lets the opening speech finish, so the count taken next is not raised by it.
  h->advance(2000);
  const int before = played("voices/spelling/" + w + ".");
  tapObject(*game()->speaker());
  EXPECT_EQ(played("voices/spelling/" + w + "."), before + 1);
  EXPECT_EQ(answers(), std::make_pair(int64_t(0), int64_t(0)));  // not an answer
  spellByTaps();
  // Lets the sounds of the last tap pass but stays well before the 500 ms mark where the spelling
  // aloud begins, so a sound after the next tap could come just from the speaker.
  h->advance(200);
  const size_t log = h->audio().log.size();
  tapObject(*game()->speaker());
  h->frames(2);
  EXPECT_EQ(effectPlaysSince(log), 0);
}

TEST_F(Spelling, ALengthButtonReplacesTheWordAtOnceStoresTheLengthAndCountsNoPlanRound) {
  useFixtureWords();
  core::lesson::plan = {{"spelling", 2, 0}};
  core::lesson::idx = 1;
  start();
  // Read after the opening and compared later, so the test does not depend on what the opening
  // itself does to the count.
  const int done = core::lesson::plan.front().roundsDone;
  tapCard(game()->word()[0]);
  ASSERT_EQ(game()->streak(), 1);
  // The current length's button does nothing.
  const std::string w3 = game()->word();
  // The buttons stand for lengths 3 to 6 in order, so the index is the length minus 3.
  tapObject(*game()->lengthButtons()[0]);
  EXPECT_EQ(game()->word(), w3);
  EXPECT_EQ(game()->placedCount(), 1);

  tapObject(*game()->lengthButtons()[2]);  // five letters
  EXPECT_EQ(game()->length(), 5);
  EXPECT_EQ(int(game()->word().size()), 5);
  EXPECT_EQ(game()->cards().size(), 5u);
  EXPECT_EQ(game()->placedCount(), 0);
  EXPECT_EQ(game()->streak(), 1);
  EXPECT_EQ(core::fileHandler::getValue("spelling_length_1", 3).text(), "5");
  EXPECT_EQ(core::lesson::plan.front().roundsDone, done);
  EXPECT_EQ(game()->cards().front().picture->width(), 160);
  // Two finished words still make the plan's two rounds.
  h->advance(650);
  spellByTaps();
  h->advance(wait(5) + 100);
  ASSERT_EQ(scenes().current(), "spelling");
  EXPECT_EQ(int(game()->word().size()), 5);
  h->advance(650);
  spellByTaps();
  // 600 ms more than after the first word, which leaves time for the change to the menu.
  h->advance(wait(5) + 700);
  EXPECT_EQ(scenes().current(), "selectLevel");
}

TEST_F(Spelling, AFullBarAtALengthChangeGivesTheRewardFirstThenThePlanStep) {
  useFixtureWords();
  core::lesson::plan = {{"spelling", 1, 0}};
  core::lesson::idx = 1;
  start();
  const std::string w = game()->word();
  // Enough points for a reward to be due at the next chance, which here is the length change and
  // not a finished word.
  setPoints(13);
  tapObject(*game()->lengthButtons()[3]);
  EXPECT_TRUE(zarn::rewardShowing());
  // The old word stays on the screen while the reward is up, yet the chosen length is already
  // stored.
  EXPECT_EQ(game()->word(), w);
  EXPECT_EQ(core::fileHandler::getValue("spelling_length_1", 3).text(), "6");
  ASSERT_TRUE(dropOfferedSticker());
  h->advance(2300 + 700);
  EXPECT_EQ(scenes().current(), "selectLevel");
}

TEST_F(Spelling, TheLengthIsEachLearnersOwnAndHoldsIntoTheNextVisit) {
  start();
  tapObject(*game()->lengthButtons()[2]);
  ASSERT_EQ(game()->length(), 5);
  leave();
  // The id is changed between visits, while no scene is open, so the next opening works with the
  // other learner's stored length.
  core::profile::currentId = 2;
  start();
  EXPECT_EQ(game()->length(), 3);
  EXPECT_EQ(int(game()->word().size()), 3);
  leave();
  core::profile::currentId = 1;
  start();
  EXPECT_EQ(game()->length(), 5);
  EXPECT_EQ(int(game()->word().size()), 5);
  // Three visits were made, two of them by learner 1, whose id is current again here.
  EXPECT_EQ(rows().size(), 2u);
}

struct StoredCase {
  const char* stored;
  int length;
};
// The fixture already derives from a test class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class StoredLength : public Spelling, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredLength, AValueOutsideThreeToSixGivesThreeAndLeavesTheFile) {
  // The key becomes the file's name with .txt added. The test writes the file directly, so it can
  // hold text that the game itself would not store.
  const auto path = std::filesystem::path(h->documents()) / "spelling_length_1.txt";
  { std::ofstream(path) << GetParam().stored; }
  EXPECT_EQ(pellux::games::readSpellingLength(1), GetParam().length);
  std::stringstream s;
  s << std::ifstream(path).rdbuf();
  // The fallback to 3 is for the caller alone; the unusable text stays in the file unchanged.
  EXPECT_EQ(s.str(), GetParam().stored);
}

// The text must be a whole number as it stands: "1e3" and "0x10" aren't read in part. Blanks
// around it and a leading zero are accepted, so " 6\n" gives 6 and "05" gives 5. The twenty nines
// are too large for a 64-bit integer and must end in the fallback, not in a wrapped value.
INSTANTIATE_TEST_SUITE_P(Values, StoredLength,
                         ::testing::Values(StoredCase{"", 3}, StoredCase{"abc", 3}, StoredCase{"1e3", 3},
                                           StoredCase{"0x10", 3}, StoredCase{"-1", 3}, StoredCase{"2", 3},
                                           StoredCase{"7", 3}, StoredCase{"3.5", 3}, StoredCase{"4", 4},
                                           StoredCase{" 6\n", 6}, StoredCase{"05", 5},
                                           StoredCase{"99999999999999999999", 3}, StoredCase{"\xef\xbc\x95", 3}));

TEST_F(Spelling, FiveWordsInAVisitWithNoRepeatInARow) {
  // Starting at 0 makes the final sum plain: five words bring five points, one each, and fifteen
  // right letters.
  setPoints(0);
  start();
  std::vector<std::string> words;
  for (int i = 0; i < 5; ++i) {
    words.push_back(game()->word());
    spellByTaps();
    // The full wait for a three-letter word and then the slide, so the next round's taps find
    // cards at rest.
    h->advance(wait(3) + 650);
  }
  for (size_t i = 1; i < words.size(); ++i) EXPECT_NE(words[i], words[i - 1]);
  EXPECT_EQ(answers(), std::make_pair(int64_t(15), int64_t(0)));
  EXPECT_EQ(points(), 5);
}

TEST_F(Spelling, LeavingAfterTheLastLetterLeavesNothingRunning) {
  useFixtureWords();
  start();
  spellByTaps();
  // Taken before leaving, so the comparison shows that the answers were recorded as they were
  // given and that nothing is added afterwards.
  const auto before = rows();
  leave();
  const size_t log = h->audio().log.size();
  // Longer than the 11000 ms that the spelling, the celebration and the next word would have
  // needed, so a timer that outlived the scene would be heard.
  h->advance(12000);
  EXPECT_EQ(effectPlaysSince(log), 0);
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(scenes().get("spelling"), nullptr);
}

}  // namespace
