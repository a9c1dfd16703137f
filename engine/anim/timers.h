#pragma once
// Timers on the virtual clock. A timer armed while timers fire waits for the next frame; a timer
// whose scope died, or that was cancelled (even by another timer due in the same frame), never fires.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/anim/scope.h"
#include "engine/core/types.h"

namespace eng {

using TimerId = uint64_t;
struct TimerEvent {
  int count = 1;  // how many times this timer has fired, this call included
  TimerId id = 0;
};
using TimerFn = std::function<void(const TimerEvent&)>;

class Timers {
 public:
  Timers();
  ~Timers();

  // Fires once, `delay` ms from now (at the first frame whose time reaches it).
  TimerId after(Ms delay, TimerFn fn, const Scope* scope = nullptr);
  // Fires every `period` ms, `times` times (0: until cancelled).
  TimerId every(Ms period, TimerFn fn, int times = 0, const Scope* scope = nullptr);
  void cancel(TimerId id);
  void pause(TimerId id);   // keeps the remaining time
  void resume(TimerId id);
  bool pending(TimerId id) const;
  int size() const;  // live timers, for tests

  // Engine step 3: fires every timer due at `now`, in due order (ties: creation order).
  void update(Ms now);
  Ms now() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
