/*
 * Moves float properties of display objects along easing curves as virtual time advances. `to` and
 * `from` append entries to one list, and `update` writes their values, sweeps out the dead ones
 * and only then calls completions. Cancelling marks an entry instead of erasing it, so the list
 * shrinks only in that sweep. Finished tweens move to a second list, which the cancel methods also
 * search, so a completion can still be called off by one that runs before it.
 */
#include "engine/anim/tweens.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

namespace {
using Prop = float DisplayObject::*;
// The order is shared by index with targetsOf(), the `out` table in from() and kAlpha; change all
// of them together.
constexpr std::array<Prop, 6> kProps = {&DisplayObject::x,      &DisplayObject::y,        &DisplayObject::xScale,
                                        &DisplayObject::yScale, &DisplayObject::rotation, &DisplayObject::alpha};
constexpr int kAlpha = 5;

std::array<std::optional<float>, 6> targetsOf(const Tween& t) {
  return {t.x, t.y, t.xScale, t.yScale, t.rotation, t.alpha};
}
}  // namespace

struct Tweens::Impl {
  struct Entry {
    TweenId id = 0;
    Weak<DisplayObject> obj;
    const DisplayObject* raw = nullptr;  // for cancelAll(obj); never dereferenced
    std::array<std::optional<float>, 6> target;
    // Filled by sample(), only for properties that have a target.
    std::array<float, 6> start{};
    Ms begin = 0;  // when the delay ends
    Ms time = 0;
    Ease ease = Ease::Linear;
    bool started = false;
    bool paused = false;
    Ms pausedAt = 0;
    bool dead = false;
    std::function<void(DisplayObject&)> onComplete;
    ScopeRef owner;
  };
  // Outlives its Entry, which is erased before completions run; `id` and `raw` are kept so that
  // cancel() and cancelAll() can still match it.
  struct Done {
    TweenId id;
    Weak<DisplayObject> obj;
    const DisplayObject* raw;
    std::function<void(DisplayObject&)> fn;
    ScopeRef owner;
    bool cancelled = false;
  };
  std::vector<Entry> entries;  // creation order
  std::vector<Done> completing;  // completions of the running update, not yet called
  TweenId nextId = 1;
  Ms last = 0;
  std::function<Ms()> clock;
  bool updating = false;

  // Never behind the last update, even if the clock returns an earlier time.
  Ms now() const { return clock ? std::max(last, clock()) : last; }

  // A dead entry counts as unknown, though it stays in the list until the next sweep.
  Entry* find(TweenId id) {
    for (auto& e : entries)
      if (e.id == id && !e.dead) return &e;
    return nullptr;
  }

  static void sample(Entry& e, const DisplayObject& o) {
    for (size_t i = 0; i < kProps.size(); ++i)
      if (e.target[i]) e.start[i] = o.*kProps[i];
    e.started = true;
  }
};

Tweens::Tweens() : impl_(std::make_unique<Impl>()) {}
Tweens::~Tweens() = default;

void Tweens::setClock(std::function<Ms()> clock) { impl_->clock = std::move(clock); }
Ms Tweens::now() const { return impl_->now(); }

// Returns 0 for a null or removed object; real ids start at 1, so 0 matches no tween.
TweenId Tweens::to(const Ref<DisplayObject>& obj, Tween t) {
  if (!obj || obj->removed()) return 0;
  Impl::Entry e;
  e.id = impl_->nextId++;
  e.obj = obj;
  e.raw = obj.get();
  e.target = targetsOf(t);
  e.time = std::max<Ms>(0, t.time);
  // `begin` is where progress 0 lies: at now = 1000 with delay 200 and time 500, the tween runs
  // from 1200 to 1700.
  e.begin = impl_->now() + std::max<Ms>(0, t.delay);
  e.ease = t.ease;
  e.onComplete = std::move(t.onComplete);
  e.owner = ScopeRef(t.scope);
  // With no delay the start is now; with one, the start values are read when it ends.
  if (t.delay <= 0) Impl::sample(e, *obj);
  impl_->entries.push_back(std::move(e));
  return impl_->entries.back().id;
}

// Swaps the two ends and hands over to to(). With y at 100 and a given y of 40, `back.y` becomes
// 100, the object jumps to 40, and the tween runs from 40 to 100. With a delay the object waits at
// 40.
TweenId Tweens::from(const Ref<DisplayObject>& obj, Tween t) {
  if (!obj || obj->removed()) return 0;
  auto given = targetsOf(t);
  Tween back = t;
  std::optional<float>* out[6] = {&back.x, &back.y, &back.xScale, &back.yScale, &back.rotation, &back.alpha};
  for (size_t i = 0; i < kProps.size(); ++i) {
    if (!given[i]) continue;
    *out[i] = obj.get()->*kProps[i];
    // Must follow the save into `back`, or the value to return to is lost.
    obj.get()->*kProps[i] = i == kAlpha ? std::clamp(*given[i], 0.f, 1.f) : *given[i];
  }
  return to(obj, std::move(back));
}

