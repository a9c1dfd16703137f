/*
 * Makes and places the pieces an overlay is assembled from, and handles the end of its life. The
 * add functions put each piece into the group passed in and hand back a reference, so pieces stack
 * in the order of the calls and a backdrop has to be added first. Taps come back through callbacks
 * supplied by the caller. On closing, closeOverlay clears the display, the back entry and the
 * scope, while keepUntilNextFrame lets the object outlive the callback that closed it.
 */
#include "screens/learners/overlay_parts.h"

#include "app/globals.h"
#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/widgets/image_button.h"
#include "kit/text.h"

namespace screens::overlay {

// Stays silent when no engine runs, or when the click is absent from the table or null.
void playClick() {
  auto it = sounds.find("click");
  eng::Engine* e = eng::Engine::currentOrNull();
  if (e && it != sounds.end() && it->second) e->audio().play(it->second);
}

core::CloseHandler closeOnEnded(std::function<void()> close) {
  return [close = std::move(close)](const eng::TouchEvent& e) {
    if (e.phase == eng::Phase::Ended) close();
    return true;
  };
}

void closeOverlay(eng::Group& g, core::BackEntry& entry, eng::Scope& scope) {
  g.removeSelf();
  playClick();
  entry.remove();
  scope.reset();
}

// The owner is compared before the stage is asked, so an overlay of a former engine is ruled out
// without its group being looked up.
bool overlayLive(const eng::Engine* owner, bool closed, eng::Group& g) {
  eng::Engine* e = eng::Engine::currentOrNull();
  return e && owner == e && !closed && e->stage().indexOf(&g) >= 0;
}

// The posted closure does nothing when run; its capture is what holds obj, which can go once the
// closure is destroyed.
void keepUntilNextFrame(eng::Engine& e, std::shared_ptr<void> obj) {
  e.input().post([obj = std::move(obj)] {});
}

eng::Ref<eng::Image> addBackdrop(eng::Group& g, const eng::Scope* scope) {
  auto b = eng::newImage(&g, "images/core/bg.jpg", bg_sizes.splash_w / 1.5f, bg_sizes.splash_h / 1.5f);
  b->x = screenMiddleX;
  b->y = screenMiddleY;
  b->onTouch(catchTouch, scope);
  return b;
}

eng::Ref<eng::Image> addExit(eng::Group& g, const core::CloseHandler& closeHandler, const eng::Scope* scope) {
  auto exit = eng::newImage(&g, "images/exit.png", 90, 90);
  exit->x = screenLeft + 75;
  exit->y = screenTop + 75;
  exit->onTouch(closeHandler, scope);
  return exit;
}

eng::Ref<zarn::StyledText> addLabel(eng::Group& g, const std::string& text, float size, float border, float x,
                                    float y) {
  auto t = zarn::makeCustomText(text, kFont, size, border);
  g.insert(t);
  t->x = x;
  t->y = y;
  return t;
}

eng::Ref<zarn::StyledText> addLabelLeft(eng::Group& g, const std::string& text, float size, float border,
                                        float left, float y) {
  auto t = addLabel(g, text, size, border, left, y);
  // Labels are centred on x and the width is known only once the text is made: left 40 and width
  // 100 give x = 90.
  t->x = left + t->textWidth / 2;
  return t;
}

std::string avatarPicture(int avatar) {
  if (avatar < 1 || avatar > core::profile::maxAvatar) avatar = 1;
  return "images/core/avatar/" + std::to_string(avatar) + ".png";
}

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
  // The button goes in first, so the avatar and the name are drawn over it.
  c.button = eng::newImageButton(&g, o, x, y);
  c.button->alpha = 0.5f;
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
  // Focus keeps the touch coming to this box after the finger slides off, so the end can be tested
  // against the bounds. A 60-wide box centred at x = 300 flips for an end at 330 but not at 331.
  onTouch([this](const eng::TouchEvent& e) {
    eng::Engine* eng = eng::Engine::currentOrNull();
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

// Shows exactly one of the two stacked pictures. It does not call onFlip_, so a change made from
// code is not reported.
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

eng::Ref<eng::ImageButton> addButton(eng::Group& g, bool red, const std::string& text, const ButtonSize& size,
                                     float x, float y, std::function<void()> onTap) {
  eng::ButtonOpts o;
  o.image = red ? "images/core/button_red.png" : "images/button_blue.png";
  o.w = size.w;
  o.h = size.h;
  o.pressedW = size.pressedW;
  o.pressedH = size.pressedH;
  o.label = text;
  o.font = zarn::fontFile(kFont);
  o.fontSize = size.label;
  o.emboss = true;
  o.onRelease = [onTap = std::move(onTap)](const eng::TouchEvent&) {
    if (onTap) onTap();
  };
  return eng::newImageButton(&g, o, x, y);
}

}  // namespace screens::overlay
