/*
 * Runs rounds in which five balloons must be popped by rising index, whatever the kind of order.
 * startRound draws the kind and gives balloon i the size or label that belongs i-th, so tap only
 * compares an index with nextBalloon_. Each balloon drifts in a chain of tweens, where the end of
 * one leg starts the next through drift. Timers and callbacks hold positions in balloons_, so
 * startRound cancels the timers before it empties the list, and roundNo_ makes late tween
 * callbacks of an earlier round harmless. The fifth right pop leads to won, which schedules the
 * next game.
 */
#include "games/math/ordering.h"

#include <algorithm>
#include <cmath>

#include "core/content.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "kit/celebrations.h"
#include "kit/effects.h"
#include "kit/particles.h"
#include "kit/utilities.h"
#include "kit/voices.h"

namespace pellux::games {
namespace {

constexpr const char* kColors[] = {"blue", "green", "purple", "red", "yellow", "orange", "pink"};
constexpr const char* kSides[] = {"top", "left", "right", "bottom"};
// Offsets from the screen middle: three places above it and two below.
constexpr float kSpots[kBalloons][2] = {{-300, -200}, {0, -200}, {300, -200}, {-250, 200}, {250, 200}};
constexpr float kBarSize = 32, kBarBorder = -1, kLabelSize = 188, kLabelBorder = -1, kLabelScale = 0.5f;
constexpr float kRockAngle = 5;
// A balloon has finished growing at 50 + 300 = 350 ms, before its first drift starts at 550 ms.
constexpr eng::Ms kRockMs = 2500, kGrowMs = 300, kGrowDelay = 50, kDriftDelay = 550;
constexpr eng::Ms kBonusDelay = 200, kFadeDelay = 800, kFadeMs = 300, kDropMs = 600;
constexpr eng::Ms kOwlDelay = 750, kOwlNext = 3000, kWinNext = 7000;

eng::Engine& engine() { return eng::Engine::current(); }

// Entry 0 is a filler, so kinds 1 to 5 index the list directly.
const char* const kClipNames[] = {"", "ordering/smallesttolargest", "ordering/largesttosmallest",
                                  "ordering/leasttogreatest", "ordering/greatesttoleast",
                                  "ordering/alphabeticalorder"};

eng::Tween growTo(float scale, eng::Ms delay) {
  eng::Tween t;
  t.xScale = scale;
  t.yScale = scale;
  t.time = kGrowMs;
  t.delay = delay;
  t.ease = eng::Ease::OutBack;
  return t;
}

}  // namespace

// 0 stands for no drifting; drift tests for it before dividing by the speed.
double driftSpeedFor(int difficulty) { return difficulty <= 1 ? 0.0 : difficulty == 2 ? 0.1 : 0.2; }

const char* difficultyLabel(int difficulty) {
  return difficulty <= 1 ? "Easy" : difficulty == 2 ? "Medium" : "Hard";
}

// Kind 2 reads the same scales backwards: index 1 gets 2.5 and index 5 gets 0.66. Kinds 3 to 5 and
// an index out of range get 1, so size gives no hint there.
float balloonScale(int kind, int index) {
  static constexpr float kRising[] = {0.66f, 1, 1.5f, 2, 2.5f};
  if (index < 1 || index > kBalloons) return 1;
  if (kind == 1) return kRising[index - 1];
  if (kind == 2) return kRising[kBalloons - index];
  return 1;
}

// The smallest step is at least 1, so running sums rise strictly and no two values are equal.
// Letters use smaller steps to stay within the alphabet.
std::pair<int, int> valueStep(int kind, int difficulty) {
  const int d = std::clamp(difficulty, 1, 3);
  if (kind == 5) return {1, d == 1 ? 2 : d == 2 ? 3 : 5};
  return d == 1 ? std::pair{1, 5} : d == 2 ? std::pair{2, 10} : std::pair{3, 20};
}

std::vector<std::string> planLabels(int kind, int difficulty, eng::Random& random) {
  if (kind < 3 || kind > 5) return {};
  const auto [lo, hi] = valueStep(kind, difficulty);
  int sums[kBalloons];
  int s = 0;
  // Each entry is the sum so far: steps 3, 1, 5, 2, 4 give 3, 4, 9, 11, 15. Kind 3 labels the
  // balloons in that order, kind 4 from 15 down to 3.
  for (int& v : sums) v = s += random.range(lo, hi);
  std::vector<std::string> out;
  for (int i = 1; i <= kBalloons; ++i) {
    if (kind == 3) out.push_back(std::to_string(sums[i - 1]));
    if (kind == 4) out.push_back(std::to_string(sums[kBalloons - i]));
    // Five steps of at most 5 reach 25 ("y").
    if (kind == 5) out.push_back(std::string(1, char('a' + std::min(sums[i - 1], 25) - 1)));
  }
  return out;
}

std::string orderClip(int kind) { return kClipNames[std::clamp(kind, 1, kOrderKinds)]; }

// Picks a point in a band along the given side, for example 50 to 250 units in from the left edge.
// A side other than "top", "left" or "right" is treated as the bottom.
DriftTarget driftTarget(const std::string& side, eng::Random& random) {
  const int halfW = int(screenWidth / 2), halfH = int(screenHeight / 2);
  auto sideY = [&] { return screenMiddleY + float(random.range(-halfH + 100, halfH - 100)); };
  auto spanX = [&] { return screenMiddleX + float(random.range(-halfW, halfW)); };
  if (side == "top") {
    const float x = spanX();
    return {x, screenTop + float(random.range(150, 250))};
  }
  if (side == "left") {
    const float x = screenLeft + float(random.range(50, 250));
    return {x, sideY()};
  }
  if (side == "right") {
    const float x = screenRight - float(random.range(50, 250));
    return {x, sideY()};
  }
  const float x = spanX();
  return {x, screenBottom - float(random.range(50, 250))};
}

// ---- The scene ---------------------------------------------------------------------------------

OrderingScene::OrderingScene() : GameScene({"ordering", ExitAt::Did, ""}) {
  for (const char* c : kColors) colors_.push_back(c);
  for (int k = 1; k <= kOrderKinds; ++k) orderClips_.push_back(orderClip(k));
  eng::Engine* e = eng::Engine::currentOrNull();
  try {
    const auto t = core::content::loadOrdering(core::content::folderIn(e ? e->resourcesDir() : std::string()));
    // A clip or order the content lacks keeps its built-in name; the loop stops at the shorter of
    // the two lists.
    if (auto it = t.clips.find("poptheballoons"); it != t.clips.end()) popClip_ = it->second.name();
    for (size_t k = 0; k < t.orders.size() && k < orderClips_.size(); ++k)
      if (!t.orders[k].path.empty()) orderClips_[k] = t.orders[k].name();
    // Five differing colours are needed; a shorter list keeps the built-in one.
    if (t.balloons.size() >= size_t(kBalloons)) {
      colors_.clear();
      for (const auto& b : t.balloons) {
        colors_.push_back(b.color);
        pictures_.push_back(b.picture);
      }
    }
  } catch (const core::content::ContentError& err) {
    core::logWarning(std::string("ordering: built-in table, ") + err.what());
  }
  // startRound uses one index for both lists, so they must match in length. With the built-in
  // colours pictures_ is still empty here and is filled from the colour names.
  if (pictures_.size() != colors_.size()) {
    pictures_.clear();
    for (const auto& c : colors_) pictures_.push_back("images/balloon/balloon_" + c + ".png");
  }
}

// These controls go into the view and not into round, because they outlast a single round.
void OrderingScene::onShowWill() {
  const float y = screenBottom - 120;
  difficultyText_ = zarn::makeCustomText(std::string("Difficulty: ") + difficultyLabel(difficulty_), kGameFont,
                                         kBarSize, kBarBorder);
  difficultyText_->name = "difficultyText";
  difficultyText_->y = y;
  view().insert(difficultyText_);
  // Must run before centre is read: the plus and minus buttons are placed around the text's
  // position at this moment and do not move with it later.
  alignBar();
  const float centre = difficultyText_->x;

  auto button = [this](const std::string& image, float x, float by, std::function<void()> act) {
    eng::ButtonOpts o;
    o.image = image;
    o.w = o.h = 80;
    o.pressedW = o.pressedH = 78;
    // The wrapper lets a button act only while the game is playing.
    o.onRelease = [this, act = std::move(act)](const eng::TouchEvent&) {
      if (playing()) act();
    };
    return eng::newImageButton(&view(), o, x, by);
  };
  minus_ = button("images/ui/minus.png", centre - 60, y + 70, [this] { stepDifficulty(-1); });
  minus_->name = "minusButton";
  plus_ = button("images/ui/plus.png", centre + 60, y + 70, [this] { stepDifficulty(1); });
  plus_->name = "plusButton";

  repeatText_ = zarn::makeCustomText("Repeat", kGameFont, kBarSize, kBarBorder);
  repeatText_->x = screenMiddleX;
  repeatText_->y = y;
  view().insert(repeatText_);
  speak_ = button("images/speak.png", screenMiddleX, y + 70, [this] { say({currentClip()}); });
  speak_->name = "speakButton";

  streak_ = std::make_unique<StreakText>(&view(), screenRight - 100, y, kBarSize, kBarBorder);
  streak_->object()->name = "streakText";
  // The streak exists only now, so the first call could not place it.
  alignBar();
}

void OrderingScene::alignBar() {
  // The difficulty text keeps its left edge, the streak its right edge, as their texts change.
  auto width = [](const eng::Ref<zarn::StyledText>& t) {
    auto f = t ? t->face() : nullptr;
    return f ? f->width() : 0.f;
  };
  // x is the text's centre: a text 200 wide sits at screenLeft + 125, which puts its left edge 25
  // from the screen's edge.
  if (difficultyText_) difficultyText_->x = screenLeft + 25 + width(difficultyText_) / 2;
  if (streak_) streak_->object()->x = screenRight - 25 - width(streak_->object()) / 2;
}

void OrderingScene::onHideWill() {
  for (auto& b : balloons_) cancelTimer(b.driftTimer);
}

void OrderingScene::startRound() {
  if (!sceneActive()) return;
  // The pending drift timers belong to positions in the old list and would otherwise start
  // drifting balloons of the new one.
  for (auto& b : balloons_) cancelTimer(b.driftTimer);
  round.clear();
  balloons_.clear();
  // Makes the completion of a drift leg from the previous round do nothing.
  ++roundNo_;

  nextBalloon_ = 1;
  orderKind_ = random().range(1, kOrderKinds);
  // The first round is never alphabetical: a drawn 5 is drawn again from 1 to 4.
  if (firstRound_ && orderKind_ == 5) orderKind_ = random().range(1, 4);
  if (firstRound_) {
    firstRound_ = false;
    say({popClip_, currentClip()});
  } else {
    say({currentClip()});
  }

  std::vector<size_t> colorOrder(colors_.size());
  for (size_t i = 0; i < colorOrder.size(); ++i) colorOrder[i] = i;
  // Shuffling indices gives five different colours and keeps each colour with its picture. The
  // loop below needs at least five entries.
  zarn::shuffle(colorOrder, random());
  std::vector<int> spots = {0, 1, 2, 3, 4};
  zarn::shuffle(spots, random());
  const auto labels = planLabels(orderKind_, difficulty_, random());

  for (int i = 1; i <= kBalloons; ++i) {
    Balloon b;
    b.index = i;
    const size_t c = colorOrder[size_t(i - 1)];
    b.color = colors_[c];
    b.origX = screenMiddleX + kSpots[spots[size_t(i - 1)]][0];
    b.origY = screenMiddleY + kSpots[spots[size_t(i - 1)]][1];
    b.scale = balloonScale(orderKind_, i);
    b.image = round.add(eng::newImage(&view(), pictures_[c], kBalloonW, kBalloonH));
    b.image->name = "balloon";
    b.image->x = b.origX;
    b.image->y = b.origY;
    b.image->xScale = b.image->yScale = 0.01f;
    b.image->field("color") = b.color;
    b.image->field("index") = double(i);
    b.image->field("origX") = double(b.origX);
    b.image->field("origY") = double(b.origY);
    tweenTo(b.image, growTo(b.scale, kGrowDelay));
    zarn::rock(b.image, kRockAngle, kRockMs, &scope());
    if (!labels.empty()) {
      b.label = round.add(zarn::makeCustomText(labels[size_t(i - 1)], kGameFont, kLabelSize, kLabelBorder));
      b.label->name = "balloonLabel";
      b.label->x = b.origX;
      b.label->y = b.origY - kLabelRise;
      b.label->xScale = b.label->yScale = 0.01f;
      view().insert(b.label);
      tweenTo(b.label, growTo(kLabelScale, kGrowDelay));
    }
    // Taken before the push_back, so it is the position this balloon will get. The callbacks keep
    // the position and not a reference, since the vector may move its elements as it grows.
    const size_t index = balloons_.size();
    listen(*b.image, [this, index](const eng::TouchEvent& e) {
      if (e.phase == eng::Phase::Ended) tap(index);
      return true;
    });
    b.driftTimer = after(kDriftDelay, [this, index] {
      if (index < balloons_.size()) {
        // The timer has fired, so its id is cleared before the first leg begins.
        balloons_[index].driftTimer = 0;
        drift(index);
      }
    });
    balloons_.push_back(std::move(b));
  }

  // The balloon to pop first lies over the others; numbers and letters lie in a random order.
  if (orderKind_ <= 2) {
    // Runs backwards so that balloon 1 is raised last and ends on top.
    for (int i = kBalloons; i >= 1; --i) balloons_[size_t(i - 1)].image->toFront();
  } else {
    std::vector<size_t> order = {0, 1, 2, 3, 4};
    zarn::shuffle(order, random());
    for (size_t i : order) {
      // Each label is raised right after its own balloon, so it covers that balloon but not the
      // ones raised later.
      balloons_[i].image->toFront();
      if (balloons_[i].label) balloons_[i].label->toFront();
    }
  }
  // Raised last, so balloons pass behind the controls. An entry may be null, hence the test.
  for (const auto& o : std::initializer_list<eng::Ref<eng::DisplayObject>>{
           difficultyText_, minus_, plus_, repeatText_, speak_, streak_ ? streak_->object() : nullptr})
    if (o) o->toFront();
}

void OrderingScene::drift(size_t index) {
  if (index >= balloons_.size() || !playing()) return;
  Balloon& b = balloons_[index];
  if (b.popped || b.image->removed() || driftSpeed_ <= 0) return;
  std::string side;
  // Draws until the side differs from that of the last leg. On the first leg direction is still
  // empty, so any side will do.
  do {
    side = kSides[random().range(0, 3)];
  } while (side == b.direction);
  b.direction = side;
  const auto to = driftTarget(side, random());
  const double dist = std::hypot(double(to.x - b.image->x), double(to.y - b.image->y));
  // Time follows from distance, which keeps the speed even: 300 units at 0.1 take 3000 ms. At
  // least 1 ms is used when the target is where the balloon already is.
  const eng::Ms ms = std::max<eng::Ms>(1, eng::Ms(dist / driftSpeed_));
  eng::Tween t;
  t.x = to.x;
  t.y = to.y;
  t.time = ms;
  t.ease = eng::Ease::Linear;
  const int roundNo = roundNo_;
  // Continues the chain with the next leg, unless a new round has begun. The label's tween has no
  // such callback, as drift moves both together.
  t.onComplete = [this, index, roundNo](eng::DisplayObject&) {
    if (roundNo == roundNo_) drift(index);
  };
  tweenTo(b.image, t);
  if (b.label) {
    eng::Tween l;
    l.x = to.x;
    l.y = to.y - kLabelRise;
    l.time = ms;
    l.ease = eng::Ease::Linear;
    tweenTo(b.label, l);
  }
}

// Acts on the balloons in play at once, but the labels stay; the new value steps first count when
// startRound plans the next round. At either end of the range a further step changes nothing.
void OrderingScene::stepDifficulty(int step) {
  const int level = std::clamp(difficulty_ + step, 1, 3);
  if (level == difficulty_) return;
  difficulty_ = level;
  driftSpeed_ = driftSpeedFor(level);
  for (size_t i = 0; i < balloons_.size(); ++i) {
    Balloon& b = balloons_[i];
    if (b.popped || b.image->removed()) continue;
    // A first drift still waiting would start a second chain beside the one begun below.
    cancelTimer(b.driftTimer);
    b.driftTimer = 0;
    engine().tweens().cancelAll(b.image.get());
    // A grow cut short would leave the balloon at its starting size.
    b.image->xScale = b.image->yScale = b.scale;
    b.image->rotation = 0;
    if (b.label) {
      engine().tweens().cancelAll(b.label.get());
      b.label->xScale = b.label->yScale = kLabelScale;
    }
    // cancelAll stopped the balloon's running tweens, so the rocking is started afresh from
    // rotation 0.
    zarn::rock(b.image, kRockAngle, kRockMs, &scope());
    // On Easy nothing drifts, so balloon and label go back to their starting places. On the other
    // levels a new leg starts from where the balloon is now.
    if (level == 1) {
      b.image->x = b.origX;
      b.image->y = b.origY;
      if (b.label) {
        b.label->x = b.origX;
        b.label->y = b.origY - kLabelRise;
      }
    } else {
      drift(i);
    }
  }
  if (difficultyText_) zarn::setCustomText(difficultyText_, std::string("Difficulty: ") + difficultyLabel(level));
  alignBar();
}

void OrderingScene::tap(size_t index) {
  if (!playing() || index >= balloons_.size()) return;
  Balloon& b = balloons_[index];
  if (b.popped || nextBalloon_ > kBalloons) return;
  // A wrong balloon costs the streak but stays in play, and nextBalloon_ does not move.
  if (b.index != nextBalloon_) {
    if (streak_) streak_->reset();
    alignBar();
    recordAnswer(false);
    zarn::playTryAgain();
    return;
  }
  b.popped = true;
  cancelTimer(b.driftTimer);
  b.driftTimer = 0;
  // Hidden and not removed: its position is still read for the particles and the splatter below.
  b.image->isVisible = false;
  engine().tweens().cancelAll(b.image.get());
  if (b.label) {
    engine().tweens().cancelAll(b.label.get());
    b.label->toFront();
    // The popped label grows to full size in 300 ms, waits 800 and fades for 300, so it is gone
    // about 1400 ms after the tap.
    eng::Tween g = growTo(1, 0);
    g.ease = eng::Ease::Linear;
    // A weak reference, because the label may be gone by the time the growing ends.
    eng::Weak<eng::DisplayObject> weak = b.label;
    g.onComplete = [this, weak](eng::DisplayObject&) {
      auto o = weak.lock();
      if (!o || !sceneActive()) return;
      eng::Tween f;
      f.alpha = 0;
      f.time = kFadeMs;
      f.delay = kFadeDelay;
      tweenTo(o, f);
    };
    tweenTo(b.label, g);
  }
  playEffect("pop");
  after(kBonusDelay, [] { zarn::playBonusSound(); });
  const std::string color = "balloon_" + b.color;
  zarn::createParticles(&view(), "dots", color, 15, b.image->x, b.image->y, &scope());
  zarn::createSplatter(&view(), color, b.image->x, b.image->y, &scope());

  ++nextBalloon_;
  recordAnswer(true);
  if (streak_) streak_->inc();
  alignBar();
  // The fifth right pop raises nextBalloon_ to 6, which means the round is won and also makes tap
  // ignore further touches.
  if (nextBalloon_ > kBalloons) won();
}

void OrderingScene::won() {
  if (!sceneActive()) return;
  roundLocked = true;
  const std::string caption = zarn::playCongrats();
  auto c = round.add(slideText(&view(), &scope(), caption, 122, 4, screenMiddleX, screenTop - 200, screenMiddleY, kDropMs));
  c->name = "congratsCaption";
  // The counter starts at 2, so the first win shows the owl and the second the large celebration.
  // After that three owl wins come before each large one, which also waits longer for the next
  // game, 7000 ms against 3000.
  if (celebrationCounter_ < 3) {
    ++celebrationCounter_;
    after(kOwlDelay, [this] {
      if (sceneActive()) zarn::doOwlEffects(&view(), &scope());
    });
    after(kOwlNext, [this] { nextGame(); });
  } else {
    celebrationCounter_ = 0;
    zarn::doWinEffects(&view(), &scope());
    after(kWinNext, [this] { nextGame(); });
  }
}

std::vector<ProbeItem> OrderingScene::probe() const {
  std::vector<ProbeItem> out;
  for (const auto& b : balloons_)
    if (!b.popped) out.push_back({"balloon", b.image, double(b.index), b.index == nextBalloon_});
  return out;
}

}  // namespace pellux::games
