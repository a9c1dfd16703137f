#include "games/math/fractions.h"

#include <algorithm>

#include "app/globals.h"
#include "core/content.h"
#include "core/log.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/physics/physics.h"
#include "games/base/play_kit.h"
#include "kit/celebrations.h"
#include "kit/colors.h"
#include "kit/particles.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr const char* kColors[] = {"blue", "green", "purple", "red", "yellow"};
constexpr eng::Ms kKeepMs = 250, kSecondMs = 1000, kRefillMs = 1500, kFlyMs = 300, kFadeDelay = 800, kFadeMs = 200;
constexpr eng::Ms kEndShowMs = 100, kEndNextMs = 4000, kEndTweenMs = 600;
constexpr float kWall = 50, kPush = 225, kCountRise = 40;

eng::Engine& engine() { return eng::Engine::current(); }

}  // namespace

const std::vector<ShapeRow>& fractionShapeTable() {
  static const std::vector<ShapeRow> t = {
      {"circle", "12"},   {"circle", "13"},   {"circle", "14"},   {"circle", "23"},   {"circle", "24"},
      {"circle", "34"},   {"square", "12"},   {"square", "14"},   {"square", "24"},   {"square", "34"},
      {"triangle", "24"}, {"triangle", "12"}, {"triangle", "13"}, {"triangle", "14"}, {"triangle", "23"},
      {"triangle", "34"},
  };
  return t;
}

std::string fractionText(const std::string& code) {
  if (code.size() != 2) return code;
  return std::string(1, code[0]) + "/" + code[1];
}

std::string fractionClip(const std::string& code) { return "fractions/" + code; }

bool sameFraction(const std::string& a, const std::string& b) {
  if (a.size() != 2 || b.size() != 2) return a == b;
  return (a[0] - '0') * (b[1] - '0') == (b[0] - '0') * (a[1] - '0');
}

float keepMoving(float v, int draw) {
  if (v >= kKeepSpeed) return v;
  return v < float(draw) ? -kKeepSpeed : kKeepSpeed;
}

// ---- The scene ---------------------------------------------------------------------------------

FractionsScene::FractionsScene() : GameScene({"fractions", ExitAt::Did, ""}) {
  for (const char* c : kColors) colors_.push_back(c);
  table_ = fractionShapeTable();
  eng::Engine* e = eng::Engine::currentOrNull();
  try {
    const auto t = core::content::loadFractions(core::content::folderIn(e ? e->resourcesDir() : std::string()));
    std::vector<ShapeRow> rows;
    for (const auto& s : t.shapes)
      // Only kinds with a body shape and two-digit codes can be drawn.
      if ((s.kind == "circle" || s.kind == "square" || s.kind == "triangle") && s.code.size() == 2)
        rows.push_back({s.kind, s.code});
    if (!rows.empty()) table_ = rows;
    if (!t.colors.empty()) colors_ = t.colors;
  } catch (const core::content::ContentError& err) {
    core::logWarning(std::string("fractions: built-in table, ") + err.what());
  }
}

void FractionsScene::onCreate() {
  engine().physics().start();
  engine().physics().setGravity(0, 0);
}

void FractionsScene::onShowWill() {
  const float py = screenBottom - 80;
  prompt_ = zarn::makeCustomText("", kGameFont, 140, -2);
  prompt_->name = "fractionPrompt";
  prompt_->x = screenMiddleX;
  prompt_->y = py;
  view().insert(prompt_);

  countRestX_ = screenRight - 130;
  countRestY_ = py;
  countText_ = zarn::makeCustomText("Streak: 0", kGameFont, 44, -1);
  countText_->name = "countText";
  countText_->x = countRestX_;
  countText_->y = countRestY_;
  view().insert(countText_);

  timerText_ = zarn::makeCustomText("Timer: 0", kGameFont, 44, -1);
  timerText_->name = "timerText";
  timerText_->x = screenRight - 120;
  timerText_->y = py + 40;
  timerText_->isVisible = false;
  view().insert(timerText_);

  modeButton_ = eng::newImage(&view(), "images/button_blue.png", 250, 80);
  modeButton_->name = "modeButton";
  modeButton_->x = screenLeft + 150;
  modeButton_->y = py;
  listen(*modeButton_, [this](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended) toggleMode();
    return true;
  });
  modeLabel_ = zarn::makeCustomText("Mode: Endless", kGameFont, 34, -1);
  modeLabel_->name = "modeLabel";
  modeLabel_->x = modeButton_->x;
  modeLabel_->y = py;
  view().insert(modeLabel_);

  for (auto& b : box_) b->removeSelf();
  box_.clear();
  box_.push_back(staticBox(&view(), screenLeft - kWall / 2, screenMiddleY, kWall, screenHeight, 1, 1));
  box_.push_back(staticBox(&view(), screenRight + kWall / 2, screenMiddleY, kWall, screenHeight, 1, 1));
  box_.push_back(staticBox(&view(), screenMiddleX, screenTop - kWall / 2, screenWidth, kWall, 1, 1));
  box_.push_back(staticBox(&view(), screenMiddleX, screenBottom - 120, screenWidth, kWall, 1, 1));
}

