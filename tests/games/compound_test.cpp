// Compound Words: the pairing rule, the round's draw and layout, the words and clips, choosing,
// right and wrong pairings, the fish, the won round, leaving early and lesson plans.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/content.h"
#include "core/lesson.h"
#include "core/screen_metrics.h"
#include "engine/device/clock.h"
#include "engine/display/image.h"
#include "games/base/registry.h"
#include "games/language/compound.h"
#include "kit/media.h"
#include "kit/voices.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::CompoundScene;
using pellux::games::CompoundTable;

// This fixture holds exactly five pairs, one board's worth, with "sun" twice as a first half and
// "ball" twice as a second. The draw can then vary only the order and the rows, so the scene tests
// can ask for halves by name.
const std::string kTwins = std::string(PELLUX_FIXTURES) + "/games/compound/twins";

// ---- The rule, the draw and the layout ------------------------------------------------------------

struct PairCase {
  // Each half carries its own text and the partner printed with it on its card, so a left "sun"
  // from sunflower is {"sun", "flower"} and the right "shine" from sunshine is {"shine", "sun"}.
  const char *leftText, *leftPartner, *rightText, *rightPartner;
  bool right;
};
class Pairing : public ::testing::TestWithParam<PairCase> {};
// A match from one side is enough. {"sun", "flower"} with {"shine", "sun"} is right because the
// left text equals the right half's partner, although "shine" is not the left's partner. {"snow",
// "ball"} with {"flower", "sun"} fails both ways.
TEST_P(Pairing, Rule) {
  const auto& c = GetParam();
  EXPECT_EQ(pellux::games::compoundPairs(c.leftText, c.leftPartner, c.rightText, c.rightPartner), c.right);
}
// The board (sun, flower), (sun, shine), (foot, ball), (snow, ball): halves that read alike pair
// alike, so either "sun" takes either of its words, and either "ball" either of its firsts.
INSTANTIATE_TEST_SUITE_P(
    Twins, Pairing,
    ::testing::Values(PairCase{"sun", "flower", "flower", "sun", true}, PairCase{"sun", "flower", "shine", "sun", true},
                      PairCase{"sun", "shine", "flower", "sun", true}, PairCase{"foot", "ball", "ball", "snow", true},
                      PairCase{"snow", "ball", "ball", "foot", true}, PairCase{"sun", "flower", "ball", "foot", false},
                      PairCase{"foot", "ball", "shine", "sun", false},
                      // Neither half's own word: "snowflower" is on no card.
                      PairCase{"snow", "ball", "flower", "sun", false}));

TEST(CompoundDraw, FivePairsInTwoColumnsEachInItsOwnOrder) {
  auto table = CompoundTable::load(core::content::folderIn(PELLUX_ASSETS));
  eng::Random r(11);
  // The plan lists halves two by two: the left half of pair k sits at index 2k and its right half
  // at 2k + 1, whatever rows they are given.
  const auto plan = pellux::games::planCompoundRound(table.pairs, table.crossWords, r);
  ASSERT_EQ(plan.size(), 10u);
  // Five rows go in per side and must come out as -2 to 2 once each, so a doubled row, which also
  // leaves a gap, fails the comparison below.
  std::multiset<int> leftRows, rightRows;
  // One pair with its halves on different rows is enough. Two independent orders of five rows
  // agree once in 120 draws, so the check is tied to the seed.
  bool columnsDiffer = false;
  for (size_t k = 0; k < 5; ++k) {
    const auto &a = plan[2 * k], &b = plan[2 * k + 1];
    EXPECT_TRUE(a.left);
    EXPECT_FALSE(b.left);
    // The shuffle is in place: the board's words are the list's first five.
    EXPECT_EQ(a.text, table.pairs[k].first);
    EXPECT_EQ(a.partner, table.pairs[k].second);
    EXPECT_EQ(b.text, table.pairs[k].second);
    EXPECT_EQ(b.partner, table.pairs[k].first);
    leftRows.insert(a.row);
    rightRows.insert(b.row);
    columnsDiffer = columnsDiffer || a.row != b.row;
  }
  const std::multiset<int> all{-2, -1, 0, 1, 2};
  EXPECT_EQ(leftRows, all);
  EXPECT_EQ(rightRows, all);
  EXPECT_TRUE(columnsDiffer);  // for this seed the columns are not in one order

  // The same seed from the same list order draws the same board; the next round draws again.
  auto again = CompoundTable::load(core::content::folderIn(PELLUX_ASSETS));
  // The table is loaded afresh because the draw above reordered table.pairs. The same seed applied
  // to that reordered list would start from another order and need not give the same board.
  eng::Random r2(11);
  const auto replay = pellux::games::planCompoundRound(again.pairs, again.crossWords, r2);
  for (size_t i = 0; i < plan.size(); ++i) {
    EXPECT_EQ(replay[i].text, plan[i].text);
    EXPECT_EQ(replay[i].row, plan[i].row);
  }
}

