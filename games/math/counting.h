#pragma once
// Skip Counting ("counting"): bubbles carrying the multiples of a step fall into a box; the child
// pops them in counting order, each number flying into a row at the top and being spoken. A full
// count earns praise, one point and a celebration; then a "Count by:" chooser picks the next step,
// and the choice ends the round.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/display/image.h"
#include "games/base/game_scene.h"
#include "kit/text.h"

namespace eng {
class Random;
class Rect;
}  // namespace eng

namespace pellux::games {

// What the game reads from content/counting.json (or the same values built in, when the file
// cannot be read).
struct CountingTable {
  struct Step {
    int step = 0;
    int goal = 20;
    std::string button;  // images/counting/<n>.png
    std::string clip;    // "counting/voice_countby<n>"
  };
  std::vector<Step> steps;  // the chooser's order and the range of every random draw
  std::vector<int> firstSteps = {2, 5};  // a visit's first round starts on an easy step
  std::string randomButton = "images/counting/random.png";
  std::vector<std::pair<std::string, std::string>> bubbles;  // colour word, picture
  std::map<int, std::string> numberClips;                   // value -> "numbers/<value>"

  static CountingTable builtIn();
  // From <folder>/counting.json; the built-in table when the file is unusable.
  static CountingTable load(const std::string& contentFolder);
  const Step* find(int step) const;
  // A visit's first step: one of `firstSteps` that the table holds (any step when none is).
  int drawFirstStep(eng::Random& random) const;
  std::string numberClip(int value) const;  // "numbers/<value>" when the table has none
};

// Bubbles in a round: 10 for steps 6 to 9, else 20.
int countGoalFor(int step);

// One bubble of a round as drawn, before anything is made.
struct BubblePlan {
  int what = 0;
  std::string color;
  std::string picture;
  float x = 0, y = 0;
};
// The round for `step` with `goal` bubbles, k x step for k = 1..goal in this order, each with a
// random colour, x from screenLeft + 50 to screenRight - 50 and y from screenTop - 500 to
// screenTop - 100 (whole numbers).
std::vector<BubblePlan> planBubbles(const CountingTable& table, int step, int goal, eng::Random& random);

// Where the `slot`-th popped label rests in the count row, and at what scale. The last slot's
// centre stays this far left of the exit control.
inline constexpr float kRowClearance = 45;
struct RowSlot {
  float x, y, scale;
};
RowSlot countRowSlot(int slot, int goal);

// A bubble picture that takes touches only inside its circle.
class BubbleImage : public eng::Image {
 public:
  using eng::Image::Image;
  bool hitLocal(eng::Vec2 p) const override;
};

class CountingScene : public GameScene {
 public:
  CountingScene();

  struct Bubble {
    eng::Ref<BubbleImage> image;
    eng::Ref<zarn::StyledText> label;
    int what = 0;
    std::string color;
    bool popped = false;
  };

  // State, for scripted sessions.
  std::optional<int> countStep() const { return countStep_; }
  int countGoal() const { return countGoal_; }
  int nextCount() const { return nextCount_; }
  bool chooserLocked() const { return chooserLocked_; }
  const std::vector<Bubble>& bubbles() const { return bubbles_; }
  // The chooser's buttons in step order, the Random button last; empty while none shows.
  std::vector<eng::Ref<eng::DisplayObject>> chooserButtons() const;
  const CountingTable& table() const { return table_; }
  std::vector<ProbeItem> probe() const override;

 protected:
  void onShowDid() override;
  void startRound() override;

 private:
  void buildBox();
  void tapBubble(size_t index);
  void endCount();
  void choose(const eng::Ref<eng::DisplayObject>& button, int step);
  void followLabels();

  CountingTable table_;
  std::optional<int> countStep_;
  int countGoal_ = 20;
  int nextCount_ = 1;
  bool chooserLocked_ = false;
  std::vector<Bubble> bubbles_;
  std::vector<eng::Ref<eng::DisplayObject>> endObjects_;
  std::vector<eng::Ref<eng::DisplayObject>> chooser_;
  std::vector<eng::Ref<eng::Rect>> box_;
  eng::Ref<eng::Group> bubbleLayer_, labelLayer_;
};

}  // namespace pellux::games
