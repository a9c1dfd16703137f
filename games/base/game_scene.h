#pragma once
// The base of every game scene: the create/show/hide/destroy handlers that all games share, the
// round hook `nextGame`, the visit's statistics row, the exit control, the background, the rewards
// at a level-up and the silence when the game is left. A game writes only its own rounds.
//
// Lifetime: the scene object is deleted when the menu (or a lesson plan) removes it. Everything
// delayed goes through the helpers below, which register it with the scene's Scope, so nothing of
// a removed game ever runs. The global `nextGame` is bound to the scene's Scope as well and is set
// back to the empty hook when the scene is deleted.
//
// Between hide "will" and hide "did" (the cross-fade out) the scene is `leaving`: `after` callbacks
// and the round hook do nothing, so no sound starts and no round is built over the menu.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/display/display_object.h"
#include "engine/display/image.h"
#include "engine/scene/scenes.h"
#include "games/base/drag.h"
#include "kit/exit_control.h"

namespace eng {
class Random;
}

namespace pellux::games {

// When the exit control is added: in show "did" for most games, in show "will" for a few.
enum class ExitAt { Did, Will, None };

struct GameConfig {
  std::string id;              // the game id: scene name, statistics rows, bgList entry, plan entries
  ExitAt exitAt = ExitAt::Did;
  // The background picture; empty: images/bg/<bgList[id]>.jpg (none when there is no entry).
  std::string background;
  // Whether the round hook counts rounds of a running lesson plan (scenes no plan names skip it).
  bool lessonStep = true;
};

// Display objects that belong to the current round; `clear` removes them all.
class RoundObjects {
 public:
  template <class T>
  eng::Ref<T> add(eng::Ref<T> obj) {
    objs_.push_back(obj);
    return obj;
  }
  void clear();
  int size() const { return int(objs_.size()); }
  const std::vector<eng::Ref<eng::DisplayObject>>& all() const { return objs_; }

 private:
  std::vector<eng::Ref<eng::DisplayObject>> objs_;
};

// One interactive object as a scripted session sees it.
struct ProbeItem {
  std::string role;  // "bubble", "chooser", ...
  eng::Ref<eng::DisplayObject> obj;
  double value = 0;
  bool correct = false;  // what a right answer would be now
};

class GameScene : public eng::Scene {
 public:
  explicit GameScene(GameConfig cfg);
  ~GameScene() override;

  const std::string& id() const { return cfg_.id; }
  const GameConfig& config() const { return cfg_; }
  bool sceneActive() const { return sceneActive_; }
  bool leaving() const { return leaving_; }
  // Active and not on the way out: what every delayed step of play asks.
  bool playing() const { return sceneActive_ && !leaving_; }
  bool roundLocked = false;

  // The round hook (one call stands for one round). Does nothing unless playing; hands out a due
  // level-up first; then counts the round for a running lesson plan (unless `skipLesson`); else
  // clears `roundLocked` and builds the next round.
  void nextGame(bool skipLesson = false);

  // The contract's handlers; games extend them through the hooks below.
  void create() final;
  void show(eng::ScenePhase phase) final;
  void hide(eng::ScenePhase phase) final;
  void destroy() final {}

  // For scripted sessions: the objects a player can act on now.
  virtual std::vector<ProbeItem> probe() const { return {}; }
  const eng::Ref<zarn::ExitControl>& exitControl() const { return exit_; }
  const eng::Ref<eng::Image>& background() const { return bg_; }

 protected:
  // ---- Hooks -----------------------------------------------------------------------------------
  virtual void onCreate() {}    // after the visit's row: load clips, set up physics
  virtual void onShowWill() {}  // after the background: heads-up texts
  virtual void onShowDid() {}   // after the hook is installed, before play starts (physics box)
  virtual void startPlay() { nextGame(); }  // the first round; games that wait override it
  virtual void startRound() = 0;            // removes the last round and builds the next
  virtual void onHideWill() {}              // after the sounds were stopped
  virtual void onHideDid() {}               // after `sceneActive` went false

  // ---- Helpers ---------------------------------------------------------------------------------
  // One judged answer on the visit's row.
  void recordAnswer(bool right);
  // A judged drop as the label games sound it. Wrong: the try-again sound and a wrong answer.
  // Right: the bonus sound and stars where `dropped` lies; the caller places it and records the
  // right answer. True only when right.
  bool judgedDrop(const DropVerdict& v, const eng::DisplayObject& dropped);
  // The round's points (zarn::addExp).
  void award(int points);
  // One-shot timer that runs only while the scene is `playing`.
  eng::TimerId after(eng::Ms ms, std::function<void()> fn);
  // Repeating timer (`times` 0: until cancelled) that runs only while `playing`.
  eng::TimerId every(eng::Ms ms, std::function<void()> fn, int times = 0);
  void cancelTimer(eng::TimerId id);
  // A tween owned by the scene (its completion never runs once the scene is gone).
  eng::TweenId tweenTo(const eng::Ref<eng::DisplayObject>& obj, eng::Tween t);
  // A per-frame step, removed at hide "did".
  void onEachFrame(std::function<void()> fn);
  // A touch listener owned by the scene.
  void listen(eng::DisplayObject& obj, eng::TouchListener fn);
  // Voice clips (zarn::sayWords) that stop once the scene is gone; nothing starts while leaving.
  void say(const std::vector<std::string>& clips);
  // An effect of the `sounds` table on a free channel; unknown names play nothing.
  void playEffect(const std::string& name);
  eng::Random& random();

  RoundObjects round;

 private:
  void layBackground();
  void installHook();
  void addExit();
  GameConfig cfg_;
  bool sceneActive_ = false;
  bool leaving_ = false;
  uint64_t visitRow_ = 0;  // the visit (StatsDb::visitId) this scene began
  eng::Ref<eng::Image> bg_;
  eng::Ref<zarn::ExitControl> exit_;
  std::vector<uint64_t> frameListeners_;
};

}  // namespace pellux::games
