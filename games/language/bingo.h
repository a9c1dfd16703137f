#pragma once
// Word Bingo ("bingo"): a square board of word cards (3 x 3, 4 x 4 or 5 x 5, chosen per learner).
// A word is spoken and the child taps its card; a right card vanishes and uncovers the word's
// picture. The first full line (row, column or diagonal) wins the board, which then waits for the
// restart button. Balloons rise along both sides and can be popped for fun.
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/core/types.h"
#include "engine/display/image.h"
#include "engine/widgets/image_button.h"
#include "games/base/game_scene.h"
#include "kit/text.h"

namespace eng {
class Group;
class Random;
}  // namespace eng

namespace pellux::games {

// What the game reads from content/bingo.json (or a small built-in list when the file cannot be
// read).
struct BingoTable {
  struct Word {
    std::string word;
    std::string picture;  // images/stickers/<word>.png
    std::string clip;     // "spelling/<word>"
  };
  std::vector<Word> words;  // shuffled in place at every board
  std::string findClip = "bingo/findtheword";
  std::vector<std::string> bingoClips = {"bingo/bingo1", "bingo/bingo2", "bingo/bingo3", "bingo/bingo4"};

  static BingoTable builtIn();
  // From <folder>/bingo.json; the built-in table when the file is unusable.
  static BingoTable load(const std::string& contentFolder);
};

// ---- The board's rules -------------------------------------------------------------------------

inline constexpr int kDefaultBoardSize = 4;
inline constexpr int kBingoPoints = 3;

// The part of a card's side inside its frame that a word may take.
inline constexpr float kWordFace = 0.8f;

// Cell side, word text size, number of lines and the centring factor k of one board size.
struct BoardMetrics {
  int n;
  float side;
  float textSize;
  int lines;
  float k;
};
// The metrics of n = 3, 4 or 5; any other n gets those of the default size.
BoardMetrics boardMetrics(int n);
// A stored size: 3, 4 or 5 as they are, anything else the default.
int validBoardSize(int stored);
// The size button's cycle: 4 -> 5 -> 3 -> 4; any other value becomes 4.
int nextBoardSize(int n);
// The learner's key: "size_" + id.
std::string boardSizeKey(int learnerId);
// "images/bingo/<n>x<n>.png".
std::string boardSizePicture(int n);

enum class LineKind { Row, Column, MainDiagonal, AntiDiagonal };
struct BoardLine {
  LineKind kind;
  std::vector<int> cells;  // cell numbers 1 to n * n
};
// The rows from the top, the columns from the left, the main diagonal, the anti-diagonal.
std::vector<BoardLine> boardLines(int n);
// The index into boardLines(n) of the first line whose cells are all matched, or none.
// `matched[i]` belongs to cell i + 1.
std::optional<size_t> firstFullLine(int n, const std::vector<bool>& matched);
// Cell number (1 to n * n) drawn uniformly and redrawn while matched, at most kMaxRedraws times,
// then the first unmatched cell; 0 when every cell is matched.
int drawUnmatchedCell(const std::vector<bool>& matched, eng::Random& random);

// Centre of the cell in row r and column c (both from 0), from the screen's middle.
eng::Vec2 cellCentre(int n, int r, int c);
// The title's distance below the top edge on a device model.
float titleDrop(const std::string& deviceModel);

// ---- The scene ---------------------------------------------------------------------------------

class BingoScene : public GameScene {
 public:
  BingoScene();

  struct Cell {
    std::string word, clip;
    bool matched = false;
    eng::Ref<eng::ImageButton> card;
    eng::Ref<zarn::StyledText> text;
    eng::Ref<eng::Image> picture;
    float x = 0, y = 0;
  };
  struct Balloon {
    eng::Ref<eng::Image> image;
    std::string color;  // "balloon_red" ...
  };

  // State, for scripted sessions.
  int boardSize() const { return n_; }
  const std::vector<Cell>& cells() const { return cells_; }
  const std::string& calledWord() const { return calledWord_; }
  bool firstWordPending() const { return firstWordPending_; }
  bool won() const { return won_; }
  bool callPending() const { return nextQuestionTimer_.has_value(); }
  const std::vector<Balloon>& balloons() const { return balloons_; }
  const BingoTable& table() const { return table_; }
  // The banner of the won line (null before a win).
  eng::Ref<eng::Image> banner() const { return banner_; }
  std::vector<ProbeItem> probe() const override;

  // Scripted sessions: marks cells (1 to n * n) as matched as a right tap would, without judging,
  // testing lines or calling; and calls the word of a given unmatched cell now.
  void presetMatches(const std::vector<int>& cellNumbers);
  void callCell(int cellNumber);

 protected:
  void onCreate() override;
  void onShowDid() override;
  void startPlay() override;
  void startRound() override;

 private:
  void buildControls();
  void placeRestart();
  void armCall(eng::Ms ms);
  void callWord();
  void sayCalledWord();
  void tapCard(size_t index);
  void flyWord(const Cell& cell);
  void testLines();
  void winBoard(size_t lineIndex);
  void restartPressed();
  void sizePressed();
  void tapPicture(size_t index);
  void buildBalloons();
  void riseBalloon(size_t index);
  void popBalloon(size_t index);
  std::vector<bool> matchedFlags() const;

  BingoTable table_;
  int n_ = kDefaultBoardSize;
  std::vector<Cell> cells_;
  std::string calledWord_, calledClip_;
  bool firstWordPending_ = false;
  bool won_ = false;
  bool restartUsed_ = false;
  int boardNo_ = 0;  // boards built this visit
  // The pending word call; the size button cancels it.
  std::optional<eng::TimerId> nextQuestionTimer_;

  eng::Ref<eng::Group> balloonLayer_, pictureLayer_, cardLayer_, bannerLayer_, controlLayer_;
  eng::Ref<eng::ImageButton> sizeButton_, speaker_, restart_;
  eng::Ref<eng::Image> sizeCaption_, restartCaption_, banner_;
  std::vector<Balloon> balloons_;
};

}  // namespace pellux::games
