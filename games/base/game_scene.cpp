#include "games/base/game_scene.h"

#include "core/hooks.h"
#include "core/lesson.h"
#include "core/screen_metrics.h"
#include "core/stats.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "kit/media.h"
#include "kit/particles.h"
#include "kit/stickers.h"
#include "kit/utilities.h"
#include "kit/voices.h"
#include "kit/xp.h"

namespace pellux::games {
namespace {

// The global round hook as a game installs it: it reaches the scene only while the scene lives.
struct Hook {
  eng::Scope::Token alive;
  GameScene* scene;
  void operator()(bool skipLesson) const {
    if (!alive.expired()) scene->nextGame(skipLesson);
  }
};

eng::Engine& engine() { return eng::Engine::current(); }

}  // namespace

void RoundObjects::clear() {
  for (auto& o : objs_)
    if (o && !o->removed()) o->removeSelf();
  objs_.clear();
}

GameScene::GameScene(GameConfig cfg) : cfg_(std::move(cfg)) {}

GameScene::~GameScene() {
  // A hook left behind by this scene would point at freed memory once the scope is gone.
  if (auto* h = ::nextGame.target<Hook>(); h && h->scene == this) ::nextGame = [](bool) {};
}

void GameScene::create() {
  zarn::statsAdd(cfg_.id, "played");
  if (auto* db = core::stats::installed()) visitRow_ = db->visitId();
  onCreate();
}

void GameScene::show(eng::ScenePhase phase) {
  if (phase == eng::ScenePhase::Will) {
    layBackground();
    onShowWill();
    if (cfg_.exitAt == ExitAt::Will) addExit();
    return;
  }
  sceneActive_ = true;
  leaving_ = false;
  installHook();
  onShowDid();
  startPlay();
  if (cfg_.exitAt == ExitAt::Did) addExit();
}

void GameScene::addExit() {
  // Whatever a round adds later goes below the control and its label, so it stays tappable.
  exit_ = zarn::makeExitUI(*this);
  exit_->staysOnTop = true;
  if (auto label = exit_->exitLabel()) label->staysOnTop = true;
}

void GameScene::hide(eng::ScenePhase phase) {
  if (phase == eng::ScenePhase::Will) {
    leaving_ = true;
    zarn::stopSFX();
    onHideWill();
    return;
  }
  sceneActive_ = false;
  for (auto id : frameListeners_) engine().removeFrameListener(id);
  frameListeners_.clear();
  // Only this visit's minute count stops; a game that opened meanwhile keeps its own.
  if (auto* db = core::stats::installed(); db && visitRow_ != 0 && db->visitId() == visitRow_)
    core::stats::endLesson();
  onHideDid();
}

void GameScene::installHook() { ::nextGame = Hook{scope().token(), this}; }

void GameScene::nextGame(bool skipLesson) {
  if (!playing()) return;
  if (zarn::checkLevelUp()) {
    zarn::pickSticker();
    return;
  }
  if (!skipLesson && cfg_.lessonStep && core::lesson::checkLessonPlan(cfg_.id)) {
    core::lesson::nextLesson();
    return;
  }
  roundLocked = false;
  startRound();
}

void GameScene::layBackground() {
  std::string path = cfg_.background;
  if (path.empty()) {
    auto it = bgList.find(cfg_.id);
    if (it != bgList.end() && !it->second.empty()) path = "images/bg/" + it->second + ".jpg";
  }
  if (bg_) bg_->removeSelf();
  bg_.reset();
  if (path.empty()) return;
  bg_ = eng::newImage(&view(), path, bg_sizes.w / 1.25f, bg_sizes.h / 1.25f);
  bg_->x = screenMiddleX;
  bg_->y = screenMiddleY;
  bg_->name = "background";
  view().insert(0, bg_);
}

void GameScene::recordAnswer(bool right) { zarn::statsAdd(cfg_.id, right ? "correct" : "wrong"); }

bool GameScene::judgedDrop(const DropVerdict& v, const eng::DisplayObject& dropped) {
  if (v.result == DropResult::Unjudged) return false;
  if (v.result == DropResult::Wrong) {
    zarn::playTryAgain();
    recordAnswer(false);
    return false;
  }
  zarn::playBonusSound();
  zarn::createParticles(nullptr, "star", "", 15, dropped.x, dropped.y);
  return true;
}

void GameScene::award(int points) { zarn::addExp(points); }

eng::TimerId GameScene::after(eng::Ms ms, std::function<void()> fn) {
  return engine().timers().after(
      ms,
      [this, fn = std::move(fn)](const eng::TimerEvent&) {
        if (playing()) fn();
      },
      &scope());
}

eng::TimerId GameScene::every(eng::Ms ms, std::function<void()> fn, int times) {
  return engine().timers().every(
      ms,
      [this, fn = std::move(fn)](const eng::TimerEvent&) {
        if (playing()) fn();
      },
      times, &scope());
}

void GameScene::cancelTimer(eng::TimerId id) { engine().timers().cancel(id); }

eng::TweenId GameScene::tweenTo(const eng::Ref<eng::DisplayObject>& obj, eng::Tween t) {
  t.scope = &scope();
  return engine().tweens().to(obj, std::move(t));
}

void GameScene::onEachFrame(std::function<void()> fn) {
  frameListeners_.push_back(engine().onFrame(std::move(fn), &scope()));
}

void GameScene::listen(eng::DisplayObject& obj, eng::TouchListener fn) { obj.onTouch(std::move(fn), &scope()); }

void GameScene::say(const std::vector<std::string>& clips) {
  if (!playing()) return;
  zarn::sayWords(clips, &scope());
}

void GameScene::playEffect(const std::string& name) {
  if (!playing()) return;
  auto it = sounds.find(name);
  if (it != sounds.end() && it->second) engine().audio().play(it->second);
}

eng::Random& GameScene::random() { return engine().random(); }

}  // namespace pellux::games
