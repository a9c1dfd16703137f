/*
 * Drives one button between a resting and a grown look, with `activated` as the state. A touch
 * goes from the button's onRelease to released(), which either calls grow() or settles the second
 * tap. The timer started by grow() and a refused exit both return through shrinkBack(), and each
 * change of look passes through tweenTo(). Timers and tweens are reached through accessors that
 * give null once the owning scope has ended, so `scope_` is not handed out after that.
 */
#include "kit/exit_control.h"

#include "core/lesson.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/scene/scenes.h"
#include "kit/media.h"
#include "kit/toast.h"

namespace zarn {

namespace {

constexpr float kExitSize = 120;
constexpr float kLabelW = 120, kLabelH = 31;
constexpr float kRefusalSize = 54;
constexpr double kRefusalMs = 2400;

// Runs while the base class is still being constructed, so it may store `self` but must not use
// it.
eng::ButtonOpts exitOpts(ExitControl* self) {
  eng::ButtonOpts o;
  o.image = "images/exit.png";
  o.pressedImage = "images/exit.png";
  o.w = o.h = kExitSize;
  o.pressedW = o.pressedH = kExitSize;
  // The button owns this callback, so `self` lives as long as it can be called.
  o.onRelease = [self](const eng::TouchEvent&) { self->released(); };
  return o;
}

void playClick() {
  // find() rather than [], which would add an empty entry to the shared table for a missing sound.
  auto it = sounds.find("click");
  if (it != sounds.end() && it->second) eng::Engine::current().audio().play(it->second);
}

}  // namespace

ExitControl::ExitControl(const eng::Scope* scope) : eng::ImageButton(exitOpts(this)), scope_(scope), owner_(scope) {}

eng::Timers* ExitControl::timers() const {
  eng::Engine* e = eng::Engine::currentOrNull();
  return e && owner_.alive() ? &e->timers() : nullptr;
}

eng::Tweens* ExitControl::tweens() const {
  eng::Engine* e = eng::Engine::currentOrNull();
  return e && owner_.alive() ? &e->tweens() : nullptr;
}

void ExitControl::released() {
  // A release that arrives after the scene's scope is gone changes nothing.
  if (!owner_.alive() || removed()) return;
  toFront();
  // The label is raised after the control, so it ends up in front of it.
  if (auto l = exitLabel(); l && l->parent()) l->toFront();

  if (!activated) {
    grow();
    return;
  }
  // The pending shrink-back has to go first, or it would still fire after this tap has been
  // handled.
  cancelTimer();
  if (core::lesson::hideExitButton()) {
    activated = false;
    shrinkBack();
    showToast(kExitRefusal, kRefusalSize, kRefusalMs, screenMiddleY);
    return;
  }
  eng::Engine::current().scenes().go(kExitMenuScene, eng::Effect::CrossFade, kExitFadeMs);
}

void ExitControl::grow() {
  activated = true;
  playClick();
  tweenTo(1, 1, 1);
  eng::Timers* t = timers();
  if (!t) return;
  // A weak pointer keeps the timer from extending the control's life; the callback gives up if the
  // control is gone or removed.
  eng::Weak<eng::DisplayObject> weak = shared_from_this();
  timer = t->after(
      kExitHoldMs,
      [weak](const eng::TimerEvent&) {
        auto obj = weak.lock();
        if (!obj || obj->removed()) return;
        auto* self = static_cast<ExitControl*>(obj.get());
        // This timer has fired, so its id is dropped and a later cancelTimer() has nothing to
        // cancel.
        self->timer.reset();
        self->activated = false;
        self->shrinkBack();
      },
      scope_);
}

void ExitControl::shrinkBack() { tweenTo(origAlpha, origScale, 0); }

void ExitControl::cancelTimer() {
  if (!timer) return;
  if (eng::Timers* t = timers()) t->cancel(*timer);
  timer.reset();
}

// Needs a control held by a shared pointer, because of shared_from_this(); it cannot be called
// from the constructor.
void ExitControl::tweenTo(float a, float scale, float labelAlpha) {
  eng::Tweens* tw = tweens();
  if (!tw) return;
  // A new look replaces the one still on its way (a refusal can come while the control grows).
  tw->cancel(controlTween_);
  tw->cancel(labelTween_);
  eng::Tween t;
  t.alpha = a;
  t.xScale = t.yScale = scale;
  t.time = kExitTweenMs;
  t.ease = eng::Ease::OutBack;
  t.scope = scope_;
  controlTween_ = tw->to(shared_from_this(), t);
  if (auto l = exitLabel()) {
    eng::Tween lt;
    lt.alpha = labelAlpha;
    lt.time = kExitTweenMs;
    lt.ease = eng::Ease::OutBack;
    lt.scope = scope_;
    labelTween_ = tw->to(l, lt);
  }
}

eng::Ref<ExitControl> makeExitUI(eng::Group* group, const eng::Scope* scope) {
  auto control = std::make_shared<ExitControl>(scope);
  control->name = "exitControl";
  control->x = screenRight - kExitInset;
  control->y = screenTop + kExitInset;
  // The control starts at rest: 120 units at scale 0.65 show as 78.
  control->xScale = control->yScale = control->origScale;
  control->alpha = control->origAlpha;
  if (!group) group = eng::defaultParent();
  if (group) group->insert(control);

  auto label = eng::newImage(group, "images/exit_text.png", kLabelW, kLabelH);
  label->name = "exitLabel";
  label->x = control->x;
  label->y = control->y + kExitLabelDrop;
  label->alpha = 0;
  // The control keeps just a weak reference; once the label is gone, tweenTo() animates the
  // control alone.
  control->attachLabel(label);
  return control;
}

eng::Ref<ExitControl> makeExitUI(eng::Scene& scene) { return makeExitUI(&scene.view(), &scene.scope()); }

}  // namespace zarn
