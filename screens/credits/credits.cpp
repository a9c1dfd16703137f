/*
 * Builds the credits panel, the promotion panel and the review invitation, and carries out the
 * link actions behind their buttons. A credits press goes through press() to creditsLink(), which
 * shows an alert and follows the link from its answer, or goes straight to the social page. The
 * invitation's star hands its touches to the review button, and the store button goes through the
 * global touch hooks, so both work with the state in menuGate(). That state includes the hold
 * timer, which the promotion panel has to stop when it closes in mid-hold.
 */
#include "screens/credits/credits.h"

#include <algorithm>

#include "core/atomic_file.h"
#include "core/build_settings.h"
#include "core/core.h"
#include "core/file_handler.h"
#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "engine/anim/timers.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/input.h"
#include "engine/widgets/image_button.h"
#include "kit/text.h"
#include "screens/overlay_parts.h"
#include "screens/select_level.h"

namespace zarn {

namespace {

using screens::overlay::kFont;
const eng::Color kGrey{0.47f, 0.47f, 0.47f, 1};
constexpr const char* kNoLinks = "This edition of the app doesn't allow external linking.";

// Needs a running engine, so the link functions below test currentOrNull() before they get here.
eng::Device& device() { return eng::Engine::current().device(); }

void notAvailable(const std::string& message) { device().alert("Not Available", message, {"Close"}, {}); }

// Centres the text on the screen; a caller that wants another column sets x on the returned
// object, as the button labels do.
eng::Ref<eng::Text> greyText(eng::Group& g, const std::string& s, float y, float size = 20, float wrap = 0) {
  eng::TextOpts o;
  o.text = s;
  o.font = fontFile(kFont);
  o.size = size;
  o.wrapWidth = wrap;
  auto t = eng::newText(&g, o);
  t->x = screenMiddleX;
  t->y = y;
  t->setFillColor(kGrey);
  return t;
}

// The release handler takes over close, so whatever close captures must live as long as the
// button; both panels pass their own this.
eng::Ref<eng::ImageButton> exitButton(eng::Group& g, std::function<void()> close) {
  eng::ButtonOpts o;
  o.image = "images/exit.png";
  o.w = o.h = 90;
  o.pressedW = o.pressedH = 88;
  o.onRelease = [close = std::move(close)](const eng::TouchEvent&) { close(); };
  return eng::newImageButton(&g, o, screenLeft + 75, screenTop + 75);
}

// Alert answers count from 1 in the order of the labels: with "View Policy" and "Close", index 1
// is "View Policy".
bool firstClicked(const eng::AlertResult& r) { return r.clicked && r.index == 1; }

}  // namespace

// ---- Links -------------------------------------------------------------------------------------

bool sendEmail() {
  if (disableExternalLinking || !eng::Engine::currentOrNull()) return false;
  return device().composeMail(supportMail, "Pellux" + core::appendDeviceBuild());
}

bool gotoFacebook() {
  if (disableExternalLinking || !eng::Engine::currentOrNull()) return false;
  // The web page is the fallback in three cases: another build, a device that cannot open the app
  // link, and an openUrl() that reports failure.
  if (deviceBuild == "ios" && device().canOpenUrl(socialAppLink) && device().openUrl(socialAppLink)) return true;
  return device().openUrl(socialWebLink);
}

bool reviewGame() {
  if (disableExternalLinking || !eng::Engine::currentOrNull()) return false;
  // -1 is an end mark: runMenuPrompts() leaves a negative count alone and takes it as the cue to
  // count towards the promotion. It is written before the link opens, so the counting ends even
  // when openUrl() fails.
  core::fileHandler::setValue("timesopened", -1);
  return device().openUrl(reviewLink);
}

std::string withoutScheme(const std::string& url) {
  const size_t p = url.find("://");
  return p == std::string::npos ? url : url.substr(p + 3);
}

// Lines of a paragraph are joined with spaces, paragraphs with a line break: the lines "Title",
// "A", "B", "", "C" give "A B" and, on the next line, "C".
std::string attributionText(const std::string& resourcesDir) {
  auto text = core::readFile(resourcesDir + "/ATTRIBUTIONS.txt", 64 * 1024);
  if (!text) return {};
  std::string out, para;
  bool title = true;
  // Skipping an empty para makes several blank lines in a row count as one break; adding the break
  // before a paragraph keeps it from trailing at the end.
  auto flush = [&] {
    if (!para.empty()) {
      if (!out.empty()) out += "\n";
      out += para;
    }
    para.clear();
  };
  for (std::string line : core::splitText(*text, "\n")) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (title) {  // the file's heading names the app; the panel has its own
      title = false;
      continue;
    }
    if (core::trim(line).empty()) {
      flush();
      continue;
    }
    if (!para.empty()) para += " ";
    para += std::string(core::trim(line));
  }
  // The last paragraph may have no blank line after it and would be lost without this call.
  flush();
  return out;
}