TEST(CompoundDraw, NoBoardHoldsHalvesThatCrossIntoAnotherWord) {
  auto table = CompoundTable::load(core::content::folderIn(PELLUX_ASSETS));
  // With no cross words loaded, the loop below would test the boards against the cards' own
  // compounds alone.
  ASSERT_FALSE(table.crossWords.empty());
  // The forbidden set joins the listed cross words with every compound on a card, since two cards
  // could also cross into a third card's word.
  std::set<std::string> words = table.crossWords;
  for (const auto& p : table.pairs) words.insert(p.first + p.second);
  eng::Random r(5);
  for (int round = 0; round < 300; ++round) {
    // The same table and generator run through all the rounds, so each draw starts from the order
    // the last one left. Five firsts against five seconds make 25 combinations a board, 7500 in
    // total.
    const auto plan = pellux::games::planCompoundRound(table.pairs, table.crossWords, r);
    // Keeping crossing pairs apart must not shorten the board: it still needs five full pairs.
    ASSERT_EQ(plan.size(), 10u);
    // Any first half with any second half: right by the rule, or no word at all.
    for (const auto& a : plan)
      for (const auto& b : plan)
        if (a.left && !b.left && !pellux::games::compoundPairs(a.text, a.partner, b.text, b.partner))
          EXPECT_FALSE(words.count(a.text + b.text)) << "round " << round << ": " << a.text << b.text;
  }
}

TEST(CompoundDraw, TwoPairsShareABoardUnlessTheirHalvesCross) {
  using pellux::games::compoundCanShare;
  const CompoundTable::Pair sunflower{"sun", "flower", ""}, snowdrop{"snow", "drop", ""}, footprint{"foot", "print", ""};
  // The crossing here is the first pair's "sun" with the second pair's "drop". The next check
  // swaps the arguments, so the rule has to try both diagonals.
  EXPECT_FALSE(compoundCanShare(sunflower, snowdrop, {"sundrop"}));
  EXPECT_FALSE(compoundCanShare(snowdrop, sunflower, {"sundrop"}));
  // "sunprint" and "footflower" are both missing from the set, so these two may stand together.
  EXPECT_TRUE(compoundCanShare(sunflower, footprint, {"sundrop"}));
  // Halves that read alike never cross: the rule takes "sun" + "shine" as right.
  EXPECT_TRUE(compoundCanShare(sunflower, {"sun", "shine", ""}, {"sunshine"}));
}

TEST(CompoundLayout, RowsAndHomes) {
  // Rows lie 135 apart and row 0 sits 20 below the middle: row -2 gives 20 - 270 = -250 and row 2
  // gives 20 + 270 = 290.
  EXPECT_FLOAT_EQ(pellux::games::compoundRowY(-2), screenMiddleY - 250);
  EXPECT_FLOAT_EQ(pellux::games::compoundRowY(0), screenMiddleY + 20);
  EXPECT_FLOAT_EQ(pellux::games::compoundRowY(2), screenMiddleY + 290);
  // Right end 60 left of the middle; left end 60 right of it.
  EXPECT_FLOAT_EQ(pellux::games::compoundHomeX(true, 200) + 100, screenMiddleX - 60);
  // The result is the centre of the text, so it depends on the measured width: a half 200 wide is
  // centred 100 + 60 = 160 from the middle.
  EXPECT_FLOAT_EQ(pellux::games::compoundHomeX(false, 200) - 100, screenMiddleX + 60);
}

// In the table n from 1 to 3 selects a sea animal with its own size, while 4 and 12 take the
// sticker picture: n 12 with sticker 6 gives fish6.png at 150 by 150.
struct FishCase {
  int n, sticker;
  const char* picture;
  float w, h;
};
class Fish : public ::testing::TestWithParam<FishCase> {};
TEST_P(Fish, Look) {
  const auto& c = GetParam();
  const auto f = pellux::games::compoundFish(c.n, c.sticker);
  EXPECT_EQ(f.picture, c.picture);
  EXPECT_FLOAT_EQ(f.w, c.w);
  EXPECT_FLOAT_EQ(f.h, c.h);
  // The picture must also exist among the assets, so renaming a file without changing the code
  // fails here.
  EXPECT_TRUE(std::filesystem::exists(std::string(PELLUX_ASSETS) + "/" + f.picture)) << f.picture;
}
INSTANTIATE_TEST_SUITE_P(Table, Fish,
                         ::testing::Values(FishCase{1, 1, "images/ocean/clown.png", 150, 150},
                                           FishCase{2, 1, "images/ocean/dolphin.png", 300, 193},
                                           FishCase{3, 1, "images/ocean/shark.png", 300, 134.5f},
                                           FishCase{4, 1, "images/stickers/fish1.png", 150, 150},
                                           FishCase{12, 6, "images/stickers/fish6.png", 150, 150}));

