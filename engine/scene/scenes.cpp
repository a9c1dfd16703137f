/*
 * Keeps named scenes alive and moves between them, telling each one before it leaves or arrives
 * and again afterwards. go() builds the target on first use, makes the "will" calls, then either
 * ends the move at once or arms fades and timers that lead to finishMove(). Handlers may call back
 * into the manager, so scenes are looked up by name again after a handler has run. A removed
 * scene's object waits in the graveyard until the outermost guarded call returns, which keeps a
 * running handler's own scene valid.
 */
#include "engine/scene/scenes.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"

namespace eng {

namespace {
Tween fade(float alpha, Ms time, const Scope* scope) {
  Tween t;
  t.alpha = alpha;
  t.time = time;
  t.scope = scope;
  return t;
}
}  // namespace

const char* scenePhaseName(ScenePhase p) { return p == ScenePhase::Will ? "will" : "did"; }

Scene::Scene() : view_(std::make_shared<Group>()) {}
Scene::~Scene() = default;

struct Scenes::Impl {
  Stage& stage;
  Tweens& tweens;
  Timers& timers;
  Input& input;
  std::map<std::string, Factory> factories;
  std::map<std::string, std::unique_ptr<Scene>> live;
  std::string current, previous;
  std::function<void()> removed;

  // The running transition: the scene going out, the one coming in, and what ends it.
  struct Move {
    bool active = false;
    std::string from, to;
    std::vector<TweenId> fades;
    TimerId half = 0, end = 0;
  } move;
  Scope own;  // the transition's timers and tweens

  // Scene objects removed while one of their handlers is on the stack are deleted once the
  // outermost call into this manager returns.
  int depth = 0;
  std::vector<std::unique_ptr<Scene>> graveyard;

  Impl(Stage& s, Tweens& tw, Timers& ti, Input& in) : stage(s), tweens(tw), timers(ti), input(in) {}

  // Guard for the calls that can run scene handlers. When a show() inside go() calls remove(),
  // depth goes 1, 2, 1, 0, and only the last step frees the graveyard.
  struct Enter {
    Impl& m;
    explicit Enter(Impl& m) : m(m) { ++m.depth; }
    ~Enter() {
      if (--m.depth == 0) m.graveyard.clear();
    }
  };

  Scene* find(const std::string& name) {
    auto it = live.find(name);
    return it == live.end() ? nullptr : it->second.get();
  }

  void finishMove() {
    if (!move.active) return;
    // The record is taken and emptied before any handler runs, so a go() made from a "did" handler
    // finds no active move and cannot end this one twice.
    Move mv = std::move(move);
    move = {};
    for (TweenId id : mv.fades) tweens.cancel(id);
    timers.cancel(mv.half);
    timers.cancel(mv.end);
    input.setSceneLayerBlocked(false);
    // Either scene may be missing, as there is none to leave on the first move and a handler may
    // have removed one since, so each side is tested on its own.
    Scene* a = find(mv.from);
    Scene* b = find(mv.to);
    if (a && a != b) {
      a->view().isVisible = false;
      a->view().alpha = 1;
    }
    // The end state is set outright because a move cut short has fades that did not reach their
    // targets.
    if (b) {
      b->view().isVisible = true;
      b->view().alpha = 1;
    }
    if (a && a != b) a->hide(ScenePhase::Did);
    b = find(mv.to);  // A's handler may have removed B
    if (b) b->show(ScenePhase::Did);
  }

