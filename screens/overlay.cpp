/*
 * Carries an overlay from creation to release. `make` puts the finished object in a shared list
 * that owns it, `open` prunes that list whenever someone looks, and `close` takes the page down
 * step by step. The last owner is handed to the input queue, so the object outlives the callback
 * that closed it.
 */
#include "screens/overlay.h"

#include <algorithm>

#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "kit/media.h"

namespace screens {

namespace {

// Kept in order of creation, which lets `find` take the newest by walking backwards. One list
// serves successive engines, hence the engine check in `open`.
std::vector<std::shared_ptr<Overlay>>& kept() {
  static std::vector<std::shared_ptr<Overlay>> v;
  return v;
}

}  // namespace

Overlay::Overlay(const std::string& name) : engine_(&eng::Engine::current()) {
  group_ = eng::newGroup(&engine_->stage());
  group_->name = name;
}

Overlay::~Overlay() = default;

void Overlay::keep(std::shared_ptr<Overlay> o) { kept().push_back(std::move(o)); }

eng::Engine* Overlay::currentEngine() { return eng::Engine::currentOrNull(); }

std::vector<Overlay*> Overlay::open() {
  eng::Engine* e = eng::Engine::currentOrNull();
  std::vector<std::shared_ptr<Overlay>> live;
  for (auto& o : kept()) {
    // Pages of an engine that has gone are dropped without touching their display.
    if (!e || o->engine_ != e || o->closed_) continue;
    // Only a direct child of the stage counts as open; an overlay whose group was moved into
    // another group is dropped as well.
    if (e->stage().indexOf(o->group_.get()) >= 0) live.push_back(std::move(o));
    else e->input().post([o = std::move(o)] {});  // taken off the stage elsewhere: it may be in a callback
  }
  kept() = std::move(live);
  std::vector<Overlay*> out;
  for (auto& o : kept()) out.push_back(o.get());
  return out;
}

core::CloseHandler Overlay::closeHandler() {
  return [this](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended) close();
    return true;
  };
}

// Does nothing on a closed page or while an entry is open, so a repeated call cannot stack a
// second entry.
void Overlay::pushBackEntry() {
  if (!closed_ && !entry_.open()) entry_ = core::BackEntry(closeHandler());
}

eng::Ref<eng::Image> Overlay::backdropPicture(const std::string& path) {
  auto b = eng::newImage(group_.get(), path, bg_sizes.splash_w / 1.5f, bg_sizes.splash_h / 1.5f);
  b->x = screenMiddleX;
  b->y = screenMiddleY;
  b->onTouch(catchTouch, &scope_);
  return b;
}

eng::Ref<eng::DisplayObject> Overlay::backdropRect(eng::Color c, float alpha, float w, float h, bool swallow) {
  auto b = eng::newRect(group_.get(), screenMiddleX, screenMiddleY, w, h);
  b->setFillColor(c);
  b->alpha = alpha;
  if (swallow) b->onTouch(catchTouch, &scope_);
  return b;
}

eng::Ref<eng::Image> Overlay::exitPicture() {
  auto exit = eng::newImage(group_.get(), "images/exit.png", 90, 90);
  exit->x = screenLeft + 75;
  exit->y = screenTop + 75;
  exit->onTouch(closeHandler(), &scope_);
  return exit;
}

bool Overlay::close() {
  if (closed_) return false;
  // Set before anything else, so that a nested call, from `onClosed` for example, returns false
  // instead of running the steps again.
  closed_ = true;
  // Held here, not in the list, so that a look-up from onClosed cannot release it mid-close.
  std::shared_ptr<Overlay> self;
  auto& v = kept();
  auto it = std::find_if(v.begin(), v.end(), [this](const std::shared_ptr<Overlay>& o) { return o.get() == this; });
  if (it != v.end()) {
    self = std::move(*it);
    v.erase(it);
  }
  group_->removeSelf();
  entry_.remove();
  onClosed();
  scope_.reset();
  // `self` is empty when a constructor closes its own page, since `make` stores the object only
  // afterwards; the next `open` then drops it.
  if (self) engine_->input().post([self = std::move(self)] {});
  return true;
}

void playSound(const std::string& name) {
  auto it = sounds.find(name);
  auto* e = eng::Engine::currentOrNull();
  if (e && it != sounds.end() && it->second) e->audio().play(it->second);
}

}  // namespace screens