TEST(CompoundContent, ThirtyNinePairsWithAClipForEveryHalfAndWord) {
  const auto table = CompoundTable::load(core::content::folderIn(PELLUX_ASSETS));
  // The count is pinned. The built-in list is held to the same 39 in the next test, so a change to
  // the number of words touches both.
  ASSERT_EQ(table.pairs.size(), 39u);
  EXPECT_EQ(table.instructions, "compound/instructions");
  std::map<std::string, int> firsts, seconds;
  // A clip may be stored as ogg or mp3; either one satisfies the check.
  const auto voice = [](const std::string& clip) {
    return std::filesystem::exists(std::string(PELLUX_ASSETS) + "/voices/" + clip + ".ogg") ||
           std::filesystem::exists(std::string(PELLUX_ASSETS) + "/voices/" + clip + ".mp3");
  };
  for (const auto& p : table.pairs) {
    EXPECT_EQ(table.wordClip(p.first, p.second), "compound/" + p.first + p.second);
    EXPECT_EQ(table.halfClip(p.first), "compound/" + p.first);
    EXPECT_EQ(table.halfClip(p.second), "compound/" + p.second);
    EXPECT_TRUE(voice(table.wordClip(p.first, p.second))) << p.first << p.second;
    EXPECT_TRUE(voice(table.halfClip(p.first))) << p.first;
    EXPECT_TRUE(voice(table.halfClip(p.second))) << p.second;
    ++firsts[p.first];
    ++seconds[p.second];
  }
  EXPECT_TRUE(voice(table.instructions));
  // Halves may repeat, since the pairing rule copes with twins, but within limits: a first half
  // stands on at most three cards and a second half on at most four.
  for (const auto& [w, n] : firsts) EXPECT_LE(n, 3) << w;
  for (const auto& [w, n] : seconds) EXPECT_LE(n, 4) << w;
}

TEST(CompoundContent, AFolderWithTooFewPairsOrNoneGivesTheBuiltInWords) {
  for (const std::string folder :
       {std::string(PELLUX_FIXTURES) + "/games/compound/broken", std::string("/nonexistent/content")}) {
    const auto t = CompoundTable::load(folder);
    // Both the poor folder and the missing one must yield a complete table, clip names included,
    // so the game can run without its content file.
    ASSERT_EQ(t.pairs.size(), 39u) << folder;
    EXPECT_EQ(t.halfClip("sun"), "compound/sun");
    EXPECT_EQ(t.wordClip("pine", "apple"), "compound/pineapple");
  }
  // Five pairs are enough to fill a board, so this folder is used as it stands and not replaced by
  // the 39 built-in pairs. The scene tests depend on that.
  EXPECT_EQ(CompoundTable::load(kTwins).pairs.size(), 5u);
}

// ---- The scene -----------------------------------------------------------------------------------

class Compound : public gametest::GameTest {
 protected:
  // `twins`: the fixture's five pairs, so every board holds the same words.
  void SetUp() override {
    // Naming the background here gives the first scene test a fixed path to check.
    bgList["compound"] = "dock";
    pellux::games::registerAll(scenes());
  }
  void openTwins() {
    // This runs after registerAll and uses the same scene name, so the next open builds the twins
    // board in place of the one from the assets.
    scenes().add("compound", [] { return std::make_unique<CompoundScene>(CompoundTable::load(kTwins)); });
    open("compound");
  }
  // The scene is looked up at each call because leaving removes it and opening builds another; a
  // pointer kept across leave() would not refer to the new scene.
  CompoundScene* game() { return dynamic_cast<CompoundScene*>(scenes().get("compound")); }

