#pragma once
// Small pieces that many games build their rounds from: the streak (or score) counter, captions
// that slide in, the pop burst, an intro's Skip button, and invisible static bodies for physics boxes.
#include <functional>
#include <string>

#include "engine/anim/scope.h"
#include "engine/anim/tweens.h"
#include "engine/core/types.h"
#include "kit/text.h"

namespace eng {
class Group;
class ImageButton;
class Random;
class Rect;
}  // namespace eng

namespace pellux::games {

inline constexpr const char* kGameFont = "PoetsenOne-Regular";

// "Streak: <n>" (or another prefix, such as "Score: "): right answers in a row; a wrong one
// resets it. The text lives in the group it was made in.
class StreakText {
 public:
  StreakText(eng::Group* group, float x, float y, float size = 60, float border = 4,
             std::string prefix = "Streak: ");
  void inc();
  void reset();
  void set(int n);
  int value() const { return n_; }
  std::string text() const { return prefix_ + std::to_string(n_); }
  const eng::Ref<zarn::StyledText>& object() const { return obj_; }

 private:
  std::string prefix_;
  int n_ = 0;
  eng::Ref<zarn::StyledText> obj_;
};

// A styled text in the game font at (x, fromY) moving to (x, toY) in `ms` (out-back), tied to
// `scope`. Captions usually drop from above or rise from below the screen.
eng::Ref<zarn::StyledText> slideText(eng::Group* group, const eng::Scope* scope, const std::string& text, float size,
                                     float border, float x, float fromY, float toY, eng::Ms ms = 600);

// "dots" particles (n + 1 of them) in the colour word at (x, y); with `splatter`, a paint splash
// and one of the two quiet squish sounds as well.
void popAt(eng::Group* group, const eng::Scope* scope, const std::string& color, float x, float y, int dots,
           bool splatter);

// A mode from 1 to `modes` other than `lastMode` (any when `lastMode` is 0): draws until it differs,
// so a seeded generator gives the same modes as drawing by hand. The bound of 1000 redraws only
// guards a broken generator; then the mode after `lastMode` is taken.
int drawOtherMode(int lastMode, int modes, eng::Random& random);

// The Skip button of a game's intro, in the lower right corner, in `group`.
eng::Ref<eng::ImageButton> introSkipButton(eng::Group* group, std::function<void()> onSkip);

// An invisible static body of w x h centred on (x, y), in `group`.
eng::Ref<eng::Rect> staticBox(eng::Group* group, float x, float y, float w, float h, float friction, float bounce);

}  // namespace pellux::games
