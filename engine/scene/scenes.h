#pragma once
// The scene manager. Moving from A to B: B is created if needed (create), then A hide "will",
// B show "will"; when the transition ends, A hide "did", B show "did". current() reads B and
// previous() A from B's show "will" on. Moving to the scene already showing does nothing.
// Touches to the scene layer are blocked while a transition runs.
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/scope.h"
#include "engine/core/types.h"

namespace eng {

class Group;
class Stage;
class Tweens;
class Timers;
class Input;

enum class ScenePhase { Will, Did };
const char* scenePhaseName(ScenePhase);

class Scene {
 public:
  Scene();  // the view exists from construction on, so a scene's constructor may fill it
  virtual ~Scene();
  Group& view() { return *view_; }
  const Ref<Group>& viewRef() const { return view_; }
  Scope& scope() { return scope_; }  // dies with the scene
  const std::string& sceneName() const { return name_; }

  virtual void create() {}
  virtual void show(ScenePhase) {}
  virtual void hide(ScenePhase) {}
  virtual void destroy() {}

 private:
  friend class Scenes;
  Ref<Group> view_;
  Scope scope_;
  std::string name_;
};

enum class Effect { None, CrossFade, Fade };

class Scenes {
 public:
  Scenes(Stage& stage, Tweens& tweens, Timers& timers, Input& input);
  ~Scenes();

  using Factory = std::function<std::unique_ptr<Scene>()>;
  void add(const std::string& name, Factory factory);  // an empty factory forgets the name
  bool has(const std::string& name) const;     // a factory is known
  bool exists(const std::string& name) const;  // the scene is created and not removed

  void go(const std::string& name, Effect effect = Effect::None, Ms time = 0);
  // destroy() runs, the view is removed, the scene object is deleted (its scope dies).
  void remove(const std::string& name);
  void removeAll(bool keepCurrent = true);
  // Called after a scene is removed (the engine lets its pictures go).
  void onRemoved(std::function<void()> fn);

  std::string current() const;
  std::string previous() const;
  Scene* get(const std::string& name);
  bool transitioning() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
