/*
 * Plays scripted touches and system events into an engine and checks which listener hears what,
 * and in which order. Listeners append short strings to a vector, so a lost, doubled or
 * misdirected event changes the recorded sequence. The Harness comes before the display objects
 * because the factories take no engine: a null parent means the current stage. Raw touches are
 * followed by a frame before the outcome is read, while tap and drag need no further call. Among
 * siblings, what was added later lies on top unless another is flagged to stay in front.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/input/input.h"
#include "engine/testing/harness.h"

namespace eng {
namespace {

using testing::Harness;

// Records who received which phase.
struct Log {
  // Entries read who:phase, such as cover:began, in order of delivery.
  std::vector<std::string> got;
  // The closure keeps a pointer to this Log, so the Log must stay in place while touches are still
  // being delivered. With consume true the touch stops here; with false it passes on to what lies
  // below.
  TouchListener on(const std::string& who, bool consume = true) {
    return [this, who, consume](const TouchEvent& e) {
      got.push_back(who + ":" + phaseName(e.phase));
      return consume;
    };
  }
};

// A group that clips its children to a rectangle, as a scroll view does.
class ClipGroup : public Group {
 public:
  Box clip;
  // A touch outside this box cannot reach a child, even where the child's own rectangle covers the
  // point.
  std::optional<Box> clipLocal() const override { return clip; }
};

// One object laid over "the button" at their common point (300, 300); who takes the tap.
struct HitRow {
  const char* what;
  // Runs after the button has been added, so what it creates on the stage lies above the button.
  std::function<void(Harness&, Log&)> cover;
  // The name given to Log::on, which is the part before the colon in an entry.
  const char* receiver;
};

// A row gets its own engine, with the button first and the cover over it, then one tap. Demanding
// exactly two entries, both from the receiver, shows that the expected object took the tap and
// that the other heard nothing.
TEST(HitTesting, WhatLiesOverTheButtonDecidesWhoTakesTheTap) {
  const HitRow rows[] = {
      {"image at alpha 0",
       [](Harness&, Log& l) {
         // The local handle ends with the lambda; the stage keeps the image from then on.
         auto i = newImage(nullptr, "pics/one.png", 100, 100);
         i->x = i->y = 300;
         i->alpha = 0;
         i->onTouch(l.on("cover"));
       },
       "button"},
      {"image hidden",
       [](Harness&, Log& l) {
         auto i = newImage(nullptr, "pics/one.png", 100, 100);
         i->x = i->y = 300;
         i->isVisible = false;
         i->onTouch(l.on("cover"));
       },
       "button"},
      {"listening rect at alpha 0.01",
       [](Harness&, Log& l) {
         auto r = newRect(nullptr, 300, 300, 100, 100);
         // Barely visible is enough to be hit, unlike the row with alpha 0.
         r->alpha = 0.01f;
         r->onTouch(l.on("cover"));
       },
       "cover"},
      {"text without a listener", [](Harness&, Log&) { newText(nullptr, "Label", 300, 300, "", 40); }, "button"},
      {"listener that returns false",
       [](Harness&, Log&) { newRect(nullptr, 300, 300, 100, 100)->onTouch([](const TouchEvent&) { return false; }); }, "button"},
      {"child of a group with a listener",
       [](Harness&, Log& l) {
         auto g = newGroup(nullptr);
         // The child has no listener of its own, so a touch landing on it goes up to the group's.
         g->onTouch(l.on("cover"));
         newRect(g.get(), 300, 300, 50, 50);
       },
       "cover"},
      {"inside a hidden group",
       [](Harness&, Log& l) {
         auto g = newGroup(nullptr);
         // The child itself stays visible; hiding the parent is enough to keep touches away from
         // it.
         g->isVisible = false;
         newRect(g.get(), 300, 300, 50, 50)->onTouch(l.on("cover"));
       },
       "button"},
      {"shrunk to scale 0",
       [](Harness&, Log& l) {
         auto r = newRect(nullptr, 300, 300, 100, 100);
         // The square collapses onto (300, 300), the very point tapped, and still must not count
         // as hit.
         r->xScale = r->yScale = 0;
         r->onTouch(l.on("cover"));
       },
       "button"},
      {"turned 45 degrees, corner away from the point",
       [](Harness&, Log& l) {
         // A 100-unit square at (370, 370): its axis-aligned box reaches (300, 300), the square does not.
         auto r = newRect(nullptr, 370, 370, 100, 100);
         // Half the diagonal is 70.7, so the bounding box starts at 299.3 and contains 300. In the
         // square's own frame the tap lies 99 units from the centre along one axis, past the
         // half-width of 50, so the hit test has to undo the rotation instead of trusting the box.
         r->rotation = 45;
         r->onTouch(l.on("cover"));
       },
       "button"},
      {"mirrored group still hits its child",
       [](Harness&, Log& l) {
         auto g = newGroup(nullptr);
         g->x = 400;
         // The child's x now runs leftwards from the group's origin: 400 - 100 = 300.
         g->xScale = -1;
         newRect(g.get(), 100, 300, 40, 40)->onTouch(l.on("cover"));  // lands at x = 300
       },
       "cover"},
      {"clipped away by a scroll-view rectangle",
       [](Harness& h, Log& l) {
         auto c = std::make_shared<ClipGroup>();
         // The child covers 250 to 350 and the clip ends at 200, so no part of it can be touched.
         c->clip = {0, 0, 200, 200};
         h.engine().stage().insert(c);
         newRect(c.get(), 300, 300, 100, 100)->onTouch(l.on("cover"));
       },
       "button"},
      {"removed", [](Harness&, Log& l) {
         auto r = newRect(nullptr, 300, 300, 100, 100);
         r->onTouch(l.on("cover"));
         r->removeSelf();
       },
       "button"},
  };
  for (auto& row : rows) {
    Harness h;
    Log log;
    newRect(nullptr, 300, 300, 120, 120)->onTouch(log.on("button"));
    row.cover(h, log);
    h.tap(300, 300);
    // An ASSERT, because the next two checks index the entries.
    ASSERT_EQ(log.got.size(), 2u) << row.what;
    EXPECT_EQ(log.got[0], std::string(row.receiver) + ":began") << row.what;
    EXPECT_EQ(log.got[1], std::string(row.receiver) + ":ended") << row.what;
  }
}

TEST(HitTesting, StageObjectsLieAboveTheSceneLayerAndBlockingSkipsIt) {
  Harness h;
  Log log;
  newRect(&h.engine().stage().sceneLayer(), 300, 300, 100, 100)->onTouch(log.on("scene"));
  auto over = newRect(nullptr, 600, 300, 100, 100);
  over->onTouch(log.on("stage"));
  h.tap(300, 300);
  h.engine().input().setSceneLayerBlocked(true);
  h.tap(300, 300);
  h.tap(600, 300);
  // Three taps give four entries: the second one fell on the blocked scene layer and left no
  // trace, while blocking did not affect the stage object.
  EXPECT_EQ(log.got, (std::vector<std::string>{"scene:began", "scene:ended", "stage:began", "stage:ended"}));
  // A stage overlay covers the scene below it.
  h.engine().input().setSceneLayerBlocked(false);
  over->x = 300;
  log.got.clear();
  h.tap(300, 300);
  EXPECT_EQ(log.got, (std::vector<std::string>{"stage:began", "stage:ended"}));
}

TEST(Focus, FocusedTouchGoesToItsOwnerWhileOtherTouchesAreHitTested) {
  Harness h;
  Log log;
  auto a = newRect(nullptr, 100, 100, 100, 100);
  auto b = newRect(nullptr, 500, 500, 100, 100);
  Input& in = h.engine().input();
  a->onTouch([&](const TouchEvent& e) {
    log.got.push_back(std::string("a:") + phaseName(e.phase) + ":" + std::to_string(e.id));
    // Focus is bound to this touch id alone, which leaves a second finger to be hit-tested.
    if (e.phase == Phase::Began) in.setFocus(a.get(), e.id);
    return true;
  });
  b->onTouch(log.on("b"));
  h.touch(1, Phase::Began, 100, 100);
  h.frames(1);
  h.touch(2, Phase::Began, 500, 500);  // a second finger on b
  h.touch(1, Phase::Moved, 500, 500);  // the first finger moves over b: still a's
  h.touch(2, Phase::Ended, 500, 500);
  // The point lies on neither rectangle, yet focus still brings the end to a.
  h.touch(1, Phase::Ended, 900, 700);
  h.frames(1);
  EXPECT_EQ(log.got, (std::vector<std::string>{"a:began:1", "b:began", "a:moved:1", "b:ended", "a:ended:1"}));
  EXPECT_EQ(in.focusOf(1), nullptr);  // released when the touch ended
  EXPECT_EQ(in.activeTouches(), 0);
}

TEST(Focus, HandOffCancelsTheOldOwnerAndReleaseFromATimerRestoresHitTesting) {
  Harness h;
  Log log;
  Input& in = h.engine().input();
  auto view = newRect(nullptr, 300, 300, 600, 600);
  auto tile = newRect(nullptr, 300, 300, 100, 100);
  view->onTouch(log.on("view"));
  tile->onTouch([&](const TouchEvent& e) {
    log.got.push_back(std::string("tile:") + phaseName(e.phase));
    if (e.phase == Phase::Began) in.setFocus(tile.get(), e.id);
    if (e.phase == Phase::Moved && std::abs(e.x - e.xStart) > 9) in.handOff(e, view.get());
    return true;
  });
  h.drag(1, {300, 300}, {360, 300}, 3);
  // The first of the three moves is already more than 9 units out, so the tile hears it, hands the
  // touch over and is told cancelled. The other two moves and the end go to the view.
  EXPECT_EQ(log.got, (std::vector<std::string>{"tile:began", "tile:moved", "tile:cancelled", "view:moved",
                                               "view:moved", "view:ended"}));

  log.got.clear();
  h.touch(1, Phase::Began, 300, 300);
  h.frames(1);
  in.releaseFocusOf(tile.get());  // as a hold timer does, with no event at hand
  // The tile spans 250 to 350, so this move still lands on it. Its listener asks for a hand-off
  // again, but as it no longer holds focus no cancelled entry is expected.
  h.touch(1, Phase::Moved, 320, 300);
  h.frames(1);
  EXPECT_EQ(log.got, (std::vector<std::string>{"tile:began", "tile:moved"}));  // hit-tested again
}

TEST(Focus, WithMultitouchOffOnlyTheFirstTouchIsDelivered) {
  Harness h;
  Log log;
  h.engine().input().setMultitouch(false);
  newRect(nullptr, 300, 300, 800, 600)->onTouch(log.on("r"));
  h.touch(5, Phase::Began, 300, 300);
  h.touch(6, Phase::Began, 310, 300);
  // Touch 6 was refused at its start, so its end must not be delivered either, even though it lies
  // on the rectangle.
  h.touch(6, Phase::Ended, 310, 300);
  h.touch(5, Phase::Ended, 300, 300);
  h.touch(6, Phase::Began, 310, 300);  // once the first has ended, another may start
  h.frames(1);
  EXPECT_EQ(log.got, (std::vector<std::string>{"r:began", "r:ended", "r:began"}));
}

TEST(Touch, EventCarriesItsStartTargetAndContentCoordinates) {
  Harness h;
  // Overwritten by each event, so after the drag it holds the final one.
  TouchEvent last;
  auto g = newGroup(nullptr);
  g->x = 200;
  auto r = newRect(g.get(), 100, 100, 100, 100);
  r->onTouch([&](const TouchEvent& e) {
    last = e;
    return true;
  });
  h.drag(3, {300, 100}, {320, 130}, 2);
  EXPECT_EQ(last.phase, Phase::Ended);
  EXPECT_EQ(last.id, 3);
  EXPECT_EQ(last.target, r.get());
  // Group x 200 plus rectangle x 100 gives 300: coordinates are in content space, not local to the
  // group, and the start stays fixed while x follows the finger.
  EXPECT_FLOAT_EQ(last.xStart, 300);
  EXPECT_FLOAT_EQ(last.yStart, 100);
  EXPECT_FLOAT_EQ(last.x, 320);
}

TEST(Input, ScopedListenersAndSystemEvents) {
  Harness h;
  std::vector<std::string> got;
  auto s = std::make_unique<Scope>();
  h.engine().input().onSystem([&](const SystemEvent& e) { got.push_back(e.kind == SystemEvent::Exit ? "exit" : e.url); }, s.get());
  h.engine().input().queueSystem({SystemEvent::OpenUrl, "pellux://bingo"});
  h.frames(1);
  // Destroying the scope unsubscribes the listener, so the Exit event queued next finds nobody.
  s.reset();
  h.engine().input().queueSystem({SystemEvent::Exit, {}});
  h.frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"pellux://bingo"}));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Order from the bottom up: under, later, top, label once later is added, since it slips in below
// the flagged pair. Moving under to the front gives later, under, top, label, and the final insert
// lands third.
TEST(StaysOnTop, LaterChildrenAndBroughtToFrontOnesGoBelowItAndItIsHitFirst) {
  testing::Harness h;
  auto g = newGroup(nullptr);
  auto under = newRect(g.get(), 100, 100, 80, 80);
  auto top = newRect(g.get(), 100, 100, 40, 40);
  top->staysOnTop = true;
  top->toFront();
  auto label = newRect(g.get(), 100, 160, 40, 20);
  label->staysOnTop = true;
  label->toFront();
  auto later = newRect(g.get(), 100, 100, 200, 200);
  under->toFront();
  // The index asks for the very top, but an unflagged child stops below the flagged ones.
  g->insert(g->numChildren(), newRect(nullptr, 0, 0, 10, 10));
  const auto& kids = g->children();
  ASSERT_EQ(kids.size(), 5u);
  EXPECT_EQ(kids[3].get(), top.get());
  EXPECT_EQ(kids[4].get(), label.get());
  EXPECT_EQ(kids[1].get(), under.get());
  // All three cover (100, 100); label does not, so top wins although label is above it.
  for (auto* o : {under.get(), top.get(), later.get()}) o->onTouch([](const TouchEvent&) { return true; });
  EXPECT_EQ(h.topmostAt(100, 100), top.get());
  // Below the flagged ones an index still counts from the bottom.
  auto first = newRect(nullptr, 0, 0, 10, 10);
  g->insert(0, first);
  EXPECT_EQ(g->child(0).get(), first.get());
}

}  // namespace
}  // namespace eng
