#pragma once
// Photosynthesis ("photosynth"): a spoken slideshow that Skip cuts short, then rounds in a fixed
// cycle of five: grow the plant (catch sunlight, water and carbon dioxide, leave the rest), label
// the parts of a diagram, a question, what is missing from a diagram, and another question.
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

namespace pellux::games {

// What the game reads from content/photo.json.
struct PhotoTable {
  struct Part {
    std::string key, caption, label;
    eng::Vec2 goal;  // from the diagram's centre
    std::string nameClip, defClip, missingClip, missingPicture;
  };
  struct Item {
    std::string item, picture;
    bool feeds = false;
  };
  struct Answer {
    std::string text, picture;  // picture empty for text answers
  };
  struct Question {
    int id = 0;
    bool pictures = false;
    std::string text, clip, answerClip;
    std::vector<Answer> answers;  // the right one first
  };
  struct Slide {
    std::string picture;
    eng::Ms ms = 0;
    float offset = 0;  // added to its place on extra-wide screens
  };
  std::vector<Part> parts;
  std::vector<Item> items;
  std::vector<Question> questions;
  std::vector<Slide> slides;
  std::string introClip;
  std::vector<std::string> clipNames;  // every other clip key of the table ("long", "oops1" ...)
  std::string clip(const std::string& key) const;  // "photo/<key>" unless the table names another

  static PhotoTable load(const std::string& contentFolder);
  const Part* part(const std::string& key) const;
  const Part* byLabel(const std::string& label) const;
  bool usable() const;

 private:
  std::vector<std::pair<std::string, std::string>> clips_;
};

// The round of each position of the cycle (1 to 5).
enum class PhotoRound { Grow, Label, Question, Missing };
PhotoRound photoRoundAt(int cyclePosition);
// How long the fifth label waits before the praise, by the label placed last.
eng::Ms lastLabelWait(const std::string& label);
// How long after the spoken answer a question's round is won.
eng::Ms answerWait(int id);

// Layout (content units).
eng::Vec2 chloroplastPlace();
eng::Vec2 diagramCentre();
float growLaneY(int lane);  // lanes 0 to 2
eng::Vec2 slidePlace(float offset);

inline constexpr float kFeedRadius = 200, kPhotoGoalRadius = 95, kPhotoHomeRadius = 10;

class PhotosynthScene : public GameScene {
 public:
  PhotosynthScene();
  ~PhotosynthScene() override;

  struct GrowItem {
    std::string what;
    bool placed = false;
    eng::Ref<eng::Image> image;
    int touch = 0;
    eng::Vec2 grab;
  };
  struct DragLabel {
    std::string what;
    bool placed = false;
    eng::Ref<eng::Group> label;
    eng::Ref<zarn::StyledText> word;
    eng::Ref<eng::RoundedRect> goal;
    float origX = 0, origY = 0;
  };
  struct Choice {
    std::string what;
    bool correct = false;
    eng::Ref<eng::ImageButton> button;
    eng::Ref<eng::DisplayObject> text;  // the caption or picture laid over it
  };

  bool introShowing() const { return intro_ != nullptr; }
  int cyclePosition() const { return cyclePosition_; }
  int placedCount() const { return placedCount_; }
  int growSteps() const { return growSteps_; }
  int fed(const std::string& kind) const;
  int defChannel() const { return defClips_.channel(); }
  const std::vector<int>& questionOrder() const { return questionOrder_; }
  int questionIndex() const { return questionIndex_; }
  const PhotoTable::Question* asked() const;
  const std::string& missing() const { return missing_; }
  const std::vector<GrowItem>& items() const { return items_; }
  const std::vector<DragLabel>& labels() const { return labels_; }
  const std::vector<Choice>& choices() const { return choices_; }
  const eng::Ref<eng::Image>& chloroplast() const { return chloroplast_; }
  const PhotoTable& table() const { return table_; }
  std::vector<ProbeItem> probe() const override;
  // Ends the intro as its Skip button does.
  void skipIntro() { endIntro(); }

 protected:
  void onCreate() override;
  void onShowWill() override;
  void onShowDid() override;
  void startPlay() override;
  void onHideDid() override;
  void startRound() override;

 private:
  // Intro.
  void slideStep();
  void endIntro();
  // Rounds.
  void clearRound();
  eng::Ref<eng::Rect> skyPanel();
  void buildGrow();
  void spawnTick();
  void spawnItem(int lane);
  void dropItem(size_t index);
  void growStep(bool big);
  void buildLabels();
  void dropLabel(size_t index, eng::DisplayObject& label, const DropVerdict& v);
  void buildQuestion();
  void buildMissing();
  void addTextChoices(const std::vector<std::string>& captions, float size);
  void tapChoice(size_t index);
  void playDef(const std::string& key) { defClips_.play(key); }
  void quietWin();
  void praiseWin(eng::Ms pause);

  PhotoTable table_;
  int cyclePosition_ = 0;
  std::vector<int> questionOrder_;  // indices into table_.questions, shuffled once
  int questionIndex_ = 0;
  bool firstGrow_ = true;
  int placedCount_ = 0;
  int growSteps_ = 0;
  int fedSun_ = 0, fedWater_ = 0, fedCo_ = 0;
  std::string missing_;
  eng::Ref<eng::Rect> cover_;
  eng::Ref<eng::Group> intro_;
  eng::Ref<eng::ImageButton> skip_;
  size_t slide_ = 0;
  eng::TimerId slideTimer_ = 0, spawnTimer_ = 0;
  eng::Ref<eng::Image> roundBg_, chloroplast_, diagram_;
  std::vector<GrowItem> items_;
  std::vector<DragLabel> labels_;
  std::vector<Choice> choices_;
  ClipSet defClips_;  // intro, the five definitions, the five missing-part clips
};

}  // namespace pellux::games
