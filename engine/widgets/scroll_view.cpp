/*
 * Shows a window onto a content group and moves that group for drags, glides and scripted scrolls.
 * A touch runs through beginDrag(), dragTo() and release(); release() derives a speed from recent
 * samples, frameStep() glides on it until it is slow, and settle() brings an overshoot back. No
 * separate scroll value is stored: it is read from the content's position, so a tween on the
 * content changes it too. A new drag or scrollTo() first stops whatever motion is under way.
 */
#include "engine/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/display/shapes.h"
#include "engine/input/input.h"

namespace eng {

namespace {
constexpr float kDefaultFriction = 0.972f;
// Friction is the share of speed kept over this span, whatever the real frame rate.
constexpr Ms kFrameMs = 1000.0 / 30;
constexpr Ms kVelocityWindow = 100;  // release speed: the finger's motion over this last stretch
constexpr float kStopSpeed = 0.01f;  // units per ms
constexpr Ms kSettleMs = 300;
constexpr float kMaxGive = 0.25f;  // of the view's size, past an edge
}  // namespace

ScrollView::ScrollView(ScrollOpts o) : opts_(o) {
  // A factor of 1 or more would never let a glide slow down, so values outside the open range from
  // 0 to 1 give way to the default.
  if (opts_.friction <= 0 || opts_.friction >= 1) opts_.friction = kDefaultFriction;
  x = opts_.left + opts_.width / 2;
  y = opts_.top + opts_.height / 2;
  if (opts_.background) {
    background_ = std::make_shared<Rect>(opts_.width, opts_.height);
    background_->setFillColor(*opts_.background);
    // The Group:: prefix matters: this class's own insert() sends children into content_, which
    // does not exist yet.
    Group::insert(background_);
  }
  content_ = std::make_shared<Group>();
  content_->name = "scrollContent";
  Group::insert(content_);
  setScroll(0, 0);
  onTouch([this](const TouchEvent& e) { return onTouchEvent(e); });
}

ScrollView::~ScrollView() = default;

void ScrollView::insert(const Ref<DisplayObject>& child) { content_->insert(child); }

Box ScrollView::localBox() const { return {-opts_.width / 2, -opts_.height / 2, opts_.width / 2, opts_.height / 2}; }

bool ScrollView::hitLocal(Vec2 p) const {
  Box b = localBox();
  return p.x >= b.xMin && p.x <= b.xMax && p.y >= b.yMin && p.y <= b.yMax;
}

// The view's origin is its centre, so scroll 0 puts the content's origin at the top left corner.
// In a view 300 wide, content x -150 is scroll 0 and -250 is scroll 100.
float ScrollView::scrollX() const { return -opts_.width / 2 - content_->x; }
float ScrollView::scrollY() const { return -opts_.height / 2 - content_->y; }

// Content reaching to 500 in a view 300 wide can scroll by 200; shorter content gives 0. It is
// measured on each call, so children added later count.
float ScrollView::maxScrollX() const {
  if (!opts_.horizontal) return 0;
  return std::max(0.f, content_->localBox().xMax - opts_.width);
}

float ScrollView::maxScrollY() const {
  if (!opts_.vertical) return 0;
  return std::max(0.f, content_->localBox().yMax - opts_.height);
}

// Does not clamp, since drags and glides may pass an edge. An axis that is switched off is held at
// 0.
void ScrollView::setScroll(float sx, float sy) {
  content_->x = -opts_.width / 2 - (opts_.horizontal ? sx : 0);
  content_->y = -opts_.height / 2 - (opts_.vertical ? sy : 0);
}

Vec2 ScrollView::localOf(float px, float py) const { return toLocal({px, py}); }

// Past an edge the content follows at half the finger's distance, up to a quarter of the view.
// With size 400, raw -60 gives -30 and raw -300 stops at -100.
float ScrollView::rubber(float raw, float max, float size) const {
  if (!opts_.bounce) return std::clamp(raw, 0.f, max);
  float give = size * kMaxGive;
  if (raw < 0) return -std::min(give, -raw * 0.5f);
  if (raw > max) return max + std::min(give, (raw - max) * 0.5f);
  return raw;
}

// Measured from where the touch began and only along enabled axes, so a sideways drag does not
// claim a vertical view.
bool ScrollView::wantsClaim(const TouchEvent& e) const {
  return (opts_.horizontal && std::fabs(e.x - e.xStart) > opts_.claimThreshold) ||
         (opts_.vertical && std::fabs(e.y - e.yStart) > opts_.claimThreshold);
}

bool ScrollView::moving() const {
  if (dragging_ || frameListener_) return true;
  Engine* eng = Engine::currentOrNull();
  if (!eng) return false;
  // Ids of finished tweens stay in the list until the next stopMotion(), so each one has to be
  // asked whether it still runs.
  return std::any_of(tweens_.begin(), tweens_.end(), [&](uint64_t id) { return eng->tweens().running(id); });
}

void ScrollView::stopMotion() {
  velocity_ = {};
  Engine* eng = Engine::currentOrNull();
  if (eng) {
    for (auto id : tweens_) eng->tweens().cancel(id);
    if (frameListener_) eng->removeFrameListener(frameListener_);
  }
  tweens_.clear();
  frameListener_ = 0;
}

void ScrollView::beginDrag(const TouchEvent& e) {
  stopMotion();
  dragging_ = true;
  touchId_ = e.id;
  // Taken in the view's space, not the content's, so moving the content does not shift the
  // reference point under the finger.
  dragStartLocal = localOf(e.x, e.y);
  dragStartScroll = {scrollX(), scrollY()};
  Engine* eng = Engine::currentOrNull();
  samples_.assign(1, {eng ? eng->now() : 0, dragStartScroll});
}

void ScrollView::dragTo(float px, float py) {
  Vec2 p = localOf(px, py);
  // Worked out from the start of the drag, not added up move by move. A finger going from local x
  // 50 to 20 scrolls 30 further, and going back undoes it.
  float sx = rubber(dragStartScroll.x - (p.x - dragStartLocal.x), maxScrollX(), opts_.width);
  float sy = rubber(dragStartScroll.y - (p.y - dragStartLocal.y), maxScrollY(), opts_.height);
  setScroll(sx, sy);
  Engine* eng = Engine::currentOrNull();
  samples_.push_back({eng ? eng->now() : 0, {scrollX(), scrollY()}});
  if (samples_.size() > 8) samples_.erase(samples_.begin());
}

void ScrollView::claim(const TouchEvent& e) {
  if (Engine* eng = Engine::currentOrNull()) {
    // The hand-off comes first, so the previous holder is told before the view takes the focus.
    // The drag then starts at the finger's present position, so the distance already covered
    // causes no jump.
    eng->input().handOff(e, this);
    eng->input().setFocus(this, e.id);
  }
  beginDrag(e);
}

void ScrollView::release() {
  dragging_ = false;
  Engine* eng = Engine::currentOrNull();
  if (!eng) {
    setScroll(std::clamp(scrollX(), 0.f, maxScrollX()), std::clamp(scrollY(), 0.f, maxScrollY()));
    return;
  }
  if (eng->input().focusOf(touchId_) == this) eng->input().setFocus(nullptr, touchId_);
  Ms now = eng->now();
  velocity_ = {};
  if (!samples_.empty() && now - samples_.back().t <= kVelocityWindow) {
    const Sample& last = samples_.back();
    const Sample* first = &last;
    // Finds the oldest sample within the window before the last one. With samples at 0, 50, 100
    // and 150 ms and scrolls 0, 10, 30 and 60, it picks the one at 50, giving 50 units in 100 ms,
    // or 0.5. If only the last sample fits, dt is 0 and there is no glide.
    for (auto& s : samples_)
      if (last.t - s.t <= kVelocityWindow) {
        first = &s;
        break;
      }
    Ms dt = last.t - first->t;
    if (dt > 0) velocity_ = {float((last.scroll.x - first->scroll.x) / dt), float((last.scroll.y - first->scroll.y) / dt)};
  }
  samples_.clear();
  lastStep_ = now;
  // The weak pointer keeps the listener from holding the view alive. It is installed even at zero
  // speed, because frameStep() is what leads on to settle().
  Weak<DisplayObject> weak = weak_from_this();
  frameListener_ = eng->onFrame(
      [weak] {
        if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->frameStep();
      },
      &scope_);
}

void ScrollView::frameStep() {
  Engine* eng = Engine::currentOrNull();
  if (!eng) return;
  if (removed()) {
    stopMotion();
    return;
  }
  Ms now = eng->now();
  Ms dt = now - lastStep_;
  if (dt <= 0) return;
  lastStep_ = now;
  // At 60 fps a step is half the reference span, so 0.972 becomes about 0.986, and two steps
  // multiply back to 0.972.
  float keep = std::pow(opts_.friction, float(dt / kFrameMs));
  float s[2] = {scrollX(), scrollY()};
  float max[2] = {maxScrollX(), maxScrollY()};
  float size[2] = {opts_.width, opts_.height};
  float* v[2] = {&velocity_.x, &velocity_.y};
  for (int i = 0; i < 2; ++i) {
    s[i] += *v[i] * float(dt);
    *v[i] *= keep;
    bool out = s[i] < 0 || s[i] > max[i];
    if (out && !opts_.bounce) {
      s[i] = std::clamp(s[i], 0.f, max[i]);
      *v[i] = 0;
    } else if (out) {
      *v[i] *= 0.5f;  // past the edge the glide dies fast
      // Overshoot has the same limit as a drag: a quarter of the view's size beyond either edge.
      s[i] = std::clamp(s[i], -size[i] * kMaxGive, max[i] + size[i] * kMaxGive);
    }
  }
  setScroll(s[0], s[1]);
  // Both axes must be slow. The listener is removed before settling, so the glide and the tween
  // never move the content together.
  if (std::fabs(velocity_.x) < kStopSpeed && std::fabs(velocity_.y) < kStopSpeed) {
    velocity_ = {};
    eng->removeFrameListener(frameListener_);
    frameListener_ = 0;
    settle(kSettleMs);
  }
}

void ScrollView::settle(Ms time) {
  float sx = scrollX(), sy = scrollY();
  float tx = std::clamp(sx, 0.f, maxScrollX()), ty = std::clamp(sy, 0.f, maxScrollY());
  if (tx != sx || ty != sy) animateTo(tx, ty, time);
}

void ScrollView::animateTo(float tx, float ty, Ms time) {
  Engine* eng = Engine::currentOrNull();
  if (!eng || time <= 0) {
    setScroll(tx, ty);
    return;
  }
  Tween t;
  // The same mapping as in setScroll(), as the tween moves the content itself. Targets are not
  // checked here; the callers clamp them.
  t.x = -opts_.width / 2 - (opts_.horizontal ? tx : 0);
  t.y = -opts_.height / 2 - (opts_.vertical ? ty : 0);
  t.time = time;
  t.ease = Ease::OutQuad;
  t.scope = &scope_;
  tweens_.push_back(eng->tweens().to(content_, t));
}

void ScrollView::scrollTo(std::optional<float> sx, std::optional<float> sy, Ms time) {
  stopMotion();
  // A missing coordinate keeps its present value, but is still brought into range.
  animateTo(std::clamp(sx.value_or(scrollX()), 0.f, maxScrollX()), std::clamp(sy.value_or(scrollY()), 0.f, maxScrollY()),
            time);
}

bool ScrollView::onTouchEvent(const TouchEvent& e) {
  auto keep = shared_from_this();
  switch (e.phase) {
    case Phase::Began:
      if (dragging_) return true;  // a second finger does not take over
      beginDrag(e);
      if (Engine* eng = Engine::currentOrNull()) eng->input().setFocus(this, e.id);
      return true;
    case Phase::Moved:
      if (!dragging_ || e.id != touchId_) return false;
      dragTo(e.x, e.y);
      return true;
    case Phase::Ended:
    case Phase::Cancelled:
      if (!dragging_ || e.id != touchId_) return false;
      // An ended touch counts its last position; a cancelled one does not, yet it still goes
      // through release() so that an overshoot settles.
      if (e.phase == Phase::Ended) dragTo(e.x, e.y);
      release();
      return true;
  }
  return false;
}

Ref<ScrollView> newScrollView(Group* parent, ScrollOpts o) {
  auto v = std::make_shared<ScrollView>(o);
  if (!parent) parent = defaultParent();
  if (parent) parent->insert(v);
  return v;
}

}  // namespace eng
