#pragma once
// Compound Words ("compound"): five compound words are split into halves, the first halves in a
// column left of the middle and the second halves in a column right of it, each column in its own
// random order. The child taps one half on each side; a right pairing joins in the middle, is
// spoken, and a fish leaps across the screen with a splash. Five joined words win the round.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/core/types.h"
#include "engine/display/image.h"
#include "games/base/game_scene.h"
#include "games/base/play_kit.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

// What the game reads from content/compound.json (or the same words built in, when the file
// cannot be read).
struct CompoundTable {
  struct Pair {
    std::string first, second;
    std::string clip;  // "compound/<first><second>"
  };
  std::vector<Pair> pairs;                       // shuffled in place at every round
  std::map<std::string, std::string> halfClips;  // half -> "compound/<half>"
  std::set<std::string> crossWords;              // real words that halves of two pairs make
  std::string instructions = "compound/instructions";

  static CompoundTable builtIn();
  static CompoundTable load(const std::string& contentFolder);
  std::string halfClip(const std::string& half) const;
  // The clip of the compound word first + second ("compound/<first><second>" when not listed).
  std::string wordClip(const std::string& first, const std::string& second) const;
};

inline constexpr int kCompoundPairsPerRound = 5;

// One half of a round's board as drawn, before anything is made.
struct HalfPlan {
  std::string text, partner;
  bool left = true;  // a first half, in the left column
  int row = 0;       // -2 to 2
};
// Whether two pairs may stand on one board: neither's first half makes, with the other's second
// half, one of `words` (the cross words and every pair's word) unless the halves read alike,
// which the pairing rule already takes as right.
bool compoundCanShare(const CompoundTable::Pair& a, const CompoundTable::Pair& b, const std::set<std::string>& words);
// The round: shuffles `pairs` in place and moves to its front the first five, in that order, that
// can all share a board (the next pair in order is passed over when it cannot); then shuffles the
// rows -2 to 2 once for the left column and once for the right. Pair k's halves are entries 2k
// (left) and 2k + 1 (right). Fewer pairs give fewer halves.
std::vector<HalfPlan> planCompoundRound(std::vector<CompoundTable::Pair>& pairs, const std::set<std::string>& crossWords,
                                        eng::Random& random);

// The centre height of a row.
float compoundRowY(int row);
// A half's home centre for a text of `width`: its right end 60 left of the middle (left column)
// or its left end 60 right of it (right column).
float compoundHomeX(bool left, float width);

// Whether the chosen left half (its text and partner) and the chosen right half make one of the
// board's words: halves that read alike count alike.
bool compoundPairs(const std::string& leftText, const std::string& leftPartner, const std::string& rightText,
                   const std::string& rightPartner, bool foldCase = false);

// The picture and size of fish `n` (1 to 12); `sticker` (1 to 6) picks the picture of the fish 4
// to 12.
struct FishLook {
  std::string picture;
  float w = 150, h = 150;
};
FishLook compoundFish(int n, int sticker);

// Where the older two-column scenes differ from Compound Words.
struct TwoColumnStyle {
  std::string id = "compound";
  std::string background;   // empty: the bgList picture of `id`
  bool fish = true;         // a fish jumps at each right pairing
  bool lessonStep = true;   // the round hook counts lesson-plan rounds
  bool veil = false;        // a right pairing stands large over a veil instead of joining into one word
  bool foldCase = false;    // texts are judged in lower case
};
// The older compound-word scene: no fish, no lesson plan, its own background.
TwoColumnStyle olderCompoundStyle();

class CompoundScene : public GameScene {
 public:
  CompoundScene();  // the words of the app's content folder
  explicit CompoundScene(CompoundTable table, TwoColumnStyle style = {});

  struct Half {
    eng::Ref<zarn::StyledText> text;
    std::string word, partner;
    bool left = true;
    eng::Vec2 home;
    bool joined = false;
    eng::TweenId slide = 0;
  };

  // State, for scripted sessions.
  const std::vector<Half>& halves() const { return halves_; }
  std::optional<size_t> chosenLeft() const { return chosenLeft_; }
  std::optional<size_t> chosenRight() const { return chosenRight_; }
  int rightPairings() const { return rightCount_; }
  int streak() const { return streak_ ? streak_->value() : 0; }
  bool won() const { return won_; }
  bool firstFish() const { return firstFish_; }
  const CompoundTable& table() const { return table_; }
  const TwoColumnStyle& style() const { return style_; }
  // The veil of the pairing being shown (null when none).
  const eng::Ref<eng::DisplayObject>& veil() const { return veil_; }
  // The last word joined in the middle (null before the first).
  const eng::Ref<zarn::StyledText>& joinedWord() const { return joinedWord_; }
  std::vector<ProbeItem> probe() const override;

 protected:
  void onShowWill() override;
  void startRound() override;

 private:
  void tapHalf(size_t index);
  void judge();
  void rightPairing(size_t left, size_t right);
  void joinInMiddle(size_t left, size_t right);
  void showLarge(size_t left, size_t right);
  bool pairs(const Half& left, const Half& right) const;
  void wrongPairing(size_t left, size_t right);
  void winRound();
  void fishJump();
  void splash();

  CompoundTable table_;
  TwoColumnStyle style_;
  eng::Ref<eng::DisplayObject> veil_;
  std::optional<StreakText> streak_;
  std::vector<Half> halves_;
  std::optional<size_t> chosenLeft_, chosenRight_;
  int rightCount_ = 0;
  bool won_ = false;
  bool firstFish_ = true;
  eng::Ref<zarn::StyledText> joinedWord_;
};

// `compound_old`, on the words of the app's content folder.
std::unique_ptr<GameScene> makeOlderCompoundScene();

}  // namespace pellux::games
