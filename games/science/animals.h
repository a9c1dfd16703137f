#pragma once
// Animals ("animals"): the child sorts animals into the five classes and tells warm-blooded from
// cold-blooded ones, in an endless chain of rounds of three modes that never repeat back to back:
//   1. drag four class names onto their pictures (each right drop plays that class's definition);
//   2. tap the warm-blooded (or cold-blooded) animal among four pictures;
//   3. tap the animal of a named class among four pictures, one per class.
// Every visit opens with mode 1; every finished round earns one point.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/types.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "games/base/drag.h"
#include "games/base/clip_set.h"
#include "games/base/game_scene.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

// What the game reads from content/animals.json (or the same values built in, when the file is
// unusable).
struct AnimalsTable {
  struct Class {
    std::string key;        // "mammal": prompts, captions, the which-clip
    std::string label;      // "mammals": the label's text and its clip
    std::string picture;    // the class picture of mode 1
    eng::Ms wait = 4500;    // after the last label of a round, when it is this class
    std::string labelClip;  // "animals/mammals"
    std::string whichClip;  // "animals/which_mammal"
    std::string defClip;    // "animals/mammal_def", loaded at create
    std::vector<std::string> pool;  // picture names of mode 3
  };
  std::vector<Class> classes;
  std::vector<std::string> warmPool, coldPool;   // picture names of mode 2
  std::map<std::string, std::string> pictures;   // picture name -> path
  std::map<std::string, std::string> clips;      // "draglabels", "which_cold" ... -> clip name

  static AnimalsTable builtIn();
  // From <folder>/animals.json; the built-in table when the file cannot serve every mode.
  static AnimalsTable load(const std::string& contentFolder);

  const Class* byLabel(const std::string& label) const;
  const Class* byKey(const std::string& key) const;
  // images/animals/<name>.png unless the table names another file.
  std::string picture(const std::string& name) const;
  // The clip name for a key of `clips`; "animals/<key>" when the table has none.
  std::string clip(const std::string& key) const;
};

// The next round's mode: drawn from 1 to 3, again while it equals `lastMode`; the first round of
// a visit is mode 1 whatever was drawn (and clears `firstRound`).
int drawAnimalsMode(int lastMode, bool& firstRound, eng::Random& random);

// Mode 1: the four label names of a round (the fifth class sits out), in column order.
std::vector<std::string> planLabelRound(const AnimalsTable& table, eng::Random& random);
// Mode 1: the row (1 to n, top first) of each of n labels in the column, shuffled apart from the
// pictures' places so that a label's row tells nothing about its picture.
std::vector<int> planLabelRows(size_t n, eng::Random& random);

// Mode 3: four classes, one picture of each; the answer (class `key`) first.
struct ClassRound {
  std::string key;
  std::vector<std::string> pictures;  // the answer first
  std::vector<std::string> classes;   // the class key of each picture
};
ClassRound planClassRound(const AnimalsTable& table, eng::Random& random);

// Mode 2: one picture of the asked pool and three of the other.
struct BloodRound {
  bool warm = false;
  std::vector<std::string> pictures;  // the answer first
};
BloodRound planBloodRound(const AnimalsTable& table, eng::Random& random);

// "Which animal is a mammal?", "Which animal is an amphibian?".
std::string classPrompt(const std::string& key);
std::string bloodPrompt(bool warm);   // "Which animal is warm-blooded?"
std::string bloodCaption(bool warm);  // "Warm-blooded"

// Layout of mode 1: label i (1 to 4) of the column, its class picture and its goal box.
eng::Vec2 labelHome(int i);
eng::Vec2 classPicturePlace(int i);
eng::Vec2 goalPlace(int i);
// The four places of the picture grid of modes 2 and 3 (q from 1 to 4).
eng::Vec2 choicePlace(int q);

// Drop radii of mode 1: unjudged near home, right near the own goal box or the own picture.
inline constexpr float kLabelHomeRadius = 10, kGoalRadius = 95, kPictureRadius = 125;

class AnimalsScene : public GameScene {
 public:
  AnimalsScene();
  ~AnimalsScene() override;

  struct DragLabel {
    std::string what;  // the label name
    bool placed = false;
    eng::Ref<eng::Group> label;  // the box and the word, dragged together
    eng::Ref<zarn::StyledText> word;
    eng::Ref<eng::RoundedRect> goal;
    eng::Ref<eng::Image> animal;
    float origX = 0, origY = 0;
    int row = 0;    // its place in the column, 1 at the top
    int touch = 0;  // the touch dragging it (0: none)
  };
  struct Choice {
    std::string what;  // the picture name
    bool correct = false;
    eng::Ref<eng::Image> image;
  };

  // State, for scripted sessions.
  int lastMode() const { return lastMode_; }
  bool firstRound() const { return firstRound_; }
  int placedCount() const { return placedCount_; }
  int defChannel() const { return defClips_.channel(); }
  const std::vector<DragLabel>& labels() const { return labels_; }
  const std::vector<Choice>& choices() const { return choices_; }
  // Mode 3's class key, or mode 2's "warm" / "cold"; empty in mode 1.
  const std::string& asked() const { return asked_; }
  const AnimalsTable& table() const { return table_; }
  std::vector<ProbeItem> probe() const override;

 protected:
  void onCreate() override;
  void onHideDid() override;
  void startRound() override;

 private:
  void buildLabels();
  void buildClassQuestion();
  void buildBloodQuestion();
  void addPrompt(const std::string& text, float size, float toY);
  void addChoices(const std::vector<std::string>& pictures);
  void beginDrag(size_t index);
  void dropLabel(size_t index, eng::DisplayObject& label, const DropVerdict& v);
  void tapChoice(size_t index);
  void showAnswer(const Choice& answer, const std::string& caption);
  void playDef(const std::string& label);
  void stopDef();
  void praiseWin();
  void quietWin();
  void releaseClips();

  AnimalsTable table_;
  int lastMode_ = 0;
  bool firstRound_ = true;
  int placedCount_ = 0;
  std::string asked_;
  std::vector<DragLabel> labels_;
  std::vector<Choice> choices_;
  eng::Ref<zarn::StyledText> prompt_;
  ClipSet defClips_;  // by label name
};

}  // namespace pellux::games