  // The first unjoined half that reads `word` and belongs with `partner` ("" for any).
  size_t half(const std::string& word, const std::string& partner = "") {
    // The partner tells twins apart: half("sun", "flower") finds that one card, while half("sun")
    // takes the first "sun" in the list. Joined halves are skipped, so a remaining twin can still
    // be found by its word.
    const auto& hs = game()->halves();
    for (size_t i = 0; i < hs.size(); ++i)
      if (!hs[i].joined && hs[i].word == word && (partner.empty() || hs[i].partner == partner)) return i;
    ADD_FAILURE() << "no half " << word << "/" << partner;
    // After a miss the failure is already recorded, and index 0 merely lets the caller carry on.
    // Later failures in that test may follow from it.
    return 0;
  }
  void tapHalf(size_t i) {
    auto* o = game()->halves()[i].text.get();
    // The point is computed once, before the waiting loop, so the half must be at rest: after the
    // slide in, and not while it is itself moving.
    const auto p = o->toContent({0, 0});
    for (int k = 0; k < 120; ++k) {
      // What lies topmost may be a child of the styled text, such as its face or an outline copy,
      // so the search climbs the parents until it meets the half itself.
      for (auto* t = h->topmostAt(p.x, p.y); t; t = t->parent())
        if (t == o) {
          h->tap(p.x, p.y);
          return;
        }
      // Something in front, such as the joined word, may cover the half for a while. Each wait
      // lets a frame pass, so the tap can land later than the test's own advances add up to.
      h->frames(1);
    }
    ADD_FAILURE() << "never reachable: " << game()->halves()[i].word;
  }
  // The second tap is what gets judged, so the state checked right after this call is that of a
  // pairing just made.
  void pairUp(size_t l, size_t r) {
    tapHalf(l);
    tapHalf(r);
  }
  std::string faceColorOf(size_t i) {
    const auto c = game()->halves()[i].text->face()->fillColor();
    if (c.r == 1 && c.g == 1 && c.b == 0) return "yellow";
    if (c.r == 1 && c.g == 1 && c.b == 1) return "white";
    return "other";
  }
  // The word starts to fade 2200 ms after the pairing, the fade takes 300, and 50 allows for steps
  // that end on a frame: 2550 in all.
  static constexpr eng::Ms kUnlocked = 2200 + 300 + 50;  // a right pairing's word has faded
};

TEST_F(Compound, TheBoardSlidesInBesideTheMiddleUnderTheStreakWithTheInstructions) {
  open("compound");
  ASSERT_NE(game(), nullptr);
  ASSERT_NE(game()->background(), nullptr);
  EXPECT_EQ(game()->background()->path(), "images/bg/dock.jpg");
  EXPECT_NE(game()->exitControl(), nullptr);
  // The name stops at the dot before the extension, so it fits either audio type, and a later
  // count of "sun." does not take in "sunshine.".
  EXPECT_EQ(played("voices/compound/instructions."), 1);
  auto* streak = dynamic_cast<zarn::StyledText*>(h->find("streakText"));
  ASSERT_NE(streak, nullptr);
  EXPECT_EQ(streak->face()->text(), "Streak: 0");
  EXPECT_FLOAT_EQ(streak->x, screenMiddleX);
  EXPECT_FLOAT_EQ(streak->y, screenTop + 30);
  EXPECT_EQ(streak->copyCount(), 8);  // an outline

  const auto& hs = game()->halves();
  ASSERT_EQ(hs.size(), 10u);
  // Still on the way in: first halves from beyond the left edge, second halves from the right.
  for (const auto& x : hs) EXPECT_TRUE(x.left ? x.text->x < screenMiddleX - 60 : x.text->x > screenMiddleX + 60);
  // The slide is over by 650 ms. The tests below wait as long before they tap, because tapHalf
  // needs halves that stand still.
  h->advance(650);
  std::set<float> leftYs, rightYs;
  for (const auto& x : hs) {
    EXPECT_EQ(x.text->face()->text(), x.word);
    EXPECT_FLOAT_EQ(x.text->face()->opts().size, 92);
    EXPECT_EQ(x.text->copyCount(), 8);
    const float w = x.text->textWidth;
    // Home positions come from the measured width, so a zero width would make the position check
    // below meaningless.
    ASSERT_GT(w, 0);
    EXPECT_NEAR(x.text->x, x.left ? screenMiddleX - 60 - w / 2 : screenMiddleX + 60 + w / 2, 0.01) << x.word;
    EXPECT_FLOAT_EQ(x.text->y, x.home.y);
    (x.left ? leftYs : rightYs).insert(x.text->y);
  }
  // The five heights of rows -2 to 2, 135 apart. Each side has five halves, so matching this whole
  // set means that no two halves share a row.
  const std::set<float> rowYs{screenMiddleY - 250, screenMiddleY - 115, screenMiddleY + 20, screenMiddleY + 155,
                             screenMiddleY + 290};
  EXPECT_EQ(leftYs, rowYs);
  EXPECT_EQ(rightYs, rowYs);
  // Opening makes one record row for the visit. Its right and wrong counts are then updated in
  // place, which is why later tests read rows().back().
  EXPECT_EQ(rows().size(), 1u);
}