void Tweens::cancel(TweenId id) {
  if (auto* e = impl_->find(id)) e->dead = true;
  // During completions the finished entry is already gone from `entries`, so find() misses it and
  // only this flag stops its callback.
  for (auto& d : impl_->completing)
    if (d.id == id) d.cancelled = true;
}

void Tweens::cancelAll(const DisplayObject* obj) {
  if (!obj) return;
  for (auto& e : impl_->entries)
    if (e.raw == obj) e.dead = true;
  for (auto& d : impl_->completing)
    if (d.raw == obj) d.cancelled = true;
}

void Tweens::cancelAll() {
  for (auto& e : impl_->entries) e.dead = true;
  for (auto& d : impl_->completing) d.cancelled = true;
}

void Tweens::pause(TweenId id) {
  auto* e = impl_->find(id);
  if (!e || e->paused) return;
  e->paused = true;
  e->pausedAt = impl_->now();
}

void Tweens::resume(TweenId id) {
  auto* e = impl_->find(id);
  if (!e || !e->paused) return;
  e->paused = false;
  // Shifting `begin` keeps the elapsed part: begun at 1000, paused at 1200 and resumed at 1500, it
  // begins at 1300 and is again 200 ms in. A pause during the delay keeps the rest of the delay in
  // the same way.
  e->begin += std::max<Ms>(0, impl_->now() - e->pausedAt);  // waits do not count
}

// A paused or still delayed tween counts as running; one that has finished does not, even inside
// its own completion.
bool Tweens::running(TweenId id) const {
  auto* e = impl_->find(id);
  if (!e || !e->owner.alive()) return false;
  auto o = e->obj.lock();
  return o && !o->removed();
}

int Tweens::size() const {
  int n = 0;
  for (auto& e : impl_->entries) {
    if (e.dead || !e.owner.alive()) continue;
    auto o = e.obj.lock();
    if (o && !o->removed()) ++n;
  }
  return n;
}

void Tweens::update(Ms now) {
  Impl& m = *impl_;
  // A call from inside a completion returns at once; the outer update is still walking its lists.
  if (m.updating) return;
  m.updating = true;
  m.last = std::max(m.last, now);
  now = m.last;

  // Values first, in creation order (on a shared property the later tween wins) ...
  size_t n = m.entries.size();
  for (size_t i = 0; i < n; ++i) {
    Impl::Entry& e = m.entries[i];
    if (e.dead) continue;
    auto o = e.obj.lock();
    if (!o || o->removed() || !e.owner.alive()) {  // dropped silently
      e.dead = true;
      continue;
    }
    // Until the delay ends the property is not written, so other code may still move the object.
    if (e.paused || now < e.begin) continue;
    if (!e.started) Impl::sample(e, *o);
    // A zero time finishes on its first update, without dividing by zero. Otherwise, with begin
    // 1000 and time 500, now = 1250 gives 0.5, so a linear move from 10 to 30 stands at 20.
    double p = e.time <= 0 ? 1.0 : std::min(1.0, (now - e.begin) / e.time);
    float k = p >= 1 ? 1.f : ease(e.ease, float(p));
    for (size_t j = 0; j < kProps.size(); ++j) {
      if (!e.target[j]) continue;
      float v = e.start[j] + (*e.target[j] - e.start[j]) * k;
      // Back and elastic curves leave the 0..1 range on the way, which alpha must not.
      if (j == kAlpha) v = std::clamp(v, 0.f, 1.f);
      o.get()->*kProps[j] = v;
    }
    if (p >= 1) {
      e.dead = true;
      // Queued even without a callback; the completion loop skips those. The function can be moved
      // because this entry is erased below.
      m.completing.push_back({e.id, e.obj, e.raw, std::move(e.onComplete), e.owner});
    }
  }
  // Runs after the index loop, so no position shifts under it, and before the callbacks, so size()
  // no longer counts finished tweens.
  std::erase_if(m.entries, [](const Impl::Entry& e) { return e.dead; });

  // ... then completions, once every value of this frame is set. A completion may cancel a later
  // one or remove its object; tweens it starts are updated from the next frame on.
  auto done = std::move(m.completing);
  m.completing.clear();
  m.completing.reserve(done.size());
  // Rebuilds the list without functions, index for index with `done`: cancels set flags here while
  // the callbacks run from the local copy.
  for (auto& d : done) m.completing.push_back({d.id, d.obj, d.raw, nullptr, d.owner});
  for (size_t i = 0; i < done.size(); ++i) {
    // Checked right before each call, since an earlier callback may have cancelled this tween,
    // ended its scope or removed its object.
    if (m.completing[i].cancelled || !done[i].fn || !done[i].owner.alive()) continue;
    auto o = done[i].obj.lock();
    if (!o || o->removed()) continue;
    done[i].fn(*o);
  }
  m.completing.clear();
  m.updating = false;
}

}  // namespace eng
