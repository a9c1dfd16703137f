/*
 * Shows the parents' menu and its help page as overlays, with an optional PIN pad in front of the
 * menu. The two button tables drive the menu: the constructor turns each row into a picture button
 * with its label, and a tap passes the row's `what` to `act`, which opens a page, switches the
 * music or calls a hook. The menu stays open beneath what `act` opens. Both pages push their back
 * entry last, once they are fully built.
 */
#include "screens/parents/parents_view.h"

#include <algorithm>

#include "core/build_settings.h"
#include "core/core.h"
#include "core/file_handler.h"
#include "core/hooks.h"
#include "core/lesson.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/display/image.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_view.h"
#include "kit/text.h"
#include "kit/toast.h"
#include "screens/credits/credits.h"
#include "screens/overlay_parts.h"
#include "screens/parents/pin.h"
#include "screens/parents/pin_pad.h"

namespace screens {

namespace {

using overlay::kFont;
// The level music returns to when switched on; the volume it had before is not remembered.
constexpr float kMusicOn = 0.65f;

}  // namespace

// The hooks start empty, and `act` skips an empty one, so a button without its hook only clicks.
ParentsHooks& parentsHooks() {
  static ParentsHooks h;
  return h;
}

// Without a PIN the view opens at once and `callback` is dropped uncalled; with one, `callback`
// goes to the entry pad.
void showParentsViewPIN(std::function<void()> callback) {
  if (!eng::Engine::currentOrNull()) return;
  if (!pin::isSet()) {
    showParentsView();
    return;
  }
  showEntryPad(std::move(callback));
}

// At most one view is open at a time; a further call leaves the present one as it is.
void showParentsView() {
  if (!eng::Engine::currentOrNull() || Overlay::find<ParentsView>()) return;
  Overlay::make<ParentsView>();
}

void showHelpPage() {
  if (!eng::Engine::currentOrNull() || Overlay::find<HelpPage>()) return;
  Overlay::make<HelpPage>();
}

// Goes by the real volume of channel 1, not by the stored "mute" value, which is written to match
// on each switch.
void toggleMusic() {
  auto& audio = eng::Engine::current().audio();
  if (audio.volume(1) > 0) {
    audio.setVolume(0, 1);
    core::fileHandler::setValue("mute", true);
    zarn::showToast("Music Off");
  } else {
    audio.setVolume(kMusicOn, 1);
    core::fileHandler::setValue("mute", false);
    zarn::showToast("Music On");
  }
}

// Each row holds the key for `act`, the picture's file name, the label and the offset from the
// screen's centre. Key and picture may differ, as in "manage" with "profile". A new row also needs
// a branch in `act`, or its tap only clicks.
const std::vector<ParentsView::ButtonPlace>& ParentsView::largeButtons() {
  static const std::vector<ButtonPlace> v = {
      {"progress", "progress", "Progress Report", -340, -226},
      {"lesson", "lesson", "Lesson Builder", 0, -226},
      {"manage", "profile", "Manage Users", 340, -226},
  };
  return v;
}

// The two rows stand 54 and 254 below the centre. The upper three are 225 apart, and the lower two
// sit at half that distance on either side.
const std::vector<ParentsView::ButtonPlace>& ParentsView::smallButtons() {
  static const std::vector<ButtonPlace> v = {
      {"switch", "switch", "Switch User", -225, 154 - 100},
      {"help", "help", "Help", 0, 154 - 100},
      {"pin", "pin", "Set PIN", 225, 154 - 100},
      {"music", "music", "Music", -112.5f, 154 + 100},
      {"about", "about", "More", 112.5f, 154 + 100},
  };
  return v;
}

ParentsView::ParentsView() : Overlay("parentsView") {
  backdropPicture("images/core/bg.jpg")->name = "parentsBackdrop";
  exitPicture()->name = "parentsExit";
  for (const auto& b : largeButtons()) addButton(b, 200, 196, 36, 14);
  for (const auto& b : smallButtons()) addButton(b, 100, 98, 28, 12);
  pushBackEntry();
}

void ParentsView::addButton(const ButtonPlace& b, float size, float pressed, float fontSize, float secondGap) {
  eng::Group& g = group();
  const std::string what = b.what;
  eng::ButtonOpts o;
  o.image = std::string("images/parents/") + b.picture + ".png";
  o.w = o.h = size;
  o.pressedW = o.pressedH = pressed;
  o.onRelease = [this, what](const eng::TouchEvent&) {
    playSound("click");
    act(what);
  };
  const float x = screenMiddleX + b.x, y = screenMiddleY + b.y;
  auto button = eng::newImageButton(&g, o, x, y);
  button->name = "parents_" + what;
  button->field("what") = what;

  // The first word under the button, its top on the button's lower edge; a second word below it.
  const std::vector<std::string> words = core::splitText(b.label, " ");
  // For a button 200 high at y 300 the lower edge is 400. With words 40 high and a gap of 14, the
  // first word's centre is at 420 and the second's at 454. Words after the second are not shown.
  const float bottom = y + size / 2;
  for (size_t i = 0; i < words.size() && i < 2; ++i) {
    auto t = zarn::makeCustomText(words[i], kFont, fontSize, 4);
    g.insert(t);
    // The font size stands in for the height when the label has no face.
    const float th = t->face() ? t->face()->height() : fontSize;
    t->x = x;
    t->y = i == 0 ? bottom + th / 2 : bottom + th + secondGap;
    t->name = "parents_" + what + "_label" + std::to_string(i + 1);
  }
}

// The object lives on until the queued release after closing, so a late tap could still arrive
// here and is ignored. An unknown key does nothing.
void ParentsView::act(const std::string& what) {
  if (closed()) return;
  auto run = [](const std::function<void()>& f) {
    if (f) f();
  };
  if (what == "progress") run(parentsHooks().showReport);
  else if (what == "lesson") core::lesson::show();
  else if (what == "manage") run(parentsHooks().manageUsers);
  else if (what == "switch") run(parentsHooks().switchUser);
  else if (what == "help") showHelpPage();
  else if (what == "pin") showSetPinPad();
  else if (what == "music") toggleMusic();
  else if (what == "about") zarn::showCredits();
}

// The view's group has already left the stage here, so the refresh runs with the menu gone.
void ParentsView::onClosed() {
  playSound("click");
  if (checkStarsAndUpdate) checkStarsAndUpdate();
}

HelpPage::HelpPage() : Overlay("helpPage") {
  eng::Group& g = group();
  backdropPicture("images/core/bg.jpg")->name = "helpBackdrop";

  overlay::StripOpts so;
  so.top = screenTop;
  so.height = screenHeight;
  so.vertical = true;
  auto view = overlay::addStrip(g, so);
  view->name = "helpScroll";
  eng::Group& c = view->content();
  // Measured inside the strip's content, which starts at the screen's left edge; hence half the
  // width and not `screenMiddleX`.
  const float cx = screenWidth / 2;

  auto heading = zarn::makeCustomText("Email us", kFont, 42, 2);
  auto line = zarn::makeCustomText(
      "Having an issue with our app, or simply have a question? We'd love to help!", kFont, 22, 2);
  // With heights of 50 and 26 the block is 50 + 12 + 26 + 28 + 130 = 246. On a screen 768 high it
  // starts at 261, which puts the heading's centre at 286, the line's at 336 and the button's at
  // 442.
  const float hh = heading->face()->height(), lh = line->face()->height(), bh = 130;
  // The block sits in the middle of the visible area.
  float y = screenHeight / 2 - (hh + 12 + lh + 28 + bh) / 2;
  c.insert(heading);
  heading->name = "helpHeading";
  heading->x = cx;
  heading->y = y + hh / 2;
  y += hh + 12;
  c.insert(line);
  line->name = "helpLine";
  line->x = cx;
  line->y = y + lh / 2;
  y += lh + 28;

  eng::ButtonOpts o;
  o.image = "images/parents/email.png";
  o.w = 390;
  o.h = 130;
  o.pressedW = 384;
  o.pressedH = 128;
  o.onRelease = [this](const eng::TouchEvent&) { mail(); };
  auto button = eng::newImageButton(&c, o, cx, y + bh / 2);
  button->name = "helpMail";
  // Blue on the white button, right of its envelope; a long address is made smaller so that it
  // stays between the envelope and the button's edge.
  auto address = zarn::makeCustomText(supportMail, kFont, 36, -2, "blue");
  address->name = "helpMailAddress";
  // Offsets from the button's centre, leaving 260 for the address, centred at 50. A text 520 wide
  // is scaled by 0.5, while one of 200 keeps its size because nothing is enlarged. The minimum of
  // 1 keeps an empty text from causing a division by zero.
  constexpr float kEnvelopeRight = -80, kTextRight = 180;
  address->x = (kEnvelopeRight + kTextRight) / 2;
  const float fit = (kTextRight - kEnvelopeRight) / std::max(1.f, address->textWidth);
  if (fit < 1) address->xScale = address->yScale = fit;
  button->insert(address);

  // Above the scroll view, so that it stays where it is.
  exitPicture()->name = "helpExit";
  pushBackEntry();
}

void HelpPage::mail() {
  if (closed()) return;
  // Editions without external links show the address in an alert and return before any mail is
  // started.
  if (disableExternalLinking) {
    engine().device().alert("Not Available",
                            "For privacy reasons this edition of the app doesn't allow external linking. Please "
                            "email us manually at " +
                                supportMail + " with any questions!",
                            {"Close"}, {});
    return;
  }
  zarn::sendEmail();
}

void HelpPage::onClosed() { playSound("click"); }

}  // namespace screens