TEST_F(Compound, AChoiceTurnsYellowAndMovesWhenItsSideIsTappedAgainEachTapSpeaking) {
  openTwins();
  h->advance(650);
  const size_t a = half("sun", "flower"), b = half("foot");
  tapHalf(a);
  EXPECT_EQ(game()->chosenLeft(), a);
  EXPECT_EQ(faceColorOf(a), "yellow");
  EXPECT_EQ(played("voices/compound/sun."), 1);
  tapHalf(b);
  // "foot" is a first half too, so the tap replaces the choice instead of making a pairing, and
  // the earlier half turns white again.
  EXPECT_EQ(game()->chosenLeft(), b);
  EXPECT_EQ(faceColorOf(a), "white");
  EXPECT_EQ(faceColorOf(b), "yellow");
  EXPECT_EQ(played("voices/compound/foot."), 1);
  tapHalf(b);  // the same half again: still chosen, spoken again
  EXPECT_EQ(game()->chosenLeft(), b);
  EXPECT_EQ(played("voices/compound/foot."), 2);
  EXPECT_FALSE(game()->chosenRight());
  EXPECT_EQ(rows().back(), (gametest::Row{"compound", 0, 0, 1}));  // choosing is not judged
}

TEST_F(Compound, ARightPairingJoinsSpeaksLeapsAFishAndUnlocksWhenTheWordHasFaded) {
  openTwins();
  h->advance(650);
  const size_t l = half("sun", "flower"), r = half("shine");  // the other "sun"'s word pairs too
  pairUp(l, r);
  // The lock, the cleared choices, the streak and the record all change with the second tap,
  // before any animation has run.
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_FALSE(game()->chosenLeft());
  EXPECT_FALSE(game()->chosenRight());
  EXPECT_EQ(game()->streak(), 1);
  EXPECT_EQ(game()->rightPairings(), 1);
  EXPECT_EQ(rows().back(), (gametest::Row{"compound", 1, 0, 1}));
  EXPECT_EQ(dynamic_cast<zarn::StyledText*>(h->find("streakText"))->face()->text(), "Streak: 1");
  auto word = game()->joinedWord();
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->face()->text(), "sunshine");
  // The joined word is there from the start but invisible; it fades in while the two halves grow,
  // move to the middle and fade out.
  EXPECT_FLOAT_EQ(word->alpha, 0);
  const auto& hs = game()->halves();

  h->advance(450);
  EXPECT_NEAR(word->alpha, 1, 0.01);
  for (size_t i : {l, r}) {
    EXPECT_TRUE(hs[i].joined);
    EXPECT_FLOAT_EQ(hs[i].text->alpha, 0);
    EXPECT_NEAR(hs[i].text->xScale, 1.3, 1e-4);
    EXPECT_NEAR(hs[i].text->y, screenMiddleY, 0.01);
  }
  // At scale 1.3 the inner ends of both halves meet at the middle. A left half 200 wide would be
  // centred 130 to the left of it.
  EXPECT_NEAR(hs[l].text->x + 1.3f * hs[l].text->textWidth / 2, screenMiddleX, 0.01);
  EXPECT_NEAR(hs[r].text->x - 1.3f * hs[r].text->textWidth / 2, screenMiddleX, 0.01);
  EXPECT_EQ(played("voices/compound/sunshine."), 0);
  // The word's clip waits until the halves have joined: silent at 450 ms, played once by 750.
  h->advance(300);  // 750 ms
  EXPECT_EQ(played("voices/compound/sunshine."), 1);

  // Locked: a tap on a half does nothing, not even its clip.
  const size_t other = half("foot");
  tapHalf(other);
  EXPECT_FALSE(game()->chosenLeft());
  EXPECT_EQ(played("voices/compound/foot."), 0);

  EXPECT_EQ(h->find("fish"), nullptr);
  h->advance(700);  // 1450 ms
  auto* fish = dynamic_cast<eng::Image*>(h->find("fish"));
  ASSERT_NE(fish, nullptr);
  EXPECT_EQ(played("sounds/splash."), 1);
  // The visit's first fish is one of the three sea animals.
  EXPECT_TRUE(fish->path() == "images/ocean/clown.png" || fish->path() == "images/ocean/dolphin.png" ||
              fish->path() == "images/ocean/shark.png")
      << fish->path();
  // The flag falls when the first fish leaps, so later fish of the visit are no longer taken as
  // the first.
  EXPECT_FALSE(game()->firstFish());
  // The words lie in front of the fish.
  const auto& kids = game()->view().children();
  const auto at = [&](const eng::DisplayObject* o) {
    return std::find_if(kids.begin(), kids.end(), [&](const auto& c) { return c.get() == o; }) - kids.begin();
  };
  // Later children are drawn in front, so a larger index means nearer to the player.
  EXPECT_GT(at(word.get()), at(fish));
  EXPECT_GT(at(hs[other].text.get()), at(fish));

  h->advance(600);  // about 2100 ms: still locked and shown
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_NEAR(word->alpha, 1, 0.01);
  h->advance(kUnlocked - 2100);
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_FLOAT_EQ(word->alpha, 0);
  // The same half that was ignored under the lock is now taken, which shows that the lock and not
  // its position stopped the earlier tap.
  tapHalf(other);
  EXPECT_EQ(game()->chosenLeft(), other);
}

