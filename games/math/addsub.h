#pragma once
// Add & Subtract ("addsub"): sums and differences of whole numbers, one task a round, rounds
// without end. Four kinds take turns: standard tasks with falling counters, hard three-number
// tasks, dice to add up, and equations whose missing signs are dragged in. The learner's options
// (largest number, which kinds play) come from the options overlay behind the options button.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/display/image.h"
#include "engine/widgets/image_button.h"
#include "games/base/game_scene.h"
#include "games/math/addsub_options.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

// What the game reads from content/addsub.json (or the same values built in).
struct AddSubTable {
  std::vector<std::string> counters;  // counter pictures
  std::vector<std::string> dice;      // value v at [v - 1]
  std::map<int, std::string> numberClips;
  std::string diceClip = "addsub/dice", dragClip = "addsub/drag";
  std::string plusClip = "numbers/plus", minusClip = "numbers/minus", equalsClip = "numbers/equals";

  static AddSubTable builtIn();
  static AddSubTable load(const std::string& contentFolder);
  std::string numberClip(int value) const;  // "numbers/<value>" when the table has none
};

enum class AddSubKind { Standard, Hard, Dice, Operators };
const char* kindName(AddSubKind k);

// The kind of the next round, by the rules in order: a streak above 5 with the three-number switch
// reading true gives a hard round; else steps 1 and 2 of the cycle are standard, step 3 dice
// (standard with the dice switch off) and step 4 operators (standard with that switch off).
AddSubKind chooseAddSubKind(int cycle, int streak, bool threeReadsTrue, bool diceOn, bool operatorsOn);

// One written task: operands joined by the signs.
struct AddSubTask {
  int kind = 1;  // standard kinds 1 (a + b), 2 (a + b + c), 3 (a - b), 4 (a - b - c); 0: hard
  std::vector<int> operands;
  std::vector<char> signs;  // signs[i] stands between operands[i] and operands[i + 1]
  int answer = 0;
  int counters = 0;  // the number the counters are sized by (0: no counters)
  std::string text(bool solved) const;
};

// The standard task of kind k (1 to 4) with operands 1..maxNumber; differences are drawn again
// until they are above 0.
AddSubTask planStandardTask(int k, int maxNumber, eng::Random& random);
// a + b - c or a - b + c with even chance, drawn again until above 0.
AddSubTask planHardTask(int maxNumber, eng::Random& random);
// The counter side for a count of n.
float counterSizeFor(int n);
// Three distinct wrong numbers from lo to hi (none equal to the answer), then the answer.
std::vector<int> planCards(int lo, int hi, int answer, eng::Random& random);
// The lowest wrong card of standard and hard rounds: from 1, so a card showing 1 can be wrong too
// and never gives the answer away.
inline constexpr int kLowestWrongCard = 1;
// The spoken task: the first number, then plus/minus and each further number, then equals.
std::vector<std::string> taskClips(const AddSubTask& task, const AddSubTable& table);

// One operator row: a (sign) b = result.
struct OperatorRow {
  int a = 0, b = 0, result = 0;
  char sign = '+';
};
// a and b from 1 to 9; a minus row is drawn again until a - b is at least 1.
OperatorRow planOperatorRow(eng::Random& random);

class AddSubScene : public GameScene {
 public:
  AddSubScene();
  ~AddSubScene() override;

  struct Card {
    eng::Ref<eng::ImageButton> button;
    int what = 0;
    bool correct = false;
    bool gone = false;
  };
  struct Counter {
    eng::Ref<eng::Group> group;
    eng::Ref<eng::Image> picture, cross;
    bool removeable = false;
    bool crossShown = false;
    bool gone = false;
  };
  struct Box {
    eng::Ref<eng::Image> image;
    char what = '+';
    bool placed = false;
  };
  struct Sign {
    eng::Ref<zarn::StyledText> text;
    char what = '+';
    float origX = 0, origY = 0;
    bool placed = false;
  };

  // State, for scripted sessions.
  int roundCycle() const { return roundCycle_; }
  int streak() const { return streak_; }
  int maxNumber() const { return maxNumber_; }
  void setMaxNumber(int n);
  AddSubKind kind() const { return kind_; }
  const AddSubTask& task() const { return task_; }
  int diceSum() const { return diceSum_; }
  const std::vector<int>& diceValues() const { return diceValues_; }
  const std::vector<Card>& cards() const { return cards_; }
  const std::vector<Counter>& counters() const { return counters_; }
  const std::vector<Box>& boxes() const { return boxes_; }
  const std::vector<Sign>& signs() const { return signs_; }
  const std::vector<OperatorRow>& rows() const { return rows_; }
  const eng::Ref<zarn::StyledText>& taskText() const { return taskText_; }
  const eng::Ref<eng::ImageButton>& optionsButton() const { return optionsButton_; }
  // The open overlay, or null.
  AddSubOptions* options() const { return options_ && options_->isOpen() ? options_.get() : nullptr; }
  const AddSubTable& table() const { return table_; }
  std::vector<ProbeItem> probe() const override;

 protected:
  void onCreate() override;
  void onShowWill() override;
  void onShowDid() override;
  void startRound() override;
  void onHideDid() override;

 private:
  void clearRound();
  void buildStandard();
  void buildHard();
  void buildDice();
  void buildOperators();
  void buildCards(const std::vector<int>& numbers, eng::Ms delay, float toY);
  void showOptionsAt(eng::Ms ms);
  void dropCounters(int count, int firstIndex, const std::string& picture, float size);
  void crossCounters(int from, int to);
  bool tapCounter(size_t index, const eng::TouchEvent& e);
  void tapCard(size_t index);
  void dropSign(size_t index);
  void winStep(bool caption, std::optional<int> answer);
  void praise(bool caption);
  void openOptions();
  // One-shot timer of the current round: does nothing once a later round has begun.
  void inRound(eng::Ms ms, std::function<void()> fn);

  AddSubTable table_;
  int roundCycle_ = 1;
  int streak_ = 0;
  int maxNumber_ = kAddSubDefaultMax;
  int serial_ = 0;  // counts rounds, so a round's timers know their own
  AddSubKind kind_ = AddSubKind::Standard;
  AddSubTask task_;
  int diceSum_ = 0;
  std::vector<int> diceValues_;
  int placedSigns_ = 0;
  std::vector<Card> cards_;
  std::vector<Counter> counters_;
  std::vector<Box> boxes_;
  std::vector<Sign> signs_;
  std::vector<OperatorRow> rows_;
  eng::Ref<zarn::StyledText> taskText_;
  eng::Ref<eng::ImageButton> optionsButton_;
  eng::Ref<eng::Group> layer_;  // the rounds' objects, under an open overlay
  std::shared_ptr<AddSubOptions> options_;
  eng::SoundId diceSound_{};
};

}  // namespace pellux::games
