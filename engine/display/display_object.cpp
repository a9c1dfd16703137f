/*
 * Implements the tree of display objects: placement, ownership, touch listeners, custom fields,
 * drawing and hit tests. A group owns its children through shared references, and each child
 * points back with a plain pointer; insert(), detach() and markRemoved() keep the two sides in
 * step. Drawing passes the transform and alpha down from parent to child, while hit tests carry
 * the point down through inverse transforms. Child order is drawing order, so the last child
 * appears in front.
 */
#include "engine/display/display_object.h"

#include <algorithm>
#include <cmath>

#include "engine/display/canvas.h"

namespace eng {

namespace {
Group* gDefaultParent = nullptr;
// One counter serves all objects, so an id passed to the wrong object matches nothing there.
ListenerId gNextListener = 1;
}  // namespace

const char* phaseName(Phase p) {
  switch (p) {
    case Phase::Began: return "began";
    case Phase::Moved: return "moved";
    case Phase::Ended: return "ended";
    case Phase::Cancelled: return "cancelled";
  }
  return "?";
}

Group* defaultParent() { return gDefaultParent; }
void setDefaultParent(Group* g) { gDefaultParent = g; }

DisplayObject::~DisplayObject() = default;

// The local origin lies at the anchor: a width of 100 spans -50 to 50 with anchorX 0.5, and 0 to
// 100 with anchorX 0.
Box DisplayObject::localBox() const {
  float w = width(), h = height();
  return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

Affine DisplayObject::localTransform() const { return Affine::fromTRS(x, y, rotation, xScale, yScale); }

Affine DisplayObject::worldTransform() const {
  Affine m = localTransform();
  // The right-hand transform applies first, so each ancestor is multiplied on the left while
  // walking up to the root.
  for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

// Transforms all four corners, since rotation can make any of them the extreme one. A centred 100
// x 20 box turned by 90 degrees becomes about 20 wide and 100 high.
Box DisplayObject::bounds() const {
  Box b = localBox();
  Affine m = worldTransform();
  Vec2 pts[4] = {m.apply({b.xMin, b.yMin}), m.apply({b.xMax, b.yMin}), m.apply({b.xMax, b.yMax}),
                 m.apply({b.xMin, b.yMax})};
  Box r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (auto& p : pts) {
    r.xMin = std::min(r.xMin, p.x);
    r.yMin = std::min(r.yMin, p.y);
    r.xMax = std::max(r.xMax, p.x);
    r.yMax = std::max(r.yMax, p.y);
  }
  return r;
}

// For an object with zero scale the inverse yields NaN, which fails every comparison in
// hitLocal().
Vec2 DisplayObject::toLocal(Vec2 content) const { return worldTransform().inverse().apply(content); }
Vec2 DisplayObject::toContent(Vec2 local) const { return worldTransform().apply(local); }

// Removal is final for the object's listeners, unlike detach(), which only unlinks it. A second
// call does nothing.
void DisplayObject::removeSelf() {
  if (removed_) return;
  auto keep = shared_from_this();  // the parent may hold the last reference
  if (parent_) parent_->detach(this);
  markRemoved();
}

// Leaves the parent link alone; removeSelf() and Group::markRemoved() clear it before calling
// this.
void DisplayObject::markRemoved() {
  removed_ = true;
  listeners_.clear();
}

void DisplayObject::toFront() {
  if (!parent_) return;
  // Between detach() and insert() no child list holds the object, so this reference keeps it
  // alive.
  auto self = shared_from_this();
  Group* p = parent_;
  p->detach(this);
  // Goes through insert(), so an ordinary object still ends up behind siblings marked staysOnTop.
  p->insert(self);
}

void DisplayObject::toBack() {
  if (!parent_) return;
  auto self = shared_from_this();
  Group* p = parent_;
  p->detach(this);
  p->insert(0, self);
}

ListenerId DisplayObject::onTouch(TouchListener fn, const Scope* scope) {
  ListenerId id = gNextListener++;
  listeners_.push_back({id, std::move(fn), ScopeRef(scope)});
  return id;
}

void DisplayObject::removeListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void DisplayObject::removeAllListeners() { listeners_.clear(); }

// Listeners whose owner has died stay in the list until the next deliverTouch(), so they must be
// left out here.
bool DisplayObject::hasTouchListener() const {
  return std::any_of(listeners_.begin(), listeners_.end(), [](const Listener& l) { return l.owner.alive(); });
}

// Runs listeners in the order they were added and stops at the first that returns true. True tells
// the caller that the touch was dealt with.
bool DisplayObject::deliverTouch(const TouchEvent& e) {
  std::erase_if(listeners_, [](const Listener& l) { return !l.owner.alive(); });
  auto keep = shared_from_this();
  // Copy: a listener may add or remove listeners (or remove the object) while it runs.
  auto ls = listeners_;
  // Listeners added during this loop wait for the next event, as they are not in the copy.
  for (auto& l : ls) {
    // Tested again because an earlier listener in this same pass may have ended the owner's life.
    if (!l.owner.alive()) continue;
    if (l.fn(e)) return true;
    // Once a listener has removed the object, the rest are skipped and the touch counts as
    // handled.
    if (removed_) return true;
  }
  return false;
}

// A key that holds the empty alternative counts as absent.
bool DisplayObject::hasField(const std::string& key) const {
  auto it = fields_.find(key);
  return it != fields_.end() && !std::holds_alternative<std::monostate>(it->second);
}

// Booleans read as 1 or 0. A missing key or a value of another type gives the fallback.
double DisplayObject::number(const std::string& key, double fallback) const {
  auto it = fields_.find(key);
  if (it == fields_.end()) return fallback;
  if (auto d = std::get_if<double>(&it->second)) return *d;
  if (auto b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
  return fallback;
}

// Numbers count as true unless they are zero; a missing key or another type is false.
bool DisplayObject::flag(const std::string& key) const {
  auto it = fields_.find(key);
  if (it == fields_.end()) return false;
  if (auto b = std::get_if<bool>(&it->second)) return *b;
  if (auto d = std::get_if<double>(&it->second)) return *d != 0;
  return false;
}

void DisplayObject::draw(Canvas& canvas, const Affine& parentWorld, float parentAlpha) const {
  if (!isVisible) return;
  // Alpha multiplies down the tree: 0.5 inside a group of 0.5 draws at 0.25.
  float a = parentAlpha * alpha;
  if (a <= 0) return;
  drawSelf(canvas, parentWorld * localTransform(), a);
}

bool DisplayObject::hitLocal(Vec2 p) const {
  Box b = localBox();
  // Edges count as inside. Visibility is not tested here; Group::hitLocal() does that for its
  // children.
  return p.x >= b.xMin && p.x <= b.xMax && p.y >= b.yMin && p.y <= b.yMax;
}

// ---- Group --------------------------------------------------------------------------

Box Group::localBox() const {
  // Without this flag the union would start from the zero box and always include the origin. A
  // group with no visible children keeps the zero box.
  bool any = false;
  Box r{};
  for (auto& c : children_) {
    if (!c->isVisible) continue;
    Box b = c->localBox();
    Affine m = c->localTransform();
    Vec2 pts[4] = {m.apply({b.xMin, b.yMin}), m.apply({b.xMax, b.yMin}), m.apply({b.xMax, b.yMax}),
                   m.apply({b.xMin, b.yMax})};
    for (auto& p : pts) {
      if (!any) {
        r = {p.x, p.y, p.x, p.y};
        any = true;
      }
      r.xMin = std::min(r.xMin, p.x);
      r.yMin = std::min(r.yMin, p.y);
      r.xMax = std::max(r.xMax, p.x);
      r.yMax = std::max(r.yMax, p.y);
    }
  }
  return r;
}

float Group::width() const { return localBox().width(); }
float Group::height() const { return localBox().height(); }

void Group::insert(const Ref<DisplayObject>& child) { insert(numChildren(), child); }

void Group::insert(int index, const Ref<DisplayObject>& child) {
  if (!child || child.get() == this) return;
  // Walks up from this group; a child found among the ancestors would end up containing itself.
  for (Group* p = this; p; p = p->parent_)
    if (p == child.get()) return;  // never make a cycle
  // `child` may refer to the very list element that detach() erases, so from there on only this
  // copy is used.
  Ref<DisplayObject> keep = child;
  if (child->parent_) child->parent_->detach(child.get());
  // Clamped after detaching, since a move within the same group shortens the list: with three
  // children, moving the first to index 3 ends at index 2, the last place.
  index = std::clamp(index, 0, numChildren());
  // An ordinary child may not pass the first one marked staysOnTop: for [a, b, pinned], index 3
  // becomes 2.
  if (!keep->staysOnTop)
    for (int i = 0; i < index; ++i)
      if (children_[size_t(i)]->staysOnTop) {
        index = i;
        break;
      }
  children_.insert(children_.begin() + index, keep);
  keep->parent_ = this;
}

int Group::indexOf(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return int(i);
  return -1;
}

void Group::listPictures(std::vector<std::string>& out) const {
  for (const auto& c : children_) c->listPictures(out);
}

void Group::detach(DisplayObject* child) {
  int i = indexOf(child);
  if (i < 0) return;
  // Cleared before the erase, which may destroy the child if the list held its last reference.
  child->parent_ = nullptr;
  children_.erase(children_.begin() + i);
}

void Group::markRemoved() {
  DisplayObject::markRemoved();
  // The list is emptied first, so the group already has no children while the subtree is marked.
  // Children that nobody else holds die when `kids` goes out of scope.
  auto kids = std::move(children_);
  children_.clear();
  for (auto& c : kids) {
    c->parent_ = nullptr;
    c->markRemoved();
  }
}

void Group::draw(Canvas& canvas, const Affine& parentWorld, float parentAlpha) const {
  if (!isVisible) return;
  float a = parentAlpha * alpha;
  if (a <= 0) return;
  Affine world = parentWorld * localTransform();
  auto clip = clipLocal();
  if (clip) {
    Vec2 p0 = world.apply({clip->xMin, clip->yMin}), p1 = world.apply({clip->xMax, clip->yMax});
    // A negative scale swaps the corners, so minimum and maximum are sorted again.
    canvas.pushClip({std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)});
  }
  // The group's own drawing comes before its children and so lies beneath them.
  drawSelf(canvas, world, a);
  // Copy of the list is not needed: drawing never changes the tree.
  for (auto& c : children_) c->draw(canvas, world, a);
  // Must match pushClip(); both early returns happen before the push.
  if (clip) canvas.popClip();
}

bool Group::hitLocal(Vec2 p) const {
  // What the clip hides cannot be hit, even where a child extends beyond it.
  if (auto clip = clipLocal())
    if (p.x < clip->xMin || p.x > clip->xMax || p.y < clip->yMin || p.y > clip->yMax) return false;
  for (auto& c : children_) {
    if (!c->isVisible || c->alpha <= 0) continue;
    // Converts the point to the child's own coordinates: for an unscaled, unrotated child at x =
    // 100, 120 becomes 20.
    if (c->hitLocal(c->localTransform().inverse().apply(p))) return true;
  }
  return false;
}

// Without a parent or a default parent, the returned reference is the group's only owner.
Ref<Group> newGroup(Group* parent) {
  auto g = std::make_shared<Group>();
  if (!parent) parent = defaultParent();
  if (parent) parent->insert(g);
  return g;
}

// One hidden, removed or fully transparent ancestor is enough to hide the object. Being attached
// to the stage is not checked.
bool effectivelyVisible(const DisplayObject& o) {
  for (const DisplayObject* p = &o; p; p = p->parent()) {
    if (p->removed() || !p->isVisible || p->alpha <= 0) return false;
  }
  return true;
}

}  // namespace eng