TEST_F(Compound, TheJoinedWordCoversNoHalfThatStillShows) {
  openTwins();
  h->advance(650);
  // Counts the halves that really lay under a joined word. Without it the test would pass on
  // boards where nothing overlaps.
  int stepped = 0;
  // Four pairings leave two halves to check; a fifth would finish the board and win the round.
  for (int k = 0; k < 4; ++k) {
    const auto& hs = game()->halves();
    // hs.size() stands for "not found yet" and ends each search at its first hit. The right half
    // is matched by word, so it may be a twin's, and the remaining halves still pair.
    size_t l = hs.size(), r = hs.size();
    for (size_t i = 0; i < hs.size() && l == hs.size(); ++i)
      if (!hs[i].joined && hs[i].left) l = i;
    for (size_t i = 0; i < hs.size() && r == hs.size(); ++i)
      if (!hs[i].joined && !hs[i].left && hs[i].word == hs[l].partner) r = i;
    ASSERT_LT(r, hs.size());
    pairUp(l, r);
    h->advance(600);
    const auto w = game()->joinedWord()->bounds();
    for (const auto& x : game()->halves()) {
      if (x.joined) continue;
      const auto b = x.text->bounds();
      // The comparisons are strict, so boxes that merely touch do not count as overlapping.
      const bool over = b.xMax > w.xMin && b.xMin < w.xMax && b.yMax > w.yMin && b.yMin < w.yMax;
      if (over) ++stepped;
      // A covered half may stay where it is if it has faded below 0.3. The check after the unlock
      // expects it back at full strength.
      EXPECT_TRUE(!over || x.text->alpha < 0.3f) << x.word << " under " << game()->joinedWord()->face()->text();
    }
    h->advance(kUnlocked - 600);
    for (const auto& x : game()->halves())
      if (!x.joined) EXPECT_NEAR(x.text->alpha, 1, 1e-3) << x.word;
  }
  EXPECT_GT(stepped, 0);  // row 0 lies under the word
}

TEST_F(Compound, TheFishArcsFromOneSideAcrossTheMiddleAndSplashesDown) {
  openTwins();
  h->advance(650);
  pairUp(half("rain"), half("bow"));  // a frame has passed since the pairing
  h->advance(1300);
  ASSERT_EQ(h->find("fish"), nullptr);
  // Stepping by single frames catches the fish as it appears, while its start values can still be
  // compared exactly.
  for (int i = 0; i < 10 && !h->find("fish"); ++i) h->frames(1);
  ASSERT_NE(h->find("fish"), nullptr);
  ASSERT_NE(h->find("ripple"), nullptr);
  // Held, so that they can be looked at after their removal.
  const auto fish = h->find("fish")->shared_from_this();
  const auto ripple = h->find("ripple")->shared_from_this();
  // The side is not fixed, so every expected value is mirrored by d: 1 when the fish starts on the
  // right, -1 on the left.
  const float d = fish->x > screenMiddleX ? 1.f : -1.f;
  EXPECT_FLOAT_EQ(fish->x, screenMiddleX + 280 * d);
  EXPECT_FLOAT_EQ(fish->y, screenMiddleY + 65);
  EXPECT_FLOAT_EQ(fish->rotation, 90 * d);
  EXPECT_FLOAT_EQ(ripple->x, fish->x);
  EXPECT_FLOAT_EQ(ripple->y, screenMiddleY + 65 + 50);
  EXPECT_FLOAT_EQ(ripple->xScale, 0.5f);
  // The picture is flipped for a start on the left, so that the fish faces the way it travels.
  EXPECT_FLOAT_EQ(fish->xScale, d > 0 ? 1 : -1);
  const float x0 = screenMiddleX + 280 * d, y0 = screenMiddleY + 65;
  // The leap has four legs of 325 ms. The tolerances below allow for legs that end on a frame and
  // not on the exact time.
  h->advance(325 * 2);
  // Two legs: 280 across and 260 up, turned to 35 degrees its way.
  EXPECT_NEAR(fish->x, x0 - 280 * d, 20);
  EXPECT_NEAR(fish->y, y0 - 260, 20);
  EXPECT_NEAR(fish->rotation, 35 * d, 5);
  // The last leg ends each leg's frame later at most.
  h->advance(325 * 2 - 50);
  EXPECT_FALSE(fish->removed());
  for (int i = 0; i < 12 && !fish->removed(); ++i) h->frames(1);
  ASSERT_TRUE(fish->removed());
  // The fish crosses from 280 on one side to 280 on the other, 560 in all, and lands 20 lower than
  // it started.
  EXPECT_FLOAT_EQ(fish->x, x0 - 560 * d);
  EXPECT_FLOAT_EQ(fish->y, y0 + 20);
  EXPECT_FLOAT_EQ(fish->rotation, -50 * d);
  // The ripple from the start is used again for the landing: the same object now lies below the
  // fish's end point, and it fades out within the 520 ms that follow.
  ASSERT_FALSE(ripple->removed());
  EXPECT_FLOAT_EQ(ripple->x, x0 - 560 * d - 10);
  EXPECT_FLOAT_EQ(ripple->y, y0 + 20 + 50);
  EXPECT_FLOAT_EQ(ripple->alpha, 1);
  h->advance(520);
  EXPECT_TRUE(ripple->removed());
}

