// Word Bingo: the board's rules (sizes, metrics, lines and their order, the draw of a call), the
// word table, and the scene: the board and its calls, judging, what is spoken, the win and its
// banner, the restart and size buttons with lesson plans and rewards, the per-learner size,
// balloons, and leaving mid-board.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/content.h"
#include "core/file_handler.h"
#include "core/screen_metrics.h"
#include "engine/device/clock.h"
#include "games/base/registry.h"
#include "games/language/bingo.h"
#include "kit/stickers.h"
#include "kit/voices.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::BingoScene;
using pellux::games::BingoTable;
using pellux::games::LineKind;

// ---- Rules ---------------------------------------------------------------------------------------

struct MetricsCase {
  // The size asked for. It can be one that has no metrics, in which case the metrics carry the
  // default size in their own n.
  int n;
  float side, text;
  int lines;
};
class Metrics : public ::testing::TestWithParam<MetricsCase> {};
TEST_P(Metrics, SideTextAndLines) {
  const auto& c = GetParam();
  const auto m = pellux::games::boardMetrics(c.n);
  EXPECT_FLOAT_EQ(m.side, c.side);
  EXPECT_FLOAT_EQ(m.textSize, c.text);
  EXPECT_EQ(m.lines, c.lines);
  // Uses m.n and not c.n: a request for 7 falls back to 4, and the 10 lines are those of the board
  // really built.
  EXPECT_EQ(int(pellux::games::boardLines(m.n).size()), c.lines);
}
// A board of n has n rows, n columns and two diagonals, so 2n + 2 lines: 8, 10 and 12 for 3, 4 and
// 5.
INSTANTIATE_TEST_SUITE_P(Sizes, Metrics,
                         ::testing::Values(MetricsCase{3, 210, 47.5f, 8}, MetricsCase{4, 174.66f, 39.36f, 10},
                                           MetricsCase{5, 137.76f, 31.98f, 12},
                                           // No metrics of its own: the default size's.
                                           MetricsCase{7, 174.66f, 39.36f, 10}, MetricsCase{0, 174.66f, 39.36f, 10}));

// The cycle is 4, 5, 3 and back to 4. Sizes outside 3 to 5 are not moved to the nearest allowed
// one but give the default: 10 becomes 4 and not 5, 2 becomes 4 and not 3.
TEST(BingoRules, SizeCycleAndStoredSizes) {
  const struct {
    int in, next, valid;
  } cases[] = {{4, 5, 4}, {5, 3, 5}, {3, 4, 3}, {0, 4, 4}, {2, 4, 4}, {6, 4, 4}, {10, 4, 4}, {-1, 4, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(pellux::games::nextBoardSize(c.in), c.next) << c.in;
    EXPECT_EQ(pellux::games::validBoardSize(c.in), c.valid) << c.in;
  }
  EXPECT_EQ(pellux::games::boardSizeKey(3), "size_3");
  EXPECT_EQ(pellux::games::boardSizePicture(5), "images/bingo/5x5.png");
  EXPECT_EQ(pellux::games::boardSizePicture(9), "images/bingo/4x4.png");
}

// Cells are numbered from 1, row by row. Lines come as rows, columns, main diagonal,
// anti-diagonal, so on a board of n, row r has index r, column c has n + c and the diagonals have
// 2n and 2n + 1, with r and c from 0. On a board of three the anti-diagonal is therefore index 7.
// The order is a rule of the game, as it decides which of two full lines gets the banner.
TEST(BingoRules, LinesOfAFourByFourBoardInTheirFixedOrder) {
  const auto lines = pellux::games::boardLines(4);
  const std::vector<std::vector<int>> want = {{1, 2, 3, 4},  {5, 6, 7, 8},  {9, 10, 11, 12}, {13, 14, 15, 16},
                                              {1, 5, 9, 13}, {2, 6, 10, 14}, {3, 7, 11, 15}, {4, 8, 12, 16},
                                              {1, 6, 11, 16}, {4, 7, 10, 13}};
  ASSERT_EQ(lines.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i].cells, want[i]) << i;
  EXPECT_EQ(lines[3].kind, LineKind::Row);
  EXPECT_EQ(lines[4].kind, LineKind::Column);
  EXPECT_EQ(lines[8].kind, LineKind::MainDiagonal);
  EXPECT_EQ(lines[9].kind, LineKind::AntiDiagonal);
  const auto three = pellux::games::boardLines(3);
  EXPECT_EQ(three[7].cells, (std::vector<int>{3, 5, 7}));
}