// ---- Credits -----------------------------------------------------------------------------------

void showCredits() {
  if (!eng::Engine::currentOrNull() || screens::Overlay::find<CreditsPanel>()) return;
  screens::Overlay::make<CreditsPanel>();
}

CreditsPanel::CreditsPanel() : Overlay("credits") {
  eng::Group& g = group();
  const float mx = screenMiddleX, my = screenMiddleY;

  backdropRect({1, 1, 1, 1}, 1, bg_sizes.splash_w / 1.5f, bg_sizes.splash_h / 1.5f)->name = "creditsBackdrop";
  exitButton(g, [this] { close(); })->name = "creditsExit";

  auto logo = eng::newImage(&g, "images/zarn_small.png", 351.67f, 250);
  logo->name = "creditsLogo";
  logo->x = mx;
  logo->y = my - 234;
  logo->onTouch(catchTouch, scope());
  // Just above the logo's top edge, so that it stays on screen at every screen shape.
  greyText(g, "Designed and Developed by", logo->y - 125 - 12)->name = "creditsBy";

  // `what` serves as the picture's file name, the object's name and the key given to press(), so a
  // new entry needs a picture under images/parents/ and a branch in creditsLink().
  struct Link {
    const char* what;
    const char* label;
    float dx;
  };
  for (const Link& s : {Link{"rate", "Rate App", -200}, Link{"fb", "Like Us", 0}, Link{"privacy", "Privacy Policy", 200}}) {
    const std::string what = s.what;
    eng::ButtonOpts o;
    o.image = "images/parents/" + what + ".png";
    o.w = o.h = 100;
    o.pressedW = o.pressedH = 98;
    o.onRelease = [this, what](const eng::TouchEvent&) { press(what); };
    auto b = eng::newImageButton(&g, o, mx + s.dx, my - 80);
    b->name = "credits_" + what;
    b->field("what") = what;
    auto t = greyText(g, s.label, my - 80 + 70);
    t->x = mx + s.dx;
    t->name = "credits_" + what + "_label";
  }

  // What the bundled pictures and fonts are owed, between the buttons and the music lines.
  const std::string attr = attributionText(engine().resourcesDir());
  // The wrap width leaves 120 units of the screen free until it reaches 980: a width of 1024 gives
  // 904, one of 1366 gives 980.
  if (!attr.empty()) greyText(g, attr, my + 62, 14, std::min(screenWidth - 120, 980.f))->name = "creditsAttributions";

  greyText(g, musicCredit, my + 134)->name = "creditsMusic";
  greyText(g, "Licensed under Creative Commons: By Attribution 3.0", my + 160)->name = "creditsLicence";
  greyText(g, musicLicenseLink, my + 186)->name = "creditsLicenceLink";
  // Acts on the lift but reports every phase as handled. The title and the link line below share
  // it, so a tap on either opens the page.
  auto openAttributions = [this](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended) attributions();
    return true;
  };
  auto a1 = greyText(g, "Attributions and Credits", my + 280);
  a1->name = "creditsAttributionsTitle";
  a1->onTouch(openAttributions, scope());
  auto a2 = greyText(g, attributionsLink, my + 306);
  a2->name = "creditsAttributionsLink";
  a2->onTouch(openAttributions, scope());
  pushBackEntry();
}

// Like press(), ignores a touch that arrives after the panel has closed.
void CreditsPanel::attributions() {
  if (closed()) return;
  if (disableExternalLinking) {
    notAvailable(kNoLinks);
    return;
  }
  device().openUrl(attributionsLink);
}

void CreditsPanel::press(const std::string& what) {
  if (closed()) return;
  screens::playSound("pop");
  creditsLink(what);
}

