// Timers on the frame clock: each row names the frames on which a callback fires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/timers.h"

namespace eng {
namespace {

// Feeds a Timers object computed frame times at 30 frames a second and records the frame on which
// each callback runs, so no real waiting is involved. Clock::run() moves the frame number on and
// passes that frame's time to update(); callbacks read c.frame to note when they fired. Delays
// count from the last update, or from zero before the first. Tables drive the one-shot and
// repeating cases, and single tests cover order, cancelling, scopes and pausing.
Ms frameTime(int f) { return f * 1000.0 / 30; }

struct Clock {
  Timers timers;
  int frame = 0;
  // The frame is raised before update(), so a callback sees the frame it fires on. Times are
  // computed from the frame number, not summed, so rounding errors do not pile up.
  void run(int n) {
    for (int i = 0; i < n; ++i) timers.update(frameTime(++frame));
  }
};

struct OneShotRow {
  const char* name;
  Ms delay;
  // The delay in frames, rounded up and at least 1: 50 ms is 1.5 frames, so 2, and 0 ms gives 1.
  int expectedFrame;
};

class OneShot : public ::testing::TestWithParam<OneShotRow> {};

TEST_P(OneShot, FiresOnTheFirstFrameAtOrAfterItsDueTime) {
  Clock c;
  std::vector<int> fired;
  c.timers.after(GetParam().delay, [&](const TimerEvent&) { fired.push_back(c.frame); });
  // The 40 extra frames would expose a second firing.
  c.run(GetParam().expectedFrame + 40);
  EXPECT_EQ(fired, std::vector<int>{GetParam().expectedFrame});
}

INSTANTIATE_TEST_SUITE_P(Rows, OneShot,
                         ::testing::Values(OneShotRow{"second", 1000, 30}, OneShotRow{"twoSeconds", 2000, 60},
                                           OneShotRow{"tenMs", 10, 1}, OneShotRow{"twentyFiveMs", 25, 1},
                                           OneShotRow{"fiftyMs", 50, 2}, OneShotRow{"zero", 0, 1},
                                           OneShotRow{"aFrame", 1000.0 / 30, 1},
                                           OneShotRow{"longChain", 6500, 195}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Timers, ArmedLateInTheRunStillLandsOnTheExactFrame) {
  // 7 frames in, a 1000 ms timer is due at 1233.33.. ms, the time of frame 37 computed another way.
  Clock c;
  c.run(7);
  int at = -1;
  c.timers.after(1000, [&](const TimerEvent&) { at = c.frame; });
  c.run(40);
  // Should 233.33.. + 1000 round to a hair above frame 37's own time, a comparison with no slack
  // would fire on frame 38.
  EXPECT_EQ(at, 37);
}

TEST(Timers, ReArmedShortOneShotFiresOncePerFrame) {
  Clock c;
  std::vector<int> fired;
  std::function<void(const TimerEvent&)> tick = [&](const TimerEvent&) {
    fired.push_back(c.frame);
    // Armed on frame 1 at 33.3 ms, the next is due at 58.3 and fires on frame 2 at 66.7.
    if (fired.size() < 5) c.timers.after(25, tick);
  };
  c.timers.after(25, tick);
  c.run(10);
  EXPECT_EQ(fired, (std::vector<int>{1, 2, 3, 4, 5}));
}

struct EveryRow {
  const char* name;
  Ms period;
  int times;
  std::vector<int> frames;  // within the first 31 frames
};

class Every : public ::testing::TestWithParam<EveryRow> {};

TEST_P(Every, FiresOnTheseFrames) {
  Clock c;
  std::vector<int> fired;
  std::vector<int> counts;
  c.timers.every(GetParam().period, [&](const TimerEvent& e) {
    fired.push_back(c.frame);
    counts.push_back(e.count);
  }, GetParam().times);
  c.run(31);
  EXPECT_EQ(fired, GetParam().frames);
  // The count numbers firings, not periods gone by: the 10 ms row reaches 31, though about 103
  // periods have passed.
  for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], int(i) + 1);
}

// Due times step from the previous due time, not from the frame that fired. The first 250 ms
// firing is on frame 8 at 266.7 ms; adding 250 to that would put the second on frame 16, not 15.
INSTANTIATE_TEST_SUITE_P(
    Rows, Every,
    ::testing::Values(
        // Shorter than a frame: once a frame, no bursts to catch up.
        EveryRow{"tenMsForever", 10, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                         17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
        EveryRow{"twentyFiveThreeTimes", 25, 3, {1, 2, 3}},
        // Longer periods keep their rate: 250, 500, 750, 1000 ms.
        EveryRow{"quarterSecond", 250, 0, {8, 15, 23, 30}},
        EveryRow{"secondTwice", 1000, 2, {30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Timers, SameFrameFiresByDueTimeThenCreationOrder) {
  Clock c;
  std::string log;
  c.timers.after(60, [&](const TimerEvent&) { log += "a"; });  // due 60
  c.timers.after(40, [&](const TimerEvent&) { log += "b"; });  // due 40, same frame 2
  c.timers.after(60, [&](const TimerEvent&) { log += "c"; });  // ties with a: after it
  // Frame 1 is at 33.3 ms and frame 2 at 66.7, so one pass finds all three due.
  c.run(3);
  EXPECT_EQ(log, "bac");
}

TEST(Timers, CancelledByAnotherDueInTheSameFrameNeverFires) {
  Clock c;
  bool victimFired = false;
  TimerId victim = 0;
  // Captured by reference, as the id is not known until the next timer is made. Both are due on
  // frame 3, so the pass must notice a cancel made after it began.
  c.timers.after(100, [&](const TimerEvent&) { c.timers.cancel(victim); });
  victim = c.timers.after(100, [&](const TimerEvent&) { victimFired = true; });
  c.run(10);
  EXPECT_FALSE(victimFired);
  EXPECT_EQ(c.timers.size(), 0);
}

TEST(Timers, ArmedDuringAPassWaitsForTheNextFrame) {
  Clock c;
  std::vector<int> inner;
  c.timers.after(100, [&](const TimerEvent&) {
    // Both are already due when armed on frame 3. Firing them in the same pass would let a
    // callback that re-arms itself with no delay keep the pass from ending.
    c.timers.after(0, [&](const TimerEvent&) { inner.push_back(c.frame); });
    c.timers.after(-5, [&](const TimerEvent&) { inner.push_back(c.frame); });
  });
  c.run(10);
  EXPECT_EQ(inner, (std::vector<int>{4, 4}));
}

TEST(Timers, ScopeDeathDropsPendingTimers) {
  Clock c;
  bool fired = false, unscoped = false;
  {
    Scope s;
    // Both are still waiting when s dies at the end of the block, before a frame has run.
    c.timers.after(100, [&](const TimerEvent&) { fired = true; }, &s);
    c.timers.every(10, [&](const TimerEvent&) { fired = true; }, 0, &s);
    c.timers.after(100, [&](const TimerEvent&) { unscoped = true; });
  }
  c.run(10);
  EXPECT_FALSE(fired);
  EXPECT_TRUE(unscoped);
}

TEST(Timers, ScopeResetDropsWhatWasArmedBefore) {
  Clock c;
  Scope s;
  int before = 0, after = 0;
  c.timers.after(100, [&](const TimerEvent&) { ++before; }, &s);
  s.reset();
  c.timers.after(100, [&](const TimerEvent&) { ++after; }, &s);
  c.run(10);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 1);
}

TEST(Timers, PauseKeepsTheRemainingTime) {
  Clock c;
  int at = -1;
  TimerId id = c.timers.after(1000, [&](const TimerEvent&) { at = c.frame; });
  c.run(10);
  c.timers.pause(id);
  c.run(30);
  EXPECT_EQ(at, -1);
  // Paused on frame 10 with 666.7 ms left, which is 20 frames; resumed on frame 40, it lands on
  // 60.
  c.timers.resume(id);
  c.run(40);
  EXPECT_EQ(at, 60);  // 30 frames of waiting do not count
}

TEST(Timers, EveryCancellingItselfStops) {
  Clock c;
  int n = 0;
  TimerId id = 0;
  id = c.timers.every(100, [&](const TimerEvent& e) {
    ++n;
    // Cancels from inside its own callback on frame 6, the second firing. The id is captured by
    // reference and set before the first frame runs.
    if (e.count == 2) c.timers.cancel(id);
  });
  c.run(60);
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(c.timers.pending(id));
}

}  // namespace
}  // namespace eng
