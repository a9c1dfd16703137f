// The older settings grid and progress table: the switches and what they store, the links, the
// table's figures and its reset, and the main menu following the switches.
#include <gtest/gtest.h>

#include "core/build_settings.h"
#include "core/file_handler.h"
#include "core/screen_metrics.h"
#include "engine/display/text.h"
#include "kit/text.h"
#include "screens/credits/credits.h"
#include "screens/legacy/legacy_settings.h"
#include "tests/fixtures/core/build_settings.h"
#include "tests/fixtures/parents/parents_fixture.h"
#include "tests/screens/menu_fixture.h"

namespace {

using parentstest::ParentsTest;
using screens::Overlay;

// The constructor opens the grid and runs one frame, so a test body starts with the grid on screen
// and can tap its buttons at once. grid() and table() look the overlay up again on each call and
// give null once it is closed, which is how the tests see a close.
class LegacyGridTest : public ParentsTest {
 protected:
  LegacyGridTest() {
    zarn::parentsMenu();
    h.frames(1);
  }
  zarn::ParentsMenu* grid() { return Overlay::find<zarn::ParentsMenu>(); }
  zarn::ProgressTable* table() { return Overlay::find<zarn::ProgressTable>(); }
  // A missing object, or one that is not a StyledText, gives a marker with its name, so a failed
  // comparison shows which object was sought.
  std::string text(const std::string& name) {
    auto* t = dynamic_cast<zarn::StyledText*>(h.find(name));
    return t ? t->face()->text() : "<none: " + name + ">";
  }
};

// The older grid leaves the back history empty, so its own button is what closes it here. The
// sound count is compared with the value before the tap, which proves exactly one pop.
TEST_F(LegacyGridTest, NotOnTheBackStackAndClosedByItsButton) {
  ASSERT_TRUE(grid());
  EXPECT_TRUE(core::backHistory().empty());
  const int pops = plays("pop");
  tapObj("parentsMenuClose");
  EXPECT_EQ(grid(), nullptr);
  EXPECT_EQ(plays("pop"), pops + 1);
}

TEST_F(LegacyGridTest, SwitchesStoreTheirKeyAndSaySo) {
  struct Case {
    const char* button;
    const char* key;
    bool first;  // stored by the first tap
    const char* firstToast;
    const char* secondToast;
  };
  // Stickers and stars start on, so the first tap stores false. Music is stored as "mute", the
  // other way round: its first tap stores true and says "Music Off". The second tap must bring
  // back the opposite value.
  for (const Case& c : {Case{"stickers", "stickersOn", false, "Sticker Rewards Off", "Sticker Rewards On"},
                        Case{"stars", "starsOn", false, "Star Ratings Off", "Star Ratings On"},
                        Case{"music", "mute", true, "Music Off", "Music On"}}) {
    SCOPED_TRACE(c.button);
    // An uncommon volume on channel 1, so the check after the loop shows that unmuting restores
    // the earlier level and not a fixed default.
    if (std::string(c.button) == "music") h.engine().audio().setVolume(0.65f, 1);
    const int pops = plays("pop");
    tapObj(std::string("parentsMenu_") + c.button);
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check.
    EXPECT_EQ(core::fileHandler::getValue(c.key, !c.first).asBool(), c.first);
    EXPECT_NE(allText().find(c.firstToast), std::string::npos);
    // Waits for the first toast to go before the second tap.
    h.advance(2500);
    tapObj(std::string("parentsMenu_") + c.button);
    EXPECT_EQ(core::fileHandler::getValue(c.key, c.first).asBool(), !c.first);
    EXPECT_NE(allText().find(c.secondToast), std::string::npos);
    EXPECT_EQ(plays("pop"), pops + 2);
    h.advance(2500);
  }
  EXPECT_FLOAT_EQ(h.engine().audio().volume(1), 0.65f);
}

TEST_F(LegacyGridTest, MailAndPrivacyWithoutOutgoingLinksSayWhereToGo) {
  tapObj("parentsMenu_mail");
  // With links allowed the mail opens. After the setting changes the count must still be 1, and
  // both buttons raise an alert instead.
  EXPECT_EQ(h.device().mails.size(), 1u);
  buildtest::set(&core::BuildSettings::disableExternalLinking, true);
  tapObj("parentsMenu_mail");
  tapObj("parentsMenu_privacy");
  ASSERT_EQ(h.device().alerts.size(), 2u);
  EXPECT_EQ(h.device().alerts[0].title, "Not Available");
  EXPECT_EQ(h.device().alerts[0].message,
            "This edition of the app doesn't allow external linking. Please email us manually at help@pellux.test "
            "with any questions!");
  EXPECT_EQ(h.device().alerts[1].message,
            "This edition of the app does not allow external links, so please visit pellux.test/privacy to view our "
            "Privacy Policy.");
  EXPECT_EQ(h.device().mails.size(), 1u);
  EXPECT_TRUE(h.device().openedUrls.empty());
}

TEST_F(LegacyGridTest, OpensTheTableAndTheCredits) {
  tapObj("parentsMenu_progress");
  EXPECT_NE(table(), nullptr);
  tapObj("progressClose");
  EXPECT_EQ(table(), nullptr);
  tapObj("parentsMenu_credits");
  EXPECT_NE(Overlay::find<zarn::CreditsPanel>(), nullptr);
}

TEST(ProgressFigures, PercentCorrect) {
  struct Case {
    long long right, wrong;
    const char* shown;
  };
  // One decimal, rounded, with a trailing zero dropped: 1 of 8 gives 12.5%, 1 of 6 is 16.67 and
  // gives 16.7%, and 1999 of 2000 is 99.95 and rounds up to 100%. With no answers at all the
  // result is 0%, not a division by zero.
  for (const Case& c : {Case{0, 0, "0%"}, Case{1, 0, "100%"}, Case{0, 4, "0%"}, Case{1, 1, "50%"},
                        Case{1, 2, "33.3%"}, Case{2, 1, "66.7%"}, Case{1, 7, "12.5%"}, Case{1, 5, "16.7%"},
                        Case{999, 1, "99.9%"}, Case{1999, 1, "100%"}}) {
    EXPECT_EQ(zarn::percentCorrect(c.right, c.wrong), c.shown) << c.right << "/" << c.wrong;
  }
}

TEST_F(LegacyGridTest, TableShowsTheOlderCountersOfEveryGameInTitleOrder) {
  // Stored before the table opens. The percentage comes from right and wrong alone, 2 of 3, while
  // the 3 played is shown as it is. Bingo has nothing set here and must show zeros.
  core::fileHandler::setValue("patterns_played", 3);
  core::fileHandler::setValue("patterns_correct", 2);
  core::fileHandler::setValue("patterns_wrong", 1);
  zarn::showProgress();
  h.frames(1);
  EXPECT_EQ(text("progressOpened_patterns"), "3");
  EXPECT_EQ(text("progressCorrect_patterns"), "66.7%");
  EXPECT_EQ(text("progressOpened_bingo"), "0");
  EXPECT_EQ(text("progressCorrect_bingo"), "0%");
  const auto& ids = zarn::ProgressTable::gameIds();
  ASSERT_EQ(ids.size(), 18u);
  // Starts far above the screen, so the first row passes; after that each row must stand lower
  // than the one before it in gameIds(), and the last must still end up above the bottom margin of
  // 40.
  float y = -1e9f;
  for (const auto& id : ids) {
    auto* row = h.find("progressTitle_" + id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_GT(row->y, y) << id;
    EXPECT_LT(row->y, screenBottom - 40) << id;
    y = row->y;
  }
}

TEST_F(LegacyGridTest, ResetAsksAndOnlyYesZeroesTheCounters) {
  struct Case {
    int answer;
    int left;
    bool open;
  };
  // Answer 2 is No: the counters keep their 4 and the table stays open. Answer 1 is Yes: they drop
  // to 0 and the table closes.
  for (const Case& c : {Case{2, 4, true}, Case{1, 0, false}}) {
    SCOPED_TRACE(c.answer);
    // Refilled in each round, so neither case depends on what the other left in the counters.
    for (const auto& id : zarn::ProgressTable::gameIds())
      for (const char* what : {"_played", "_correct", "_wrong"}) core::fileHandler::setValue(id + what, 4);
    zarn::showProgress();
    h.frames(1);
    h.device().alertAnswers = {c.answer};
    tapObj("progressReset");
    ASSERT_FALSE(h.device().alerts.empty());
    // Alerts pile up over both rounds, so the newest one is read.
    EXPECT_EQ(h.device().alerts.back().title, "Reset Progress");
    EXPECT_EQ(h.device().alerts.back().message, "Reset all progress?");
    EXPECT_EQ(h.device().alerts.back().buttons, (std::vector<std::string>{"Yes", "No"}));
    for (const auto& id : zarn::ProgressTable::gameIds())
      for (const char* what : {"_played", "_correct", "_wrong"})
        EXPECT_EQ(core::fileHandler::getInt(id + what, -1, -1, 100), c.left) << id << what;
    EXPECT_EQ(table() != nullptr, c.open);
    // After No the table is still open; it is closed so the next round opens a new one.
    if (table()) table()->close();
  }
}

// The main menu's stars follow the switch when it shows again; its avatar and name when it is
// made again.
TEST(LegacyGridMenu, MenuFollowsTheSwitches) {
  menutest::MenuOpts o;
  o.stubGames = {"patterns"};
  menutest::Menu menu(o);
  // False for an object that is absent as well as for one that is hidden, so the checks hold
  // whether the menu hides a part or never makes it.
  auto visible = [&](const std::string& name) {
    auto* obj = menu.obj(name);
    return obj && eng::effectivelyVisible(*obj);
  };
  ASSERT_TRUE(visible("learnerName"));
  ASSERT_TRUE(visible("star_patterns_1"));
  zarn::parentsMenu();
  menu.h().frames(1);
  menu.tapObj("parentsMenu_stickers");
  menu.tapObj("parentsMenu_stars");
  menu.tapObj("parentsMenuClose");
  menu.visit("patterns");
  EXPECT_FALSE(visible("star_patterns_1"));
  // The menu is left first and then removed, so the next go has to build it again. Merely showing
  // it, as visit did above, refreshes the stars but not the learner's name.
  menu.scenes().go("patterns");
  menu.h().frames(2);
  menu.scenes().remove("selectLevel");
  menu.scenes().go("selectLevel");
  menu.h().frames(2);
  EXPECT_FALSE(visible("learnerName"));
  EXPECT_FALSE(visible("star_patterns_1"));
}

}  // namespace
