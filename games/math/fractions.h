#pragma once
// Fractions ("fractions"): twelve shapes, each picture showing a fraction of a circle, square or
// triangle, drift and bounce without gravity in a box above the prompt. The prompt shows and says
// a fraction; a tap on a shape that shows it replaces that shape and asks a new fraction. Endless
// mode keeps a streak and never ends; Timed mode (the mode button) counts a score for 30 seconds,
// then praises and gives two points.
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/core/types.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "games/base/game_scene.h"
#include "kit/text.h"

namespace eng {
class Random;
}

namespace pellux::games {

inline constexpr int kFractionSlots = 12, kTimedSeconds = 30;
inline constexpr float kShapeSize = 150, kKeepSpeed = 36;

struct ShapeRow {
  std::string kind;  // "circle", "square", "triangle"
  std::string code;  // numerator then denominator: "34"
};
// The 16 rows a new shape is drawn from, uniformly.
const std::vector<ShapeRow>& fractionShapeTable();
// "34" -> "3/4".
std::string fractionText(const std::string& code);
// The voice clip of a code: "fractions/34".
std::string fractionClip(const std::string& code);
// Whether two codes stand for the same value ("12" and "24"): a shape showing half is right
// whenever one half is asked, whatever its parts.
bool sameFraction(const std::string& a, const std::string& b);
// One component of the keep-moving step: below 36 (leftward included) it becomes -36 when it is
// below `draw` (a whole number from -1 to 1), else +36; otherwise it is kept.
float keepMoving(float v, int draw);

class FractionsScene : public GameScene {
 public:
  FractionsScene();

  struct Shape {
    eng::Ref<eng::Image> image;
    std::string kind, what, color;
    int slot = 0;
    bool tapped = false;
  };

  // State, for scripted sessions.
  int mode() const { return mode_; }  // 1 Endless, 2 Timed
  int count() const { return count_; }
  int secondsLeft() const { return secondsLeft_; }
  bool timedOver() const { return timedOver_; }
  const std::string& targetCode() const { return targetCode_; }
  const std::vector<Shape>& shapes() const { return shapes_; }  // slot k at [k - 1]
  const eng::Ref<zarn::StyledText>& prompt() const { return prompt_; }
  const eng::Ref<zarn::StyledText>& countText() const { return countText_; }
  const eng::Ref<zarn::StyledText>& timerText() const { return timerText_; }
  const eng::Ref<eng::Image>& modeButton() const { return modeButton_; }
  const eng::Ref<zarn::StyledText>& modeLabel() const { return modeLabel_; }
  // The mode button's release.
  void toggleMode();
  std::vector<ProbeItem> probe() const override;

 protected:
  void onCreate() override;
  void onShowWill() override;
  void startRound() override;
  void onHideWill() override;

 private:
  void newShape(int slot);
  void removeShape(Shape& s);
  void ask();
  void tap(int slot);
  void keepStep();
  void countdown();
  void endTimed();
  void showCount();
  void startCountdown();

  std::vector<std::string> colors_;
  std::vector<ShapeRow> table_;
  int mode_ = 1;
  int count_ = 0;
  int secondsLeft_ = 0;
  bool timedOver_ = false;
  bool firstPrompt_ = true;
  std::string targetCode_;
  std::vector<Shape> shapes_;
  float countRestX_ = 0, countRestY_ = 0;
  eng::TimerId keepTimer_ = 0, countdownTimer_ = 0;
  eng::Ref<zarn::StyledText> prompt_, countText_, timerText_, modeLabel_, caption_;
  eng::Ref<eng::Image> modeButton_;
  std::vector<eng::Ref<eng::Rect>> box_;
};

}  // namespace pellux::games
