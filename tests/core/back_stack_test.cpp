/*
 * Checks the stack of handlers that answers the back key, then three small helpers: text
 * splitting, the suffix for a build and the replaceable view slots. The stack, the build name and
 * onSelectLevel outlive a single test, so the fixture clears or restores them on both sides.
 * Entries are pushed through Overlay, whose BackEntry takes its own entry off the stack, or
 * through core::forward, which returns a bare id to be removed by hand. The tests then send a key
 * through onKeyEvent or call back() directly, and look at what is left.
 */
#include <gtest/gtest.h>

#include "core/build_settings.h"
#include "core/core.h"
#include "core/hooks.h"
#include "tests/fixtures/core/build_settings.h"

namespace {

// An overlay as the screens build one: its close removes its own entry and counts its calls.
struct Overlay {
  // Owns the overlay's place on the stack: when an Overlay is destroyed while open, this member's
  // destructor takes the entry off.
  core::BackEntry entry;
  int closes = 0;
  bool open = false;
  // The handler captures this, so an Overlay must not move while it is shown. The routing test
  // keeps its overlays behind unique_ptr, so growing the vector leaves them in place.
  void show() {
    open = true;
    entry = core::BackEntry([this](const eng::TouchEvent& e) {
      // Phases other than Ended count as handled but close nothing.
      if (e.phase != eng::Phase::Ended) return true;
      close();
      return true;
    });
  }
  void close() {
    ++closes;
    open = false;
    // Runs on a second close too, and must then find nothing to remove. When the back key started
    // the close, this removes the entry whose handler is still running.
    entry.remove();
  }
};

class BackStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::clearBackHistory();
    savedBuild = deviceBuild;
    savedMenu = onSelectLevel;
  }
  void TearDown() override {
    core::clearBackHistory();
    buildtest::set(&core::BuildSettings::deviceBuild, savedBuild);
    onSelectLevel = savedMenu;
  }
  std::string savedBuild;
  bool savedMenu = false;
};

eng::KeyEvent key(const char* name, bool down) { return eng::KeyEvent{name, down}; }

TEST_F(BackStackTest, BackKeyRoutingTable) {
  struct Case {
    const char* build;
    bool onMenu;
    int overlays;
    const char* key;
    bool down;
    bool consumed;
    int overlaysLeft;
  } cases[] = {
      {"android", true, 0, "back", true, false, 0},    // the menu: the app may leave
      {"android", false, 0, "back", true, true, 0},    // inside a game: nothing happens
      {"android", true, 1, "back", true, true, 0},     // the overlay closes, the app stays
      {"android", true, 2, "back", true, true, 1},     // only the newest closes
      {"android", true, 1, "back", false, false, 1},   // the up phase is not answered
      {"android", true, 1, "escape", true, false, 1},  // another key
      {"generic", true, 0, "back", true, false, 0},
      {"generic", false, 1, "back", true, true, 0},
      {"kindle", false, 0, "back", true, true, 0},
      {"ios", true, 1, "back", true, false, 1},  // no key listener on these builds
      {"mac", false, 1, "back", true, false, 1},
      {"win32", false, 0, "back", true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.build) + (c.onMenu ? " menu " : " game ") + std::to_string(c.overlays));
    // The overlays of the row before went with their vector; clearing as well lets each row start
    // from an empty stack.
    core::clearBackHistory();
    buildtest::set(&core::BuildSettings::deviceBuild, c.build);
    onSelectLevel = c.onMenu;
    std::vector<std::unique_ptr<Overlay>> open;
    for (int i = 0; i < c.overlays; ++i) {
      open.push_back(std::make_unique<Overlay>());
      open.back()->show();
    }
    EXPECT_EQ(core::onKeyEvent(key(c.key, c.down)), c.consumed);
    EXPECT_EQ(int(core::backHistory().size()), c.overlaysLeft);
    // The newest overlay stays open exactly when no entry was taken: with 2 shown and 1 left it
    // must be closed, with 1 shown and 1 left (key up, escape, ios) it must still be open.
    if (c.overlays > 0) EXPECT_EQ(open.back()->open, c.overlaysLeft == c.overlays);
    if (c.overlays > 1) EXPECT_TRUE(open.front()->open);
  }
  EXPECT_TRUE(core::hasKeyListener("android"));
  EXPECT_FALSE(core::hasKeyListener("ios"));
}

