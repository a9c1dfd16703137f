/*
 * Draws the digit pads and the final confirmation, and moves between them by closing one overlay
 * and making the next. Key releases gather in digits_, and the fourth digit starts a short timer
 * that leads to finish(). From there an entry pad checks the PIN and runs its callback, while a
 * set pad hands its digits to a confirm pad, which hands them on to the confirmation if both
 * entries agree. A new PIN is stored at that last step, so leaving earlier changes nothing. The
 * functions at the end are the way in from other screens; the steps between pads skip their check,
 * having just closed the pad before.
 */
#include "screens/parents/pin_pad.h"

#include <sodium.h>

#include <algorithm>

#include "core/build_settings.h"
#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/widgets/image_button.h"
#include "kit/text.h"
#include "kit/toast.h"
#include "screens/parents/parents_view.h"
#include "screens/overlay_parts.h"
#include "screens/parents/pin.h"

namespace screens {

namespace {

using overlay::kFont;
const eng::Color kBlue = eng::Color::rgb255(97, 192, 235);
constexpr float kDialogW = 516.13f, kDialogH = 709.68f;
// Distances between centres, not gaps: keys 96 wide at a pitch of 118 leave 22 units between them.
constexpr float kKeyPitch = 118, kSlotPitch = 60;

eng::Ref<eng::Text> plainText(eng::Group& g, const std::string& s, float x, float y, float size, eng::Color c) {
  auto t = eng::newText(&g, s, x, y, zarn::fontFile(kFont), size);
  t->setFillColor(c);
  return t;
}

// clear() alone only resets the length and leaves the digits in the buffer, and a plain memset
// before it may be optimised away; sodium_memzero is not. It must come first, while size() still
// tells how many bytes to zero.
void wipe(std::string& s) {
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}

const char* padName(PinPad::Mode m) {
  switch (m) {
    case PinPad::Mode::Entry: return "pinEntryPad";
    case PinPad::Mode::Set: return "setPinPad";
    case PinPad::Mode::Confirm: return "confirmPinPad";
  }
  return "pinPad";
}

// The confirmation counts as a pad, so a second PIN entry cannot start while a new PIN still waits
// for its Cancel or Set.
bool padOpen() { return Overlay::find<PinPad>() || Overlay::find<PinConfirmation>(); }

}  // namespace

// `first` matters to Confirm alone and must then hold four digits, because finish() compares that
// many bytes of it.
PinPad::PinPad(Mode mode, std::function<void()> onOpen, std::string first)
    : Overlay(padName(mode)), mode_(mode), onOpen_(std::move(onOpen)), first_(std::move(first)) {
  build();
  pushBackEntry();
}

PinPad::~PinPad() {
  wipe(digits_);
  wipe(first_);
}

// Everything hangs on the dialog picture: title, slots and keys are measured down from its top
// edge, the notes or the clear button from its bottom edge. The mode changes only the texts and
// what stands below the dialog.
void PinPad::build() {
  eng::Group& g = group();
  const float mx = screenMiddleX, my = screenMiddleY;

  // The dark backdrop: a tap that began and ended on it closes the pad. A touch that began
  // elsewhere (the finger still down from the hold that opened the gate) does not.
  auto back = backdropRect({0, 0, 0, 1}, 0.8f, screenWidth + 200, screenHeight + 200, false);
  back->name = "pinBackdrop";
  back->onTouch(
      [this](const eng::TouchEvent& e) {
        auto it = std::find(backdropTouches_.begin(), backdropTouches_.end(), e.id);
        if (e.phase == eng::Phase::Began) {
          if (it == backdropTouches_.end()) backdropTouches_.push_back(e.id);
        } else if (e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) {
          // The id is forgotten on either ending, but only Ended closes the pad; a touch cancelled
          // by the system leaves it open.
          const bool mine = it != backdropTouches_.end();
          if (mine) backdropTouches_.erase(it);
          if (mine && e.phase == eng::Phase::Ended) close();
        }
        return true;
      },
      scope());

  const float dialogY = my - 42;
  auto dialog = eng::newImage(&g, "images/more/dialog.png", kDialogW, kDialogH);
  dialog->name = "pinDialog";
  dialog->x = mx;
  dialog->y = dialogY;
  // Without a handler of its own the dialog would let a tap between two keys fall through to the
  // backdrop and close the pad.
  dialog->onTouch(catchTouch, scope());
  const float top = dialogY - kDialogH / 2;

  const char* title = mode_ == Mode::Entry ? "ENTER PIN" : mode_ == Mode::Set ? "SET PIN" : "CONFIRM PIN";
  const char* line = mode_ == Mode::Entry  ? "Enter your PIN to access this area."
                     : mode_ == Mode::Set ? "This PIN will control access to grown up areas."
                                          : "Type the same PIN again to set it.";
  plainText(g, title, mx, top + 78, 52, kBlue)->name = "pinTitle";
  plainText(g, line, mx, top + 128, 20, kBlue)->name = "pinLine";

  for (int i = 0; i < 4; ++i) {
    // Subtracting 1.5 centres the four slots: their offsets from the middle are -90, -30, 30 and
    // 90.
    auto s = plainText(g, kDash, mx + kSlotPitch * (float(i) - 1.5f), top + 195, 62, kBlue);
    s->name = "pinSlot" + std::to_string(i + 1);
    slots_.push_back(s);
  }

  const float keysTop = top + 290;
  for (int d = 0; d <= 9; ++d) {
    // Digits 1 to 9 fill three rows of three, and 0 stands alone under the middle column. For 6,
    // col is 5 % 3 - 1 = 1 and row is 5 / 3 = 1: right column, second row.
    const int col = d == 0 ? 0 : (d - 1) % 3 - 1;
    const int row = d == 0 ? 3 : (d - 1) / 3;
    eng::ButtonOpts o;
    o.image = "images/more/circle.png";
    o.w = o.h = 96;
    o.pressedW = o.pressedH = 92;
    o.label = std::to_string(d);
    o.font = zarn::fontFile(kFont);
    o.fontSize = 66;
    o.onRelease = [this, d](const eng::TouchEvent&) { press(d); };
    auto key = eng::newImageButton(&g, o, mx + kKeyPitch * float(col), keysTop + kKeyPitch * float(row));
    key->name = "pinKey" + std::to_string(d);
  }

  const float under = dialogY + kDialogH / 2;
  const eng::Color white{1, 1, 1, 1};
  if (mode_ == Mode::Entry) {
    plainText(g, "NOTE: If you have lost your PIN", mx, under + 26, 24, white)->name = "pinNote1";
    plainText(g, "email us at " + supportMail, mx, under + 54, 24, white)->name = "pinNote2";
  } else if (mode_ == Mode::Set) {
    // isSet() is also true for a damaged or unreadable stored value, so the clear button is
    // offered then too. The call can write as well as read, since it replaces an older plain PIN
    // by its hash.
    if (pin::isSet()) {
      eng::ButtonOpts o;
      o.image = "images/button_blue.png";
      o.w = 172.8f;
      o.h = 74.1f;
      o.pressedW = 167.56f;
      o.pressedH = 71.68f;
      o.label = "Clear PIN";
      o.font = zarn::fontFile(kFont);
      o.fontSize = 32;
      o.onRelease = [this](const eng::TouchEvent&) { clearPin(); };
      eng::newImageButton(&g, o, mx, under + 42)->name = "clearPin";
    } else {
      plainText(g, "NOTE: If you lose this PIN you", mx, under + 26, 24, white)->name = "pinNote1";
      plainText(g, "will have to reinstall the app.", mx, under + 54, 24, white)->name = "pinNote2";
    }
  }
}

std::vector<std::string> PinPad::slots() const {
  std::vector<std::string> out;
  for (const auto& s : slots_) out.push_back(s->text());
  return out;
}

void PinPad::press(int digit) {
  // The length check covers the wait between the fourth digit and finish(): a fifth tap in that
  // time would index past the four slots and start a second timer.
  if (closed() || digits_.size() >= 4 || digit < 0 || digit > 9) return;
  digits_ += char('0' + digit);
  slots_[digits_.size() - 1]->setText(kMark);
  playSound("click");
  // The delay lets the last mark be seen before the pad goes. The scope drops the timer if the pad
  // is gone first.
  if (digits_.size() == 4)
    engine().timers().after(mode_ == Mode::Entry ? 100 : 200, [this](const eng::TimerEvent&) { finish(); }, scope());
}

void PinPad::finish() {
  if (closed()) return;
  switch (mode_) {
    case Mode::Entry: {
      // Checked before close(), while the pad still surely holds its digits.
      const bool ok = pin::verify(digits_);
      // Moved to a local so that the callback can run after close() without relying on the pad,
      // and the next screen opens with the pad already closed.
      auto onOpen = std::move(onOpen_);
      close();
      // A wrong PIN closes the pad as well; another try means opening the gate again.
      if (!ok) {
        playSound("spring");
      } else if (onOpen) {
        onOpen();
      } else {
        showParentsView();
      }
      break;
    }
    case Mode::Set: {
      std::string typed = digits_;
      close();
      Overlay::make<PinPad>(Mode::Confirm, std::function<void()>{}, std::move(typed));
      break;
    }
    case Mode::Confirm: {
      // Comparing a fixed four bytes is sound because finish() runs only after the fourth digit
      // and first_ comes from a set pad that also had four.
      const bool same = sodium_memcmp(digits_.data(), first_.data(), 4) == 0;
      std::string typed = digits_;
      close();
      if (same) {
        Overlay::make<PinConfirmation>(std::move(typed));
      } else {
        // A mismatch starts over from the set pad, with neither entry kept: after 1234 and then
        // 1243 the grown-up types a new PIN twice again.
        wipe(typed);
        playSound("spring");
        Overlay::make<PinPad>(Mode::Set);
      }
      break;
    }
  }
}

void PinPad::clearPin() {
  if (closed() || mode_ != Mode::Set) return;
  playSound("click");
  // The answer comes later, when the pad may no longer exist. The token is therefore tested before
  // closed(), which would already touch `this`.
  eng::Scope::Token alive = scope()->token();
  engine().device().alert(
      "Clear PIN", "Clear current PIN?  Access to the Options area will no longer require a PIN.", {"Yes", "No"},
      [this, alive](eng::AlertResult r) {
        if (alive.expired() || closed()) return;  // the pad went while the alert was up
        // Buttons count from 1, so 1 is "Yes". "No" or a dismissed alert only closes the pad,
        // while a failed save returns early and leaves it open for another try.
        if (r.clicked && r.index == 1) {
          if (!pin::clear()) {
            zarn::showToast("Could not save, please try again");
            return;
          }
          zarn::showToast("PIN Cleared.");
        }
        close();
      });
}

PinConfirmation::PinConfirmation(std::string digits) : Overlay("pinConfirmation"), digits_(std::move(digits)) {
  eng::Group& g = group();
  const float mx = screenMiddleX, my = screenMiddleY;
  backdropRect({0, 0, 0, 1}, 0.8f, screenWidth + 200, screenHeight + 200)->name = "pinConfirmBackdrop";

  overlay::addLabel(g, "Set this PIN?", 72, 4, mx, my - 100)->name = "pinConfirmTitle";
  overlay::addLabel(g, "If you lose this PIN it cannot be recovered,", 32, 2, mx, my)->name = "pinConfirmLine1";
  overlay::addLabel(g, "and you may need to reinstall the app.", 32, 2, mx, my + 50)->name = "pinConfirmLine2";

  // Names are built from the label, giving "pinCancel" and "pinSet"; changing a label changes the
  // name too.
  auto button = [&](const std::string& label, float x, std::function<void()> act) {
    overlay::addButton(g, false, label, {240, 114, 236, 112, 42}, x, my + 270, std::move(act))->name = "pin" + label;
  };
  button("Cancel", mx - 164, [this] { cancel(); });
  button("Set", mx + 164, [this] { set(); });
  pushBackEntry();
}

PinConfirmation::~PinConfirmation() { wipe(digits_); }

void PinConfirmation::set() {
  if (closed()) return;
  // Stored first: the grown-up is told only what reached disk.
  if (!pin::store(digits_)) {
    // The confirmation stays open with its digits, so Set can simply be tapped again.
    zarn::showToast("Could not save, please try again");
    return;
  }
  zarn::showToast("PIN set.");
  close();
}

void showEntryPad(std::function<void()> onOpen) {
  // While a pad is open the call is dropped together with its callback; the open pad keeps the one
  // it was given.
  if (!eng::Engine::currentOrNull() || padOpen()) return;
  Overlay::make<PinPad>(PinPad::Mode::Entry, std::move(onOpen));
}

void showSetPinPad() {
  if (!eng::Engine::currentOrNull() || padOpen()) return;
  Overlay::make<PinPad>(PinPad::Mode::Set);
}

}  // namespace screens
