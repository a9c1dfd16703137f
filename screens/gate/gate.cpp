/*
 * Turns touches on the guarded menu buttons into actions, either after a hold or on a plain tap,
 * and decides at each menu opening whether to offer a review or the promotion. Both touch handlers
 * end in gateAction(), which picks the action by the button's "what" field. They share the state
 * in menuGate(): one hold timer, the hint, the swallow flag and the review objects. The prompts
 * work from counts kept in stored keys, where -1 means finished. installGate() connects all this
 * to the global hooks and the menu.
 */
#include "screens/gate/gate.h"

#include <climits>
#include <cmath>
#include <map>
#include <variant>

#include "core/build_settings.h"
#include "core/file_handler.h"
#include "core/hooks.h"
#include "core/value.h"
#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/display/image.h"
#include "engine/input/input.h"
#include "screens/credits/credits.h"
#include "screens/overlay.h"
#include "screens/parents/parents_view.h"
#include "screens/select_level.h"

namespace screens {

namespace {

constexpr eng::Ms kHintFade = 600, kHintFadeDelay = 100;
constexpr float kPressedScale = 0.95f;
constexpr int kReviewAfter = 11;         // the review is offered from the 12th show on
constexpr int kPromoAfter = 3;           // the promotion after the review: the 4th show
constexpr int kPromoAfterSystem = 15;    // with the system prompt: the 16th show
// Far enough below INT_MAX that adding one to a count just read cannot overflow.
constexpr int kCountCeiling = 1000000000;

eng::Engine& engine() { return eng::Engine::current(); }

// Empty when the field is missing or holds something other than a string; gateAction() does
// nothing for an empty key.
std::string whatOf(eng::DisplayObject& o) {
  if (!o.hasField("what")) return {};
  const auto* s = std::get_if<std::string>(&o.field("what"));
  return s ? *s : std::string();
}

// The mark lives on the button from Began until the press ends, is cancelled or fires; later
// phases do nothing to a button without it, apart from a cancelled tap, which resets it anyway.
void setPressed(eng::DisplayObject& o, bool on) { o.field("pressed") = on; }
bool pressed(const eng::DisplayObject& o) { return o.flag("pressed"); }

// Assumes that a guarded button rests at scale 1.
void restoreScale(eng::DisplayObject& o) { o.xScale = o.yScale = 1; }

// x within [left + inset, right - inset], y within [top + inset, bottom - inset).
bool insideShrunk(const eng::DisplayObject& o, float x, float y, float inset) {
  eng::Box b = o.bounds();
  return x >= b.xMin + inset && x <= b.xMax - inset && y >= b.yMin + inset && y < b.yMax - inset;
}

void cancelHoldTimer() {
  MenuGate& g = menuGate();
  if (g.holdTimer) engine().timers().cancel(g.holdTimer);
  g.holdTimer = 0;
}

// Fades the hint out when a hold ends early; a hint already fading or gone is left alone.
void fadeHint(eng::Ms delay) {
  MenuGate& g = menuGate();
  if (!g.hint || g.hint->alpha < 1) return;
  eng::Tween t;
  t.alpha = 0;
  t.time = kHintFade;
  t.delay = delay;
  t.scope = g.scope;
  engine().tweens().to(g.hint, t);
}

// Undoes all that Began set up: focus, mark, timer, scale and hint.
void cancelHold(eng::DisplayObject& target, eng::Ms hintDelay) {
  engine().input().releaseFocusOf(&target);
  setPressed(target, false);
  cancelHoldTimer();
  restoreScale(target);
  fadeHint(hintDelay);
}

// Moving off the button (or a touch the system took away): no action.
void letGo(eng::DisplayObject& target) {
  engine().input().releaseFocusOf(&target);
  setPressed(target, false);
  restoreScale(target);
}

// A value outside -1 to the ceiling reads as 0, so counting starts afresh, while the end mark -1
// is kept.
int readCount(const std::string& key) {
  return core::fileHandler::getInt(key, 0, -1, kCountCeiling, core::OutOfRange::Default);
}

bool promoBuild() {
  return deviceBuild == "ios" || deviceBuild == "kindle" || deviceBuild == "android" || deviceBuild == "mac";
}

// Restarting at 1 brings the next prompt after 11 more openings, when the count reaches 12 again.
void systemReviewPrompt() {
  engine().device().requestReview();
  core::fileHandler::setValue("timesopened", 1);
}

}  // namespace

// The action comes from the timer while the finger is still down; lifting earlier cancels it.
bool threeSecTouch(const eng::TouchEvent& e) {
  if (!e.target || !eng::Engine::currentOrNull()) return true;
  eng::DisplayObject& target = *e.target;
  MenuGate& g = menuGate();
  switch (e.phase) {
    case eng::Phase::Began: {
      engine().input().setFocus(&target, e.id);
      // There is one timer for all buttons, so a new press replaces a hold still waiting
      // elsewhere.
      cancelHoldTimer();
      eng::Weak<eng::DisplayObject> weak = target.shared_from_this();
      g.holdTimer = engine().timers().after(
          kHoldTime,
          [weak](const eng::TimerEvent&) {
            MenuGate& gate = menuGate();
            // The timer is spent, so its id is cleared before anything can try to cancel it, such
            // as the promotion panel closing inside gateAction().
            gate.holdTimer = 0;
            auto t = weak.lock();
            if (!gate.active || !t || t->removed()) return;
            engine().input().releaseFocusOf(t.get());
            // Set before gateAction(), which starts the timer that clears it again.
            gate.swallow = true;
            gateAction(*t);
          },
          g.scope);
      target.xScale = target.yScale = kPressedScale;
      if (g.hint) {
        // A fade still running would pull the alpha down again after it is set to 1.
        engine().tweens().cancelAll(g.hint.get());
        g.hint->alpha = 1;
        g.hint->toFront();
      }
      setPressed(target, true);
      break;
    }
    case eng::Phase::Moved:
      // Only the touch that pressed the button moves it off; a finger merely passing over does not
      // cancel a hold elsewhere.
      if (!pressed(target)) break;
      // Sideways sliding is limited except on the "parents" button, which has just the bounds
      // test. A slide fades the hint at once, leaving the bounds after 100 ms.
      if (whatOf(target) != "parents" && std::fabs(e.x - e.xStart) > kHoldSlideLimit)
        cancelHold(target, 0);
      else if (!insideShrunk(target, e.x, e.y, kHoldInset))
        cancelHold(target, kHintFadeDelay);
      break;
    case eng::Phase::Ended:
    case eng::Phase::Cancelled:
      // A hold that fired has cleared the mark, so its lift does nothing.
      if (pressed(target)) cancelHold(target, kHintFadeDelay);
      break;
  }
  return true;
}

// The tap version has no timer and no hint: the lift acts if the press is still marked. Sliding
// off clears the mark, and sliding back does not restore it.
bool threeSecTouchOverride(const eng::TouchEvent& e) {
  if (!e.target || !eng::Engine::currentOrNull()) return true;
  eng::DisplayObject& target = *e.target;
  switch (e.phase) {
    case eng::Phase::Began:
      engine().input().setFocus(&target, e.id);
      target.xScale = target.yScale = kPressedScale;
      setPressed(target, true);
      break;
    case eng::Phase::Moved:
      if (pressed(target) && !insideShrunk(target, e.x, e.y, kTapInset)) letGo(target);
      break;
    case eng::Phase::Ended:
      if (pressed(target)) {
        setPressed(target, false);
        engine().input().releaseFocusOf(&target);
        gateAction(target);
      }
      break;
    case eng::Phase::Cancelled:
      // A touch the system took away (a call, an edge gesture) must not leave the button held.
      letGo(target);
      break;
  }
  return true;
}

void gateAction(eng::DisplayObject& target) {
  MenuGate& g = menuGate();
  auto& e = engine();
  e.timers().after(kSwallowTime, [](const eng::TimerEvent&) { menuGate().swallow = false; }, g.scope);
  restoreScale(target);
  if (g.hint) {
    e.tweens().cancelAll(g.hint.get());
    g.hint->alpha = 0;
  }
  playSound("pop");
  e.input().releaseFocusOf(&target);
  setPressed(target, false);

  const std::string what = whatOf(target);
  if (what == "parents") {
    showParentsViewPIN();
  } else if (what == "review") {
    // The result is not used: the review button and the invitation go away even when the page
    // could not be opened.
    zarn::reviewGame();
    target.isVisible = false;
    if (g.reviewText) g.reviewText->isVisible = false;
    if (g.review && g.review.get() != &target) g.review->isVisible = false;
    if (g.reviewGroup) {
      g.reviewGroup->removeSelf();
      g.reviewGroup.reset();
    }
  } else if (!what.empty() && what == companionAppKey) {
    // The store link needs both the "group" field and an open promotion panel.
    if (!target.hasField("group") || !Overlay::find<zarn::PromoPanel>()) return;
    const std::string link = companionStoreLink(deviceBuild);
    if (!link.empty()) e.device().openUrl(link);
    // Comes last because the target is the panel's own store button. A build without a link still
    // closes the panel.
    zarn::closePromo();
  }
}

void runMenuPrompts() {
  if (!eng::Engine::currentOrNull()) return;
  // The count of menu openings is written at every one, in the frame the menu comes back in; a
  // crash that loses an increment only asks a little later.
  MenuGate& g = menuGate();
  const bool system = g.systemReview;

  // Without external links the system prompt is the one offer left; the promotion count is not
  // touched.
  if (disableExternalLinking) {
    if (!system) return;
    int t = readCount("timesopened");
    if (t >= 0) core::fileHandler::setValue("timesopened", ++t, core::Flush::Soon);
    if (t > kReviewAfter) systemReviewPrompt();
    return;
  }

  int t = readCount("timesopened");
  // A stored 11 becomes 12 and passes the test below; -1 stays -1 and fails it, so no review is
  // offered after reviewGame().
  if (t >= 0) core::fileHandler::setValue("timesopened", ++t, core::Flush::Soon);
  if (t > kReviewAfter) {
    if (system) {
      systemReviewPrompt();
    } else if (g.review) {
      g.review->isVisible = true;
      if (g.reviewText) g.reviewText->isVisible = true;
      core::Value once = core::fileHandler::getValue("review_prompted_once", false);
      // Anything but a stored true counts as not yet prompted. The button itself is shown at every
      // opening from the 12th on, the invitation just once.
      if (!(once.isBool() && once.asBool()) && g.view) {
        core::fileHandler::setValue("review_prompted_once", true);
        zarn::askForReview(*g.view, *g.review, g.reviewText.get());
      }
    }
  }

  // Without the system prompt, the promotion count starts once the review count has ended at -1.
  if ((system || t == -1) && promoBuild()) {
    int p = readCount("promo");
    if (p >= 0) core::fileHandler::setValue("promo", ++p);
    if ((!system && p > kPromoAfter) || (system && p > kPromoAfterSystem)) {
      // -1 stops both the counting and the comparison above, so the panel is not offered again.
      core::fileHandler::setValue("promo", -1);
      zarn::showPromo();
    }
  }
}

std::string companionStoreLink(const std::string& build) {
  static const std::map<std::string, std::string> links = {
      {"ios", "https://apps.apple.com/app/id0000000002"},
      {"kindle", "https://www.amazon.com/gp/mas/dl/android?p=org.pellux.companion"},
      {"android", "https://play.google.com/store/apps/details?id=org.pellux.companion"},
      {"mac", "https://apps.apple.com/app/id0000000003?mt=12"},
  };
  auto it = links.find(build);
  return it == links.end() ? std::string() : it->second;
}

// Until this has run, the global hooks and the menu's runPrompts do not lead to the functions
// here.
void installGate() {
  ::threeSecTouch = [](const eng::TouchEvent& e) { return screens::threeSecTouch(e); };
  ::threeSecTouchOverride = [](const eng::TouchEvent& e) { return screens::threeSecTouchOverride(e); };
  menuGate().runPrompts = runMenuPrompts;
}

}  // namespace screens