TEST_F(BackStackTest, PinPadOverParentsViewClosesInTurn) {
  buildtest::set(&core::BuildSettings::deviceBuild, "android");
  onSelectLevel = true;
  Overlay parents, pad;
  parents.show();
  pad.show();
  EXPECT_TRUE(core::back());
  EXPECT_FALSE(pad.open);
  EXPECT_TRUE(parents.open);
  EXPECT_TRUE(core::back());
  EXPECT_FALSE(parents.open);
  EXPECT_FALSE(core::back());  // empty again, on the menu
}

TEST_F(BackStackTest, ClosingTwiceNeverPopsAnotherOverlaysEntry) {
  Overlay parents, pad;
  parents.show();
  pad.show();
  EXPECT_TRUE(core::back());  // the back key closes the pad ...
  // The pad's entry is already gone, so the top of the stack now belongs to parents. A remove that
  // popped the top instead of matching its own id would take that one.
  pad.close();                // ... and its delayed step closes it again
  ASSERT_EQ(core::backHistory().size(), 1u);
  EXPECT_EQ(core::backHistory().back().id, parents.entry.id());
  EXPECT_TRUE(parents.entry.open());
  EXPECT_FALSE(core::removeBackEntry(12345678));
  parents.close();
  parents.close();
  EXPECT_TRUE(core::backHistory().empty());
}

TEST_F(BackStackTest, AnEntryGoesWithItsOverlay) {
  {
    Overlay transient;
    transient.show();
    EXPECT_EQ(core::backHistory().size(), 1u);
  }
  EXPECT_TRUE(core::backHistory().empty());
  auto id = core::forward([](const eng::TouchEvent&) { return true; });
  EXPECT_TRUE(core::onBackStack(id));
  EXPECT_TRUE(core::removeBackEntry(id));
  EXPECT_FALSE(core::onBackStack(id));
}

TEST_F(BackStackTest, TheHandlerGetsAnEndedTouch) {
  eng::Phase seen = eng::Phase::Began;
  core::BackEntryId id = 0;
  // id is captured by reference because forward() returns it only after the handler has been
  // built.
  id = core::forward([&](const eng::TouchEvent& e) {
    seen = e.phase;
    core::removeBackEntry(id);  // destroys the stored handler while it runs
    return true;
  });
  // In a game a back press is consumed even with an empty stack, so it is the value of seen that
  // proves the handler ran.
  onSelectLevel = false;
  EXPECT_TRUE(core::back());
  EXPECT_EQ(seen, eng::Phase::Ended);
  EXPECT_TRUE(core::backHistory().empty());
}

// One empty field at the very start and one at the very end are dropped, and the others stay:
// "a,b,," splits into a, b and two empty fields and loses only the last, while "," loses both of
// its fields.
TEST(SplitText, Table) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    const char* sep;
    V fields;
  } cases[] = {
      {"a,,b", ",", {"a", "", "b"}},
      {",a,b,", ",", {"a", "b"}},
      {"a", ",", {"a"}},
      {"", ",", {}},
      {",", ",", {}},
      {",,a", ",", {"", "a"}},
      {"a,b,,", ",", {"a", "b", ""}},
      {"stickers/star,10,20,true", ",", {"stickers/star", "10", "20", "true"}},
      {"x::y", "::", {"x", "y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(core::splitText(c.text, c.sep), c.fields) << c.text;
}

TEST(AppendDeviceBuild, Table) {
  struct {
    const char* build;
    const char* suffix;
  } cases[] = {{"ios", " (Apple)"}, {"android", " (Google)"}, {"mac", " (Mac)"},
               {"kindle", " (Kindle)"}, {"generic", " (Gen)"}, {"win32", " - win32"}};
  for (auto& c : cases) EXPECT_EQ(core::appendDeviceBuild(c.build), c.suffix);
}

TEST(CoreSlots, EmptySlotsDoNothingAndFilledOnesAreCalled) {
  core::showKidsView();  // nothing filled: no effect
  int calls = 0;
  core::slots().showKidsView = [&] { ++calls; };
  core::showKidsView();
  // The lambda refers to the local calls, so the slot is emptied before that variable goes out of
  // scope.
  core::slots().showKidsView = nullptr;
  EXPECT_EQ(calls, 1);
}

}  // namespace
