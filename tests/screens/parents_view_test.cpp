// The parents' view: its buttons and labels, where each leads, the music switch, the help page's
// mail button, and closing through its exit or the back key.
#include <gtest/gtest.h>

#include "core/build_settings.h"
#include "core/file_handler.h"
#include "core/lesson.h"
#include "core/screen_metrics.h"
#include "engine/audio/audio.h"
#include "engine/display/text.h"
#include "kit/text.h"
#include "screens/credits/credits.h"
#include "screens/parents/parents_view.h"
#include "screens/parents/pin_pad.h"
#include "tests/fixtures/core/build_settings.h"
#include "tests/fixtures/parents/parents_fixture.h"

namespace {

using parentstest::ParentsTest;
using screens::Overlay;

// Opens the parents' view, taps its objects by name and looks at what follows: a hook that ran, a
// page that opened, a sound, the stored mute value, or a mail or alert recorded by the test
// device. Buttons are named "parents_" plus a key, and their labels add "_label1" and "_label2" to
// that. The hooks and the lesson slot are process-wide, so a test fills them and the fixture
// empties them at its end. Sounds are compared as differences, because their counts run on within
// a test.
class ViewTest : public ParentsTest {
 protected:
  ViewTest() {
    screens::showParentsView();
    h.frames(1);
    view = Overlay::find<screens::ParentsView>();
  }
  // The hooks set by a test hold references to its local variables, so they must not outlive it.
  ~ViewTest() override {
    screens::parentsHooks() = {};
    core::lesson::showSlot() = nullptr;
  }
  std::string text(const std::string& name) {
    auto* o = h.find(name);
    auto* g = dynamic_cast<zarn::StyledText*>(o);
    return g && g->face() ? g->face()->text() : std::string("<none>");
  }
  screens::ParentsView* view = nullptr;
};

TEST_F(ViewTest, ButtonsStandWhereTheyShouldWithTheirLabels) {
  ASSERT_TRUE(view);
  // dx and dy run from the middle of the screen to the button's middle, and size is its width. An
  // empty second word means there is no second label.
  struct Row {
    std::string what, first, second;
    float dx, dy, size;
  };
  const std::vector<Row> rows = {
      {"progress", "Progress", "Report", -340, -226, 200}, {"lesson", "Lesson", "Builder", 0, -226, 200},
      {"manage", "Manage", "Users", 340, -226, 200},       {"switch", "Switch", "User", -225, 54, 100},
      {"help", "Help", "", 0, 54, 100},                    {"pin", "Set", "PIN", 225, 54, 100},
      {"music", "Music", "", -112.5f, 254, 100},           {"about", "More", "", 112.5f, 254, 100},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    auto* b = h.find("parents_" + r.what);
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->x, screenMiddleX + r.dx);
    EXPECT_FLOAT_EQ(b->y, screenMiddleY + r.dy);
    EXPECT_FLOAT_EQ(b->width(), r.size);
    // "manage" is the one key whose picture has another name.
    EXPECT_EQ(b->describe(), "images/parents/" + (r.what == "manage" ? std::string("profile") : r.what) + ".png");
    EXPECT_EQ(text("parents_" + r.what + "_label1"), r.first);
    auto* l1 = h.find("parents_" + r.what + "_label1");
    ASSERT_TRUE(l1);
    // The first word's top lies on the button's lower edge.
    auto* face = dynamic_cast<zarn::StyledText*>(l1)->face().get();
    // Positions are middles, so half a height goes off the label and half a size is added to the
    // button. For "progress" the edge lies at -226 + 100 = -126 from the screen's middle, and the
    // label's top must meet it.
    EXPECT_NEAR(l1->y - face->height() / 2, b->y + r.size / 2, 0.01f);
    EXPECT_EQ(r.second.empty(), h.find("parents_" + r.what + "_label2") == nullptr);
    if (!r.second.empty()) EXPECT_EQ(text("parents_" + r.what + "_label2"), r.second);
  }
  EXPECT_FLOAT_EQ(h.find("parentsExit")->x, screenLeft + 75);
  EXPECT_FLOAT_EQ(h.find("parentsExit")->y, screenTop + 75);
}

TEST_F(ViewTest, EachButtonLeadsWhereItSays) {
  std::vector<std::string> ran;
  // The view is already open at this point, so the button has to look up its hook when tapped and
  // not when the view was built.
  screens::parentsHooks().showReport = [&] { ran.push_back("report"); };
  screens::parentsHooks().manageUsers = [&] { ran.push_back("manage"); };
  screens::parentsHooks().switchUser = [&] { ran.push_back("switch"); };
  core::lesson::showSlot() = [&] { ran.push_back("lesson"); };
  for (const char* what : {"progress", "lesson", "manage", "switch"}) {
    const int clicks = plays("click");
    tapObj(std::string("parents_") + what);
    EXPECT_EQ(plays("click") - clicks, 1) << what;
  }
  // The whole list is compared, so a hook that ran twice or in the wrong place fails as well.
  EXPECT_EQ(ran, (std::vector<std::string>{"report", "lesson", "manage", "switch"}));
  EXPECT_TRUE(Overlay::find<screens::ParentsView>()) << "the view stays open under what it opens";

  struct Page {
    std::string what;
    std::function<bool()> open;
  };
  for (const Page& p : {Page{"help", [] { return Overlay::find<screens::HelpPage>() != nullptr; }},
                        Page{"pin", [] { return Overlay::find<screens::PinPad>() != nullptr; }},
                        Page{"about", [] { return Overlay::find<zarn::CreditsPanel>() != nullptr; }}}) {
    tapObj("parents_" + p.what);
    EXPECT_TRUE(p.open()) << p.what;
    // The view's entry and the new page's. The back key then takes only the upper one.
    EXPECT_EQ(core::backHistory().size(), 2u) << p.what;
    EXPECT_TRUE(h.key("back"));
    EXPECT_FALSE(p.open()) << p.what;
    EXPECT_EQ(core::backHistory().size(), 1u);
  }
}

