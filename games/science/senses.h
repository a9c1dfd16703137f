#pragma once
// 5 Senses ("senses"): an intro of the five senses (tap one to hear what it does), then from its
// play button an endless chain of rounds of three modes that never repeat back to back:
//   1. drag each sense onto a picture of something it perceives;
//   2. tap the body part that serves a named sense;
//   3. tap the sense that a described task needs.
// Every finished round earns one point.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/types.h"
#include "engine/display/image.h"
#include "engine/widgets/image_button.h"
#include "games/base/clip_set.h"
#include "games/base/game_scene.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

// What the game reads from content/senses.json (or the same names built in).
struct SensesTable {
  struct Sense {
    std::string sense, bodyPart;
    std::vector<std::string> pool;  // picture names under images/stickers/
  };
  struct Question {
    std::string text, sense;
  };
  std::vector<Sense> senses;        // sight, taste, smell, hearing, touch
  std::vector<Question> questions;  // question n at [n - 1]

  static SensesTable builtIn();
  // From <folder>/senses.json; the built-in table when the file cannot serve every mode.
  static SensesTable load(const std::string& contentFolder);
  const Sense* bySense(const std::string& sense) const;
};

// The next round's mode: drawn from 1 to 3, again while it equals `lastMode`.
int drawSensesMode(int lastMode, eng::Random& random);

// Layout: the intro ring, mode 1's picture places and icon homes (i from 1 to 5), the answer
// places of mode 2 (mode 3 uses them 30 lower).
eng::Vec2 introPlace(const std::string& sense);
eng::Vec2 sensePicturePlace(int i);
eng::Vec2 senseIconHome(int i);
eng::Vec2 senseChoicePlace(int i);

inline constexpr float kSenseHomeRadius = 10, kSenseDropRadius = 100;

class SensesScene : public GameScene {
 public:
  SensesScene();
  ~SensesScene() override;

  struct Icon {
    std::string sense;
    bool placed = false;
    eng::Ref<eng::Image> icon, pic;
    float origX = 0, origY = 0;
    int touch = 0;
    float offX = 0, offY = 0;
  };
  struct Choice {
    std::string what;  // body part (mode 2) or sense (mode 3)
    bool correct = false;
    eng::Ref<eng::Image> image;
  };

  int lastMode() const { return lastMode_; }
  int placedCount() const { return placedCount_; }
  int defChannel() const { return defClips_.channel(); }
  bool introShowing() const { return intro_ != nullptr; }
  const std::vector<Icon>& icons() const { return icons_; }
  const std::vector<Choice>& choices() const { return choices_; }
  const std::string& asked() const { return asked_; }  // mode 2's sense, mode 3's answer
  int question() const { return question_; }           // mode 3's 1-based question
  const SensesTable& table() const { return table_; }
  const eng::Ref<eng::Group>& introGroup() const { return intro_; }
  const eng::Ref<eng::ImageButton>& playButton() const { return play_; }
  std::vector<ProbeItem> probe() const override;

  void playDef(const std::string& sense);

 protected:
  void onCreate() override;
  void onShowWill() override;
  void onHideDid() override;
  void startPlay() override;
  void startRound() override;

 private:
  void startIntro();
  void leaveIntro();
  void buildDrag();
  void buildBodyPart();
  void buildWhichSense();
  void addLines(const std::string& a, const std::string& b, float size, float y1, float y2);
  void addChoices(const std::vector<std::string>& what, const std::vector<std::string>& pictures,
                  const std::vector<int>& places, float size, float dy);
  bool iconTouch(size_t k, const eng::TouchEvent& e);
  void dropIcon(size_t k);
  void tapChoice(size_t k);
  void stopDef();
  void praiseWin();
  void quietWin();
  void releaseClips();

  SensesTable table_;
  int lastMode_ = 0;
  int placedCount_ = 0;
  int question_ = 0;
  std::string asked_;
  std::vector<Icon> icons_;
  std::vector<Choice> choices_;
  std::vector<eng::Ref<eng::DisplayObject>> lines_;  // the prompt lines and the speaker
  eng::Ref<eng::Group> intro_;
  eng::Ref<eng::ImageButton> play_;
  ClipSet defClips_;  // by sense
};

}  // namespace pellux::games
