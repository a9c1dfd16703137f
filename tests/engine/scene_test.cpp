// The scene manager: event order, cross-fade timing, removal and its scope.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "engine/testing/harness.h"

namespace eng {
namespace {

using testing::Harness;

// Steps an engine frame by frame and checks the scene manager by what its scenes write down. A
// factory registered in SetUp builds a LoggingScene when go() needs it, and the scene appends a
// line such as "A create @0" to one shared Log, stamped with the engine's frame. Tests call go(),
// step frames and compare the joined lines, so order and timing are checked together. Many clear
// the lines between stages to see just the next step's events. At 30 frames a second, 500 ms is 15
// frames.
struct Log {
  std::vector<std::string> lines;
  std::map<std::string, std::string> currentAtShowWill, previousAtShowWill;
  std::string joined() const {
    std::string s;
    for (auto& l : lines) s += (s.empty() ? "" : ", ") + l;
    return s;
  }
};

class LoggingScene : public Scene {
 public:
  LoggingScene(Engine& e, Log& log, std::string name) : e_(e), log_(log), name_(std::move(name)) {}
  void create() override {
    put("create");
    ++creates;
  }
  void show(ScenePhase p) override {
    put(std::string("show ") + scenePhaseName(p));
    // By the will phase the manager has already switched: on a move from A to B, current() is "B"
    // and previous() is "A" inside B's own handler.
    if (p == ScenePhase::Will) {
      log_.currentAtShowWill[name_] = e_.scenes().current();
      log_.previousAtShowWill[name_] = e_.scenes().previous();
    }
  }
  void hide(ScenePhase p) override {
    put(std::string("hide ") + scenePhaseName(p));
    // Removes the running scene from inside its own handler. The call comes last, so no member is
    // touched after it.
    if (p == ScenePhase::Did && removeSelfOnHideDid) e_.scenes().remove(name_);
  }
  void destroy() override { put("destroy"); }
  bool removeSelfOnHideDid = false;
  int creates = 0;

 private:
  void put(const std::string& what) {
    log_.lines.push_back(name_ + " " + what + " @" + std::to_string(e_.frame()));
  }
  Engine& e_;
  Log& log_;
  std::string name_;
};

class Scenes_ : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"A", "B", "C"})
      h.engine().scenes().add(n, [this, n] {
        auto s = std::make_unique<LoggingScene>(h.engine(), log, n);
        // A borrowed pointer: the returned unique_ptr is the owner. It dangles once the scene is
        // removed, until a rebuilt scene replaces it.
        made[n] = s.get();
        return s;
      });
  }
  Scenes& scenes() { return h.engine().scenes(); }
  Log log;  // outlives the engine: destroy handlers log while it shuts down
  std::map<std::string, LoggingScene*> made;
  Harness h;
};

TEST_F(Scenes_, CrossFadeOrderAndTiming) {
  scenes().go("A");
  EXPECT_EQ(log.joined(), "A create @0, A show will @0, A show did @0");
  h.frames(3);
  log.lines.clear();

  scenes().go("B", Effect::CrossFade, 500);
  EXPECT_EQ(log.joined(), "B create @3, A hide will @3, B show will @3");
  EXPECT_EQ(log.currentAtShowWill["B"], "B");
  EXPECT_EQ(log.previousAtShowWill["B"], "A");
  EXPECT_TRUE(scenes().transitioning());
  EXPECT_TRUE(h.engine().input().sceneLayerBlocked());

  h.frames(7);
  Scene* a = scenes().get("A");
  Scene* b = scenes().get("B");
  ASSERT_TRUE(a && b);
  // 7 of 15 frames gives 0.533 for A and 0.467 for B. One frame is worth 0.067, so the tolerance
  // still catches a fade that is a frame out.
  EXPECT_NEAR(a->view().alpha, 1 - 7 / 15.f, 0.01);  // both views fade at once
  EXPECT_NEAR(b->view().alpha, 7 / 15.f, 0.01);
  h.frames(7);
  // At 14 of 15 frames the log still holds just the three lines from the start.
  EXPECT_EQ(log.lines.size(), 3u) << log.joined();
  h.frames(1);  // 15 frames = 500 ms after the move
  EXPECT_EQ(log.joined(), "B create @3, A hide will @3, B show will @3, A hide did @18, B show did @18");
  EXPECT_FALSE(scenes().transitioning());
  EXPECT_FALSE(h.engine().input().sceneLayerBlocked());
  EXPECT_FALSE(a->view().isVisible);
  EXPECT_EQ(b->view().alpha, 1);
  EXPECT_EQ(scenes().current(), "B");
  EXPECT_EQ(scenes().previous(), "A");
}

TEST_F(Scenes_, RemoveRunsDestroyAndItsScopedTimerNeverFires) {
  scenes().go("A");
  bool fired = false, unscopedFired = false;
  Scene* a = scenes().get("A");
  // Due on frame 30, while A is removed on frame 15, so it is still waiting when its scope goes.
  // The unscoped twin proves the clock got past 1000 ms.
  h.engine().timers().after(1000, [&](const TimerEvent&) { fired = true; }, &a->scope());
  h.engine().timers().after(1000, [&](const TimerEvent&) { unscopedFired = true; });
  Weak<Group> view = a->viewRef();
  scenes().go("B", Effect::CrossFade, 500);
  h.frames(15);
  log.lines.clear();

  scenes().remove("A");
  EXPECT_EQ(log.joined(), "A destroy @15");
  EXPECT_FALSE(scenes().exists("A"));
  EXPECT_EQ(scenes().get("A"), nullptr);
  // The group may be freed, or still held but marked removed. expired() is tested first, so lock()
  // has something to return.
  EXPECT_TRUE(view.expired() || view.lock()->removed());
  h.frames(60);
  EXPECT_FALSE(fired);
  EXPECT_TRUE(unscopedFired);

  // The next visit starts afresh.
  log.lines.clear();
  scenes().go("A");
  EXPECT_EQ(log.lines.front(), "A create @75");
  // A rebuilt object counts from zero; the old one brought back would show 2.
  EXPECT_EQ(made["A"]->creates, 1);
}

