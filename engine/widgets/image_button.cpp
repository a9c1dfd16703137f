/*
 * Turns touch events into a pressed look and a release callback, while an onPhase handler or an
 * enclosing scroll view may take the touch away. One finger at a time owns the button through
 * active_ and touchId_, and finish() is the way out of that state: it restores the default picture
 * and gives the focus back. The label is a stack of up to three texts built from the options.
 */
#include "engine/widgets/image_button.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/input/input.h"
#include "engine/widgets/scroll_view.h"

namespace eng {

namespace {
Input* currentInput() {
  Engine* e = Engine::currentOrNull();
  return e ? &e->input() : nullptr;
}
}  // namespace

ImageButton::ImageButton(ButtonOpts o) : opts_(std::move(o)) {
  if (opts_.pressedImage.empty()) opts_.pressedImage = opts_.image;
  if (opts_.pressedW <= 0) opts_.pressedW = opts_.w;
  if (opts_.pressedH <= 0) opts_.pressedH = opts_.h;
  default_ = std::make_shared<Image>(opts_.image, opts_.w, opts_.h);
  pressedImg_ = std::make_shared<Image>(opts_.pressedImage, opts_.pressedW, opts_.pressedH);
  pressedImg_->isVisible = false;
  Group::insert(default_);
  Group::insert(pressedImg_);
  buildLabel();
  // The listener lives on the button itself and goes with it.
  onTouch([this](const TouchEvent& e) { return onTouchEvent(e); });
}

void ImageButton::buildLabel() {
  if (labelGroup_) {
    labelGroup_->removeSelf();
    labelGroup_.reset();
    face_ = highlight_ = shadow_ = nullptr;
  }
  if (opts_.label.empty()) return;
  labelGroup_ = std::make_shared<Group>();
  TextOpts t;
  t.text = opts_.label;
  t.font = opts_.font;
  t.size = opts_.fontSize > 0 ? opts_.fontSize : 0.4f * opts_.h;
  // The offset grows with the text: size 80 shifts the copies by 2 units, size 40 by 1, and
  // smaller sizes stay at 1.
  if (opts_.emboss) {
    // Light below-right and dark above-left of the face: the label looks pressed into the button.
    float d = std::max(1.f, t.size / 40);
    highlight_ = std::make_shared<Text>(t);
    highlight_->x = d;
    highlight_->y = d;
    highlight_->setFillColor({1, 1, 1, 0.6f});
    shadow_ = std::make_shared<Text>(t);
    shadow_->x = -d;
    shadow_->y = -d;
    shadow_->setFillColor({0, 0, 0, 0.5f});
    labelGroup_->insert(highlight_);
    labelGroup_->insert(shadow_);
  }
  // Inserted after the two copies so that it is drawn over them.
  face_ = std::make_shared<Text>(t);
  face_->setFillColor(opts_.labelColor);
  labelGroup_->insert(face_);
  Group::insert(labelGroup_);
}

void ImageButton::setLabel(std::string s) {
  // Only a change between empty and non-empty builds or drops the group. Otherwise the texts are
  // kept, and a pointer from labelText() stays valid.
  if (s.empty() != opts_.label.empty()) {
    opts_.label = std::move(s);
    buildLabel();
    return;
  }
  opts_.label = std::move(s);
  for (auto* t : {face_.get(), highlight_.get(), shadow_.get()})
    if (t) t->setText(opts_.label);
}

void ImageButton::setLabelColor(Color c) {
  opts_.labelColor = c;
  if (face_) face_->setFillColor(c);
}

Box ImageButton::localBox() const { return {-opts_.w / 2, -opts_.h / 2, opts_.w / 2, opts_.h / 2}; }

bool ImageButton::hitLocal(Vec2 p) const {
  Box b = localBox();
  return p.x >= b.xMin && p.x <= b.xMax && p.y >= b.yMin && p.y <= b.yMax;
}

// Takes content coordinates and compares in the button's own space, so its position and its
// parents' are accounted for. A removed button contains nothing.
bool ImageButton::inside(float x, float y) const {
  if (removed()) return false;
  return hitLocal(toLocal({x, y}));
}

void ImageButton::setPressed(bool p) {
  pressed_ = p;
  default_->isVisible = !p;
  pressedImg_->isVisible = p;
}

void ImageButton::finish() {
  bool was = active_;
  active_ = false;
  setPressed(false);
  // A second call does nothing here, and the focus is given up only if still ours, so a scroll
  // view that has claimed the finger keeps it.
  if (was)
    if (Input* in = currentInput(); in && in->focusOf(touchId_) == this) in->setFocus(nullptr, touchId_);
}

bool ImageButton::onTouchEvent(const TouchEvent& e) {
  auto keep = shared_from_this();  // a handler may remove the button
  if (e.phase == Phase::Began && !active_) {
    active_ = true;
    touchId_ = e.id;
    setPressed(true);
    if (Input* in = currentInput()) in->setFocus(this, e.id);
  }
  // A second finger fails this test. onPhase still sees it, but it is then swallowed without
  // changing the button.
  bool ours = active_ && e.id == touchId_;
  // ours is worked out before the handler runs and active_ is read again after it, because a
  // hand-off inside the handler may already have delivered "cancelled" and finished the touch.
  if (opts_.onPhase && opts_.onPhase(e)) {
    // The caller took the touch (a hand-off sends us "cancelled" first).
    if (ours && active_ && (e.phase == Phase::Ended || e.phase == Phase::Cancelled)) finish();
    return true;
  }
  if (!ours || removed()) return true;
  switch (e.phase) {
    case Phase::Began: break;
    case Phase::Moved: {
      // Only the nearest scroll view is asked; if it declines, those further out are not tried.
      for (Group* p = parent(); p; p = p->parent()) {
        auto* view = dynamic_cast<ScrollView*>(p);
        if (!view) continue;
        if (view->wantsClaim(e)) {
          view->claim(e);  // we receive "cancelled" from it
          // Needed when claim() sent nothing back, as happens without an engine, where it skips
          // the hand-off.
          if (active_) finish();
          return true;
        }
        break;
      }
      setPressed(inside(e.x, e.y));
      break;
    }
    case Phase::Ended: {
      bool in = inside(e.x, e.y);
      // The position is tested first, then the state is cleared, and the callback comes last, so
      // onRelease sees a button at rest and may remove it.
      finish();
      if (in && opts_.onRelease) opts_.onRelease(e);
      break;
    }
    case Phase::Cancelled: finish(); break;
  }
  return true;
}

Ref<ImageButton> newImageButton(Group* parent, ButtonOpts o, float x, float y) {
  auto b = std::make_shared<ImageButton>(std::move(o));
  b->x = x;
  b->y = y;
  if (!parent) parent = defaultParent();
  if (parent) parent->insert(b);
  return b;
}

}  // namespace eng
