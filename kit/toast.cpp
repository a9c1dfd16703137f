#include "kit/toast.h"

#include <cmath>

#include "core/screen_metrics.h"
#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/display/stage.h"
#include "kit/text.h"

namespace zarn {

void showToast(const std::string& text, float size, double ms, float lift) {
  auto& engine = eng::Engine::current();
  auto t = makeCustomText(text, "PoetsenOne-Regular", size, std::ceil(size / 16));
  engine.stage().insert(t);
  t->x = screenMiddleX;
  t->y = screenBottom + 50;

  // The toast belongs to no scene: its tweens die with the object, and the fade removes it.
  eng::Tween rise;
  rise.y = screenBottom - lift;
  rise.time = 350;
  rise.ease = eng::Ease::OutBack;
  engine.tweens().to(t, rise);

  eng::Tween fade;
  fade.alpha = 0;
  fade.delay = ms;
  fade.time = 150;
  fade.onComplete = [](eng::DisplayObject& o) { o.removeSelf(); };
  engine.tweens().to(t, fade);
}

}  // namespace zarn