struct LineCase {
  const char* title;
  int n;
  std::vector<int> matched;
  int want;  // index into the lines, -1: none
};
class FullLines : public ::testing::TestWithParam<LineCase> {};
TEST_P(FullLines, FirstInOrder) {
  const auto& c = GetParam();
  std::vector<bool> m(size_t(c.n * c.n), false);
  // Cell numbers start at 1 and the vector at 0.
  for (int cell : c.matched) m[size_t(cell - 1)] = true;
  const auto got = pellux::games::firstFullLine(c.n, m);
  if (c.want < 0)
    EXPECT_FALSE(got.has_value());
  else
    EXPECT_EQ(got, std::optional<size_t>(size_t(c.want)));
}
// Cases with two full lines pin the order. In ColumnBeforeDiagonal, cells 2, 6, 10, 14 fill column
// 1, index 4 + 1 = 5, and 1, 6, 11, 16 fill the main diagonal, index 8; the lower index is
// returned. On a board of five the anti-diagonal is index 2 * 5 + 1 = 11.
INSTANTIATE_TEST_SUITE_P(
    Boards, FullLines,
    ::testing::Values(LineCase{"Empty", 4, {}, -1}, LineCase{"ThreeOfARow", 4, {1, 2, 3}, -1},
                      LineCase{"SecondRow", 4, {5, 6, 7, 8}, 1}, LineCase{"LastColumn", 4, {4, 8, 12, 16}, 7},
                      LineCase{"RowBeforeColumn", 4, {1, 2, 3, 4, 5, 9, 13}, 0},
                      LineCase{"ColumnBeforeDiagonal", 4, {2, 6, 10, 14, 1, 11, 16}, 5},
                      LineCase{"MainBeforeAnti", 4, {1, 6, 11, 16, 4, 7, 10, 13}, 8},
                      LineCase{"Anti", 5, {5, 9, 13, 17, 21}, 11}, LineCase{"MainOfThree", 3, {1, 5, 9}, 6},
                      LineCase{"Scattered", 3, {1, 2, 4, 6, 8}, -1}, LineCase{"Full", 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0}),
    [](const auto& info) { return std::string(info.param.title); });

// The draw returns a cell number from 1, so 0 is free to mean that there is nothing left to call.
// That covers a full board and an empty vector alike. With only index 6 open, each draw must give
// cell 7.
TEST(BingoRules, ACallNeverNamesAMatchedCellAndEndsOnAFullBoard) {
  eng::Random r(3);
  std::vector<bool> m(16, true);
  m[6] = false;
  for (int i = 0; i < 200; ++i) EXPECT_EQ(pellux::games::drawUnmatchedCell(m, r), 7);
  m[6] = true;
  EXPECT_EQ(pellux::games::drawUnmatchedCell(m, r), 0);
  EXPECT_EQ(pellux::games::drawUnmatchedCell({}, r), 0);
  // Every unmatched cell can be drawn.
  std::vector<bool> half(16, false);
  // Marks the even indices, that is the odd cell numbers, and leaves the eight cells 2, 4 and so
  // on to 16. In 400 even draws the chance of missing one of them is negligible.
  for (int i = 0; i < 16; i += 2) half[size_t(i)] = true;
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    const int c = pellux::games::drawUnmatchedCell(half, r);
    ASSERT_FALSE(half[size_t(c - 1)]);
    seen.insert(c);
  }
  EXPECT_EQ(seen.size(), 8u);
}

// The first centre lies (n - 1) / 2 sides left of and above the screen's middle, moved by 4 across
// and 44 down. The step from cell to cell is the side less 2, so neighbours overlap slightly. For
// the middle cell of a board of three: x = 600 - 210 + 208 + 4 = 602 and y = 400 - 210 + 208 + 44
// = 442.
TEST(BingoRules, CellCentresAndTitle) {
  // Default screen: 1200 x 800, middle (600, 400).
  const struct {
    int n, r, c;
    float x, y;
  } cases[] = {{4, 0, 0, 600 - 261.99f + 4, 400 - 261.99f + 44},
               {4, 3, 3, 600 - 261.99f + 3 * 172.66f + 4, 400 - 261.99f + 3 * 172.66f + 44},
               {3, 1, 1, 600 - 210 + 208 + 4, 400 - 210 + 208 + 44},
               {5, 4, 0, 600 - 275.52f + 4, 400 - 275.52f + 4 * 135.76f + 44}};
  for (const auto& c : cases) {
    const auto p = pellux::games::cellCentre(c.n, c.r, c.c);
    EXPECT_NEAR(p.x, c.x, 0.01) << c.n << " " << c.r << " " << c.c;
    EXPECT_NEAR(p.y, c.y, 0.01) << c.n << " " << c.r << " " << c.c;
  }
  EXPECT_FLOAT_EQ(pellux::games::titleDrop("iPad"), 50);
  EXPECT_FLOAT_EQ(pellux::games::titleDrop("iPhone"), 42);
  EXPECT_FLOAT_EQ(pellux::games::titleDrop("test"), 42);
}

