#pragma once
// Dinosaurs & Fossils ("dinosaurs"): a spoken slideshow of six pictures (with a Skip button), then
// an endless chain of rounds of four modes that never repeat back to back:
//   1. pick the animal that a spoken description fits (always the first round of a visit);
//   2. tap the two carnivores, or the two herbivores;
//   3. drag name labels onto three pictures (the fourth label has no picture);
//   4. pick the fossil of the animal shown.
// Every finished round earns one point.
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/widgets/image_button.h"
#include "games/base/clip_set.h"
#include "games/base/drag.h"
#include "games/base/game_scene.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

// What the game reads from content/dinos.json (or the keys' own paths, when the file is unusable).
struct DinosTable {
  struct Dino {
    std::string key, caption, labelCaption;
    bool an = false;   // takes the "an" clips
    std::string diet;  // "carnivore", "herbivore" or ""
    std::string picture, fossil;       // fossil "" when there is none
    std::string nameClip, descClip;    // "dinos/trex", "dinos/trex_desc"
  };
  struct Slide {
    std::string picture;
    eng::Ms ms = 0;
    float offset = 0;  // moved by this on extra-wide screens
  };
  std::vector<Dino> dinos;
  std::vector<Slide> slides;

  static DinosTable builtIn();
  // From <folder>/dinos.json; the built-in table when the file cannot serve every mode.
  static DinosTable load(const std::string& contentFolder);
  const Dino* byKey(const std::string& key) const;
  std::vector<std::string> withDiet(const std::string& diet) const;
  std::vector<std::string> withFossil() const;
};

// The next round's mode: drawn from 1 to 4, again while it equals `lastMode`; the first round of a
// visit is mode 1 whatever was drawn (and clears `firstRound`).
int drawDinosMode(int lastMode, bool& firstRound, eng::Random& random);

// Modes 1 and 4: the answer first, then the other choices (four in all).
std::vector<std::string> planDescribeRound(const DinosTable& table, eng::Random& random);
std::vector<std::string> planFossilRound(const DinosTable& table, eng::Random& random);

// Mode 2: heads asks for carnivores; the two asked first, then two of the other diet.
struct DietRound {
  bool carnivores = true;
  std::vector<std::string> keys;  // the first two are right
};
DietRound planDietRound(const DinosTable& table, eng::Random& random);

// Mode 3: four keys; the first three have pictures in `cells` (0 to 2, shuffled); `slots` gives
// each label's place in the row (0 leftmost to 3), shuffled apart from the pictures, so the label
// without a picture can stand anywhere.
struct LabelRound {
  std::vector<std::string> keys;
  std::vector<int> cells, slots;
};
LabelRound planLabelRound(const DinosTable& table, eng::Random& random);

// The clips said after a right answer, by the article rule.
std::string describesClip(bool an, eng::Random& random);
std::string fossilOpening(bool an, bool heads);

// Layout: the four choice cells of modes 1 and 2 (q 0 to 3), the three picture cells of mode 3,
// the label row (slot 0 to 3), the fossil row (slot 0 to 3) and its button size.
eng::Vec2 dinoChoiceCell(int q);
eng::Vec2 dinoPictureCell(int cell);
eng::Vec2 dinoLabelSlot(int slot);
eng::Vec2 fossilSlot(int slot);
float fossilSize();
float fossilAnswerSize(float centreY);

inline constexpr float kDinoLabelHomeRadius = 10, kDinoLabelHitRadius = 160;
inline constexpr float kDinoLabelPictureSize = 360, kDinoChoiceSize = 360, kDinoChoicePicture = 420;

class DinosaursScene : public GameScene {
 public:
  DinosaursScene();
  ~DinosaursScene() override;

  struct Choice {
    std::string what, name;  // the key (mode 2: what is the caption)
    bool correct = false;
    eng::Ref<eng::ImageButton> button;
    eng::Ref<eng::Image> dino;           // modes 1 and 2
    eng::Ref<zarn::StyledText> text;     // modes 1 and 2
  };
  struct DragLabel {
    std::string what, name;  // the key
    eng::Ref<eng::Group> label;  // the box and the word, dragged together
    eng::Ref<zarn::StyledText> word;
    eng::Ref<eng::Image> goal;   // the animal's picture
    bool placed = false;
    float origX = 0, origY = 0;
    int touch = 0;  // the touch dragging it (0: none)
  };

  // State, for tests and scripted sessions.
  int lastMode() const { return lastMode_; }
  bool firstRound() const { return firstRound_; }
  int placedCount() const { return placedCount_; }
  int defChannel() const { return defClips_.channel(); }
  bool introShowing() const { return intro_ != nullptr; }
  int slideIndex() const { return slide_; }  // slides shown so far
  const std::vector<Choice>& choices() const { return choices_; }
  const std::vector<DragLabel>& labels() const { return labels_; }
  const std::string& answer() const { return answer_; }  // modes 1 and 4
  bool askedCarnivores() const { return carnivores_; }
  const eng::Ref<eng::ImageButton>& skipButton() const { return skip_; }
  const eng::Ref<eng::Image>& fossilPicture() const { return fossilPicture_; }
  const DinosTable& table() const { return table_; }
  std::vector<ProbeItem> probe() const override;

 protected:
  void onCreate() override;
  void onShowWill() override;
  void startPlay() override;
  void onHideDid() override;
  void startRound() override;

 private:
  void slideStep();
  void endIntro();
  void buildDescribe();
  void buildDiet();
  void buildLabels();
  void buildFossils();
  void addChoices(const std::vector<std::string>& keys, int rightCount);
  void tapChoice(size_t index);
  void tapFossil(size_t index);
  void hideChoice(Choice& c);
  void moveToCentre(const Choice& c);
  void fadeOthers(const Choice& keep, bool keepCorrect);
  void dropLabel(size_t index, eng::DisplayObject& label, const DropVerdict& v);
  void layBoard(const std::string& picture);
  void praiseWin(eng::Ms delay);
  void quietWin();

  DinosTable table_;
  int lastMode_ = 0;
  bool firstRound_ = true;
  int placedCount_ = 0;
  int rightFound_ = 0;
  bool carnivores_ = true;
  std::string answer_;
  std::vector<Choice> choices_;
  std::vector<DragLabel> labels_;
  eng::Ref<eng::Image> fossilPicture_;
  eng::Ref<eng::Rect> cover_;
  eng::Ref<eng::Group> intro_;
  eng::Ref<eng::ImageButton> skip_;
  int slide_ = 0;
  eng::TimerId slideTimer_ = 0;
  ClipSet defClips_;  // "intro" and "<key>_desc"
};

}  // namespace pellux::games
