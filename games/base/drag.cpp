#include "games/base/drag.h"

#include <cmath>
#include <memory>

#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "games/base/game_scene.h"

namespace pellux::games {
namespace {

float dist(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct DragState {
  bool dragging = false;
  bool returning = false;  // sent home and not yet there: the home stays where it was
  int touch = 0;
  eng::TweenId back = 0;
  eng::Vec2 home, grab;  // grab: the finger's offset from the object's centre
};

}  // namespace

DropVerdict judgeDrop(eng::Vec2 home, eng::Vec2 release, float homeRadius, const std::vector<DropTarget>& targets) {
  if (dist(home, release) < homeRadius) return {DropResult::Unjudged, -1};
  for (const auto& t : targets)
    if (t.accepts && dist(t.centre, release) < t.radius) return {DropResult::Correct, t.id};
  return {DropResult::Wrong, -1};
}

void makeDraggable(GameScene& scene, const eng::Ref<eng::DisplayObject>& obj, DragRules rules) {
  auto state = std::make_shared<DragState>();
  eng::Weak<eng::DisplayObject> weak = obj;
  const eng::Scope* scope = &scene.scope();
  auto goHome = [state, scope, ms = rules.returnMs](const eng::Ref<eng::DisplayObject>& o) {
    eng::Tween t;
    t.x = state->home.x;
    t.y = state->home.y;
    t.time = ms;
    t.ease = eng::Ease::OutBack;
    t.scope = scope;
    t.onComplete = [state](eng::DisplayObject&) { state->returning = false; };
    state->returning = true;
    state->back = eng::Engine::current().tweens().to(o, t);
  };
  obj->onTouch(
      [&scene, state, weak, rules = std::move(rules), goHome](const eng::TouchEvent& e) {
        auto o = weak.lock();
        if (!o) return true;
        auto& input = eng::Engine::current().input();
        const bool enabled = scene.playing() && (!rules.enabled || rules.enabled(*o));
        switch (e.phase) {
          case eng::Phase::Began:
            if (!enabled || state->dragging) return true;
            state->dragging = true;
            state->touch = e.id;
            // A piece still springing home is taken where it is, from the finger's offset to it;
            // its home stays the one it was going back to.
            eng::Engine::current().tweens().cancel(state->back);
            if (!state->returning) state->home = {o->x, o->y};
            state->returning = false;
            state->grab = {e.x - o->x, e.y - o->y};
            input.setFocus(o.get(), e.id);
            o->toFront();
            return true;
          case eng::Phase::Moved:
            if (!state->dragging || e.id != state->touch) return true;
            o->x = e.x - state->grab.x;
            o->y = e.y - state->grab.y;
            return true;
          case eng::Phase::Ended:
          case eng::Phase::Cancelled: {
            if (!state->dragging || e.id != state->touch) return true;
            state->dragging = false;
            input.setFocus(nullptr, e.id);
            if (!enabled) {
              goHome(o);
              return true;
            }
            const eng::Vec2 at{o->x, o->y};
            const DropVerdict v =
                judgeDrop(state->home, at, rules.homeRadius, rules.targets ? rules.targets(*o) : std::vector<DropTarget>{});
            if (v.result != DropResult::Correct) goHome(o);
            if (rules.onDrop) rules.onDrop(*o, v);
            return true;
          }
        }
        return true;
      },
      scope);
}

}  // namespace pellux::games
