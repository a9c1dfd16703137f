/*
 * Queues raw input as closures and runs them in order when dispatch is called with the display
 * root. A touch goes to its focus holder if it has one; otherwise the tree is searched and the
 * hits are offered the event, topmost first, until one accepts. Per-touch state lasts from the
 * first phase seen to Ended or Cancelled. Key, resize and system listeners run from copies of
 * their lists, so a listener may add or remove others while it runs.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <map>

#include "engine/display/stage.h"

namespace eng {

namespace {

template <class Fn>
struct Entry {
  ListenerId id;
  Fn fn;
  ScopeRef owner;
};

struct TouchState {
  Weak<DisplayObject> focus;
  // Kept apart from the weak pointer so that a holder that has died can be told from a touch that
  // never had focus.
  bool hasFocus = false;
  bool orphan = false;  // its focus holder was removed: later phases reach nothing
  float xStart = 0, yStart = 0;
};

// Walks children last to first and adds a group after its children, so `out` runs from topmost to
// bottommost. The strong references keep hits alive while earlier listeners change the tree.
void collect(DisplayObject& o, const Affine& parentWorld, Vec2 p, const DisplayObject* skip,
             std::vector<Ref<DisplayObject>>& out, bool firstOnly) {
  if (!o.isVisible || o.alpha <= 0 || o.removed() || &o == skip) return;
  Affine w = parentWorld * o.localTransform();
  Vec2 local = w.inverse().apply(p);
  if (auto* g = dynamic_cast<Group*>(&o)) {
    if (auto clip = g->clipLocal())
      if (!(local.x >= clip->xMin && local.x <= clip->xMax && local.y >= clip->yMin && local.y <= clip->yMax))
        return;
    const auto& kids = g->children();
    for (size_t i = kids.size(); i-- > 0;) {
      collect(*kids[i], w, p, skip, out, firstOnly);
      // One hit is enough here; going on would let this group add itself behind its child.
      if (firstOnly && !out.empty()) return;
    }
  }
  if (o.hasTouchListener() && o.hitLocal(local)) out.push_back(o.shared_from_this());
}

}  // namespace

struct Input::Impl {
  bool multitouch = true;
  int primary = 0;  // with multitouch off: the touch being delivered
  bool sceneBlocked = false;
  std::map<int, TouchState> touches;
  std::vector<std::function<void(Group&)>> queue;
  std::vector<Entry<std::function<bool(const KeyEvent&)>>> keys;
  std::vector<Entry<std::function<void()>>> resizes;
  std::vector<Entry<std::function<void(const SystemEvent&)>>> systems;
  ListenerId nextId = 1;

  // Null skips nothing, which is also the result when the root is not a Stage.
  const DisplayObject* blockedLayer(Group& root) const {
    if (!sceneBlocked) return nullptr;
    auto* st = dynamic_cast<Stage*>(&root);
    return st ? &st->sceneLayer() : nullptr;
  }
};

Input::Input() : impl_(std::make_unique<Impl>()) {}
Input::~Input() = default;

void Input::setMultitouch(bool on) { impl_->multitouch = on; }
bool Input::multitouch() const { return impl_->multitouch; }

void Input::setFocus(DisplayObject* obj, int touchId) {
  auto& t = impl_->touches[touchId];
  if (obj && !obj->removed()) {
    t.focus = obj->weak_from_this();
    t.hasFocus = true;
  } else {
    t.focus.reset();
    t.hasFocus = false;
  }
  // Setting or releasing focus also revives an orphaned touch, so its next phase is delivered
  // again.
  t.orphan = false;
}

void Input::releaseFocusOf(DisplayObject* obj) {
  for (auto& [id, t] : impl_->touches) {
    if (!t.hasFocus) continue;
    auto f = t.focus.lock();
    // Holders that have already died are cleared along the way. The orphan flag stays unset, so
    // the next phase of such a touch is hit-tested afresh.
    if (!f || f.get() == obj) {
      t.hasFocus = false;
      t.focus.reset();
    }
  }
}

DisplayObject* Input::focusOf(int touchId) const {
  auto it = impl_->touches.find(touchId);
  if (it == impl_->touches.end() || !it->second.hasFocus) return nullptr;
  auto f = it->second.focus.lock();
  return f && !f->removed() ? f.get() : nullptr;
}

void Input::handOff(const TouchEvent& e, DisplayObject* newOwner) {
  DisplayObject* old = focusOf(e.id);
  // Focus moves before the old holder hears of it, so a listener that calls focusOf during the
  // cancel already sees the new owner.
  setFocus(newOwner, e.id);
  if (old && old != newOwner) {
    // Holds the old owner alive in case its listener drops the last other reference.
    auto keep = old->shared_from_this();
    TouchEvent c = e;
    c.phase = Phase::Cancelled;
    c.target = old;
    old->deliverTouch(c);
  }
}

void Input::queueTouch(int id, Phase phase, float x, float y) {
  impl_->queue.push_back([this, id, phase, x, y](Group& root) { dispatchTouch(root, id, phase, x, y); });
}

void Input::queueKey(const KeyEvent& e) { queueKey(e, nullptr); }

void Input::queueKey(const KeyEvent& e, std::function<void(bool)> done) {
  impl_->queue.push_back([this, e, done = std::move(done)](Group&) {
    // `done` runs after the listeners and, for an unconsumed key, after onUnconsumedKey.
    bool c = dispatchKey(e);
    if (done) done(c);
  });
}

void Input::queueResize() {
  impl_->queue.push_back([this](Group&) {
    auto ls = impl_->resizes;
    for (auto& l : ls)
      if (l.owner.alive()) l.fn();
  });
}

void Input::queueSystem(const SystemEvent& e) {
  impl_->queue.push_back([this, e](Group&) {
    auto ls = impl_->systems;
    for (auto& l : ls)
      if (l.owner.alive()) l.fn(e);
  });
}

void Input::post(std::function<void()> fn) {
  if (fn) impl_->queue.push_back([fn = std::move(fn)](Group&) { fn(); });
}

void Input::dispatch(Group& root) {
  // Work queued while this runs (a listener posting, say) waits for the next frame.
  auto q = std::move(impl_->queue);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly before listeners
  // can queue more.
  impl_->queue.clear();
  for (auto& fn : q) fn(root);
  // Pruned after the queue has run; until then the owner check before each call keeps dead
  // listeners silent.
  std::erase_if(impl_->keys, [](auto& l) { return !l.owner.alive(); });
  std::erase_if(impl_->resizes, [](auto& l) { return !l.owner.alive(); });
  std::erase_if(impl_->systems, [](auto& l) { return !l.owner.alive(); });
}

bool Input::dispatchTouch(Group& root, int id, Phase phase, float x, float y) {
  auto& I = *impl_;
  bool ends = phase == Phase::Ended || phase == Phase::Cancelled;
  if (phase == Phase::Began) {
    TouchState fresh;
    fresh.xStart = x;
    fresh.yStart = y;
    // Replaces any state left under this id, so a reused id does not inherit old focus.
    I.touches[id] = fresh;
  } else if (!I.touches.count(id)) {
    TouchState t;  // a phase without its "began" (it began elsewhere): start here
    t.xStart = x;
    t.yStart = y;
    I.touches[id] = t;
  }
  if (!I.multitouch) {
    // Only a Began can claim the free slot. If fingers 1 and 2 are down and 1 lifts, the moves of
    // 2 stay ignored until it begins again.
    if (I.primary == 0 && phase == Phase::Began) I.primary = id;
    if (I.primary != id) {
      if (ends) I.touches.erase(id);
      return false;
    }
  }
  // A copy: focus set by a listener during this phase takes effect from the next one.
  TouchState t = I.touches[id];
  TouchEvent e;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.xStart = t.xStart;
  e.yStart = t.yStart;
  e.id = id;

  bool consumed = false;
  if (t.hasFocus) {
    auto f = t.focus.lock();
    if (f && !f->removed()) {
      e.target = f.get();
      f->deliverTouch(e);
      // Counts as consumed whatever the holder's listener answers.
      consumed = true;
    } else {
      // Written to the map, since `t` is a copy. The touch then stays silent until it ends or
      // setFocus is called, rather than falling through to whatever lies beneath.
      auto& live = I.touches[id];
      live.hasFocus = false;
      live.focus.reset();
      live.orphan = true;
    }
  } else if (!t.orphan) {
    std::vector<Ref<DisplayObject>> hits;
    collect(root, Affine{}, {x, y}, I.blockedLayer(root), hits, false);
    for (auto& h : hits) {
      // An earlier listener in this loop may have removed it.
      if (h->removed()) continue;
      e.target = h.get();
      if (h->deliverTouch(e)) {
        consumed = true;
        break;
      }
    }
  }
  // Erased only after delivery, so focusOf still works inside a listener handling the last phase.
  if (ends) {
    I.touches.erase(id);
    if (I.primary == id) I.primary = 0;
  }
  return consumed;
}

DisplayObject* Input::topmostAt(Group& root, float x, float y) const {
  std::vector<Ref<DisplayObject>> hits;
  collect(root, Affine{}, {x, y}, impl_->blockedLayer(root), hits, true);
  // The references taken for the search end here, so the result is valid only while something else
  // owns the object.
  return hits.empty() ? nullptr : hits.front().get();
}

bool Input::dispatchKey(const KeyEvent& e) {
  auto ls = impl_->keys;
  bool consumed = false;
  // Listeners are asked in order of registration, and the first to consume the key ends the
  // search.
  for (auto& l : ls) {
    if (!l.owner.alive()) continue;
    if (l.fn(e)) {
      consumed = true;
      break;
    }
  }
  if (!consumed && onUnconsumedKey) onUnconsumedKey(e);
  return consumed;
}

int Input::activeTouches() const { return int(impl_->touches.size()); }

ListenerId Input::onKey(std::function<bool(const KeyEvent&)> fn, const Scope* scope) {
  ListenerId id = impl_->nextId++;
  impl_->keys.push_back({id, std::move(fn), ScopeRef(scope)});
  return id;
}

ListenerId Input::onResize(std::function<void()> fn, const Scope* scope) {
  ListenerId id = impl_->nextId++;
  impl_->resizes.push_back({id, std::move(fn), ScopeRef(scope)});
  return id;
}

ListenerId Input::onSystem(std::function<void(const SystemEvent&)> fn, const Scope* scope) {
  ListenerId id = impl_->nextId++;
  impl_->systems.push_back({id, std::move(fn), ScopeRef(scope)});
  return id;
}

void Input::removeListener(ListenerId id) {
  // One counter numbers all three lists, so an id matches at most one entry.
  std::erase_if(impl_->keys, [id](auto& l) { return l.id == id; });
  std::erase_if(impl_->resizes, [id](auto& l) { return l.id == id; });
  std::erase_if(impl_->systems, [id](auto& l) { return l.id == id; });
}

// Affects hit-testing only; a touch already focused on an object in the scene layer still reaches
// it.
void Input::setSceneLayerBlocked(bool blocked) { impl_->sceneBlocked = blocked; }
bool Input::sceneLayerBlocked() const { return impl_->sceneBlocked; }

}  // namespace eng
