#include "games/base/play_kit.h"

#include "core/screen_metrics.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/display/shapes.h"
#include "engine/physics/physics.h"
#include "engine/widgets/image_button.h"
#include "kit/media.h"
#include "kit/particles.h"

namespace pellux::games {

StreakText::StreakText(eng::Group* group, float x, float y, float size, float border, std::string prefix)
    : prefix_(std::move(prefix)) {
  obj_ = zarn::makeCustomText(text(), kGameFont, size, border);
  obj_->x = x;
  obj_->y = y;
  obj_->name = "streakText";
  if (group) group->insert(obj_);
}

void StreakText::set(int n) {
  n_ = n;
  zarn::setCustomText(obj_, text());
}
void StreakText::inc() { set(n_ + 1); }
void StreakText::reset() { set(0); }

eng::Ref<zarn::StyledText> slideText(eng::Group* group, const eng::Scope* scope, const std::string& text, float size,
                                     float border, float x, float fromY, float toY, eng::Ms ms) {
  auto t = zarn::makeCustomText(text, kGameFont, size, border);
  t->x = x;
  t->y = fromY;
  if (group) group->insert(t);
  eng::Tween tw;
  tw.y = toY;
  tw.time = ms;
  tw.ease = eng::Ease::OutBack;
  tw.scope = scope;
  eng::Engine::current().tweens().to(t, tw);
  return t;
}

void popAt(eng::Group* group, const eng::Scope* scope, const std::string& color, float x, float y, int dots,
           bool splatter) {
  zarn::createParticles(group, "dots", color, dots, x, y, scope);
  if (!splatter) return;
  zarn::createSplatter(group, color, x, y, scope);
  auto& e = eng::Engine::current();
  const auto it = sounds.find(e.random().range(1, 2) == 1 ? "squish_quiet1" : "squish_quiet2");
  if (it != sounds.end() && it->second) e.audio().play(it->second);
}

eng::Ref<eng::Rect> staticBox(eng::Group* group, float x, float y, float w, float h, float friction, float bounce) {
  auto r = eng::newRect(group, x, y, w, h);
  r->isVisible = false;
  eng::BodyDef d;
  d.type = eng::BodyType::Static;
  d.friction = friction;
  d.bounce = bounce;
  d.shape = eng::FromBounds{};
  eng::Engine::current().physics().addBody(r, d);
  return r;
}

int drawOtherMode(int lastMode, int modes, eng::Random& random) {
  int mode = random.range(1, modes);
  for (int tries = 0; mode == lastMode && tries < 1000; ++tries) mode = random.range(1, modes);
  if (mode == lastMode) mode = lastMode % modes + 1;
  return mode;
}

eng::Ref<eng::ImageButton> introSkipButton(eng::Group* group, std::function<void()> onSkip) {
  eng::ButtonOpts o;
  o.image = "images/button_blue.png";
  o.w = 181;
  o.h = 94;
  o.pressedW = 180;
  o.pressedH = 93;
  o.label = "Skip";
  o.font = zarn::fontFile(kGameFont);
  o.fontSize = 56;
  o.emboss = true;
  o.onRelease = [onSkip = std::move(onSkip)](const eng::TouchEvent&) { onSkip(); };
  return eng::newImageButton(group, o, screenRight - 140, screenBottom - 100);
}

}  // namespace pellux::games
