#include "engine/anim/timers.h"

#include <algorithm>
#include <map>
#include <vector>

namespace eng {

namespace {
// Frame times are frame * 1000 / fps in doubles; a due time computed as now + delay can differ from
// the frame time it means by an ulp or two.
constexpr Ms kSlack = 1e-6;
}  // namespace

struct Timers::Impl {
  struct Entry {
    Ms due = 0;
    Ms period = 0;     // 0: one-shot
    int times = 1;     // 0: until cancelled
    int fired = 0;
    bool paused = false;
    Ms remaining = 0;  // while paused
    uint64_t armedInPass = 0;  // armed while pass N ran: not due before pass N + 1
    TimerFn fn;
    ScopeRef owner;
  };
  std::map<TimerId, Entry> entries;  // ids grow, so the map is in creation order
  TimerId nextId = 1;
  Ms now = 0;
  uint64_t pass = 0;       // number of the running (or last) update
  bool updating = false;

  TimerId add(Ms delay, Ms period, int times, TimerFn fn, const Scope* scope) {
    TimerId id = nextId++;
    Entry e;
    e.due = now + std::max<Ms>(0, delay);
    e.period = period;
    e.times = times;
    e.fn = std::move(fn);
    e.owner = ScopeRef(scope);
    e.armedInPass = updating ? pass : 0;
    entries.emplace(id, std::move(e));
    return id;
  }
};

Timers::Timers() : impl_(std::make_unique<Impl>()) {}
Timers::~Timers() = default;

TimerId Timers::after(Ms delay, TimerFn fn, const Scope* scope) {
  return impl_->add(delay, 0, 1, std::move(fn), scope);
}

TimerId Timers::every(Ms period, TimerFn fn, int times, const Scope* scope) {
  return impl_->add(period, std::max<Ms>(0, period), std::max(0, times), std::move(fn), scope);
}

void Timers::cancel(TimerId id) { impl_->entries.erase(id); }

void Timers::pause(TimerId id) {
  auto it = impl_->entries.find(id);
  if (it == impl_->entries.end() || it->second.paused) return;
  it->second.paused = true;
  it->second.remaining = std::max<Ms>(0, it->second.due - impl_->now);
}

void Timers::resume(TimerId id) {
  auto it = impl_->entries.find(id);
  if (it == impl_->entries.end() || !it->second.paused) return;
  it->second.paused = false;
  it->second.due = impl_->now + it->second.remaining;
  // Resumed from inside a timer: like a fresh arm, it waits for the next pass.
  if (impl_->updating) it->second.armedInPass = impl_->pass;
}

bool Timers::pending(TimerId id) const {
  auto it = impl_->entries.find(id);
  return it != impl_->entries.end() && it->second.owner.alive();
}

int Timers::size() const {
  int n = 0;
  for (auto& [id, e] : impl_->entries)
    if (e.owner.alive()) ++n;
  return n;
}

Ms Timers::now() const { return impl_->now; }

void Timers::update(Ms now) {
  Impl& m = *impl_;
  if (m.updating) return;  // re-entrant call from a callback: ignore
  m.now = std::max(m.now, now);
  ++m.pass;
  m.updating = true;

  // Which timers are due this pass, decided before any fires.
  std::vector<std::pair<Ms, TimerId>> due;
  for (auto it = m.entries.begin(); it != m.entries.end();) {
    Impl::Entry& e = it->second;
    if (!e.owner.alive()) {
      it = m.entries.erase(it);
      continue;
    }
    if (!e.paused && e.armedInPass != m.pass && e.due <= m.now + kSlack) due.emplace_back(e.due, it->first);
    ++it;
  }
  std::sort(due.begin(), due.end());  // by due time, then by id (creation order)

  for (auto& [when, id] : due) {
    auto it = m.entries.find(id);
    if (it == m.entries.end()) continue;  // cancelled by an earlier callback
    Impl::Entry& e = it->second;
    if (!e.owner.alive() || e.paused || e.armedInPass == m.pass) continue;
    ++e.fired;
    TimerEvent ev{e.fired, id};
    bool last = e.period <= 0 || (e.times > 0 && e.fired >= e.times);
    TimerFn fn;
    if (last) {
      fn = std::move(e.fn);
      m.entries.erase(it);
    } else {
      // Re-arm from the old due time so the rate holds, but never behind the clock: a period
      // shorter than a frame fires once per frame, with no catch-up bursts.
      e.due = std::max(e.due + e.period, m.now);
      e.armedInPass = m.pass;
      fn = e.fn;  // a copy: the callback may cancel its own timer
    }
    if (fn) fn(ev);
  }
  m.updating = false;
}

}  // namespace eng