// An unknown key does nothing. The alert callbacks capture nothing, so an answer does not depend
// on the panel still being there.
void creditsLink(const std::string& what) {
  if (!eng::Engine::currentOrNull()) return;
  if (what == "fb") {
    if (disableExternalLinking) notAvailable(kNoLinks);
    else gotoFacebook();
  } else if (what == "rate") {
    if (disableExternalLinking) {
      notAvailable(std::string(kNoLinks) + " Please visit the App Store manually to leave a review.");
    } else {
      device().alert("Rate Game",
                     "We'd love for you to review our game! Reviews are great feedback for us, but please email us "
                     "first if you're having any problems with the game.",
                     {"Email Us", "Review Game"}, [](eng::AlertResult r) {
                       if (!r.clicked) return;
                       // sendEmail() and reviewGame() repeat the checks for the flag and the
                       // engine themselves.
                       if (r.index == 1) sendEmail();
                       else if (r.index == 2) reviewGame();
                     });
    }
  } else if (what == "privacy") {
    if (disableExternalLinking) {
      notAvailable("This edition of the app does not allow external links. Please visit " + withoutScheme(privacyLink) +
                   " to view our Privacy Policy.");
    } else {
      device().alert("Privacy", "To read our complete Privacy Policy, tap below.", {"View Policy", "Close"},
                     [](eng::AlertResult r) {
                       // The answer can come well after the alert was shown, so the flag and the
                       // engine are checked again here.
                       if (firstClicked(r) && !disableExternalLinking && eng::Engine::currentOrNull())
                         eng::Engine::current().device().openUrl(privacyLink);
                     });
    }
  }
}

void CreditsPanel::onClosed() { screens::playSound("click"); }

// ---- Review invitation -------------------------------------------------------------------------

namespace {
// The invitation picture's star, in the picture's own pixels from its centre.
constexpr float kReviewCopyW = 1256;
constexpr eng::Vec2 kReviewStar{0, 177};
constexpr float kReviewStarSide = 230;
}  // namespace

// Stacks the dark layer, the picture, an almost invisible rectangle over the picture's star, and
// the arrow. The touch handlers are registered with the menu gate's scope. A lift on the dark
// layer removes the overlay, and so does gateAction() once the review is chosen.
eng::Ref<eng::Group> askForReview(eng::Group& group, eng::DisplayObject& button, eng::DisplayObject* label) {
  auto& gate = screens::menuGate();
  auto overlay = eng::newGroup(&group);
  overlay->name = "reviewInvitation";
  auto dark = eng::newRect(overlay.get(), screenMiddleX, screenMiddleY, bg_sizes.splash_w / 1.5f,
                           bg_sizes.splash_h / 1.5f);
  dark->name = "reviewDark";
  dark->setFillColor({0, 0, 0, 1});
  dark->alpha = 0.85f;
  eng::Group* g = overlay.get();
  // Raw pointers, because a Ref held by a handler on dark would tie dark and its group to
  // themselves in a cycle.
  eng::DisplayObject* d = dark.get();
  dark->onTouch(
      [g, d](const eng::TouchEvent& e) {
        auto& input = eng::Engine::current().input();
        if (e.phase == eng::Phase::Began) {
          input.setFocus(d, e.id);
        } else if (e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) {
          input.setFocus(nullptr, e.id);
          // Focus is dropped first, since d goes away with the overlay. A cancelled touch leaves
          // the invitation open.
          if (e.phase == eng::Phase::Ended) g->removeSelf();
        }
        return true;
      },
      gate.scope);
  auto copy = eng::newImage(overlay.get(), "images/reviewcopy.png", bg_sizes.splash_w / 1.7f, bg_sizes.splash_h / 1.7f);
  copy->x = screenMiddleX;
  copy->y = screenMiddleY + 20;
  // The picture says "Tap the star to tell us!": its star works as the review button does (a
  // tap, or on iOS the hold), with the button's own handler. Touches elsewhere close the overlay.
  const float k = (bg_sizes.splash_w / 1.7f) / kReviewCopyW;
  // k turns picture pixels into screen units: a picture drawn 628 wide gives k = 0.5, so the star
  // lies 88.5 below the centre with a side of 115.
  auto star = eng::newRect(overlay.get(), copy->x + k * kReviewStar.x, copy->y + k * kReviewStar.y,
                           k * kReviewStarSide, k * kReviewStarSide);
  star->name = "reviewStar";
  star->setFillColor({1, 1, 1, 1});
  star->alpha = 0.01f;
  // The overlay does not own the button; once the button has gone, touches on the star are taken
  // without effect.
  eng::Weak<eng::DisplayObject> weakButton = button.shared_from_this();
  eng::DisplayObject* s = star.get();
  star->onTouch(
      [weakButton, s](const eng::TouchEvent& e) {
        auto b = weakButton.lock();
        if (!b) return true;
        auto& input = eng::Engine::current().input();
        // The button sees the touch at its own centre while the finger stays on the star.
        eng::TouchEvent f = e;
        // The gate's handlers act on the event's target, so it must name the button and not the
        // star.
        f.target = b.get();
        const bool onStar = s->hitLocal(s->toLocal({e.x, e.y}));
        // With the button at x = 900, a finger on the star reads as 900 with no slide, and one off
        // it as 10900, far outside the button's bounds, which ends the press.
        f.x = onStar ? b->x : b->x + 10000;
        f.y = b->y;
        f.xStart = b->x;
        f.yStart = b->y;
        // Delivery comes before the focus change: on Began the button's handler takes the focus
        // for itself, and the star must take it back so that later phases still pass through this
        // translation.
        b->deliverTouch(f);
        if (e.phase == eng::Phase::Began) {
          input.setFocus(s, e.id);
        } else if (e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) {
          // The delivery above may already have removed the overlay through gateAction(), so s is
          // not used here.
          input.setFocus(nullptr, e.id);
        }
        return true;
      },
      gate.scope);
  auto arrow = eng::newImage(overlay.get(), "images/reviewarrow.png", 74.67f, 115.33f);
  arrow->name = "reviewArrow";
  arrow->x = button.x + 35;
  arrow->y = button.y + 160;

  // The order matters: the overlay goes to the front first, then the button and its label, which
  // would otherwise lie under the dark layer.
  overlay->toFront();
  button.isVisible = true;
  button.toFront();
  if (label) {
    label->isVisible = true;
    label->toFront();
  }
  // Lets gateAction() remove the overlay when the review is chosen. For another button the
  // returned Ref is the caller's handle on it.
  if (gate.review.get() == &button) gate.reviewGroup = overlay;
  return overlay;
}