// Reads the table from the real assets. The picture and the clip are both named after the word, so
// a new word needs a sticker and a spelling clip of the same name.
TEST(BingoTableTest, NinetyFourDistinctWordsWithTheirPicturesAndClips) {
  const auto t = BingoTable::load(core::content::folderIn(PELLUX_ASSETS));
  ASSERT_EQ(t.words.size(), 94u);
  std::set<std::string> words;
  for (const auto& w : t.words) {
    words.insert(w.word);
    EXPECT_EQ(w.picture, "images/stickers/" + w.word + ".png");
    EXPECT_EQ(w.clip, "spelling/" + w.word);
  }
  EXPECT_EQ(words.size(), 94u);
  EXPECT_EQ(t.findClip, "bingo/findtheword");
  EXPECT_EQ(t.bingoClips, (std::vector<std::string>{"bingo/bingo1", "bingo/bingo2", "bingo/bingo3", "bingo/bingo4"}));
}

// The words on a board are distinct, so the largest one, 5 by 5, needs 25 different words.
// Comparing the set with the vector shows that the built-in list has no duplicates to pad that
// number.
TEST(BingoTableTest, AnUnreadableFolderGivesEnoughBuiltInWordsForTheLargestBoard) {
  const auto t = BingoTable::load("/nonexistent/content");
  std::set<std::string> words;
  for (const auto& w : t.words) words.insert(w.word);
  EXPECT_GE(words.size(), 25u);
  EXPECT_EQ(words.size(), t.words.size());
}

// ---- The scene -----------------------------------------------------------------------------------

class Bingo : public gametest::GameTest {
 protected:
  void SetUp() override { pellux::games::registerAll(scenes()); }

  // Looks the scene up anew at each use, so no pointer outlives a leave or a reopening. The result
  // is null when the game is not open.
  BingoScene* game() { return dynamic_cast<BingoScene*>(scenes().get("bingo")); }
  // Opens the game and waits for the first call.
  void openAndCall() {
    open("bingo");
    // Long enough for the cards to finish growing and for the first call, due after 500 ms, to be
    // made.
    h->advance(1100);
  }
  // Returns a cell number from 1, or 0 when no card has the word, as before the first call.
  int cellOf(const std::string& word) {
    const auto& cells = game()->cells();
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i].word == word) return int(i) + 1;
    return 0;
  }
  int calledCell() { return cellOf(game()->calledWord()); }
  // Taps an object where it is, once nothing lies over it (celebrations fly about).
  void tapWhenReachable(eng::DisplayObject* o) {
    // Waits up to 120 frames, and this time counts for the test: timers of the game run on
    // meanwhile. The parent is accepted too, since a hit can land on the group that holds the
    // object. If the object stays covered, the test fails here instead of tapping whatever lies on
    // top.
    for (int i = 0; i < 120; ++i) {
      const auto p = o->toContent({0, 0});
      if (h->topmostAt(p.x, p.y) == o || (o->parent() && h->topmostAt(p.x, p.y) == o->parent())) {
        h->tap(p.x, p.y);
        return;
      }
      h->frames(1);
    }
    ADD_FAILURE() << "never reachable: " << o->name;
  }
  void tapCell(int cell) { tapWhenReachable(game()->cells()[size_t(cell - 1)].card.get()); }
  void tapCalled() { tapCell(calledCell()); }
  // The preset cells matched, then a right tap on `last`.
  void presetThenTap(const std::vector<int>& preset, int last) {
    // A preset marks cells without looking for full lines, so even a line completed by it does not
    // win. The call is then forced onto the last cell, and the tap there is a right one that
    // starts the test for a win.
    game()->presetMatches(preset);
    game()->callCell(last);
    tapCell(last);
  }
  void winFirstRow() { presetThenTap({1, 2, 3}, 4); }
  // Right taps until the board is won.
  void winBoard() {
    // At most 25 right taps fill the largest board, so 30 is enough and still stops a board that
    // is not won. The 1450 ms pass the 1400 ms delay before the next call; a shorter wait would
    // find the old word still called.
    for (int i = 0; i < 30 && !game()->won(); ++i) {
      ASSERT_GT(calledCell(), 0);
      tapCalled();
      if (!game()->won()) h->advance(1450);
    }
    ASSERT_TRUE(game()->won());
  }
  void pressRestart() {
    // The restart button stays shrunk at first and reaches its full size only after the voice and
    // the owl.
    h->advance(1800);
    tapWhenReachable(h->find("restartButton"));
  }
  void pressSize() { tapWhenReachable(h->find("sizeButton")); }
  int bingoVoices() {
    int n = 0;
    // Which of the four clips is spoken is left to the game, so they are added up. The dot closes
    // the file name and keeps longer names with the same beginning out of the count.
    for (int k = 1; k <= 4; ++k) n += played("voices/bingo/bingo" + std::to_string(k) + ".");
    return n;
  }
  int wordClips() { return played("voices/spelling/"); }
};