void FractionsScene::onHideWill() {
  cancelTimer(keepTimer_);
  keepTimer_ = 0;
}

void FractionsScene::showCount() {
  zarn::setCustomText(countText_, (mode_ == 2 ? "Score: " : "Streak: ") + std::to_string(count_));
}

void FractionsScene::startCountdown() {
  cancelTimer(countdownTimer_);
  secondsLeft_ = kTimedSeconds;
  zarn::setCustomText(timerText_, "Timer: " + std::to_string(secondsLeft_));
  countdownTimer_ = after(kSecondMs, [this] { countdown(); });
}

void FractionsScene::startRound() {
  if (!sceneActive()) return;
  if (caption_ && !caption_->removed()) caption_->removeSelf();
  caption_ = nullptr;
  timedOver_ = false;
  for (auto& s : shapes_) removeShape(s);
  shapes_.assign(size_t(kFractionSlots), Shape{});
  prompt_->isVisible = modeButton_->isVisible = modeLabel_->isVisible = true;
  engine().tweens().cancelAll(countText_.get());
  countText_->xScale = countText_->yScale = 1;
  countText_->x = countRestX_;
  countText_->y = countRestY_;
  if (mode_ == 2) {
    countText_->y -= kCountRise;
    timerText_->isVisible = true;
    count_ = 0;
  }
  showCount();

  for (int k = 1; k <= kFractionSlots; ++k) newShape(k);
  for (const auto& o : std::initializer_list<eng::Ref<eng::DisplayObject>>{countText_, timerText_, modeButton_,
                                                                           modeLabel_, prompt_})
    o->toFront();
  if (const auto& x = exitControl()) x->toFront();
  ask();

  cancelTimer(keepTimer_);
  keepTimer_ = every(kKeepMs, [this] { keepStep(); });
  if (mode_ == 2) startCountdown();
}

void FractionsScene::removeShape(Shape& s) {
  if (!s.image) return;
  engine().physics().removeBody(s.image.get());
  if (!s.image->removed()) s.image->removeSelf();
  s.image = nullptr;
}

void FractionsScene::newShape(int slot) {
  Shape& s = shapes_[size_t(slot - 1)];
  removeShape(s);
  s = Shape{};
  s.slot = slot;
  s.color = colors_[size_t(random().range(0, int(colors_.size()) - 1))];
  const ShapeRow& row = table_[size_t(random().range(0, int(table_.size()) - 1))];
  s.kind = row.kind;
  s.what = row.code;
  const int halfW = int(screenWidth / 2), halfH = int(screenHeight / 2);
  const float x = screenMiddleX + float(random().range(-halfW + 50, halfW - 50));
  const float y = screenMiddleY + float(random().range(-halfH + 50, halfH - 250));
  s.image = eng::newImage(&view(), "images/fractions/" + s.kind + s.what + ".png", kShapeSize, kShapeSize);
  s.image->name = "fractionShape";
  s.image->x = x;
  s.image->y = y;
  s.image->field("what") = s.what;
  s.image->field("color") = s.color;
  s.image->field("slot") = double(slot);
  zarn::fillColor(s.image.get(), s.color);

  eng::BodyDef d;
  d.type = eng::BodyType::Dynamic;
  d.density = 1;
  d.friction = 0;
  d.bounce = 1;
  d.angularDamping = 10;
  if (s.kind == "circle")
    d.shape = eng::CircleShape{kShapeSize / 2};
  else if (s.kind == "triangle")
    d.shape = eng::PolygonShape{{{0, -70}, {75, 70}, {-75, 70}}};
  else
    d.shape = eng::FromBounds{};
  if (auto* body = engine().physics().addBody(s.image, d)) {
    const float a = float(random().range(-1, 1)), b = float(random().range(-1, 1));
    const float ox = float(random().range(-40, 40)), oy = float(random().range(-40, 40));
    body->applyForce(kPush * a, kPush * b, x + ox, y + oy);
  }
  listen(*s.image, [this, slot](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended) tap(slot);
    return true;
  });
}

void FractionsScene::ask() {
  const Shape& s = shapes_[size_t(random().range(1, kFractionSlots) - 1)];
  targetCode_ = s.what;
  zarn::setCustomText(prompt_, fractionText(targetCode_));
  if (firstPrompt_) {
    firstPrompt_ = false;
    say({"fractions/taptheshape", fractionClip(targetCode_)});
  } else {
    say({fractionClip(targetCode_)});
  }
}

void FractionsScene::keepStep() {
  if (!playing() || roundLocked) return;
  for (auto& s : shapes_) {
    if (!s.image || s.tapped) continue;
    eng::Body* body = engine().physics().bodyOf(s.image.get());
    if (!body) continue;
    const eng::Vec2 v = body->velocity();
    float vx = v.x, vy = v.y;
    if (vx < kKeepSpeed) vx = keepMoving(vx, random().range(-1, 1));
    if (vy < kKeepSpeed) vy = keepMoving(vy, random().range(-1, 1));
    body->setVelocity(vx, vy);
  }
}