TEST_F(Scenes_, RemovingASceneThatWasNeverLoadedDoesNothing) {
  scenes().remove("C");
  scenes().remove("nothing");
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(Scenes_, GoingToTheCurrentSceneOrAnUnknownOneDoesNothing) {
  scenes().go("A");
  log.lines.clear();
  scenes().go("A", Effect::CrossFade, 500);
  scenes().go("nowhere", Effect::CrossFade, 500);
  // Longer than the 15 frames a fade would take, so a late event would show up too.
  h.frames(20);
  EXPECT_TRUE(log.lines.empty()) << log.joined();
  EXPECT_EQ(scenes().current(), "A");
  EXPECT_FALSE(scenes().transitioning());
}

TEST_F(Scenes_, FadeGoesOutThenIn) {
  scenes().go("A");
  scenes().go("B", Effect::Fade, 600);  // 300 ms (9 frames) out, then 300 ms in
  Scene* a = scenes().get("A");
  Scene* b = scenes().get("B");
  h.frames(3);
  EXPECT_NEAR(a->view().alpha, 2 / 3.f, 0.01);
  EXPECT_EQ(b->view().alpha, 0);
  h.frames(9);  // 400 ms: a third of the way in, give or take the frame the fade-in starts on
  EXPECT_FALSE(a->view().isVisible);
  EXPECT_TRUE(b->view().isVisible);
  EXPECT_GT(b->view().alpha, 0.3f);
  EXPECT_LT(b->view().alpha, 0.5f);
  h.frames(5);
  // Frame 17 of 18. A's view was already hidden at frame 12, yet its hide did is not logged: an
  // invisible view does not mean the hide is complete.
  EXPECT_EQ(log.lines.back(), "B show will @0");
  h.frames(1);
  EXPECT_EQ(log.lines.back(), "B show did @18") << log.joined();
  EXPECT_EQ(b->view().alpha, 1);
}

TEST_F(Scenes_, ASceneMayRemoveItselfAtItsOwnHideDid) {
  scenes().go("A");
  made["A"]->removeSelfOnHideDid = true;
  scenes().go("B", Effect::CrossFade, 200);
  // 200 ms is 6 frames. A is destroyed between its own hide did and B's show did, so the manager
  // has to carry on with the outgoing scene gone.
  h.frames(6);
  EXPECT_FALSE(scenes().exists("A"));
  EXPECT_EQ(log.lines.back(), "B show did @6");
  EXPECT_NE(log.joined().find("A hide did @6, A destroy @6"), std::string::npos) << log.joined();
}

TEST_F(Scenes_, AMoveDuringAMoveFinishesTheFirstAtOnce) {
  scenes().go("A");
  scenes().go("B", Effect::CrossFade, 500);
  h.frames(5);
  log.lines.clear();
  scenes().go("C", Effect::CrossFade, 500);
  // The first move gets its did events at frame 5 instead of 15, before C is even created, so B's
  // show is complete when its hide begins.
  EXPECT_EQ(log.joined(), "A hide did @5, B show did @5, C create @5, B hide will @5, C show will @5");
  h.frames(15);
  EXPECT_EQ(log.lines.back(), "C show did @20");
  EXPECT_FALSE(scenes().get("A")->view().isVisible);
  EXPECT_FALSE(scenes().get("B")->view().isVisible);
}

TEST_F(Scenes_, RemoveAllKeepsTheCurrentScene) {
  scenes().go("A");
  scenes().go("B");
  scenes().go("C");
  log.lines.clear();
  scenes().removeAll();
  EXPECT_EQ(log.joined(), "A destroy @0, B destroy @0");
  EXPECT_TRUE(scenes().exists("C"));
  // Passing false drops the exception for the current scene.
  scenes().removeAll(false);
  EXPECT_FALSE(scenes().exists("C"));
}

TEST_F(Scenes_, TouchesToTheSceneLayerWaitForTheFadeToEnd) {
  scenes().go("A");
  int taps = 0;
  auto r = newRect(&scenes().get("A")->view(), 600, 400, 200, 200);
  r->onTouch([&](const TouchEvent& e) {
    if (e.phase == Phase::Ended) ++taps;
    return true;
  });
  // B draws nothing, so A's rectangle is what a tap reaches.
  scenes().go("B", Effect::CrossFade, 500);
  scenes().get("B")->view().isVisible = true;
  // The tap comes as the fade starts, when the scene layer is blocked, so the rectangle's handler
  // must not count it.
  h.tap(600, 400);
  EXPECT_EQ(taps, 0);
}

TEST_F(Scenes_, ViewsLiveInTheSceneLayer) {
  scenes().go("A");
  EXPECT_EQ(scenes().get("A")->view().parent(), &h.engine().stage().sceneLayer());
}

}  // namespace
}  // namespace eng
