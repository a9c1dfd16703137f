#pragma once
// The base of the drifting games: things float and bounce without gravity in a box above a bottom
// bar, the bar names what to tap, and a mode button switches between Endless (a streak, no round
// ever ends) and Timed (a score for 30 seconds, then short praise, the owl and two points).
//
// A game writes its board: `fillBoard` (one item per slot), `ask` (the next target), `clearBoard`
// (the end of a Timed round) and `drifters` (the objects the keep-moving step pushes). The base owns
// the bar, the walls, the modes, the countdown and the keep-moving step.
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "games/base/game_scene.h"
#include "kit/text.h"

namespace pellux::games {

inline constexpr int kDriftTimedSeconds = 30;
inline constexpr float kDriftKeepSpeed = 36;

// One component of the keep-moving step: below 36 (leftward included) it becomes -36 when it is
// below `draw` (a whole number from -1 to 1), else +36; otherwise it is kept.
float keepMoving(float v, int draw);

class DriftGame : public GameScene {
 public:
  enum Mode { Endless = 1, Timed = 2 };

  struct BarLook {
    std::string promptName = "prompt";
  float promptSize = 140, promptBorder = -2;
    std::string button = "images/button_blue.png";
    float buttonW = 250, buttonH = 80;
  };

  // State, for scripted sessions.
  int mode() const { return mode_; }
  int count() const { return count_; }
  int secondsLeft() const { return secondsLeft_; }
  bool timedOver() const { return timedOver_; }
  const eng::Ref<zarn::StyledText>& prompt() const { return prompt_; }
  const eng::Ref<zarn::StyledText>& countText() const { return countText_; }
  const eng::Ref<zarn::StyledText>& timerText() const { return timerText_; }
  const eng::Ref<eng::Image>& modeButton() const { return modeButton_; }
  const eng::Ref<zarn::StyledText>& modeLabel() const { return modeLabel_; }
  const eng::Ref<zarn::StyledText>& caption() const { return caption_; }
  // The mode button's release.
  void toggleMode();

 protected:
  DriftGame(GameConfig cfg, BarLook look);

  // ---- What a drifting game writes ------------------------------------------------------------
  virtual void layExtras() {}            // more of the bar (after the walls)
  virtual void fillBoard() = 0;          // an item in every slot
  virtual void ask() = 0;                // draws and shows the next target
  virtual void clearBoard() = 0;         // removes every item (a Timed round's end)
  virtual std::vector<eng::DisplayObject*> drifters() const = 0;
  // Bar objects besides the prompt, counter, timer and mode button: shown at each round, hidden at
  // a Timed round's end, brought in front of the items.
  virtual std::vector<eng::Ref<eng::DisplayObject>> extraBar() const { return {}; }

  // ---- Helpers --------------------------------------------------------------------------------
  // A right answer: the count grows and the counter shows it.
  void countRight();
  // A wrong answer: the streak goes (Endless only), `spring`, "wrong", the try-again praise.
  void answerWrong();
  // The bar in front of the items (and the exit control in front of all).
  void barToFront();
  // The press of a bar button: 0.95 and back to 1 in 300 ms.
  void press(const eng::Ref<eng::DisplayObject>& button);
  // A right item leaves: `t` runs on `moved`; then, while the scene is active, `gone` fades out
  // after 800 ms in 200 ms and is removed.
  void popAway(const eng::Ref<eng::DisplayObject>& moved, eng::Tween t, const eng::Ref<eng::DisplayObject>& gone);
  // Whether a refill after a right answer may still happen.
  bool refillDue() const { return sceneActive() && !timedOver_; }

  void onCreate() override;
  void onShowWill() final;
  void startRound() final;
  void onHideWill() final;

 private:
  void showCount();
  void startCountdown();
  void countdown();
  void keepStep();
  void endTimed();

  BarLook look_;
  int mode_ = Endless;
  int count_ = 0;
  int secondsLeft_ = 0;
  bool timedOver_ = false;
  float countRestX_ = 0, countRestY_ = 0;
  eng::TimerId keepTimer_ = 0, countdownTimer_ = 0;
  eng::Ref<zarn::StyledText> prompt_, countText_, timerText_, modeLabel_, caption_;
  eng::Ref<eng::Image> modeButton_;
  std::vector<eng::Ref<eng::Rect>> box_;
};

}  // namespace pellux::games
