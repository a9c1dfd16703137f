/*
 * Removes display objects while tweens, physics bodies, touch focus or their own listeners still
 * refer to them, and checks that nothing keeps them alive or acts for them later. Weak handles
 * show when an object is really gone, so the tests must first give up their own strong handles.
 */
#include <gtest/gtest.h>

#include "engine/anim/tweens.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/testing/harness.h"

namespace eng {
namespace {

using testing::Harness;

TEST(Removal, RemovingAGroupDropsTweensBodiesFocusAndExpiresWeakHandles) {
  Harness h;
  Engine& e = h.engine();
  e.physics().start();
  auto g = newGroup(nullptr);
  auto a = newRect(g.get(), 100, 100, 80, 80);
  auto b = newCircle(g.get(), 300, 100, 20);
  int completions = 0, touches = 0;
  e.tweens().to(a, Tween{.x = 400.f, .time = 500, .onComplete = [&](DisplayObject&) { ++completions; }});
  e.tweens().to(g, Tween{.alpha = 0.5f, .time = 300, .onComplete = [&](DisplayObject&) { ++completions; }});
  ASSERT_NE(e.physics().addBody(b, BodyDef{}), nullptr);
  EXPECT_EQ(e.physics().bodyCount(), 1);
  // Captures the handle by reference: a copy would let the rectangle own itself through its
  // listener, and wa could never expire.
  a->onTouch([&](const TouchEvent& ev) {
    ++touches;
    if (ev.phase == Phase::Began) e.input().setFocus(a.get(), ev.id);
    return true;
  });
  // Something under the group that would take the touch if it were hit-tested.
  int below = 0;
  auto under = newRect(&e.stage().sceneLayer(), 600, 400, 1200, 800);
  under->onTouch([&](const TouchEvent&) { ++below; return true; });

  h.touch(1, Phase::Began, 100, 100);
  h.frames(2);
  ASSERT_EQ(e.input().focusOf(1), a.get());
  Weak<DisplayObject> wa = a, wb = b, wg = g;
  a.reset();
  b.reset();
  // The children are now held by the group alone, so taking it off the stage and dropping g
  // releases all three.
  g->removeSelf();
  g.reset();

  h.touch(1, Phase::Moved, 120, 100);
  h.frames(30);
  EXPECT_TRUE(wa.expired());
  EXPECT_TRUE(wb.expired());
  EXPECT_TRUE(wg.expired());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(e.physics().bodyCount(), 0);
  EXPECT_EQ(touches, 1);  // only the "began"
  EXPECT_EQ(below, 0);    // the moved of that touch reaches nothing
  EXPECT_EQ(e.input().focusOf(1), nullptr);
  h.touch(1, Phase::Ended, 120, 100);
  h.frames(1);
  h.tap(120, 100);  // a new touch is hit-tested as usual
  // Both come from the new tap, its began and its ended; the end of the old touch added nothing.
  EXPECT_EQ(below, 2);
}

TEST(Removal, ListenerRemovingItsOwnObjectIsSafe) {
  Harness h;
  int n = 0;
  auto r = newRect(nullptr, 100, 100, 50, 50);
  Weak<DisplayObject> w = r;
  // A raw pointer avoids an owning cycle. With r dropped before the tap, removeSelf gives up the
  // stage's hold on the object while its own listener is still running.
  r->onTouch([&, raw = r.get()](const TouchEvent&) {
    ++n;
    raw->removeSelf();
    return false;  // passes on, but the object is gone
  });
  // Would raise n to 2 if the removed object were still offered the touch.
  r->onTouch([&](const TouchEvent&) { return ++n, true; });
  r.reset();
  h.tap(100, 100);
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(w.expired());
}

}  // namespace
}  // namespace eng
