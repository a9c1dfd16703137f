// The credits panel, the link operations, the review invitation and the promotion panel: what
// each button opens or says, editions without outgoing links, and closing through the back key.
#include <gtest/gtest.h>

#include "app/config.h"
#include "core/build_settings.h"
#include "core/file_handler.h"
#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "engine/anim/timers.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "screens/credits/credits.h"
#include "screens/select_level.h"
#include "tests/fixtures/core/build_settings.h"
#include "tests/fixtures/parents/parents_fixture.h"

namespace {

using parentstest::ParentsTest;
using screens::Overlay;

// Opens the credits panel over test build settings before a test body runs, then lets the test tap
// it by object name and read the outcome from the fake device's lists of alerts, opened pages and
// mails. The build, the link switch, the menu gate and the two global touch handlers are shared
// state that the panels and free functions consult, so tests change them in place while a panel is
// open. Tests about the invitation or the promotion first close the credits panel, which leaves
// the back stack empty for their own counts.
class CreditsTest : public ParentsTest {
 protected:
  // The settings go in before showCredits, because the panel builds its texts from them; the frame
  // afterwards lets it appear before the first lookup or tap.
  CreditsTest() {
    buildtest::set(&core::BuildSettings::musicCredit, "Music: \"Pellux Tune\", made for this app");
    buildtest::set(&core::BuildSettings::musicLicenseLink, "https://creativecommons.org/licenses/by/3.0/");
    buildtest::set(&core::BuildSettings::companionAppKey, "pellux_companion");
    buildtest::set(&core::BuildSettings::socialWebLink, "https://social.test/pellux");
    buildtest::set(&core::BuildSettings::socialAppLink, "social://pellux");
    buildtest::set(&core::BuildSettings::attributionsLink, "https://pellux.test/attributions");
    zarn::showCredits();
    h.frames(1);
  }
  // Tests store lambdas in these globals that capture their local counters by reference. Putting
  // plain handlers back and emptying the gate keeps a later touch from calling into a finished
  // test, and drops the gate's hold on a test's button.
  ~CreditsTest() override {
    screens::menuGate() = {};
    threeSecTouch = [](const eng::TouchEvent&) { return true; };
    threeSecTouchOverride = [](const eng::TouchEvent&) { return true; };
  }
  // Null once the panel has closed, so the tests use it as the open check too.
  zarn::CreditsPanel* panel() { return Overlay::find<zarn::CreditsPanel>(); }
  // Clears only what the device recorded and its queued answers, so one test can run many cases.
  // Stored values, build settings and the open panel stay as they are.
  void reset() {
    h.device().alerts.clear();
    h.device().openedUrls.clear();
    h.device().mails.clear();
    h.device().alertAnswers.clear();
    h.device().urlsOpen = true;
  }
};

TEST_F(CreditsTest, TextsNameTheMusicAndWhatThePicturesAndFontsAreOwed) {
  ASSERT_TRUE(panel());
  const std::string all = allText();
  for (const char* s : {"Designed and Developed by", "Rate App", "Like Us", "Privacy Policy",
                        "Licensed under Creative Commons: By Attribution 3.0", "Attributions and Credits", "Twemoji",
                        "CC-BY 4.0", "Poetsen One and Nunito", "SIL Open Font License"})
    EXPECT_NE(all.find(s), std::string::npos) << s;
  EXPECT_NE(all.find("made for this app"), std::string::npos);
  EXPECT_NE(all.find(attributionsLink), std::string::npos);
  auto* t = dynamic_cast<eng::Text*>(h.find("creditsBy"));
  ASSERT_TRUE(t);
  EXPECT_NEAR(t->fillColor().r, 0.47f, 1e-3f);
  EXPECT_FLOAT_EQ(t->opts().size, 20);
  // Half the height above the centre is the text's top edge, which must not be cut off by the top
  // of the screen.
  EXPECT_GE(t->y - t->height() / 2, screenTop);
}

TEST(CreditsText, AttributionFileBecomesOneLinePerParagraph) {
  EXPECT_EQ(zarn::attributionText(std::string(PELLUX_FIXTURES) + "/parents"),
            "Emoji graphics by Twemoji, licensed under CC-BY 4.0.\nFonts: Poetsen One and Nunito (OFL 1.1).");
  // A folder without the file gives an empty string, not an error.
  EXPECT_EQ(zarn::attributionText("/nonexistent"), "");
  EXPECT_EQ(zarn::withoutScheme("https://pellux.test/privacy"), "pellux.test/privacy");
}

// Each row taps one button on the same open panel. An answer is the 1-based alert button pressed:
// for "rate", 2 opens the review page, 1 writes a mail, and no answer does nothing.
TEST_F(CreditsTest, ButtonsByKeyWithAndWithoutOutgoingLinks) {
  struct Case {
    std::string key;
    bool disabled;
    std::string build;
    std::vector<int> answers;
    std::string alertTitle, alertMessage;
    std::vector<std::string> urls;
    int mails;
    // True when the tap must turn the stored 5 into -1, the mark of a finished review; otherwise
    // the 5 must survive.
    bool reviewed;  // timesopened -1
    // Defaulted so that only the row with a failing app link has to spell it out.
    bool appLinkOpens = true;
  };
  const std::string noLinks = "This edition of the app doesn't allow external linking.";
  const std::vector<Case> cases = {
      {"fb", false, "generic", {}, "", "", {"https://social.test/pellux"}, 0, false},
      {"fb", false, "ios", {}, "", "", {"social://pellux"}, 0, false},
      {"fb", false, "ios", {}, "", "", {"https://social.test/pellux"}, 0, false, false},
      {"fb", true, "win32", {}, "Not Available", noLinks, {}, 0, false},
      {"rate", false, "generic", {2}, "Rate Game", "", {"https://pellux.test/review"}, 0, true},
      {"rate", false, "generic", {1}, "Rate Game", "", {}, 1, false},
      {"rate", false, "generic", {}, "Rate Game", "", {}, 0, false},
      {"rate", true, "win32", {1}, "Not Available",
       noLinks + " Please visit the App Store manually to leave a review.", {}, 0, false},
      {"privacy", false, "generic", {1}, "Privacy", "To read our complete Privacy Policy, tap below.",
       {"https://pellux.test/privacy"}, 0, false},
      {"privacy", false, "generic", {2}, "Privacy", "", {}, 0, false},
      {"privacy", true, "win32", {1}, "Not Available",
       "This edition of the app does not allow external links. Please visit pellux.test/privacy to view our "
       "Privacy Policy.",
       {}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key + " " + c.build + (c.disabled ? " disabled" : ""));
    reset();
    core::fileHandler::setValue("timesopened", 5);
    buildtest::set(&core::BuildSettings::deviceBuild, c.build);
    buildtest::set(&core::BuildSettings::disableExternalLinking, c.disabled);
    h.device().alertAnswers = c.answers;
    h.device().urlsOpen = c.appLinkOpens;
    // The play count keeps growing over the rows, so only the difference belongs to this tap.
    const int pops = plays("pop");
    tapObj("credits_" + c.key);
    EXPECT_EQ(plays("pop") - pops, 1);
    if (c.alertTitle.empty()) {
      EXPECT_TRUE(h.device().alerts.empty());
    } else {
      ASSERT_EQ(h.device().alerts.size(), 1u);
      EXPECT_EQ(h.device().alerts[0].title, c.alertTitle);
      // An empty message in a row means the text is not compared, not that it must be empty.
      if (!c.alertMessage.empty()) EXPECT_EQ(h.device().alerts[0].message, c.alertMessage);
      if (c.alertTitle == "Not Available") EXPECT_EQ(h.device().alerts[0].buttons, std::vector<std::string>{"Close"});
    }
    // On iOS a social app link that cannot open falls back to the web page.
    EXPECT_EQ(h.device().openedUrls, c.urls);
    EXPECT_EQ(int(h.device().mails.size()), c.mails);
    if (c.mails) EXPECT_EQ(h.device().mails[0], "mailto:help@pellux.test?subject=Pellux%20%28Gen%29");
    EXPECT_EQ(core::fileHandler::getValue("timesopened", 0).text(), c.reviewed ? "-1" : "5");
    // The next row taps this same panel, so going on without it would be pointless.
    ASSERT_TRUE(panel());
  }
}

TEST_F(CreditsTest, AttributionTextsOpenTheirPageOrSayNotAvailable) {
  for (bool disabled : {false, true}) {
    reset();
    // The switch changes after the panel was built, so this also shows that the texts consult it
    // at the tap.
    buildtest::set(&core::BuildSettings::disableExternalLinking, disabled);
    for (const char* name : {"creditsAttributionsTitle", "creditsAttributionsLink"}) tapObj(name);
    if (disabled) {
      EXPECT_TRUE(h.device().openedUrls.empty());
      // One alert for each of the two texts tapped.
      ASSERT_EQ(h.device().alerts.size(), 2u);
      EXPECT_EQ(h.device().alerts[1].message, "This edition of the app doesn't allow external linking.");
    } else {
      EXPECT_EQ(h.device().openedUrls, (std::vector<std::string>(2, "https://pellux.test/attributions")));
    }
  }
}

TEST_F(CreditsTest, Win32BuildOpensNothingAndStoresNothing) {
  app::applyBuildSettings("win32");
  EXPECT_TRUE(disableExternalLinking);
  reset();
  core::fileHandler::setValue("timesopened", 3);
  EXPECT_FALSE(zarn::sendEmail());
  EXPECT_FALSE(zarn::gotoFacebook());
  EXPECT_FALSE(zarn::reviewGame());
  EXPECT_TRUE(h.device().openedUrls.empty());
  EXPECT_TRUE(h.device().mails.empty());
  EXPECT_EQ(core::fileHandler::getValue("timesopened", 0).text(), "3");
  // Puts the generic settings back for later tests. The checks above are all EXPECT, so a failed
  // one still gets here.
  app::applyBuildSettings("generic");
}

// The suffix is percent-encoded: %20 is a space and %28 and %29 are the brackets, so "ios" reads
// "Pellux (Apple)".
TEST_F(CreditsTest, MailSubjectCarriesTheBuildSuffix) {
  struct Row {
    std::string build, subject;
  };
  for (const Row& r : {Row{"ios", "Pellux%20%28Apple%29"}, Row{"android", "Pellux%20%28Google%29"},
                       Row{"mac", "Pellux%20%28Mac%29"}, Row{"kindle", "Pellux%20%28Kindle%29"},
                       Row{"generic", "Pellux%20%28Gen%29"}}) {
    reset();
    buildtest::set(&core::BuildSettings::deviceBuild, r.build);
    EXPECT_TRUE(zarn::sendEmail());
    ASSERT_EQ(h.device().mails.size(), 1u);
    EXPECT_EQ(h.device().mails[0], "mailto:help@pellux.test?subject=" + r.subject) << r.build;
  }
}

TEST_F(CreditsTest, BackKeyAndExitCloseWithAClickOnce) {
  const int clicks = plays("click");
  // The one entry is the panel's own, and closing must take it off again.
  EXPECT_EQ(core::backHistory().size(), 1u);
  EXPECT_TRUE(h.key("back"));
  EXPECT_FALSE(panel());
  EXPECT_TRUE(core::backHistory().empty());
  EXPECT_EQ(plays("click") - clicks, 1);
  zarn::showCredits();
  h.frames(1);
  tapObj("creditsExit");
  EXPECT_FALSE(panel());
  // Counted from the start of the test: one click for the back key and one for the exit button.
  EXPECT_EQ(plays("click") - clicks, 2);
}

// ---- Review invitation -------------------------------------------------------------------------

TEST_F(CreditsTest, ReviewInvitationGoesAtATouchAndKeepsTheButtonUsable) {
  panel()->close();
  auto menu = eng::newGroup(&h.engine().stage());
  auto button = eng::newRect(menu.get(), 900, 200, 80, 80);
  auto label = eng::newRect(menu.get(), 900, 260, 140, 50);
  button->isVisible = label->isVisible = false;
  int buttonTouches = 0;
  button->onTouch([&](const eng::TouchEvent&) {
    ++buttonTouches;
    return true;
  });
  screens::menuGate().review = button;
  auto invitation = zarn::askForReview(*menu, *button, label.get());
  h.frames(1);
  EXPECT_EQ(screens::menuGate().reviewGroup, invitation);
  EXPECT_TRUE(button->isVisible && label->isVisible);
  // A higher index is drawn in front, so the button still gets touches while the invitation lies
  // over the menu.
  EXPECT_GT(menu->indexOf(button.get()), menu->indexOf(invitation.get()));
  auto* arrow = h.find("reviewArrow");
  ASSERT_TRUE(arrow);
  // The arrow is placed from the button: 900 + 35 across and 200 + 160 down.
  EXPECT_FLOAT_EQ(arrow->x, 935);
  EXPECT_FLOAT_EQ(arrow->y, 360);
  h.tap(900, 200);
  // A tap is two events, began and ended, and the handler counts both.
  EXPECT_EQ(buttonTouches, 2);
  EXPECT_FALSE(invitation->removed());
  // A touch away from the button dismisses the invitation, and it must not leave touch 1 focused
  // on the removed object.
  h.tap(100, 600);
  EXPECT_TRUE(invitation->removed());
  EXPECT_EQ(h.engine().input().focusOf(1), nullptr);
  EXPECT_TRUE(core::backHistory().empty()) << "the invitation is not on the back stack";
}

// ---- Promotion panel ---------------------------------------------------------------------------

TEST_F(CreditsTest, PromoStoreButtonGoesToTheBuildsGateHandler) {
  panel()->close();
  for (const std::string build : {"ios", "android", "generic", "mac", "kindle"}) {
    buildtest::set(&core::BuildSettings::deviceBuild, build);
    int holds = 0, taps = 0;
    // The comma counts the event first and then returns true, so both phases of a tap are counted.
    threeSecTouch = [&](const eng::TouchEvent&) { return ++holds, true; };
    threeSecTouchOverride = [&](const eng::TouchEvent&) { return ++taps, true; };
    zarn::showPromo();
    h.frames(1);
    auto* store = h.find("promoStore");
    ASSERT_TRUE(store);
    // The button carries the app's key in this field; std::get throws if the field holds something
    // other than a string.
    EXPECT_EQ(std::get<std::string>(store->field("what")), companionAppKey);
    tapObj("promoStore");
    const bool hold = build == "ios" || build == "android";
    // On ios and android the tap's two phases reach the hold handler, giving 2 and 0; the other
    // builds give 0 and 2.
    EXPECT_EQ(holds, hold ? 2 : 0) << build;
    EXPECT_EQ(taps, hold ? 0 : 2) << build;
    const int pops = plays("pop");
    EXPECT_TRUE(core::back());
    h.frames(1);
    EXPECT_EQ(plays("pop") - pops, 1);
    EXPECT_TRUE(core::backHistory().empty());
  }
}

TEST_F(CreditsTest, PromoClosedByItsGateActionLeavesTheStackAsBefore) {
  panel()->close();
  // Stands for whatever was open beneath the promotion, and must be the entry left at the end.
  core::BackEntry below([](const eng::TouchEvent&) { return true; });
  zarn::showPromo();
  h.frames(1);
  EXPECT_EQ(core::backHistory().size(), 2u);
  const int pops = plays("pop");
  // The first call closes the panel and the second finds none. Unlike the back key, this way out
  // plays no pop.
  EXPECT_TRUE(zarn::closePromo());
  EXPECT_FALSE(zarn::closePromo());
  EXPECT_EQ(plays("pop"), pops);
  ASSERT_EQ(core::backHistory().size(), 1u);
  EXPECT_EQ(core::backHistory()[0].id, below.id());
}

TEST_F(CreditsTest, ClosingThePromoCancelsAHoldOnItsStoreButton) {
  panel()->close();
  buildtest::set(&core::BuildSettings::deviceBuild, "android");
  int fired = 0;
  // A hold handler that arms the gate's timer, as the menu's gate does.
  threeSecTouch = [&](const eng::TouchEvent& e) {
    // Only the began phase arms the timer; the ended phase comes through here as well and would
    // otherwise start another.
    if (e.phase == eng::Phase::Began)
      screens::menuGate().holdTimer = h.engine().timers().after(2400, [&](const eng::TimerEvent&) { ++fired; });
    return true;
  };
  zarn::showPromo();
  h.frames(1);
  auto p = h.find("promoStore")->toContent({0, 0});
  h.touch(1, eng::Phase::Began, p.x, p.y);
  h.frames(1);
  // The panel closes while the finger is still down, so no ended phase has had a chance to stop
  // the timer.
  EXPECT_TRUE(h.key("back"));
  // 3000 ms is past the 2400 ms hold, so a timer that was still running would have raised the
  // count to 1.
  h.advance(3000);
  EXPECT_EQ(fired, 0);
  // Lifts the finger so that touch 1 does not stay down after the test.
  h.touch(1, eng::Phase::Ended, p.x, p.y);
  h.frames(1);
}

}  // namespace