TEST_F(Compound, AWrongPairingResetsTheStreakButNotTheCountAndSendsBothHome) {
  openTwins();
  h->advance(650);
  // A right pairing comes first so that streak and count both stand at 1. The wrong one must then
  // clear the first and leave the second.
  pairUp(half("rain"), half("bow"));
  h->advance(kUnlocked);
  // Either "ball" will do here, since neither belongs to a "sun".
  const size_t l = half("sun", "flower"), r = half("ball");
  const eng::Vec2 homeL = game()->halves()[l].home, homeR = game()->halves()[r].home;
  const int springs = played("sounds/spring.");
  pairUp(l, r);
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_EQ(game()->streak(), 0);
  EXPECT_EQ(game()->rightPairings(), 1);
  EXPECT_EQ(rows().back(), (gametest::Row{"compound", 1, 1, 1}));
  EXPECT_EQ(played("sounds/spring."), springs + 1);
  EXPECT_EQ(triesPlayed(), 0);
  EXPECT_EQ(faceColorOf(l), "white");
  EXPECT_EQ(faceColorOf(r), "white");
  EXPECT_FALSE(game()->chosenLeft());
  EXPECT_FALSE(game()->chosenRight());
  // Ignored during the return.
  h->advance(100);
  tapHalf(half("foot"));
  EXPECT_FALSE(game()->chosenLeft());
  EXPECT_EQ(played("voices/compound/foot."), 0);
  // With the 100 ms above this makes 350, by which time both halves are home and the lock is off.
  h->advance(250);
  EXPECT_FALSE(game()->roundLocked);
  for (auto [i, home] : {std::pair{l, homeL}, std::pair{r, homeR}}) {
    EXPECT_NEAR(game()->halves()[i].text->x, home.x, 0.01);
    EXPECT_NEAR(game()->halves()[i].text->y, home.y, 0.01);
    EXPECT_FALSE(game()->halves()[i].joined);
  }
}

