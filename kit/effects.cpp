/*
 * Runs motion effects as chains of tweens, where the end of one tween starts the next. An effect
 * builds a list of steps, start() moves it into shared storage, and run() asks the current step
 * for its tween, hands that to the engine and is called again from the completion callback with
 * the next index. The dances also share a flag on the object that keeps them from overlapping.
 */
#include "kit/effects.h"

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/display/display_object.h"

namespace zarn {
namespace {

using eng::DisplayObject;

bool exists(const DisplayObject* o) { return o && !o->removed(); }

// One step: `make` builds the tween from the object's values when the step starts; `after` runs
// when the tween has ended, before the next step.
struct Step {
  std::function<eng::Tween(DisplayObject&)> make;
  std::function<void(DisplayObject&)> after;
};

struct Chain {
  std::vector<Step> steps;
  bool loop = false;
  std::function<void(const Obj&)> done;  // after the last step of a chain that does not loop
  const eng::Scope* scope = nullptr;
};

// Plays step i; past the end it wraps to step 0 or calls done. With two looping steps the index
// goes 0, 1, 2, and 2 becomes 0. An empty looping chain returns before steps[0] is read.
void run(const Obj& obj, const std::shared_ptr<const Chain>& chain, size_t i) {
  if (!exists(obj.get())) return;
  if (i >= chain->steps.size()) {
    if (!chain->loop) {
      if (chain->done) chain->done(obj);
      return;
    }
    i = 0;
    if (chain->steps.empty()) return;
  }
  eng::Tween t = chain->steps[i].make(*obj);
  t.scope = chain->scope;
  // The callback holds the object weakly, so it does not keep it alive, but it shares the chain,
  // which must outlive the effect function that built it.
  eng::Weak<DisplayObject> weak = obj;
  t.onComplete = [weak, chain, i](DisplayObject&) {
    auto o = weak.lock();
    if (!exists(o.get())) return;
    // This comes before run() so that the next step reads the values it leaves; run() then checks
    // the object again.
    if (chain->steps[i].after) chain->steps[i].after(*o);
    run(o, chain, i + 1);
  };
  eng::Engine::current().tweens().to(obj, std::move(t));
}

void start(const Obj& obj, Chain c) { run(obj, std::make_shared<const Chain>(std::move(c)), 0); }

eng::Tween rotateTo(float r, double ms, eng::Ease e = eng::Ease::Linear) {
  eng::Tween t;
  t.rotation = r;
  t.time = ms;
  t.ease = e;
  return t;
}

eng::Tween scaleTo(float s, double ms) {
  eng::Tween t;
  t.xScale = s;
  t.yScale = s;
  t.time = ms;
  return t;
}

Step fixed(eng::Tween t) {
  return {[t](DisplayObject&) { return t; }, nullptr};
}

int randomInt(int lo, int hi) { return eng::Engine::current().random().range(lo, hi); }

float homeValue(const DisplayObject& o, const char* key, float fallback) {
  // Callers set origX/origY; without them the dance returns to where it began.
  return o.hasField(key) ? float(o.number(key, fallback)) : fallback;
}

bool mayDance(const DisplayObject& o) { return !o.flag("dancing"); }

// swing is called as each step starts, so the time can differ from swing to swing. The targets are
// absolute: with first = 5 the object turns to 5, then -5, whatever its rotation was before.
void rockChain(const Obj& obj, float first, std::function<double()> swing, const eng::Scope* scope) {
  Chain c;
  c.loop = true;
  c.scope = scope;
  for (float target : {first, -first}) {
    c.steps.push_back({[target, swing](DisplayObject&) { return rotateTo(target, swing()); }, nullptr});
  }
  start(obj, std::move(c));
}

}  // namespace

void spinWheel(const Obj& obj, double period, const eng::Scope* scope) {
  if (!exists(obj.get())) return;
  Chain c;
  c.loop = true;
  c.scope = scope;
  // Without the reset to 0 the second turn would run from 360 to 360 and the wheel would stand
  // still.
  c.steps.push_back({[period](DisplayObject&) { return rotateTo(360, period); },
                     [](DisplayObject& o) { o.rotation = 0; }});
  start(obj, std::move(c));
}

void pulse(const Obj& obj, float amount, double ms, const eng::Scope* scope) {
  if (!exists(obj.get())) return;
  Chain c;
  c.loop = true;
  c.scope = scope;
  // Both scales follow yScale, so unequal scales become equal in the first step. From yScale 1,
  // amount 0.1 gives 0.9, then 1 again.
  c.steps.push_back({[amount, ms](DisplayObject& o) { return scaleTo(o.yScale - amount, ms); }, nullptr});
  c.steps.push_back({[amount, ms](DisplayObject& o) { return scaleTo(o.yScale + amount, ms); }, nullptr});
  start(obj, std::move(c));
}

void rock(const Obj& obj, float angle, double ms, const eng::Scope* scope) {
  if (!exists(obj.get())) return;
  const float first = randomInt(0, 1) == 0 ? -angle : angle;
  rockChain(obj, first, [ms] { return ms; }, scope);
}

void rock2(const Obj& obj, float angle, double ms, std::optional<int> side, int jitter, const eng::Scope* scope) {
  if (!exists(obj.get())) return;
  const int s = side ? *side : randomInt(1, 2);
  const float first = s == 1 ? -angle : angle;
  // A negative jitter counts by its size, which keeps the range's low end below its high end. Each
  // swing draws anew: ms 1000 with jitter 200 gives 800 to 1200.
  const int j = jitter < 0 ? -jitter : jitter;
  rockChain(obj, first, [ms, j] { return ms + (j ? randomInt(-j, j) : 0); }, scope);
}

void keepSpinning(const Obj& obj, const eng::Scope* scope) {
  if (!exists(obj.get())) return;
  const double turn = randomInt(12000, 18000);
  const float dir = randomInt(0, 1) == 0 ? 1.f : -1.f;
  Chain c;
  c.loop = true;
  c.scope = scope;
  c.steps.push_back({[turn, dir](DisplayObject& o) {
                       o.rotation = 0;
                       return rotateTo(360 * dir, turn);
                     },
                     nullptr});
  start(obj, std::move(c));
}

void spin(const Obj& obj, const std::string& direction, bool force, const eng::Scope* scope) {
  if (!exists(obj.get())) return;
  // A rotation other than 0 counts as busy. That is why the step below ends by setting 0: left at
  // 360, the object would refuse the next unforced spin.
  if (obj->rotation != 0 && !force) return;
  const float target = direction == "ccw" ? -360.f : 360.f;
  Chain c;
  c.scope = scope;
  c.steps.push_back({[target](DisplayObject&) { return rotateTo(target, 1400, eng::Ease::OutBack); },
                     [](DisplayObject& o) { o.rotation = 0; }});
  start(obj, std::move(c));
}

void shake(const Obj& obj, bool force, const eng::Scope* scope) {
  if (!exists(obj.get())) return;
  if (obj->rotation != 0) {
    if (!force) return;
    eng::Engine::current().tweens().cancelAll(obj.get());
  }
  Chain c;
  c.scope = scope;
  for (float r : {-5.f, 5.f, -5.f, 5.f, -5.f, 5.f, -5.f, 0.f}) c.steps.push_back(fixed(rotateTo(r, 200)));
  start(obj, std::move(c));
}

void quickPulse(const Obj& obj, const eng::Scope* scope) {
  if (!exists(obj.get())) return;
  // Read once, so every target is measured from the same scale: 1 gives 0.95, 1.05 and so on,
  // ending at 1.
  const float s = obj->xScale;
  Chain c;
  c.scope = scope;
  for (float d : {-0.05f, 0.05f, -0.05f, 0.05f, -0.05f, 0.05f, -0.05f, 0.f}) c.steps.push_back(fixed(scaleTo(s + d, 200)));
  start(obj, std::move(c));
}

namespace {

// Rotation to r and, when dy is given, dy units further down (negative: up) from where the step starts.
Step danceStep(float r, float dy, double ms) {
  return {[r, dy, ms](DisplayObject& o) {
            eng::Tween t = rotateTo(r, ms);
            if (dy != 0) t.y = o.y + dy;
            return t;
          },
          nullptr};
}

Step sideStep(float dx, double ms) {
  return {[dx, ms](DisplayObject& o) {
            eng::Tween t;
            t.x = o.x + dx;
            t.time = ms;
            return t;
          },
          nullptr};
}

// Straightens the object and brings it home along one axis. origX or origY is read when the step
// starts, so a change made during the dance counts; the fallback was taken at the call.
Step homeStep(bool horizontal, float fallback) {
  return {[horizontal, fallback](DisplayObject& o) {
            eng::Tween t = rotateTo(0, 250);
            if (horizontal)
              t.x = homeValue(o, "origX", fallback);
            else
              t.y = homeValue(o, "origY", fallback);
            return t;
          },
          nullptr};
}

void beginDance(DisplayObject& o) {
  o.rotation = 0;
  o.field("dancing") = true;
}

void endDance(const Obj& o) { o->field("dancing") = false; }

}  // namespace

void jump(const Obj& obj, const eng::Scope* scope) {
  if (!exists(obj.get()) || !mayDance(*obj)) return;
  beginDance(*obj);
  Chain c;
  c.scope = scope;
  // From y = 100 the steps reach 75, 75, 50 and 50, as a dy of 0 only tilts; the last returns to
  // origY, or to 100 without it.
  c.steps = {danceStep(3, -25, 200), danceStep(-3, 0, 200), danceStep(3, -25, 200), danceStep(-3, 0, 200),
             homeStep(false, obj->y)};
  c.done = endDance;
  start(obj, std::move(c));
}

void sideside(const Obj& obj, const eng::Scope* scope) {
  if (!exists(obj.get()) || !mayDance(*obj)) return;
  beginDance(*obj);
  Chain c;
  c.scope = scope;
  c.steps = {sideStep(-15, 200), sideStep(15, 200), sideStep(-15, 200), sideStep(15, 200), homeStep(true, obj->x)};
  c.done = endDance;
  start(obj, std::move(c));
}

void owlDance(const Obj& obj, const eng::Scope* scope) {
  if (!exists(obj.get()) || !mayDance(*obj)) return;
  // Stops the endless rocking left by an earlier owlDance, which would otherwise compete with the
  // new steps for the rotation.
  eng::Engine::current().tweens().cancelAll(obj.get());
  beginDance(*obj);
  Chain c;
  c.scope = scope;
  for (int k = 0; k < 3; ++k) {
    c.steps.push_back(danceStep(15, -60, 200));
    c.steps.push_back(danceStep(-15, 0, 200));
  }
  c.steps.push_back(homeStep(false, obj->y));
  c.done = [scope](const Obj& o) {
    endDance(o);
    rock(o, 5, 1000, scope);
  };
  start(obj, std::move(c));
}

}  // namespace zarn

namespace kit {

void wobble(const zarn::Obj& obj, const eng::Scope* scope) {
  using zarn::Chain;
  if (!zarn::exists(obj.get())) return;
  const double ms = zarn::randomInt(600, 1200);
  zarn::Step a{[ms](eng::DisplayObject& o) {
                 eng::Tween t = zarn::rotateTo(2, ms);
                 t.xScale = o.xScale - 0.03f;
                 t.yScale = o.yScale + 0.03f;
                 return t;
               },
               nullptr};
  zarn::Step b{[ms](eng::DisplayObject& o) {
                 eng::Tween t = zarn::rotateTo(-2, ms);
                 t.xScale = o.xScale + 0.03f;
                 t.yScale = o.yScale - 0.03f;
                 return t;
               },
               nullptr};
  Chain c;
  c.loop = true;
  c.scope = scope;
  // The two steps undo each other's scale changes, so the loop does not drift. The order sets the
  // range: from xScale 1, starting with a moves between 1 and 0.97, starting with b between 1 and
  // 1.03.
  if (zarn::randomInt(0, 1) == 0)
    c.steps = {a, b};
  else
    c.steps = {b, a};
  zarn::start(obj, std::move(c));
}

}  // namespace kit
