#include "games/base/drift_game.h"

#include <initializer_list>

#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "games/base/play_kit.h"
#include "kit/celebrations.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr eng::Ms kKeepMs = 250, kSecondMs = 1000, kPressMs = 300, kGoneDelay = 800, kGoneMs = 200;
constexpr eng::Ms kEndShowMs = 100, kEndNextMs = 4000, kEndTweenMs = 600;
constexpr float kWall = 50, kFloorLift = 120, kBarLift = 80, kTimerLift = 40, kCountRise = 40;
constexpr float kCountInset = 130, kTimerInset = 120, kButtonInset = 150;
constexpr float kCountSize = 44, kCountBorder = -1, kLabelSize = 34, kLabelBorder = -1;
constexpr float kCaptionSize = 122, kCaptionBorder = -3, kCaptionFrom = 200, kCaptionAbove = 100, kEndDrop = 20;

eng::Engine& engine() { return eng::Engine::current(); }

}  // namespace

float keepMoving(float v, int draw) {
  if (v >= kDriftKeepSpeed) return v;
  return v < float(draw) ? -kDriftKeepSpeed : kDriftKeepSpeed;
}

DriftGame::DriftGame(GameConfig cfg, BarLook look) : GameScene(std::move(cfg)), look_(std::move(look)) {}

void DriftGame::onCreate() {
  engine().physics().start();
  engine().physics().setGravity(0, 0);
}

void DriftGame::onShowWill() {
  const float py = screenBottom - kBarLift;
  prompt_ = zarn::makeCustomText("", kGameFont, look_.promptSize, look_.promptBorder);
  prompt_->name = look_.promptName;
  prompt_->x = screenMiddleX;
  prompt_->y = py;
  view().insert(prompt_);

  countRestX_ = screenRight - kCountInset;
  countRestY_ = py;
  countText_ = zarn::makeCustomText("Streak: 0", kGameFont, kCountSize, kCountBorder);
  countText_->name = "countText";
  countText_->x = countRestX_;
  countText_->y = countRestY_;
  view().insert(countText_);

  timerText_ = zarn::makeCustomText("Timer: 0", kGameFont, kCountSize, kCountBorder);
  timerText_->name = "timerText";
  timerText_->x = screenRight - kTimerInset;
  timerText_->y = screenBottom - kTimerLift;
  timerText_->isVisible = false;
  view().insert(timerText_);

  modeButton_ = eng::newImage(&view(), look_.button, look_.buttonW, look_.buttonH);
  modeButton_->name = "modeButton";
  modeButton_->x = screenLeft + kButtonInset;
  modeButton_->y = py;
  listen(*modeButton_, [this](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended) toggleMode();
    return true;
  });
  modeLabel_ = zarn::makeCustomText("Mode: Endless", kGameFont, kLabelSize, kLabelBorder);
  modeLabel_->name = "modeLabel";
  modeLabel_->x = modeButton_->x;
  modeLabel_->y = py;
  view().insert(modeLabel_);

  for (auto& b : box_) b->removeSelf();
  box_.clear();
  box_.push_back(staticBox(&view(), screenLeft - kWall / 2, screenMiddleY, kWall, screenHeight, 1, 1));
  box_.push_back(staticBox(&view(), screenRight + kWall / 2, screenMiddleY, kWall, screenHeight, 1, 1));
  box_.push_back(staticBox(&view(), screenMiddleX, screenTop - kWall / 2, screenWidth, kWall, 1, 1));
  box_.push_back(staticBox(&view(), screenMiddleX, screenBottom - kFloorLift, screenWidth, kWall, 1, 1));
  layExtras();
}

void DriftGame::onHideWill() {
  cancelTimer(keepTimer_);
  keepTimer_ = 0;
}

void DriftGame::showCount() {
  zarn::setCustomText(countText_, (mode_ == Timed ? "Score: " : "Streak: ") + std::to_string(count_));
}

void DriftGame::startCountdown() {
  cancelTimer(countdownTimer_);
  secondsLeft_ = kDriftTimedSeconds;
  zarn::setCustomText(timerText_, "Timer: " + std::to_string(secondsLeft_));
  countdownTimer_ = after(kSecondMs, [this] { countdown(); });
}

void DriftGame::barToFront() {
  for (const auto& o : std::initializer_list<eng::Ref<eng::DisplayObject>>{countText_, timerText_, modeButton_,
                                                                           modeLabel_})
    o->toFront();
  for (const auto& o : extraBar()) o->toFront();
  prompt_->toFront();
  if (const auto& x = exitControl()) x->toFront();
}