TEST_F(Bingo, TheFirstBoardIsFourByFourOfDistinctWordsOnTheRaysAndItsFirstCallFollows500MsLater) {
  open("bingo");
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->background()->path(), "images/bg/rays.jpg");
  EXPECT_FLOAT_EQ(game()->background()->width(), bg_sizes.w / 1.25f);
  EXPECT_EQ(game()->boardSize(), 4);
  const auto& cells = game()->cells();
  ASSERT_EQ(cells.size(), 16u);
  std::set<std::string> words;
  for (size_t i = 0; i < cells.size(); ++i) {
    words.insert(cells[i].word);
    // Cells are stored row by row: index 6 is row 1, column 2.
    const auto at = pellux::games::cellCentre(4, int(i) / 4, int(i) % 4);
    EXPECT_FLOAT_EQ(cells[i].card->x, at.x);
    EXPECT_FLOAT_EQ(cells[i].card->y, at.y);
    EXPECT_FLOAT_EQ(cells[i].card->width(), 174.66f);
    EXPECT_EQ(cells[i].text->face()->text(), cells[i].word);
    EXPECT_EQ(cells[i].picture->path(), "images/stickers/" + cells[i].word + ".png");
    EXPECT_NEAR(cells[i].picture->width(), 0.85 * 174.66, 0.01);
    EXPECT_FALSE(cells[i].matched);
  }
  EXPECT_EQ(words.size(), 16u);
  // Before the first call the word is empty and a call is pending. Code that reads calledWord has
  // to allow for this state.
  EXPECT_EQ(game()->calledWord(), "");
  EXPECT_TRUE(game()->callPending());
  auto* title = dynamic_cast<zarn::StyledText*>(h->find("bingoTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->face()->text(), "Find the word");
  EXPECT_FLOAT_EQ(title->x, screenMiddleX - 30);
  EXPECT_FLOAT_EQ(title->y, screenTop + 42);
  EXPECT_TRUE(h->find("speakerButton")->isVisible);
  // The button is there from the start but shrunk to almost nothing, so find returns it and only
  // the scale tells whether it is on show.
  EXPECT_LT(h->find("restartButton")->xScale, 0.02);
  EXPECT_NE(game()->exitControl(), nullptr);

  h->advance(1100);
  // Grown: cards full size, words at half scale, pictures under them.
  EXPECT_NEAR(cells[0].card->xScale, 1, 0.01);
  EXPECT_NEAR(cells[0].text->xScale, 0.5, 0.01);
  EXPECT_FLOAT_EQ(cells[0].picture->xScale, 1);
  const std::string w = game()->calledWord();
  ASSERT_NE(cellOf(w), 0);
  // The request to find the word comes first and the word itself follows it, hence the further
  // wait before the word's clip is counted. firstWordPending is cleared once that word has been
  // spoken.
  EXPECT_EQ(played("voices/bingo/findtheword."), 1);
  h->advance(1500);
  EXPECT_EQ(played("voices/spelling/" + w + "."), 1);
  EXPECT_EQ(wordClips(), 1);
  EXPECT_FALSE(game()->firstWordPending());
}

TEST_F(Bingo, AWrongTapKeepsTheCallAndARightOneRevealsThePictureAndCallsAgainAfter1400Ms) {
  openAndCall();
  const int called = calledCell();
  // Any cell but the called one will do: cell 2 if cell 1 is called, otherwise cell 1.
  const int other = called == 1 ? 2 : 1;
  tapCell(other);
  EXPECT_EQ(rows().back(), (gametest::Row{"bingo", 0, 1, 1}));
  EXPECT_EQ(triesPlayed(), 1);
  EXPECT_EQ(calledCell(), called);
  EXPECT_FALSE(game()->callPending());
  EXPECT_FALSE(game()->cells()[size_t(other - 1)].matched);
  // More than twice the delay that follows a right tap, so a call set off by the wrong tap would
  // show.
  h->advance(3000);
  EXPECT_EQ(calledCell(), called);  // no new call without a right tap

  const int clipsBefore = wordClips();
  tapCell(called);
  const auto& cell = game()->cells()[size_t(called - 1)];
  EXPECT_TRUE(cell.matched);
  EXPECT_FALSE(cell.card->isVisible);
  EXPECT_EQ(rows().back(), (gametest::Row{"bingo", 1, 1, 1}));
  EXPECT_EQ(played("sounds/bonus"), 1);
  EXPECT_EQ(shortPraisePlayed(), 0);
  // From here the steps follow one tap: at 300 ms the praise has sounded and the word is in the
  // middle, at 1150 ms the word is gone and the picture lies open but nothing new is spoken, and
  // at 1450 ms, past the 1400 ms delay, the next word is called.
  h->advance(300);
  EXPECT_EQ(shortPraisePlayed(), 1);
  // The word flew to the middle, one scale unit larger.
  EXPECT_NEAR(cell.text->x, screenMiddleX, 0.5);
  EXPECT_NEAR(cell.text->xScale, 1.5, 0.05);
  h->advance(850);
  EXPECT_FALSE(cell.text->isVisible);
  EXPECT_EQ(h->topmostAt(cell.x, cell.y), cell.picture.get());  // the picture takes taps now
  EXPECT_EQ(wordClips(), clipsBefore);
  h->advance(300);
  EXPECT_NE(calledCell(), called);
  EXPECT_FALSE(game()->cells()[size_t(calledCell() - 1)].matched);
  EXPECT_EQ(wordClips(), clipsBefore + 1);
  EXPECT_EQ(played("voices/bingo/findtheword."), 1);  // only before a board's first word

  // The revealed picture: a shake and its word, nothing recorded.
  const int again = played("voices/spelling/" + cell.word + ".");
  // A matched cell stays alive as a picture only. Tapping it must not reach the judging, or the
  // row would gain a wrong answer.
  tapWhenReachable(cell.picture.get());
  h->frames(2);
  EXPECT_NE(cell.picture->rotation, 0);
  EXPECT_EQ(played("voices/spelling/" + cell.word + "."), again + 1);
  EXPECT_EQ(rows().back(), (gametest::Row{"bingo", 1, 1, 1}));
}

TEST_F(Bingo, TheSpeakerSaysNothingBeforeTheFirstCallAndThenTheCalledWord) {
  open("bingo");
  h->advance(100);
  // At 100 ms no word has been called, so the speaker has nothing to say and must not play the
  // request on its own.
  tapWhenReachable(h->find("speakerButton"));
  EXPECT_EQ(played("voices/"), 0);
  h->advance(2500);
  const std::string w = game()->calledWord();
  // Counted after the request and the first word have been spoken, so the difference is the
  // speaker's doing. It repeats the word without the request, which stays at one.
  const int n = played("voices/spelling/" + w + ".");
  tapWhenReachable(h->find("speakerButton"));
  h->advance(1500);
  EXPECT_EQ(played("voices/spelling/" + w + "."), n + 1);
  EXPECT_EQ(played("voices/bingo/findtheword."), 1);
  EXPECT_EQ(rows().back(), (gametest::Row{"bingo", 0, 0, 1}));
}

// A preset, the cell that completes the line, and the banner expected for it. The tapped cell may
// lie anywhere on the line, not only at its end.
struct WinCase {
  const char* title;
  std::vector<int> preset;
  int last;
  const char* picture;
  float rotation;
  int from, to;  // the line's end cells
};
class Wins : public Bingo, public ::testing::WithParamInterface<WinCase> {};
TEST_P(Wins, BannerAlongTheWinningLine) {
  const auto& c = GetParam();
  openAndCall();
  const int pointsBefore = points();
  presetThenTap(c.preset, c.last);
  ASSERT_TRUE(game()->won());
  // The winning tap and the win together are worth 3 points.
  EXPECT_EQ(points(), pointsBefore + 3);
  auto banner = game()->banner();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->path(), c.picture);
  EXPECT_FLOAT_EQ(banner->rotation, c.rotation);
  const auto& cells = game()->cells();
  // The banner is centred between the line's two end cells, not on the tapped one. For the column
  // of cells 3 and 15, x is that of the column, about 687.3, and y is (182 + 700) / 2 = 441.
  EXPECT_FLOAT_EQ(banner->x, (cells[size_t(c.from - 1)].x + cells[size_t(c.to - 1)].x) / 2);
  EXPECT_FLOAT_EQ(banner->y, (cells[size_t(c.from - 1)].y + cells[size_t(c.to - 1)].y) / 2);
  EXPECT_FALSE(game()->callPending());
}
// Rows and diagonals share the flat picture, turned by 45 or -45 degrees for the diagonals, while
// a column has an upright picture of its own. In ColumnBeforeTheMainDiagonal the preset already
// fills 1, 6, 11, 16 without a win; the tap on 9 then fills column 1, and the fixed order gives
// the banner to the column.
INSTANTIATE_TEST_SUITE_P(
    Lines, Wins,
    ::testing::Values(WinCase{"RowAndColumnTogetherGoAlongTheRow", {2, 3, 4, 5, 9, 13}, 1, "images/bingo/bingo.png", 0, 1, 4},
                      WinCase{"Column", {3, 7, 15}, 11, "images/bingo/bingo_vert.png", 0, 3, 15},
                      WinCase{"ColumnBeforeTheMainDiagonal", {1, 5, 13, 6, 11, 16}, 9, "images/bingo/bingo_vert.png", 0,
                              1, 13},
                      WinCase{"MainDiagonal", {1, 6, 16}, 11, "images/bingo/bingo.png", 45, 1, 16},
                      WinCase{"AntiDiagonal", {4, 7, 13}, 10, "images/bingo/bingo.png", -45, 4, 13},
                      // The anti-diagonal was full already (a preset does not test lines).
                      WinCase{"MainBeforeAnti", {4, 7, 10, 13, 1, 6, 16}, 11, "images/bingo/bingo.png", 45, 1, 16}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(Bingo, AWonBoardIgnoresCardsVoicesBingoAndSendsTheOwlThenWaitsForTheRestart) {
  // Keeps the bar far from full, so that no reward comes between the restart and the new board.
  setPoints(0);
  openAndCall();
  winFirstRow();
  ASSERT_TRUE(game()->won());
  const int clipsAtWin = wordClips();
  const auto row = rows().back();
  // A card of a won board still gets the tap but records nothing. The frames it takes count too:
  // the voice is still silent after about 1270 ms and has come by 1370 ms, and the owl is heard by
  // 1870 ms.
  tapCell(9);  // about 70 ms
  EXPECT_EQ(rows().back(), row);
  EXPECT_EQ(bingoVoices(), 0);
  h->advance(1200);
  EXPECT_EQ(bingoVoices(), 0);
  h->advance(100);
  EXPECT_EQ(bingoVoices(), 1);
  EXPECT_EQ(played("sounds/owl"), 0);
  h->advance(500);
  EXPECT_EQ(played("sounds/owl"), 1);
  EXPECT_NEAR(h->find("restartButton")->xScale, 1, 0.01);
  EXPECT_FLOAT_EQ(h->find("restartButton")->alpha, 1);
  EXPECT_NEAR(game()->banner()->xScale, 1, 0.01);
  // The restart stands midway between the board's right edge and the screen's.
  const float boardRight = game()->cells()[3].x + 174.66f / 2;
  EXPECT_FLOAT_EQ(h->find("restartButton")->x, (boardRight + screenRight) / 2);
  EXPECT_FLOAT_EQ(h->find("restartButton")->y, screenMiddleY);
  EXPECT_FLOAT_EQ(h->find("restartCaption")->y, screenMiddleY + 105 + 8 + 15.75f);
  h->advance(20000);
  EXPECT_TRUE(game()->won());  // it never moves on by itself
  EXPECT_EQ(wordClips(), clipsAtWin);

  tapWhenReachable(h->find("restartButton"));
  EXPECT_EQ(played("sounds/pop"), 1);
  EXPECT_FALSE(game()->won());
  EXPECT_EQ(game()->banner(), nullptr);
  EXPECT_EQ(game()->cells().size(), 16u);
  // A new board starts over with the request before its first word, which is why the clip's count
  // reaches 2 at the end of the test.
  EXPECT_TRUE(game()->firstWordPending());
  const std::string firstOfNewBoard = game()->cells()[0].word;
  EXPECT_LT(h->find("restartButton")->xScale, 0.02);
  EXPECT_EQ(h->find("bingoBanner"), nullptr);
  // The shrunk button still sits there: a tap on its centre does nothing until the next win.
  const auto* restart = h->find("restartButton");
  ASSERT_EQ(h->topmostAt(restart->x, restart->y), restart);
  h->tap(restart->x, restart->y);
  EXPECT_EQ(played("sounds/pop"), 1);
  EXPECT_EQ(game()->cells()[0].word, firstOfNewBoard);
  h->advance(1100);
  EXPECT_EQ(played("voices/bingo/findtheword."), 2);
}

TEST_F(Bingo, TheSizeButtonCyclesStoresAndRebuildsAtOnceCancellingThePendingCall) {
  openAndCall();
  // The right tap leaves a call due in 1400 ms. The size button must drop it together with the old
  // board, or it would name a word on cards that are gone.
  tapCalled();
  ASSERT_TRUE(game()->callPending());
  const int clips = wordClips();
  const std::vector<int> want = {5, 3, 4};
  for (int n : want) {
    pressSize();
    EXPECT_EQ(game()->boardSize(), n);
    EXPECT_EQ(int(game()->cells().size()), n * n);
    EXPECT_EQ(core::fileHandler::getInt("size_1", 0, 0, 9), n);
    EXPECT_EQ(static_cast<eng::ImageButton*>(h->find("sizeButton"))->defaultImage().path(),
              pellux::games::boardSizePicture(n));
  }
  // Each press pops once and builds at once. The boards of 5 and 3 are replaced before their first
  // call is due, so the request is heard twice in all: for the board opened first and for the last
  // one. The right answer from before the changes stays in the row.
  EXPECT_EQ(played("sounds/pop"), 3);
  EXPECT_FLOAT_EQ(game()->cells()[0].card->width(), 174.66f);
  h->advance(2500);
  // One call for the newest board only.
  EXPECT_EQ(wordClips(), clips + 1);
  EXPECT_EQ(played("voices/bingo/findtheword."), 2);
  EXPECT_EQ(rows().back(), (gametest::Row{"bingo", 1, 0, 1}));
}

// The key holds the learner's id, so learner 2 does not pick up the 3 just stored for learner 1. A
// stored value counts only as a whole: "10" is not read as 1, and "3.5" is not cut down to 3.
TEST_F(Bingo, TheStoredSizeBelongsToItsLearnerAndBadValuesGiveFour) {
  const struct {
    int learner;
    const char* stored;
    int want;
  } cases[] = {{1, "5", 5}, {1, "3", 3}, {2, "", 4}, {1, "7", 4}, {1, "abc", 4}, {1, "10", 4}, {1, "3.5", 4}};
  for (const auto& c : cases) {
    core::profile::currentId = c.learner;
    if (*c.stored) core::fileHandler::setValue("size_" + std::to_string(c.learner), std::string(c.stored));
    open("bingo");
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->boardSize(), c.want) << c.stored;
    EXPECT_EQ(int(game()->cells().size()), c.want * c.want) << c.stored;
    // The size is read while the scene is being built, so each case needs a fresh one.
    leave();
  }
  core::profile::currentId = 1;
  // Falling back to 4 does not overwrite the stored value. Only the size button writes it.
  EXPECT_EQ(core::fileHandler::getValue("size_1", std::string()).text(), "3.5");  // left as it was
}

TEST_F(Bingo, AfterAWinTheVoiceAndOwlStillComeWhenTheSizeButtonBuiltANewBoard) {
  setPoints(0);
  openAndCall();
  winFirstRow();
  ASSERT_TRUE(game()->won());
  h->advance(100);
  // Pressed while the voice and the owl are still to come. They belong to the win and outlive its
  // board, but the restart button must stay shrunk, as the new board has not been won.
  pressSize();
  EXPECT_FALSE(game()->won());
  EXPECT_EQ(game()->boardSize(), 5);
  EXPECT_LT(h->find("restartButton")->xScale, 0.02);
  h->advance(1800);
  EXPECT_EQ(bingoVoices(), 1);
  EXPECT_EQ(played("sounds/owl"), 1);
  EXPECT_LT(h->find("restartButton")->xScale, 0.02);
}

TEST_F(Bingo, APlanOfTwoBoardsCountsRestartsAndNotSizeChanges) {
  setPoints(0);
  // Starts on a board of three, and three presses lead back to it, so each win takes nine right
  // taps at most.
  core::fileHandler::setValue("size_1", 3);
  core::lesson::plan = {{"bingo", 2, 0}};
  core::lesson::idx = 1;
  openAndCall();
  pressSize();  // 3 -> 4, not counted
  // Opening the game has already counted the first board. The size changes that follow add
  // nothing, and only the restart begins the second.
  EXPECT_EQ(core::lesson::plan.front().roundsDone, 1);
  pressSize();  // 4 -> 5
  pressSize();  // 5 -> 3
  h->advance(1100);
  winBoard();
  pressRestart();
  EXPECT_EQ(scenes().current(), "bingo");
  EXPECT_FALSE(game()->won());
  h->advance(1100);
  winBoard();
  // Both boards of the plan are used up, so this restart does not build a third: it ends the plan
  // and goes back to the menu.
  pressRestart();
  h->advance(1500);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_TRUE(core::lesson::plan.empty());
}

TEST_F(Bingo, ASizeChangeWithAFullBarShowsTheRewardOverTheOldBoardThenBuildsTheNewSize) {
  openAndCall();
  // Set after opening, so that the size button is the first thing to find the bar full.
  setPoints(13);
  pressSize();
  EXPECT_TRUE(zarn::rewardShowing());
  EXPECT_EQ(game()->cells().size(), 16u);  // the old board stays under the reward
  // The size is stored at the press, ahead of the board. Until the reward is over, boardful and
  // stored size differ: 16 cells under the reward, 5 already saved.
  EXPECT_EQ(core::fileHandler::getInt("size_1", 0, 0, 9), 5);
  ASSERT_TRUE(dropOfferedSticker());
  h->advance(2300);
  EXPECT_FALSE(zarn::rewardShowing());
  EXPECT_EQ(game()->cells().size(), 25u);
}

TEST_F(Bingo, TwentyTwoBalloonsRiseInPairsAndPopWithoutRecordingAnything) {
  open("bingo");
  const auto& balloons = game()->balloons();
  ASSERT_EQ(balloons.size(), 22u);
  int left = 0;
  for (const auto& b : balloons) {
    // The balloons keep to a strip of 300 at either side of the screen, one of each pair on the
    // left, which makes 11 of 22.
    const bool isLeft = b.image->x <= screenLeft + 300;
    left += isLeft;
    EXPECT_TRUE(isLeft || b.image->x >= screenRight - 300);
    EXPECT_EQ(b.image->path(), "images/balloon/" + b.color + ".png");
    EXPECT_FLOAT_EQ(b.image->width(), 144);
  }
  EXPECT_EQ(left, 11);
  // The rise runs from 101 below the screen to 101 above it, 1002 in all on a height of 800.
  // Halfway is y = 400, and four tenths is about y = 500, so the second pair lies some 100 lower,
  // well over the 50 asked for.
  h->advance(4966);  // pair 0 halfway up, pair 1 four tenths
  EXPECT_NEAR(balloons[0].image->y, (screenBottom + 101 + screenTop - 101) / 2, 15);
  EXPECT_NEAR(balloons[1].image->y, balloons[0].image->y, 1);
  EXPECT_GT(balloons[2].image->y, balloons[0].image->y + 50);
  EXPECT_FLOAT_EQ(balloons[21].image->y, screenBottom + 101);  // pair 10 not yet started
  EXPECT_NE(balloons[0].image->rotation, 0);

  const auto row = rows().back();
  const int pops = played("sounds/pop");
  // One of the first two pairs that no card covers.
  const eng::Image* target = nullptr;
  // The places differ from run to run and a card may lie over a balloon, so the test looks for one
  // that a tap would really hit.
  for (size_t i = 0; i < 4 && !target; ++i)
    if (h->topmostAt(balloons[i].image->x, balloons[i].image->y) == balloons[i].image.get())
      target = balloons[i].image.get();
  ASSERT_NE(target, nullptr);
  h->tap(target->x, target->y);
  EXPECT_FALSE(target->isVisible);
  EXPECT_EQ(played("sounds/pop"), pops + 1);
  EXPECT_EQ(rows().back(), row);
  // A popped balloon is only hidden and is used again: it shows once more when its next rise
  // begins, so it must be found in the lower half of the screen.
  h->advance(6300);  // the next rise brings it back
  EXPECT_TRUE(target->isVisible);
  EXPECT_GT(target->y, screenMiddleY);
}

TEST_F(Bingo, LeavingMidBoardLeavesNothingRunning) {
  openAndCall();
  // Three of a row of four, so the board is not won and both the praise and the next call are
  // still to come when the scene is left.
  presetThenTap({1, 2}, 3);  // a call pending, praise pending
  ASSERT_TRUE(game()->callPending());
  h->advance(50);
  const auto row = rows().back();
  const int pointsBefore = points();
  // Marks the place in the sound log, so that only plays after leaving are counted.
  const size_t logAt = h->audio().log.size();
  leave();
  EXPECT_FALSE(scenes().exists("bingo"));
  h->advance(12000);
  EXPECT_EQ(rows().back(), row);
  EXPECT_EQ(points(), pointsBefore);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
}

// The counterpart to changing the size after a win: there the voice and the owl still come, but
// leaving the scene cancels both.
TEST_F(Bingo, LeavingRightAfterAWinStartsNeitherTheBingoVoiceNorTheOwl) {
  openAndCall();
  winFirstRow();
  const size_t logAt = h->audio().log.size();
  leave();
  h->advance(5000);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  EXPECT_EQ(bingoVoices(), 0);
}

}  // namespace

namespace {

class BingoWords : public Bingo, public ::testing::WithParamInterface<int> {};

// The word is laid out at full scale and shown at half, so its width on screen is width times
// xScale. The scale is checked as well: a long word must fit as it is, and shrinking it further to
// make it fit would fail.
TEST_P(BingoWords, EveryWordFitsItsCardsFaceAtHalfScale) {
  // Stored before open, because the scene takes its size from there when it builds the board.
  core::fileHandler::setValue("size_1", GetParam());
  open("bingo");
  h->advance(1100);
  ASSERT_EQ(game()->boardSize(), GetParam());
  const float side = pellux::games::boardMetrics(GetParam()).side;
  for (const auto& c : game()->cells()) {
    const float w = c.text->width() * c.text->xScale;
    EXPECT_LE(w, pellux::games::kWordFace * side + 0.5f) << c.word;
    EXPECT_NEAR(c.text->xScale, 0.5, 0.01) << c.word;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BingoWords, ::testing::Values(3, 4, 5));

}  // namespace
