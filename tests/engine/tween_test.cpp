// Tweens on the frame clock, and the easing curves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/display/display_object.h"

namespace eng {
namespace {

// Checks the tween engine on a simulated clock of 30 frames a second, against values and
// completion frames worked out by hand. Clock pairs a Tweens with a frame counter, and run() feeds
// it the time of one frame after another, so nothing waits for real time. The tween tests hand a
// Tween and an object to to() or from(), run some frames, then read the object or what a
// completion recorded. Completions capture locals by reference, so those must outlive the frames
// that are run. The easing tests call ease() directly.
Ms frameTime(int f) { return f * 1000.0 / 30; }

struct Clock {
  Tweens tweens;
  int frame = 0;
  // The counter moves before the update, so the first update is at frame 1 (33.3 ms), and a
  // completion that reads frame sees the frame it fires in.
  void run(int n) {
    for (int i = 0; i < n; ++i) tweens.update(frameTime(++frame));
  }
};

Ref<Group> object() { return std::make_shared<Group>(); }

Tween toX(float x, Ms time) {
  Tween t;
  t.x = x;
  t.time = time;
  return t;
}

// ---- easing -------------------------------------------------------------------------

struct EaseRow {
  const char* name;
  Ease ease;
  float atHalf;
};

class Easing : public ::testing::TestWithParam<EaseRow> {};

TEST_P(Easing, EndpointsAndMidpoint) {
  Ease e = GetParam().ease;
  EXPECT_EQ(ease(e, 0), 0.f);
  EXPECT_EQ(ease(e, 1), 1.f);
  // The formulas themselves reach the endpoints, not only the clamp.
  EXPECT_NEAR(ease(e, 1e-4f), 0.f, 2e-2f);
  EXPECT_NEAR(ease(e, 1 - 1e-4f), 1.f, 2e-3f);
  EXPECT_NEAR(ease(e, 0.5f), GetParam().atHalf, 1e-4f);
}

// The midpoints follow from the usual formulas: outQuart gives 1 - 0.5^4 = 0.9375 and outQuad 1 -
// 0.5^2 = 0.75.
INSTANTIATE_TEST_SUITE_P(Rows, Easing,
                         ::testing::Values(EaseRow{"linear", Ease::Linear, 0.5f},
                                           EaseRow{"inQuad", Ease::InQuad, 0.25f},
                                           EaseRow{"outQuad", Ease::OutQuad, 0.75f},
                                           EaseRow{"outQuart", Ease::OutQuart, 0.9375f},
                                           EaseRow{"outBack", Ease::OutBack, 1.0876975f},
                                           EaseRow{"inOutBack", Ease::InOutBack, 0.5f},
                                           EaseRow{"outElastic", Ease::OutElastic, 1.015625f},
                                           EaseRow{"outBounce", Ease::OutBounce, 0.765625f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Easing, OvershootAndBounds) {
  float backMax = 0, bounceMax = 0, inOutMin = 1, inOutMax = 0, elasticMax = 0;
  for (int i = 0; i <= 1000; ++i) {
    float t = i / 1000.f;
    backMax = std::max(backMax, ease(Ease::OutBack, t));
    bounceMax = std::max(bounceMax, ease(Ease::OutBounce, t));
    inOutMin = std::min(inOutMin, ease(Ease::InOutBack, t));
    inOutMax = std::max(inOutMax, ease(Ease::InOutBack, t));
    elasticMax = std::max(elasticMax, ease(Ease::OutElastic, t));
    EXPECT_GE(ease(Ease::OutBounce, t), 0.f);
  }
  EXPECT_NEAR(backMax, 1.1f, 0.005f);  // the standard 10 % overshoot
  EXPECT_LE(bounceMax, 1.f);
  EXPECT_LT(inOutMin, -0.05f);
  EXPECT_GT(inOutMax, 1.05f);
  EXPECT_GT(elasticMax, 1.f);
}

// ---- tweens ---------------------------------------------------------------------------

TEST(Tweens, LinearProgressAndCompletionFrame) {
  Clock c;
  auto o = object();
  int doneAt = -1;
  Tween t = toX(100, 1000);
  t.onComplete = [&](DisplayObject& d) {
    doneAt = c.frame;
    EXPECT_EQ(&d, o.get());
  };
  c.tweens.to(o, t);
  c.run(15);
  EXPECT_NEAR(o->x, 50, 1e-3);
  // 29 frames are 966.7 ms, so the tween must still be running; frame 30 is exactly 1000 ms.
  c.run(14);
  EXPECT_EQ(doneAt, -1);
  c.run(1);
  EXPECT_EQ(doneAt, 30);
  EXPECT_EQ(o->x, 100);
  EXPECT_EQ(c.tweens.size(), 0);
}

TEST(Tweens, PausedTimeDoesNotCount) {
  // A 6500 ms drive paused for 1000 ms ends at 7500 ms (frame 225).
  Clock c;
  auto o = object();
  int doneAt = -1;
  Tween t = toX(650, 6500);
  t.onComplete = [&](DisplayObject&) { doneAt = c.frame; };
  TweenId id = c.tweens.to(o, t);
  c.run(30);
  c.tweens.pause(id);
  float held = o->x;
  c.run(30);
  EXPECT_EQ(o->x, held);
  c.tweens.resume(id);
  // Resumed at frame 60 with 5500 ms left, the tween needs 165 more frames; 164 of them reach
  // frame 224, one short.
  c.run(164);
  EXPECT_EQ(doneAt, -1);
  c.run(1);
  EXPECT_EQ(doneAt, 225);
}

TEST(Tweens, CancelledTweenNeverCompletesAndKeepsItsValue) {
  Clock c;
  auto o = object();
  bool done = false;
  Tween t = toX(100, 1000);
  t.onComplete = [&](DisplayObject&) { done = true; };
  TweenId id = c.tweens.to(o, t);
  c.run(15);
  c.tweens.cancel(id);
  c.run(30);
  EXPECT_FALSE(done);
  // Cancelling at 500 ms leaves x half-way; it neither jumps to the target nor returns to 0.
  EXPECT_NEAR(o->x, 50, 1e-3);
  EXPECT_FALSE(c.tweens.running(id));
}

struct DropRow {
  const char* name;
  int how;  // 0 removeSelf, 1 scope dies, 2 cancelAll(obj), 3 cancelAll(), 4 last reference dropped
};

class Dropped : public ::testing::TestWithParam<DropRow> {};

// Both tweens last 15 frames and the drop happens at frame 5, so 30 more frames pass the end of
// either. The tween on the other object is the control that shows how far each kind of drop
// reaches.
TEST_P(Dropped, NoCompletionAndNoFurtherChange) {
  Clock c;
  auto parent = object();
  auto o = object();
  parent->insert(o);
  auto other = object();
  auto scope = std::make_unique<Scope>();
  bool done = false, otherDone = false;
  Tween t = toX(100, 500);
  t.scope = scope.get();
  t.onComplete = [&](DisplayObject&) { done = true; };
  c.tweens.to(o, t);
  Tween t2 = toX(100, 500);
  t2.onComplete = [&](DisplayObject&) { otherDone = true; };
  c.tweens.to(other, t2);
  c.run(5);
  float held = o->x;
  Weak<Group> weak = o;
  switch (GetParam().how) {
    case 0: o->removeSelf(); break;
    case 1: scope.reset(); break;
    case 2: c.tweens.cancelAll(o.get()); break;
    case 3: c.tweens.cancelAll(); break;
    case 4: parent->removeSelf(); o.reset(); break;
  }
  c.run(30);
  EXPECT_FALSE(done);
  if (auto alive = weak.lock()) {
    EXPECT_EQ(alive->x, held);
  }
  EXPECT_EQ(otherDone, GetParam().how != 3);  // only cancelAll() touches other objects
}

INSTANTIATE_TEST_SUITE_P(Rows, Dropped,
                         ::testing::Values(DropRow{"removed", 0}, DropRow{"scopeDied", 1},
                                           DropRow{"cancelAllOfObject", 2}, DropRow{"cancelAll", 3},
                                           DropRow{"objectFreed", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Tweens, LaterTweenOnTheSamePropertyWins) {
  Clock c;
  auto o = object();
  c.tweens.to(o, toX(100, 1000));
  c.run(10);
  // Made at frame 10, this ends at frame 13. The older tween would put x at 43.3 there, so reading
  // 0 shows that the later one writes last.
  c.tweens.to(o, toX(0, 100));  // shrinks back at once
  c.run(3);
  EXPECT_NEAR(o->x, 0, 1e-3);
  c.run(10);
  // The older tween still runs and now owns the property alone.
  EXPECT_GT(o->x, 0);
}

// Both tweens end on frame 3 and a was added first, so its callback sees y at 20 only if all
// values are written before the first completion runs.
TEST(Tweens, CompletionsRunAfterEveryValueOfTheFrameIsSet) {
  Clock c;
  auto o = object();
  Tween a = toX(10, 100);
  float yAtA = -1;
  a.onComplete = [&](DisplayObject& d) { yAtA = d.y; };
  c.tweens.to(o, a);
  Tween b;
  b.y = 20;
  b.time = 100;
  c.tweens.to(o, b);
  c.run(3);
  EXPECT_EQ(yAtA, 20);
}

// Both end on frame 3 with a first, so b is already due when a cancels it. A due completion
// therefore has to be checked again just before it is called.
TEST(Tweens, CompletionMayCancelAnotherCompletingThisFrame) {
  Clock c;
  auto o = object(), p = object();
  bool second = false;
  TweenId idB = 0;
  Tween a = toX(10, 100);
  a.onComplete = [&](DisplayObject&) { c.tweens.cancel(idB); };
  c.tweens.to(o, a);
  Tween b = toX(10, 100);
  b.onComplete = [&](DisplayObject&) { second = true; };
  idB = c.tweens.to(p, b);
  c.run(5);
  EXPECT_FALSE(second);
}

TEST(Tweens, CompletionRemovingAnotherObjectSuppressesItsCompletion) {
  Clock c;
  auto parent = object();
  auto o = object(), p = object();
  parent->insert(p);
  bool second = false;
  Tween a = toX(10, 100);
  a.onComplete = [&](DisplayObject&) { p->removeSelf(); };
  c.tweens.to(o, a);
  Tween b = toX(10, 100);
  b.onComplete = [&](DisplayObject&) { second = true; };
  c.tweens.to(p, b);
  c.run(5);
  EXPECT_FALSE(second);
}

TEST(Tweens, ChainsThroughCompletionsStartOnTheNextFrame) {
  Clock c;
  auto o = object();
  std::vector<int> ends;
  // A std::function, because the callback has to name itself: each completion starts a tween that
  // carries step again, until three ends are recorded.
  std::function<void(DisplayObject&)> step = [&](DisplayObject&) {
    ends.push_back(c.frame);
    if (ends.size() < 3) {
      Tween t = toX(o->x + 10, 100);
      t.onComplete = step;
      c.tweens.to(o, t);
    }
  };
  Tween t = toX(10, 100);
  t.onComplete = step;
  c.tweens.to(o, t);
  c.run(20);
  // Each new tween counts from the frame that created it: 100 ms is three frames, hence 3, 6 and 9
  // with none lost between links.
  EXPECT_EQ(ends, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(o->x, 30);
}

TEST(Tweens, StartValuesAreReadWhenTheDelayEnds) {
  Clock c;
  auto o = object();
  Tween t = toX(100, 1000);
  t.delay = 500;
  c.tweens.to(o, t);
  c.run(5);
  EXPECT_EQ(o->x, 0);
  o->x = 50;  // moved by someone else before the delay ended
  c.run(25);  // 1000 ms: half-way
  // The delay ends at 500 ms with x at 50, so half of the remaining 50 is added by 1000 ms. A
  // start value read at creation would give 50 here.
  EXPECT_NEAR(o->x, 75, 1e-3);
}

TEST(Tweens, FiftyMsDelayStartsOnTheNextFrames) {
  Clock c;
  auto o = object();
  Tween t = toX(100, 100);
  t.delay = 50;
  bool done = false;
  t.onComplete = [&](DisplayObject&) { done = true; };
  c.tweens.to(o, t);
  c.run(1);
  EXPECT_EQ(o->x, 0);
  // Delay and time add up to 150 ms, between frames 4 and 5, so the completion is due by frame 5
  // (166.7 ms).
  c.run(4);  // 150 ms
  EXPECT_TRUE(done);
}

TEST(Tweens, FromSetsNowAndReturnsToTheOldValues) {
  Clock c;
  auto o = object();
  o->xScale = o->yScale = 1;
  Tween t;
  t.xScale = 0.01f;
  t.yScale = 0.01f;
  t.time = 300;
  c.tweens.from(o, t);
  // Read before any update: from() writes the given values at once, so no frame shows the old
  // scale first.
  EXPECT_FLOAT_EQ(o->xScale, 0.01f);
  c.run(9);
  EXPECT_FLOAT_EQ(o->xScale, 1);
  EXPECT_FLOAT_EQ(o->yScale, 1);
}

TEST(Tweens, AlphaStaysInRangeUnderOvershoot) {
  Clock c;
  auto o = object();
  o->alpha = 0;
  Tween t;
  t.alpha = 1;
  t.time = 1000;
  t.ease = Ease::OutBack;
  c.tweens.to(o, t);
  // OutBack peaks near 1.1 part of the way through, so alpha is read every frame; the end value
  // alone would not show a missing clamp.
  for (int i = 0; i < 30; ++i) {
    c.run(1);
    EXPECT_LE(o->alpha, 1.f);
    EXPECT_GE(o->alpha, 0.f);
  }
}

TEST(Tweens, ClockSetsTheStartOfNewTweens) {
  Clock c;
  Ms engineNow = 0;
  c.tweens.setClock([&] { return engineNow; });
  c.run(1);
  engineNow = frameTime(2);  // a timer of frame 2 makes a tween before the tweens update
  auto o = object();
  c.tweens.to(o, toX(100, 100));
  c.run(1);
  // The tween starts at 66.7 ms, the time the clock gives, so it has made no progress on frame 2.
  // Counted from the last update at 33.3 ms, x would already be 33.3.
  EXPECT_EQ(o->x, 0);
  c.run(3);
  EXPECT_EQ(o->x, 100);
}

}  // namespace
}  // namespace eng
