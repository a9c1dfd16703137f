/*
 * Shows an overlay where the learner picks the largest number and turns three kinds of task on or
 * off. Opening it loads the stored choices of the current profile into working copies, and taps
 * change only those copies and the button labels. Saving passes the maximum to the callback and
 * writes all values to storage, while cancelling drops them; both end in the same closing step.
 * The open flag guards each tap, so nothing acts once the overlay has closed.
 */
#include "games/math/addsub_options.h"

#include "core/file_handler.h"
#include "core/hooks.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/display/shapes.h"
#include "games/base/play_kit.h"
#include "kit/media.h"
#include "kit/text.h"

namespace pellux::games {
namespace {

// Indexed by switch number minus one, so the order must match the numbers used in the storage
// keys.
constexpr const char* kCaptions[] = {"3 Digit", "Dice", "Operators"};

// Looks the sound up with find, so a missing entry stays silent and is not added to the map.
void playPop() {
  auto it = sounds.find("pop");
  if (it != sounds.end() && it->second) eng::Engine::current().audio().play(it->second);
}

const char* onOff(bool on) { return on ? "On" : "Off"; }

eng::Ref<eng::ImageButton> button(eng::Group& g, const std::string& image, float w, float h, float fontSize,
                                  const std::string& label, float x, float y, std::function<void()> act) {
  eng::ButtonOpts o;
  o.image = image;
  o.w = w;
  o.h = h;
  o.pressedW = w / 1.05f;
  o.pressedH = h / 1.05f;
  o.label = label;
  o.font = zarn::fontFile(kGameFont);
  o.fontSize = fontSize;
  o.emboss = true;
  o.onRelease = [act = std::move(act)](const eng::TouchEvent&) { act(); };
  return eng::newImageButton(&g, o, x, y);
}

void caption(eng::Group& g, const std::string& text, float size, float border, float x, float y) {
  auto t = zarn::makeCustomText(text, kGameFont, size, border);
  t->x = x;
  t->y = y;
  g.insert(t);
}

}  // namespace

std::string addsubMaxKey(int learnerId) { return "addsub_max" + std::to_string(learnerId); }
// Switch 2 of learner 13 gives "addsub_type213". No separator is needed while k is a single digit;
// with two digits, different pairs could share a key.
std::string addsubTypeKey(int k, int learnerId) {
  return "addsub_type" + std::to_string(k) + std::to_string(learnerId);
}

int addsubStoredMax() {
  return core::fileHandler::getInt(addsubMaxKey(core::profile::currentId), kAddSubDefaultMax, kAddSubMinNumber,
                                   kAddSubMaxNumber, core::OutOfRange::Clamp);
}

bool addsubSwitchOn(int k) { return core::fileHandler::getSwitch(addsubTypeKey(k, core::profile::currentId), true); }

// Compares the stored text with exactly "true", so any other spelling counts as false here.
bool addsubSwitchReadsTrue(int k) {
  return core::fileHandler::getValue(addsubTypeKey(k, core::profile::currentId), true).text() == "true";
}

// Steps up by one and wraps to the minimum at the maximum or above.
int addsubNextMax(int shown) { return shown < kAddSubMaxNumber ? shown + 1 : kAddSubMinNumber; }

AddSubOptions::AddSubOptions(SetMax setMax) : setMax_(std::move(setMax)) {}

// Building must wait until a shared_ptr owns the object, because weak_from_this yields nothing
// inside the constructor. The caller has to keep the result: the buttons hold only weak references
// and do nothing once it is gone.
std::shared_ptr<AddSubOptions> AddSubOptions::open(eng::Group& view, SetMax setMax) {
  auto o = std::make_shared<AddSubOptions>(std::move(setMax));
  o->build(view);
  return o;
}

void AddSubOptions::build(eng::Group& view) {
  playPop();
  open_ = true;
  max_ = addsubStoredMax();
  for (int k = 1; k <= 3; ++k) on_[size_t(k - 1)] = addsubSwitchOn(k);

  group_ = eng::newGroup(&view);
  group_->staysOnTop = true;  // over the exit control too
  group_->toFront();
  group_->name = "addsubOptions";
  backdrop_ = eng::newRect(group_.get(), screenMiddleX, screenMiddleY, screenWidth + 200, screenHeight + 200);
  backdrop_->setFillColor({0, 0, 0, 1});
  backdrop_->alpha = 0.9f;
  backdrop_->name = "optionsBackdrop";
  backdrop_->onTouch(catchTouch);

  // A strong capture would form a cycle, since this object holds the group whose buttons hold the
  // handlers. Locking also keeps the object alive until the tap has been handled.
  std::weak_ptr<AddSubOptions> weak = weak_from_this();
  auto act = [weak](void (AddSubOptions::*fn)()) {
    return [weak, fn] {
      if (auto self = weak.lock(); self && self->open_) (self.get()->*fn)();
    };
  };

  const float maxY = screenMiddleY + 30;
  maxButton_ = button(*group_, "images/button_blue_long.png", 288, 94, 48, std::to_string(max_), screenMiddleX, maxY,
                      act(&AddSubOptions::tapMax));
  maxButton_->name = "optionsMax";
  caption(*group_, "Max Number For Add/Sub", 48, 4, screenMiddleX, maxY - 100);

  for (int k = 1; k <= 3; ++k) {
    // Puts the switches 300 apart around the middle: offsets -300, 0 and 300 for k = 1, 2 and 3.
    const float x = screenMiddleX + 300.f * float(k) - 600, y = screenMiddleY - 200;
    auto b = button(*group_, "images/button_blue.png", 181, 94, 48, onOff(on_[size_t(k - 1)]), x, y, [weak, k] {
      if (auto self = weak.lock(); self && self->open_) self->tapSwitch(k);
    });
    b->name = "optionsSwitch" + std::to_string(k);
    switches_[size_t(k - 1)] = b;
    caption(*group_, kCaptions[k - 1], 48, 4, x, y - 100);
  }

  const float rowY = screenMiddleY + 225;
  save_ = button(*group_, "images/button_blue_long.png", 288, 94, 58, "Save", screenMiddleX - 210, rowY,
                 act(&AddSubOptions::save));
  save_->name = "optionsSave";
  cancel_ = button(*group_, "images/button_blue_long.png", 288, 94, 58, "Cancel", screenMiddleX + 210, rowY,
                   act(&AddSubOptions::cancel));
  cancel_->name = "optionsCancel";
  caption(*group_, "Changes will be applied on the next game", 36, 3, screenMiddleX, rowY + 100);
}

void AddSubOptions::tapMax() {
  if (!open_) return;
  max_ = addsubNextMax(max_);
  maxButton_->setLabel(std::to_string(max_));
}

void AddSubOptions::tapSwitch(int k) {
  if (!open_ || k < 1 || k > 3) return;
  bool& on = on_[size_t(k - 1)];
  on = !on;
  switches_[size_t(k - 1)]->setLabel(onOff(on));
}

void AddSubOptions::save() {
  if (!open_) return;
  if (setMax_) setMax_(max_);
  // Read once, so all four values go to the same learner.
  const int id = core::profile::currentId;
  core::fileHandler::setValue(addsubMaxKey(id), max_, core::Flush::Soon);
  for (int k = 1; k <= 3; ++k)
    core::fileHandler::setValue(addsubTypeKey(k, id), on_[size_t(k - 1)], core::Flush::Soon);
  close();
}

void AddSubOptions::cancel() {
  if (!open_) return;
  close();
}

// Clears the flag first, so a further tap is ignored. The group may already have been removed
// elsewhere, hence the check.
void AddSubOptions::close() {
  open_ = false;
  playPop();
  if (group_ && !group_->removed()) group_->removeSelf();
}

}  // namespace pellux::games