// ---- Promotion panel ---------------------------------------------------------------------------

void showPromo() {
  if (!eng::Engine::currentOrNull() || screens::Overlay::find<PromoPanel>()) return;
  screens::Overlay::make<PromoPanel>();
}

bool closePromo() {
  auto* p = screens::Overlay::find<PromoPanel>();
  return p && p->closeQuietly();
}

PromoPanel::PromoPanel() : Overlay("promo") {
  eng::Group& g = group();
  const float mx = screenMiddleX, my = screenMiddleY;
  backdropRect({1, 1, 1, 1}, 0.9f, bg_sizes.splash_w / 1.5f, bg_sizes.splash_h / 1.5f)->name = "promoBackdrop";
  exitButton(g, [this] { close(); })->name = "promoExit";

  auto picture = eng::newImage(&g, "images/promo.png", 857.14f, 642.86f);
  picture->name = "promoPicture";
  picture->x = mx;
  picture->y = my - 70;

  auto store = eng::newImage(&g, "images/promo_btn.png", 316.8f, 100.8f);
  store->name = "promoStore";
  store->x = mx;
  store->y = my + 325;
  // gateAction() reads both fields: "what" selects the store link, and without "group" it does
  // nothing for this key.
  store->field("what") = companionAppKey;
  store->field("group") = std::string("promo");
  const bool hold = deviceBuild == "ios" || deviceBuild == "android";
  store->onTouch(
      [this, hold](const eng::TouchEvent& e) {
        // Counted before the hook runs, because a lift can close the panel from inside it. The
        // test against 0 keeps an end without a beginning from making the count negative.
        if (e.phase == eng::Phase::Began) ++activeTouches_;
        else if ((e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) && activeTouches_ > 0)
          --activeTouches_;
        return hold ? threeSecTouch(e) : threeSecTouchOverride(e);
      },
      scope());
  store_ = store;
  pushBackEntry();
}

// quiet_ must be set before close(), since onClosed() reads it; gateAction() has already played
// its own sound.
bool PromoPanel::closeQuietly() {
  quiet_ = true;
  return close();
}

void PromoPanel::onClosed() {
  // A hold in progress on the store button must not fire for a panel that has gone.
  if (activeTouches_ > 0) {
    // The gate has one hold timer for all its buttons, so it is cancelled only while a touch is
    // down on this one. An id of 0 means that no timer runs.
    auto& gate = screens::menuGate();
    if (gate.holdTimer) engine().timers().cancel(gate.holdTimer);
    gate.holdTimer = 0;
  }
  engine().input().releaseFocusOf(store_.get());
  if (!quiet_) screens::playSound("pop");
}

}  // namespace zarn