void DriftGame::startRound() {
  if (!sceneActive()) return;
  if (caption_ && !caption_->removed()) caption_->removeSelf();
  caption_ = nullptr;
  timedOver_ = false;
  clearBoard();
  prompt_->isVisible = modeButton_->isVisible = modeLabel_->isVisible = true;
  for (const auto& o : extraBar()) o->isVisible = true;
  engine().tweens().cancelAll(countText_.get());
  countText_->xScale = countText_->yScale = 1;
  countText_->x = countRestX_;
  countText_->y = countRestY_;
  if (mode_ == Timed) {
    countText_->y -= kCountRise;
    timerText_->isVisible = true;
    count_ = 0;
  }
  showCount();

  fillBoard();
  barToFront();
  ask();

  cancelTimer(keepTimer_);
  keepTimer_ = every(kKeepMs, [this] { keepStep(); });
  if (mode_ == Timed) startCountdown();
}

void DriftGame::keepStep() {
  if (!playing() || roundLocked) return;
  for (eng::DisplayObject* o : drifters()) {
    eng::Body* body = o ? engine().physics().bodyOf(o) : nullptr;
    if (!body) continue;
    const eng::Vec2 v = body->velocity();
    float vx = v.x, vy = v.y;
    if (vx < kDriftKeepSpeed) vx = keepMoving(vx, random().range(-1, 1));
    if (vy < kDriftKeepSpeed) vy = keepMoving(vy, random().range(-1, 1));
    body->setVelocity(vx, vy);
  }
}

void DriftGame::countRight() {
  ++count_;
  showCount();
}

void DriftGame::answerWrong() {
  if (mode_ == Endless) {
    count_ = 0;
    showCount();
  }
  playEffect("spring");
  recordAnswer(false);
  zarn::playTryAgain();
}

void DriftGame::press(const eng::Ref<eng::DisplayObject>& button) {
  button->xScale = button->yScale = 0.95f;
  eng::Tween t;
  t.xScale = t.yScale = 1;
  t.time = kPressMs;
  t.ease = eng::Ease::OutBack;
  tweenTo(button, t);
}

void DriftGame::popAway(const eng::Ref<eng::DisplayObject>& moved, eng::Tween t,
                        const eng::Ref<eng::DisplayObject>& gone) {
  eng::Weak<eng::DisplayObject> weak = gone;
  t.onComplete = [this, weak](eng::DisplayObject&) {
    auto o = weak.lock();
    if (!o || !sceneActive()) return;
    eng::Tween fade;
    fade.alpha = 0;
    fade.delay = kGoneDelay;
    fade.time = kGoneMs;
    fade.onComplete = [](eng::DisplayObject& obj) { obj.removeSelf(); };
    tweenTo(o, fade);
  };
  tweenTo(moved, t);
}

void DriftGame::toggleMode() {
  if (!playing() || roundLocked) return;
  press(modeButton_);
  playEffect("pop");
  count_ = 0;
  if (mode_ == Endless) {
    mode_ = Timed;
    timerText_->isVisible = true;
    showCount();
    zarn::setCustomText(modeLabel_, "Mode: Timed");
    startCountdown();
    countText_->y = countRestY_ - kCountRise;
  } else {
    mode_ = Endless;
    showCount();
    zarn::setCustomText(modeLabel_, "Mode: Endless");
    secondsLeft_ = 0;
    timerText_->isVisible = false;
    cancelTimer(countdownTimer_);
    countdownTimer_ = 0;
    countText_->y = countRestY_;
  }
}

void DriftGame::countdown() {
  countdownTimer_ = 0;
  if (!sceneActive()) return;
  --secondsLeft_;
  zarn::setCustomText(timerText_, "Timer: " + std::to_string(secondsLeft_));
  if (secondsLeft_ <= 0)
    endTimed();
  else
    countdownTimer_ = after(kSecondMs, [this] { countdown(); });
}

void DriftGame::endTimed() {
  if (!sceneActive()) return;
  roundLocked = true;
  timedOver_ = true;
  clearBoard();
  zarn::stopSFX();
  after(kEndShowMs, [this] {
    if (!sceneActive()) return;
    prompt_->isVisible = modeButton_->isVisible = modeLabel_->isVisible = timerText_->isVisible = false;
    for (const auto& o : extraBar()) o->isVisible = false;
    eng::Tween t;
    t.x = screenMiddleX;
    t.y = screenMiddleY + kEndDrop;
    t.xScale = t.yScale = 1.3f;
    t.time = kEndTweenMs;
    t.ease = eng::Ease::OutBack;
    countText_->toFront();
    tweenTo(countText_, t);
    caption_ = slideText(&view(), &scope(), zarn::playShortCongrats(), kCaptionSize, kCaptionBorder, screenMiddleX,
                         screenTop - kCaptionFrom, screenMiddleY - kCaptionAbove, kEndTweenMs);
    caption_->name = "congratsCaption";
    zarn::doOwlEffects(&view(), &scope());
  });
  award(2);
  after(kEndNextMs, [this] { nextGame(); });
}

}  // namespace pellux::games
