#include "kit/xp.h"

#include <climits>

#include "core/file_handler.h"
#include "core/profile.h"
#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "kit/media.h"

namespace zarn {
namespace {

constexpr float kEmptyScale = 0.001f;
// The backing strip and the fill sit this far below the frame's centre.
constexpr float kStripOffset = 31;

constexpr double kRiseDelay = 50, kRiseTime = 750;
constexpr double kFillDelay = 50, kFillTime = 750;
constexpr double kLowerDelay = 500, kLowerTime = 750;

// The three objects with the y each has when the frame is at `frameY`.
template <class Fn>
void eachPart(float frameY, Fn&& fn) {
  if (xpbar.frame) fn(eng::Ref<eng::DisplayObject>(xpbar.frame), frameY);
  if (xpbar.bg) fn(eng::Ref<eng::DisplayObject>(xpbar.bg), frameY + kStripOffset);
  if (xpbar.bar) fn(eng::Ref<eng::DisplayObject>(xpbar.bar), frameY + kStripOffset);
}

// Drops whatever animation of the bar is still running; its completions never run.
void stopBarAnimation() {
  auto* e = eng::Engine::currentOrNull();
  if (!e) return;
  eachPart(0, [e](const eng::Ref<eng::DisplayObject>& o, float) { e->tweens().cancelAll(o.get()); });
}

void lowerBar() {
  auto& tw = eng::Engine::current().tweens();
  eachPart(xpbar.hidey, [&tw](const eng::Ref<eng::DisplayObject>& o, float y) {
    eng::Tween t;
    t.y = y;
    t.time = kLowerTime;
    t.delay = kLowerDelay;
    t.ease = eng::Ease::OutBack;
    tw.to(o, std::move(t));
  });
}

void fillBar(double level) {
  if (!xpbar.bar) return lowerBar();
  eng::Tween t;
  t.xScale = float(level);
  t.time = kFillTime;
  t.delay = kFillDelay;
  t.ease = level >= 1 ? eng::Ease::OutQuad : eng::Ease::OutBack;
  t.onComplete = [](eng::DisplayObject&) { lowerBar(); };
  eng::Engine::current().tweens().to(xpbar.bar, std::move(t));
}

}  // namespace

XpFill xpFillFor(double points) {
  const double r = points / kPointsPerLevel;
  if (r >= 1) return {1, 1};
  if (r >= 0.75) return {0.75f, 0.75};
  if (r >= 0.5) return {0.5f, 0.5};
  if (r >= 0.25) return {0.25f, 0.25};
  return {kEmptyScale, 0};
}

std::optional<double> xpRiseFor(double points, double shownAmt) {
  const double r = points / kPointsPerLevel;
  for (double level : {1.0, 0.75, 0.5, 0.25})
    if (r >= level && shownAmt < level) return level;
  return std::nullopt;
}

std::string expKey(int learnerId) { return core::profile::key("exp_", learnerId); }

int currentExp() {
  return core::fileHandler::getInt(expKey(core::profile::currentId), kNewLearnerPoints, 0, INT_MAX,
                                   core::OutOfRange::Clamp);
}

bool mayEarnRewards() {
  const std::string k = core::profile::key("profile_setting1_", core::profile::currentId);
  return core::fileHandler::getValue(k, true).text() == "true";
}

void addExp(int points) {
  if (!mayEarnRewards()) return;
  const int have = currentExp();
  const int add = points > 0 ? points : 0;
  // Saturates instead of wrapping: a huge stored count must not turn into a negative one.
  const int sum = have > INT_MAX - add ? INT_MAX : have + add;
  // Written off the frame: a point comes with every right answer.
  core::fileHandler::setValue(expKey(core::profile::currentId), sum, core::Flush::Soon);
  if (const auto level = xpRiseFor(sum, xpbar.amt)) showXpBar(*level);
}

bool checkLevelUp() {
  if (currentExp() <= kPointsPerLevel - 1) return false;
  core::fileHandler::setValue(expKey(core::profile::currentId), 0, core::Flush::Soon);
  // A rise still running would otherwise fill the bar again after it was emptied; the bar goes
  // straight back to its hidden place, since the reward covers the screen now.
  stopBarAnimation();
  eachPart(xpbar.hidey, [](const eng::Ref<eng::DisplayObject>& o, float y) { o->y = y; });
  if (xpbar.bar) xpbar.bar->xScale = kEmptyScale;
  xpbar.amt = 0;
  return true;
}

void showXpBar(double level) {
  xpbar.amt = level;
  if (!eng::Engine::currentOrNull()) return;
  stopBarAnimation();
  auto& tw = eng::Engine::current().tweens();
  // The fill's rise leads the way (the frame's when there is no fill).
  const eng::DisplayObject* lead = xpbar.bar ? static_cast<eng::DisplayObject*>(xpbar.bar.get()) : xpbar.frame.get();
  eachPart(xpbar.goaly, [&tw, level, lead](const eng::Ref<eng::DisplayObject>& o, float y) {
    eng::Tween t;
    t.y = y;
    t.time = kRiseTime;
    t.delay = kRiseDelay;
    t.ease = eng::Ease::OutBack;
    if (o.get() == lead) t.onComplete = [level](eng::DisplayObject&) { fillBar(level); };
    tw.to(o, std::move(t));
  });
}

}  // namespace zarn