void FractionsScene::tap(int slot) {
  if (!playing() || roundLocked || slot < 1 || slot > kFractionSlots) return;
  Shape& s = shapes_[size_t(slot - 1)];
  if (!s.image || s.tapped) return;
  if (!sameFraction(s.what, targetCode_)) {
    if (mode_ == 1) {
      count_ = 0;
      showCount();
    }
    playEffect("spring");
    recordAnswer(false);
    zarn::playTryAgain();
    return;
  }
  roundLocked = true;
  s.tapped = true;
  engine().physics().removeBody(s.image.get());
  const float x = s.image->x, y = s.image->y;
  s.image->toFront();
  eng::Tween fly;
  fly.x = screenMiddleX;
  fly.y = screenMiddleY;
  fly.xScale = fly.yScale = 2;
  fly.rotation = 0;
  fly.time = kFlyMs;
  fly.ease = eng::Ease::OutBack;
  eng::Weak<eng::DisplayObject> weak = s.image;
  fly.onComplete = [this, weak](eng::DisplayObject&) {
    auto o = weak.lock();
    if (!o || !sceneActive()) return;
    eng::Tween f;
    f.alpha = 0;
    f.time = kFadeMs;
    f.delay = kFadeDelay;
    f.onComplete = [](eng::DisplayObject& obj) { obj.removeSelf(); };
    tweenTo(o, f);
  };
  tweenTo(s.image, fly);
  // The picture flies on by itself; the slot forgets it.
  s.image = nullptr;

  popAt(&view(), &scope(), s.color, x, y, 15, true);
  recordAnswer(true);
  ++count_;
  showCount();
  after(kRefillMs, [this, slot] {
    if (!sceneActive() || timedOver_) return;
    newShape(slot);
    for (const auto& o : std::initializer_list<eng::Ref<eng::DisplayObject>>{countText_, timerText_, modeButton_,
                                                                             modeLabel_, prompt_})
      o->toFront();
    ask();
    roundLocked = false;
  });
}

void FractionsScene::toggleMode() {
  if (!playing() || roundLocked) return;
  modeButton_->xScale = modeButton_->yScale = 0.95f;
  eng::Tween t;
  t.xScale = t.yScale = 1;
  t.time = 300;
  t.ease = eng::Ease::OutBack;
  tweenTo(modeButton_, t);
  playEffect("pop");
  count_ = 0;
  if (mode_ == 1) {
    mode_ = 2;
    timerText_->isVisible = true;
    showCount();
    zarn::setCustomText(modeLabel_, "Mode: Timed");
    startCountdown();
    countText_->y = countRestY_ - kCountRise;
  } else {
    mode_ = 1;
    showCount();
    zarn::setCustomText(modeLabel_, "Mode: Endless");
    secondsLeft_ = 0;
    timerText_->isVisible = false;
    cancelTimer(countdownTimer_);
    countdownTimer_ = 0;
    countText_->y = countRestY_;
  }
}

void FractionsScene::countdown() {
  countdownTimer_ = 0;
  if (!sceneActive()) return;
  --secondsLeft_;
  zarn::setCustomText(timerText_, "Timer: " + std::to_string(secondsLeft_));
  if (secondsLeft_ <= 0)
    endTimed();
  else
    countdownTimer_ = after(kSecondMs, [this] { countdown(); });
}

void FractionsScene::endTimed() {
  if (!sceneActive()) return;
  roundLocked = true;
  timedOver_ = true;
  for (auto& s : shapes_) removeShape(s);
  zarn::stopSFX();
  after(kEndShowMs, [this] {
    if (!sceneActive()) return;
    prompt_->isVisible = modeButton_->isVisible = modeLabel_->isVisible = timerText_->isVisible = false;
    eng::Tween t;
    t.x = screenMiddleX;
    t.y = screenMiddleY + 20;
    t.xScale = t.yScale = 1.3f;
    t.time = kEndTweenMs;
    t.ease = eng::Ease::OutBack;
    countText_->toFront();
    tweenTo(countText_, t);
    caption_ = slideText(&view(), &scope(), zarn::playShortCongrats(), 122, -3, screenMiddleX, screenTop - 200,
                         screenMiddleY - 100, kEndTweenMs);
    caption_->name = "congratsCaption";
    zarn::doOwlEffects(&view(), &scope());
  });
  award(2);
  after(kEndNextMs, [this] { nextGame(); });
}

std::vector<ProbeItem> FractionsScene::probe() const {
  std::vector<ProbeItem> out;
  if (roundLocked) return out;
  for (const auto& s : shapes_)
    if (s.image && !s.tapped) out.push_back({"shape", s.image, double(std::stoi(s.what)), sameFraction(s.what, targetCode_)});
  out.push_back({"mode", modeButton_, double(mode_), true});
  return out;
}

}  // namespace pellux::games
