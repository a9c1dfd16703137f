#pragma once
// A full-screen page over whatever shows: a group on the stage, a scope for its listeners and
// timers, and its own back-stack entry. Closing is idempotent: the group goes, the entry goes by
// identity, the scope dies (so delayed steps of a closed page never run), and the object itself
// is released at the next frame, since a close usually runs inside one of its own callbacks.
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "engine/anim/scope.h"
#include "engine/core/types.h"
#include "engine/display/display_object.h"

namespace eng {
class Engine;
class Image;
}  // namespace eng

namespace screens {

class Overlay {
 public:
  explicit Overlay(const std::string& name);
  virtual ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  // True only for the call that closed it.
  bool close();
  bool closed() const { return closed_; }
  bool onBackStack() const { return entry_.open(); }
  eng::Group& group() { return *group_; }
  const eng::Scope* scope() const { return &scope_; }
  eng::Engine& engine() const { return *engine_; }
  const std::string& name() const { return group_->name; }

  // The open overlays of the running engine, oldest first. Closed ones, those of an engine that
  // has gone and those whose group has left the stage are dropped here.
  static std::vector<Overlay*> open();
  // The newest open overlay of this type, or null.
  template <class T>
  static T* find() {
    auto all = open();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (auto* t = dynamic_cast<T*>(*it)) return t;
    return nullptr;
  }
  // Makes and keeps an overlay until it closes.
  template <class T, class... A>
  static T* make(A&&... args) {
    auto p = std::make_shared<T>(std::forward<A>(args)...);
    T* raw = p.get();
    keep(std::move(p));
    return raw;
  }
  // Makes one of type T unless one is open or no engine runs; the open one (or null) otherwise.
  template <class T>
  static T* openOnce() {
    if (!currentEngine()) return nullptr;
    if (T* t = find<T>()) return t;
    return make<T>();
  }

 protected:
  // The close action the back key runs: on "ended", close; always consumes.
  core::CloseHandler closeHandler();
  // Pushes the close action; call once the page is built.
  void pushBackEntry();
  // Runs after the group and entry are gone, before the scope dies (sounds, refreshes).
  virtual void onClosed() {}

  // A full-screen touch-swallowing picture (the splash size / 1.5), centred.
  eng::Ref<eng::Image> backdropPicture(const std::string& path = "images/core/bg.jpg");
  // A centred rectangle of colour `c` at `alpha`; `swallow` gives it catchTouch.
  eng::Ref<eng::DisplayObject> backdropRect(eng::Color c, float alpha, float w, float h, bool swallow = true);
  // images/exit.png, 90 x 90, at the top-left corner, running the close action.
  eng::Ref<eng::Image> exitPicture();

 private:
  static void keep(std::shared_ptr<Overlay> o);
  static eng::Engine* currentEngine();
  eng::Engine* engine_;
  eng::Scope scope_;
  eng::Ref<eng::Group> group_;
  core::BackEntry entry_;
  bool closed_ = false;
};

void playSound(const std::string& name);  // a sound of the `sounds` table, if loaded

}  // namespace screens
