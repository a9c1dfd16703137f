// The parents' area over the running app's main menu: the gate's slots, the back key closing the
// set-PIN pad and then the view, the menu's stars refreshed on close, the music switch after a
// muted show, and an older plain-text PIN left from an earlier version.
#include <gtest/gtest.h>

#include <fstream>

#include "core/file_handler.h"
#include "core/hooks.h"
#include "screens/parents/parents_view.h"
#include "screens/parents/pin.h"
#include "screens/parents/pin_pad.h"
#include "tests/screens/menu_fixture.h"

namespace {

using screens::Overlay;

// What start-up fills for the parents' area (until it does, the test fills it).
void fillParentsSlots() {
  core::slots().showParentsView = screens::showParentsView;
  core::slots().showParentsViewPIN = screens::showParentsViewPIN;
}

class ParentsAppTest : public ::testing::Test {
 protected:
  explicit ParentsAppTest(menutest::MenuOpts o = {}) : m(withSeed(std::move(o))) { fillParentsSlots(); }
  ~ParentsAppTest() override {
    for (auto* o : Overlay::open()) o->close();
    m.h().frames(2);
  }
  static menutest::MenuOpts withSeed(menutest::MenuOpts o) {
    o.resources = PELLUX_ASSETS;
    return o;
  }
  void tapObj(const std::string& name) {
    auto* o = m.obj(name);
    ASSERT_TRUE(o) << name;
    auto p = o->toContent({0, 0});
    m.h().tap(p.x, p.y);
  }
  menutest::Menu m;
};

TEST_F(ParentsAppTest, GateWithoutPinThenBackKeysClosePadThenViewThenLeave) {
  ASSERT_TRUE(onSelectLevel);
  core::showParentsViewPIN({});
  m.h().frames(1);
  ASSERT_TRUE(Overlay::find<screens::ParentsView>());
  tapObj("parents_pin");
  ASSERT_TRUE(Overlay::find<screens::PinPad>());
  EXPECT_TRUE(m.h().key("back"));
  EXPECT_FALSE(Overlay::find<screens::PinPad>());
  EXPECT_TRUE(Overlay::find<screens::ParentsView>());
  EXPECT_TRUE(m.h().key("back"));
  EXPECT_FALSE(Overlay::find<screens::ParentsView>());
  EXPECT_TRUE(core::backHistory().empty());
  // Nothing open: the back key on the menu is the system's again.
  EXPECT_FALSE(m.h().key("back"));
}

TEST_F(ParentsAppTest, ClosingTheViewRefreshesTheMenusStarsWhenAsked) {
  core::showParentsView();
  m.h().frames(1);
  needStarUpdate = true;  // as the learner screens set it
  tapObj("parentsExit");
  EXPECT_FALSE(needStarUpdate) << "the menu rebuilt its stars";
}

class MutedAppTest : public ParentsAppTest {
 protected:
  MutedAppTest() : ParentsAppTest(opts()) {}
  static menutest::MenuOpts opts() {
    menutest::MenuOpts o;
    o.seed = [](core::Services& s) { s.store().setValue("mute", true); };
    return o;
  }
};

TEST_F(MutedAppTest, FirstMusicTapAfterAMutedShowTurnsItOn) {
  ASSERT_FLOAT_EQ(m.engine().audio().volume(1), 0);
  core::showParentsView();
  m.h().frames(1);
  tapObj("parents_music");
  EXPECT_FLOAT_EQ(m.engine().audio().volume(1), 0.65f);
  EXPECT_EQ(core::fileHandler::getValue("mute", true), core::Value(false));
}

class OlderPinAppTest : public ParentsAppTest {
 protected:
  OlderPinAppTest() : ParentsAppTest(opts()) {}
  static menutest::MenuOpts opts() {
    menutest::MenuOpts o;
    o.seed = [](core::Services& s) { std::ofstream(s.store().pathOf("pin"), std::ios::binary) << "4821"; };
    return o;
  }
};

TEST_F(OlderPinAppTest, GateAsksForTheOlderPinAndLeavesOnlyItsHash) {
  core::showParentsViewPIN({});
  m.h().frames(1);
  ASSERT_TRUE(Overlay::find<screens::PinPad>());
  std::ifstream f(m.services().store().pathOf("pin"), std::ios::binary);
  std::string stored((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u);
  for (char c : std::string("4821")) tapObj(std::string("pinKey") + c);
  m.h().advance(200);
  EXPECT_TRUE(Overlay::find<screens::ParentsView>());
}

}  // namespace
