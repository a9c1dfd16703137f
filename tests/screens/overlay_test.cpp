// The overlay base that every full-screen page is built on: open once, close once, the back entry
// by identity, release at the next frame, and pages that left the stage or the engine.
#include "screens/overlay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/core.h"
#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/testing/harness.h"

namespace {

using screens::Overlay;

// Runs small overlay pages under the test harness and reads the outcome from three places: the
// counters below, the list of open overlays and the back history. Page adds to the counters when
// it is built, when its close callback runs and when it is destroyed, so a test can tell a closed
// page from a released one. Closing and releasing are separate steps, and a test has to run a
// frame before it looks for the release. The counters and the back history are shared by the whole
// process, so the fixture resets them before each of its tests.
struct Counts {
  int made = 0, closed = 0, gone = 0;
};
Counts counts;

class Page : public Overlay {
 public:
  Page() : Overlay("page") {
    ++counts.made;
    exitPicture()->name = "pageExit";
    pushBackEntry();
  }
  ~Page() override { ++counts.gone; }
  std::function<void()> whenClosed;

 private:
  // The count goes up before whenClosed runs, so a callback already sees its own closing counted.
  void onClosed() override {
    ++counts.closed;
    if (whenClosed) whenClosed();
  }
};

class Other : public Overlay {
 public:
  Other() : Overlay("other") { pushBackEntry(); }
};

class OverlayTest : public ::testing::Test {
 protected:
  // The harness is a member, so it is built before this body runs and the engine is already up
  // when the history is cleared.
  OverlayTest() {
    core::clearBackHistory();
    counts = {};
  }
  // This body runs while the harness still lives. The frame lets the pages just closed be released
  // before their engine goes.
  ~OverlayTest() override {
    for (auto* o : Overlay::open()) o->close();
    h.frames(1);
    core::clearBackHistory();
  }
  eng::testing::Harness h;
};

TEST_F(OverlayTest, OpensOnceAndClosesOnce) {
  Page* p = Overlay::openOnce<Page>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Overlay::openOnce<Page>(), p);
  EXPECT_EQ(counts.made, 1);
  EXPECT_EQ(p->group().parent(), &h.engine().stage());
  EXPECT_TRUE(p->onBackStack());

  EXPECT_TRUE(p->close());
  // The second call reports false and must not run onClosed again, so the count below stays at 1.
  EXPECT_FALSE(p->close());
  EXPECT_EQ(counts.closed, 1);
  EXPECT_EQ(p->group().parent(), nullptr);
  EXPECT_TRUE(core::backHistory().empty());
  EXPECT_EQ(Overlay::find<Page>(), nullptr);
  // Still there for the rest of the frame that closed it, gone at the next.
  EXPECT_EQ(counts.gone, 0);
  h.frames(1);
  EXPECT_EQ(counts.gone, 1);
}

TEST_F(OverlayTest, TheBackKeyClosesTheNewestAndLeavesTheOthersEntries) {
  Page* p = Overlay::make<Page>();
  Other* o = Overlay::make<Other>();
  ASSERT_EQ(core::backHistory().size(), 2u);
  p->close();  // the older one goes first: the newer entry stays
  ASSERT_EQ(core::backHistory().size(), 1u);
  EXPECT_TRUE(o->onBackStack());
  // This runs the entry that is left. Had the older page popped the newest entry instead of its
  // own, the size would still be 1, but Other would have lost its entry.
  EXPECT_TRUE(core::back());
  EXPECT_TRUE(o->closed());
  EXPECT_TRUE(Overlay::open().empty());
}

TEST_F(OverlayTest, TheExitPictureClosesOnTheEndOfATouch) {
  Page* p = Overlay::make<Page>();
  auto* exit = h.find("pageExit");
  ASSERT_NE(exit, nullptr);
  h.touch(1, eng::Phase::Began, exit->x, exit->y);
  EXPECT_FALSE(p->closed());
  h.touch(1, eng::Phase::Ended, exit->x, exit->y);
  // The page is gone after these frames, so the checks read the counters and no longer touch p.
  h.frames(2);
  EXPECT_EQ(counts.closed, 1);
  EXPECT_EQ(counts.gone, 1);
}

TEST_F(OverlayTest, ALookUpWhileClosingDoesNotReleaseTheClosingPage) {
  Page* p = Overlay::make<Page>();
  Overlay::make<Other>();
  // Starts at -1 so that a callback that never ran can't pass for an empty list.
  int seen = -1;
  // During the callback the closing page is already off the list: of the two pages only Other is
  // counted, which gives 1.
  p->whenClosed = [&] {
    seen = int(Overlay::open().size());
    EXPECT_EQ(Overlay::find<Page>(), nullptr);
  };
  p->close();
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(counts.gone, 0);
  h.frames(1);
  EXPECT_EQ(counts.gone, 1);
}

TEST_F(OverlayTest, APageTakenOffTheStageIsNoLongerOpen) {
  Page* p = Overlay::make<Page>();
  p->group().removeSelf();
  EXPECT_EQ(Overlay::find<Page>(), nullptr);
  EXPECT_EQ(counts.gone, 0);  // it may be inside one of its own callbacks
  h.frames(1);
  EXPECT_EQ(counts.gone, 1);
  // Leaving the stage is not a close: the page is destroyed without onClosed having run.
  EXPECT_EQ(counts.closed, 0);
  EXPECT_TRUE(core::backHistory().empty());
  EXPECT_NE(Overlay::openOnce<Page>(), nullptr);
}

TEST(OverlayEngines, PagesOfAnEngineThatHasGoneAreDropped) {
  core::clearBackHistory();
  counts = {};
  {
    eng::testing::Harness first;
    // Left open on purpose: the first engine ends at the brace below with no close() before it.
    Overlay::make<Page>();
  }
  eng::testing::Harness second;
  EXPECT_TRUE(Overlay::open().empty());
  EXPECT_EQ(counts.gone, 1);
  EXPECT_TRUE(core::backHistory().empty());
  // A stale page handed back here would not have the second engine's stage as its parent.
  EXPECT_EQ(Overlay::openOnce<Page>()->group().parent(), &second.engine().stage());
  for (auto* o : Overlay::open()) o->close();
  second.frames(1);
}

TEST(OverlayEngines, NothingOpensWithoutAnEngine) {
  EXPECT_EQ(Overlay::openOnce<Page>(), nullptr);
  EXPECT_TRUE(Overlay::open().empty());
}

}  // namespace