TEST_F(ViewTest, MusicSwitchReadsTheChannelsVolume) {
  struct Row {
    float before;
    float after;
    bool mute;
    std::string toast;
  };
  auto& audio = h.engine().audio();
  // Any volume above zero counts as on, so 0.35 switches off just as 0.65 does. Switching on
  // always goes to 0.65, not back to an earlier value.
  for (const Row& r : {Row{0, 0.65f, false, "Music On"}, Row{0.65f, 0, true, "Music Off"},
                       Row{0.35f, 0, true, "Music Off"}}) {
    SCOPED_TRACE(r.before);
    // Volume comes first, then the channel. The stored mute value is not touched here, so it may
    // disagree with the volume, and the switch has to follow the volume.
    audio.setVolume(r.before, 1);
    tapObj("parents_music");
    EXPECT_FLOAT_EQ(audio.volume(1), r.after);
    EXPECT_EQ(readKeyFile("mute"), r.mute ? "true" : "false");
    EXPECT_NE(allText().find(r.toast), std::string::npos);
    // Lets the toast go before the next row. The last two rows expect the same words, so a
    // leftover "Music Off" would satisfy the third by itself.
    h.advance(2500);
  }
}

TEST_F(ViewTest, ExitClosesWithAClickAndRefreshesTheStars) {
  const int clicks = plays("click");
  tapObj("parentsExit");
  EXPECT_FALSE(Overlay::find<screens::ParentsView>());
  EXPECT_TRUE(core::backHistory().empty());
  EXPECT_EQ(plays("click") - clicks, 1);
  EXPECT_EQ(starChecks, 1);
  // A second close (a late back key) pops nothing of anyone else's.
  core::BackEntry other([](const eng::TouchEvent&) { return true; });
  EXPECT_FALSE(view->close());
  EXPECT_EQ(core::backHistory().size(), 1u);
}

TEST_F(ViewTest, HelpMailButton) {
  struct Case {
    bool disabled;
    std::string build;
    std::string subject;  // as the mail link carries it
  };
  // The subject is percent-encoded: %20 is a space and %28 and %29 are brackets, so the first
  // reads "Pellux (Gen)". With linking disabled no mail is made and the subject isn't used.
  for (const Case& c : {Case{false, "generic", "Pellux%20%28Gen%29"}, Case{false, "ios", "Pellux%20%28Apple%29"},
                        Case{true, "win32", ""}}) {
    SCOPED_TRACE(c.build);
    buildtest::set(&core::BuildSettings::deviceBuild, c.build);
    buildtest::set(&core::BuildSettings::disableExternalLinking, c.disabled);
    // The device keeps its records from case to case, so both lists are emptied for the exact
    // counts below.
    h.device().mails.clear();
    h.device().alerts.clear();
    tapObj("parents_help");
    ASSERT_TRUE(Overlay::find<screens::HelpPage>());
    EXPECT_EQ(text("helpHeading"), "Email us");
    EXPECT_EQ(text("helpMailAddress"), "help@pellux.test");
    {
      // Readable on the white button: coloured, right of the envelope, inside the frame.
      auto* a = dynamic_cast<zarn::StyledText*>(h.find("helpMailAddress"));
      ASSERT_NE(a, nullptr);
      const eng::Color white{1, 1, 1, 1};
      EXPECT_NE(a->face()->fillColor(), white);
      const auto ab = a->bounds(), bb = h.find("helpMail")->bounds();
      // The envelope takes the left 112 parts of 390, scaled to the button's real width: at a
      // width of 195 the text may start 56 in.
      EXPECT_GE(ab.xMin, bb.xMin + 112.f / 390 * (bb.xMax - bb.xMin));
      EXPECT_LE(ab.xMax, bb.xMax - 10);
    }
    tapObj("helpMail");
    // With linking disabled the tap must still tell the user the address, through an alert instead
    // of a mail.
    if (c.disabled) {
      EXPECT_TRUE(h.device().mails.empty());
      ASSERT_EQ(h.device().alerts.size(), 1u);
      EXPECT_EQ(h.device().alerts[0].title, "Not Available");
      EXPECT_EQ(h.device().alerts[0].message,
                "For privacy reasons this edition of the app doesn't allow external linking. Please email us "
                "manually at help@pellux.test with any questions!");
      EXPECT_EQ(h.device().alerts[0].buttons, (std::vector<std::string>{"Close"}));
    } else {
      EXPECT_TRUE(h.device().alerts.empty());
      ASSERT_EQ(h.device().mails.size(), 1u);
      EXPECT_EQ(h.device().mails[0], "mailto:help@pellux.test?subject=" + c.subject);
    }
    const int clicks = plays("click");
    tapObj("helpExit");
    EXPECT_FALSE(Overlay::find<screens::HelpPage>());
    EXPECT_EQ(plays("click") - clicks, 1);
    EXPECT_EQ(core::backHistory().size(), 1u);
  }
}

}  // namespace