  void removeScene(const std::string& name) {
    auto it = live.find(name);
    if (it == live.end()) return;
    // Out of the map before destroy() runs: a handler that removes the same name again finds
    // nothing, and exists() already says no.
    std::unique_ptr<Scene> s = std::move(it->second);
    live.erase(it);
    s->destroy();
    s->scope().reset();  // nothing it armed may fire from now on
    if (s->view_) {
      tweens.cancelAll(s->view_.get());
      s->view_->removeSelf();
    }
    // With current cleared, a later go() to this name builds the scene anew instead of returning
    // early.
    if (current == name) current.clear();
    graveyard.push_back(std::move(s));
    if (removed) removed();
  }
};

Scenes::Scenes(Stage& stage, Tweens& tweens, Timers& timers, Input& input)
    : impl_(std::make_unique<Impl>(stage, tweens, timers, input)) {}

Scenes::~Scenes() {
  // The transition's timers capture this, so they are dropped before the scenes go.
  impl_->own.reset();
  removeAll(false);  // every live scene's destroy() runs
  impl_->graveyard.clear();
}

void Scenes::add(const std::string& name, Factory factory) {
  if (!factory) {
    impl_->factories.erase(name);
    return;
  }
  impl_->factories[name] = std::move(factory);
}
bool Scenes::has(const std::string& name) const { return impl_->factories.count(name) > 0; }
bool Scenes::exists(const std::string& name) const { return impl_->live.count(name) > 0; }

void Scenes::go(const std::string& name, Effect effect, Ms time) {
  Impl& m = *impl_;
  Impl::Enter enter(m);
  if (name == m.current) return;
  if (!m.find(name) && !has(name)) {
    SDL_Log("scenes: no scene named \"%s\"", name.c_str());
    return;
  }
  // Ending the old move runs its "did" handlers, and one of them may call go() itself. If that
  // already led to this name, the second test stops here.
  m.finishMove();  // a move that is still running ends at once
  if (name == m.current) return;

  std::string fromName = m.current;
  m.previous = fromName;
  m.current = name;

  Scene* b = m.find(name);
  if (!b) {
    std::unique_ptr<Scene> made = m.factories[name]();
    if (!made) {
      SDL_Log("scenes: the factory of \"%s\" made nothing", name.c_str());
      m.current = fromName;
      return;
    }
    made->name_ = name;
    if (!made->view_) made->view_ = std::make_shared<Group>();
    made->view_->name = name;
    m.stage.sceneLayer().insert(made->view_);
    b = made.get();
    // Registered before create(), so the scene can be found, or can remove itself, from inside
    // that handler.
    m.live[name] = std::move(made);
    b->create();
    b = m.find(name);
    if (!b || m.current != name) return;  // create moved on or removed itself
  }
  b->view().isVisible = true;
  b->view().toFront();

  Scene* a = m.find(fromName);
  if (a) a->hide(ScenePhase::Will);
  // A's handler may have removed B or gone to another scene. In that case the nested call has set
  // up its own move, and this one must leave without touching it.
  b = m.find(name);
  if (!b || m.current != name) return;
  b->show(ScenePhase::Will);
  b = m.find(name);
  if (!b || m.current != name) return;
  a = m.find(fromName);

  m.move.active = true;
  m.move.from = fromName;
  m.move.to = name;
  // Without an effect or a duration both "did" calls are made before go() returns, and no timer is
  // armed.
  if (effect == Effect::None || time <= 0) {
    m.finishMove();
    return;
  }

  m.input.setSceneLayerBlocked(true);
  if (effect == Effect::CrossFade) {
    b->view().alpha = 0;
    if (a) m.move.fades.push_back(m.tweens.to(a->viewRef(), fade(0.f, time, &m.own)));
    m.move.fades.push_back(m.tweens.to(b->viewRef(), fade(1.f, time, &m.own)));
  } else {  // Fade: out, then in
    b->view().alpha = 0;
    b->view().isVisible = false;
    // The time is split evenly: with 400 ms, A fades out from 0 to 200, the half timer then swaps
    // the views, and B fades in from 200 to 400.
    Ms half = time / 2;
    if (a) m.move.fades.push_back(m.tweens.to(a->viewRef(), fade(0.f, half, &m.own)));
    m.move.half = m.timers.after(
        half,
        [this, name, half](const TimerEvent&) {
          Impl& mm = *impl_;
          // This timer has fired, so finishMove() must not be left holding its id.
          mm.move.half = 0;
          if (Scene* a2 = mm.find(mm.move.from); a2 && mm.move.from != name) a2->view().isVisible = false;
          if (Scene* b2 = mm.find(name)) {
            b2->view().isVisible = true;
            b2->view().alpha = 0;
            mm.move.fades.push_back(mm.tweens.to(b2->viewRef(), fade(1.f, half, &mm.own)));
          }
        },
        &m.own);
  }
  // This timer, not the tweens, ends the move. Whether the fades finish just before or after it
  // makes no difference, since finishMove() cancels them and sets the final alpha.
  m.move.end = m.timers.after(
      time,
      [this](const TimerEvent&) {
        Impl::Enter e(*impl_);
        impl_->move.end = 0;
        impl_->finishMove();
      },
      &m.own);
}

void Scenes::remove(const std::string& name) {
  Impl::Enter enter(*impl_);
  impl_->removeScene(name);
}

void Scenes::removeAll(bool keepCurrent) {
  Impl::Enter enter(*impl_);
  // Names are collected first because removeScene() erases from the map being walked. A destroy()
  // handler may remove a listed scene too; its name is then skipped.
  std::vector<std::string> names;
  for (auto& [n, s] : impl_->live)
    if (!keepCurrent || n != impl_->current) names.push_back(n);
  for (auto& n : names) impl_->removeScene(n);
}

void Scenes::onRemoved(std::function<void()> fn) { impl_->removed = std::move(fn); }

std::string Scenes::current() const { return impl_->current; }
std::string Scenes::previous() const { return impl_->previous; }
Scene* Scenes::get(const std::string& name) { return impl_->find(name); }
bool Scenes::transitioning() const { return impl_->move.active; }

}  // namespace eng
