#pragma once
// The exit control of the game screens: a small faded X in the top right corner that takes two
// taps. The first tap grows it and shows its "Exit" label; without a second tap within 1200 ms it
// shrinks back. The second tap goes to the main menu, except while a lesson plan runs: then the
// control shrinks back at once and a toast says why.
//
// Its pictures are images/exit.png at 120 x 120 for both states, so a press does not change its
// size; only the first tap's tween does.
#include <optional>

#include "engine/anim/scope.h"
#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/core/types.h"
#include "engine/widgets/image_button.h"

namespace eng {
class Group;
class Image;
class Scene;
}  // namespace eng

namespace zarn {

inline constexpr float kExitRestAlpha = 0.35f;
inline constexpr float kExitRestScale = 0.65f;
inline constexpr float kExitInset = 74;        // from the right and top screen edges
inline constexpr float kExitLabelDrop = 75;    // the label's centre below the control's
inline constexpr eng::Ms kExitHoldMs = 1200;   // how long the grown control waits for the second tap
inline constexpr eng::Ms kExitTweenMs = 300;
inline constexpr eng::Ms kExitFadeMs = 500;    // the cross-fade to the menu
inline constexpr const char* kExitMenuScene = "selectLevel";
inline constexpr const char* kExitRefusal = "Can't exit while following a Lesson Plan";

class ExitControl : public eng::ImageButton {
 public:
  explicit ExitControl(const eng::Scope* scope);

  bool activated = false;
  std::optional<eng::TimerId> timer;  // the pending shrink-back
  float origAlpha = kExitRestAlpha;
  float origScale = kExitRestScale;

  // The "Exit" label beside it; null once it is gone.
  eng::Ref<eng::Image> exitLabel() const { return label_.lock(); }
  void attachLabel(const eng::Ref<eng::Image>& l) { label_ = l; }

  // What a touch released inside the control does.
  void released();

 private:
  void grow();
  void shrinkBack();
  void cancelTimer();
  void tweenTo(float alpha, float scale, float labelAlpha);
  eng::Timers* timers() const;
  eng::Tweens* tweens() const;

  eng::Weak<eng::Image> label_;
  const eng::Scope* scope_;
  eng::ScopeRef owner_;  // tells whether scope_ still lives
  eng::TweenId controlTween_ = 0, labelTween_ = 0;
};

// Builds the control ("exitControl") and its label ("exitLabel") into the group and returns the
// control. Its shrink-back timer and tweens belong to `scope` (the scene's).
eng::Ref<ExitControl> makeExitUI(eng::Group* group, const eng::Scope* scope);
// Into the scene's view, with the scene's scope.
eng::Ref<ExitControl> makeExitUI(eng::Scene& scene);

}  // namespace zarn
