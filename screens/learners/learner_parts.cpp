/*
 * Builds two pieces for the learner screens: a card made of a button, an avatar and a caption, and
 * a check box that reports its flips through a callback.
 */
#include "screens/learners/learner_parts.h"

#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/input/input.h"
#include "engine/widgets/image_button.h"
#include "kit/text.h"
#include "screens/overlay_parts.h"

namespace screens {

using overlay::addLabel;
using overlay::avatarPicture;
using overlay::playClick;

LearnerCard addLearnerCard(eng::Group& g, const core::profile::LearnerSlot& slot, float x, float y,
                           std::function<void()> onTap) {
  LearnerCard c;
  eng::ButtonOpts o;
  o.image = "images/core/avatar/card.png";
  o.w = kCardW;
  o.h = kCardH;
  o.pressedW = 236;
  o.pressedH = 260;
  o.onRelease = [onTap = std::move(onTap)](const eng::TouchEvent&) {
    if (onTap) onTap();
  };
  c.button = eng::newImageButton(&g, o, x, y);
  c.button->alpha = 0.5f;
  // One test picks both the picture and the caption, so an unnamed slot never shows its stored
  // avatar.
  const bool named = core::profile::isNamed(slot.name);
  c.avatar = eng::newImage(&g, named ? avatarPicture(slot.avatar) : "images/core/avatar/tbd.png", 180, 180);
  c.avatar->x = x;
  c.avatar->y = y - 24;
  c.name = addLabel(g, named ? slot.name : "Add User", 32, -2, x, y + 100);
  return c;
}

CheckBox::CheckBox(bool on, std::function<void(bool)> onFlip) : isOn(on), onFlip_(std::move(onFlip)) {
  on_ = eng::newImage(this, "images/core/avatar/check.png", 60, 60);
  off_ = eng::newImage(this, "images/core/avatar/check_off.png", 60, 60);
  set(on);
  onTouch([this](const eng::TouchEvent& e) {
    eng::Engine* eng = eng::Engine::currentOrNull();
    // Holding the focus brings this finger's end here even after it slid off; the bounds test then
    // tells a tap from a slide away. A cancel gives the focus back too, but flips nothing.
    if (e.phase == eng::Phase::Began) {
      if (eng) eng->input().setFocus(this, e.id);
    } else if (e.phase == eng::Phase::Ended || e.phase == eng::Phase::Cancelled) {
      if (eng) eng->input().setFocus(nullptr, e.id);
      const eng::Box b = bounds();
      if (e.phase == eng::Phase::Ended && e.x >= b.xMin && e.x <= b.xMax && e.y >= b.yMin && e.y <= b.yMax) {
        playClick();
        set(!isOn);
        if (onFlip_) onFlip_(isOn);
      }
    }
    return true;
  });
}

// Changes the state and the pictures without calling onFlip_, so code that sets a box must record
// the new value itself, as LearnerForm::flipSwitch() does.
void CheckBox::set(bool on) {
  isOn = on;
  on_->isVisible = on;
  off_->isVisible = !on;
}

eng::Ref<CheckBox> makeCheckBox(eng::Group& g, bool initial, float x, float y, std::function<void(bool)> onFlip) {
  auto c = std::make_shared<CheckBox>(initial, std::move(onFlip));
  c->x = x;
  c->y = y;
  g.insert(c);
  return c;
}

}  // namespace screens