TEST_F(Compound, FivePairingsWithTwoWrongWinAPointAndTheNextBoardSevenSecondsLater) {
  openTwins();
  h->advance(650);
  // Twins both ways: each "sun" takes the other's word, each "ball" the other's first half, and
  // the halves left over still pair.
  const std::vector<std::pair<std::pair<const char*, const char*>, std::pair<const char*, const char*>>> moves = {
      {{"sun", "flower"}, {"shine", ""}}, {{"foot", ""}, {"flower", ""}},  // wrong: "footflower"
      {{"sun", "shine"}, {"flower", ""}}, {{"foot", ""}, {"ball", "snow"}},
      {{"snow", ""}, {"bow", ""}},        // wrong
      {{"snow", ""}, {"ball", "foot"}},   {{"rain", ""}, {"bow", ""}},
  };
  int right = 0;
  for (const auto& [lw, rw] : moves) {
    const size_t l = half(lw.first, lw.second), r = half(rw.first, rw.second);
    // The pairing rule is worked out again from the halves' own fields, so the expected count does
    // not come from the game.
    const bool ok = game()->halves()[r].word == game()->halves()[l].partner ||
                    game()->halves()[l].word == game()->halves()[r].partner;
    pairUp(l, r);
    if (ok) ++right;
    EXPECT_EQ(game()->rightPairings(), right);
    // After the fifth pairing no time passes, so the checks below see the moment of the pairing,
    // before its clip and before the win.
    if (right < 5) h->advance(kUnlocked);
  }
  EXPECT_EQ(rows().back(), (gametest::Row{"compound", 5, 2, 1}));
  // The order is right, wrong, right, right, wrong, right, right: five right in total, and two
  // since the last wrong one.
  EXPECT_EQ(game()->streak(), 2);
  EXPECT_EQ(played("voices/compound/rainbow."), 0);  // 700 ms later
  for (const char* w : {"sunshine", "sunflower", "football", "snowball"}) EXPECT_EQ(played(std::string("voices/compound/") + w + "."), 1) << w;

  EXPECT_EQ(points(), 10);
  h->advance(2100);
  EXPECT_FALSE(game()->won());
  EXPECT_EQ(h->find("congratsCaption"), nullptr);
  // The win is approached frame by frame so that the point and the caption are checked as they
  // appear.
  for (int i = 0; i < 10 && !game()->won(); ++i) h->frames(1);
  ASSERT_TRUE(game()->won());  // 2200 ms after the fifth pairing
  EXPECT_EQ(points(), 11);
  ASSERT_NE(h->find("congratsCaption"), nullptr);
  const auto caption = std::dynamic_pointer_cast<zarn::StyledText>(h->find("congratsCaption")->shared_from_this());
  ASSERT_NE(caption, nullptr);
  int praised = 0;
  for (const auto& p : zarn::congratsSet())
    if (played(std::string("general/") + p.key + ".") > 0) {
      ++praised;
      EXPECT_EQ(caption->face()->text(), p.caption);
    }
  EXPECT_EQ(praised, 1);
  EXPECT_EQ(caption->copyCount(), 1);  // a drop shadow
  h->advance(700);
  EXPECT_NEAR(caption->y, screenMiddleY, 0.01);
  // Stays locked through the word's fade and the wait.
  EXPECT_TRUE(game()->roundLocked);
  // 700 ms of the seven seconds have already passed; this stops 60 short of the end, and the next
  // 100 cross it.
  h->advance(7000 - 700 - 60);
  EXPECT_TRUE(game()->won());
  EXPECT_EQ(game()->rightPairings(), 5);
  h->advance(100);
  EXPECT_FALSE(game()->won());
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_EQ(game()->rightPairings(), 0);
  EXPECT_EQ(game()->halves().size(), 10u);
  for (const auto& x : game()->halves()) EXPECT_FALSE(x.joined);
  EXPECT_TRUE(caption->removed());
  EXPECT_EQ(game()->streak(), 2);  // the streak runs on over rounds
  EXPECT_EQ(points(), 11);
}

TEST_F(Compound, LeavingWithAPairingUnderWayAndAHalfChosenLeavesNothingRunning) {
  openTwins();
  h->advance(650);
  pairUp(half("rain"), half("bow"));
  tapHalf(half("foot"));  // ignored: locked
  const auto row = rows().back();
  // This is before the word's clip and the fish are due, so both are still pending when the scene
  // is left.
  h->advance(100);
  const size_t logAt = h->audio().log.size();
  leave();
  EXPECT_FALSE(scenes().exists("compound"));
  // Ten seconds outlast the clip, the fish, the unlock and the wait after a win, so a timer that
  // survived the scene would show up in the log.
  h->advance(10000);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  EXPECT_EQ(h->find("fish"), nullptr);
  EXPECT_EQ(rows().back(), row);

  // Back again: a fresh board, nothing chosen, the streak at 0, the first fish again.
  openTwins();
  h->advance(650);
  EXPECT_FALSE(game()->chosenLeft());
  EXPECT_EQ(game()->streak(), 0);
  EXPECT_TRUE(game()->firstFish());
  tapHalf(half("sun"));
  leave();
  openTwins();
  EXPECT_FALSE(game()->chosenLeft());
  // Three openings in this test make three record rows, one for each visit.
  EXPECT_EQ(rows().size(), 3u);
}

TEST_F(Compound, AOneRoundLessonPlanGoesOnAfterTheWonRound) {
  core::lesson::plan = {{"compound", 1, 0}};
  core::lesson::idx = 1;
  openTwins();
  h->advance(650);
  for (auto [l, r] : {std::pair{"sun", "flower"}, {"sun", "shine"}, {"foot", "ball"}, {"snow", "ball"}, {"rain", "bow"}}) {
    // The partner is given both ways, so the card's own halves meet even where a twin stands on
    // the board.
    pairUp(half(l, r), half(r, l));
    h->advance(kUnlocked);
  }
  EXPECT_TRUE(game()->won());
  EXPECT_EQ(scenes().current(), "compound");
  // The win came 2200 ms after the fifth pairing, so 350 ms of the seven seconds are already
  // spent. The 600 ms after this cover the change of scene.
  h->advance(7000 - (kUnlocked - 2200) + 100);
  h->advance(600);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_TRUE(core::lesson::plan.empty());
}

}  // namespace
