// The hold-to-open gate on the running menu: how long the parents' button must be held, what
// cancels a hold, the finger's lift after opening, the tap handler of the other builds and a touch
// the system cancels.
#include <gtest/gtest.h>

#include "core/build_settings.h"
#include "core/file_handler.h"
#include "engine/anim/timers.h"
#include "engine/display/image.h"
#include "screens/credits/credits.h"
#include "screens/gate/gate.h"
#include "screens/parents/parents_view.h"
#include "screens/parents/pin.h"
#include "screens/parents/pin_pad.h"
#include "screens/select_level.h"
#include "tests/screens/gate_fixture.h"

namespace {

using eng::Phase;
using gatetest::GateMenu;
using screens::Overlay;

// ---- Holding the parents' button ---------------------------------------------------------------

struct HoldCase {
  // Time is measured from the touch down. The cases stay 100 ms short of the 2400 ms limit, hit it
  // exactly, or run past it.
  eng::Ms ms;      // how long the finger stays before it lifts
  bool pinStored;  // a PIN is set: the entry pad opens instead of the view
  bool opens;
};

class ParentsHold : public ::testing::TestWithParam<HoldCase> {};

// Presses the button, lets the clock run for the case's time and checks what is open before the
// finger lifts, so an opening can come from the timer alone. Then it lifts and waits to see that
// nothing more happens. 2300 ms opens nothing, 2400 ms already counts, and 3000 ms still opens a
// single overlay.
TEST_P(ParentsHold, OpensAtTwoPointFourSecondsThroughThePinGate) {
  const auto c = GetParam();
  GateMenu g;
  // The PIN is stored after the menu was built, so the case passes if the gate looks the PIN up
  // during the hold, not while it builds its buttons.
  if (c.pinStored) ASSERT_TRUE(screens::pin::store("2468"));
  auto& h = g.m.h();
  auto* parents = g.m.obj("parents");
  auto* hint = screens::menuGate().hint.get();
  // The play count runs on from the start of the menu, so later checks compare against this
  // baseline instead of an absolute number.
  const int pops = g.plays("pop");

  g.touch(Phase::Began, "parents");
  EXPECT_FLOAT_EQ(parents->xScale, 0.95f);
  EXPECT_FLOAT_EQ(hint->alpha, 1);
  EXPECT_EQ(hint->parent()->children().back().get(), hint) << "the hint lies in front of everything";
  // The pressed button holds the focus of touch 1, which sends that finger's later moves and its
  // lift to the button even when they happen outside it.
  EXPECT_EQ(g.m.engine().input().focusOf(1), parents);
  h.advance(c.ms);

  // With a PIN stored the pad stands in for the view, so each opening case finds one of the two
  // and a short hold finds neither.
  EXPECT_EQ(Overlay::find<screens::ParentsView>() != nullptr, c.opens && !c.pinStored);
  EXPECT_EQ(Overlay::find<screens::PinPad>() != nullptr, c.opens && c.pinStored);
  EXPECT_EQ(screens::menuGate().swallow, c.opens);
  if (c.opens) {
    EXPECT_FLOAT_EQ(parents->xScale, 1);
    EXPECT_FLOAT_EQ(hint->alpha, 0);
    EXPECT_EQ(g.plays("pop") - pops, 1);
    // The focus must be released by the time the overlay is up. If it stayed, the lift that
    // follows would still go to the button beneath instead of to what now lies on top.
    EXPECT_EQ(g.m.engine().input().focusOf(1), nullptr);
  } else {
    EXPECT_FLOAT_EQ(hint->alpha, 1) << "still holding";
  }

  // The lift lands on what opened (its backdrop), never on the menu; nothing opens twice.
  g.touch(Phase::Ended, "parents");
  // 3000 ms is longer than both the 2400 ms hold and the 1000 ms life of the swallow flag. A hold
  // timer left running by the lift would have opened something by now.
  h.advance(3000);
  EXPECT_EQ(Overlay::find<screens::ParentsView>() != nullptr, c.opens && !c.pinStored);
  EXPECT_EQ(Overlay::find<screens::PinPad>() != nullptr, c.opens && c.pinStored);
  EXPECT_EQ(Overlay::open().size(), c.opens ? 1u : 0u);
  EXPECT_FLOAT_EQ(parents->xScale, 1);
  EXPECT_FLOAT_EQ(hint->alpha, 0);
  EXPECT_FALSE(screens::menuGate().swallow) << "cleared after 1000 ms";
  // Zero means that no hold is pending, whether the timer fired or the lift cancelled it.
  EXPECT_EQ(screens::menuGate().holdTimer, 0u);
}

INSTANTIATE_TEST_SUITE_P(Durations, ParentsHold,
                         ::testing::Values(HoldCase{2300, false, false}, HoldCase{2300, true, false},
                                           HoldCase{2400, false, true}, HoldCase{2400, true, true},
                                           HoldCase{3000, true, true}));

// ---- What ends a hold early ----------------------------------------------------------------------

struct EarlyEnd {
  const char* how;
  Phase phase;
  float dx, dy;  // where the finger goes, from the button's centre
  bool cancels;
};

class ParentsEarlyEnd : public ::testing::TestWithParam<EarlyEnd> {};

// Holds for 1000 ms, sends one event and follows either the cancel or the rest of the hold. A
// slide cancels 8 units before the pressed button's edge. Sideways the limit is 71.25 - 8 = 63.25,
// so 70 cancels and 61 does not; downwards it is 86.9 - 8 = 78.9, so 80 cancels and 60 does not.
TEST_P(ParentsEarlyEnd, CancelsAndFadesTheHintOrKeepsHolding) {
  const auto c = GetParam();
  GateMenu g;
  auto& h = g.m.h();
  auto* parents = g.m.obj("parents");
  auto* hint = screens::menuGate().hint.get();
  g.touch(Phase::Began, "parents");
  h.advance(1000);
  g.touch(c.phase, "parents", c.dx, c.dy);
  if (c.cancels) {
    EXPECT_FLOAT_EQ(parents->xScale, 1) << c.how;
    EXPECT_EQ(g.m.engine().input().focusOf(1), nullptr) << c.how;
    EXPECT_FLOAT_EQ(hint->alpha, 1) << c.how << ": the fade waits 100 ms";
    // Long enough for the 100 ms wait and the fade after it.
    h.advance(800);
    EXPECT_FLOAT_EQ(hint->alpha, 0) << c.how;
    // The finger went down 1000 ms before the event, so this runs well past the moment at which an
    // uncancelled timer would have fired.
    h.advance(3000);
    EXPECT_TRUE(Overlay::open().empty()) << c.how;
    EXPECT_FALSE(screens::menuGate().swallow) << c.how;
    // The finger's later lift does nothing either.
    g.touch(Phase::Ended, "parents", c.dx, c.dy);
    EXPECT_TRUE(Overlay::open().empty()) << c.how;
  } else {
    EXPECT_FLOAT_EQ(parents->xScale, 0.95f) << c.how;
    // 1000 + 1400 = 2400 ms since the touch down: a slide inside the button neither stops the hold
    // nor starts its time again.
    h.advance(1400);
    EXPECT_TRUE(Overlay::find<screens::ParentsView>()) << c.how;
  }
}

// The button is 150 x 183, pressed to 0.95: 142.5 x 173.85, so its edges lie 71.25 and 86.9 out.
INSTANTIATE_TEST_SUITE_P(Ends, ParentsEarlyEnd,
                         ::testing::Values(EarlyEnd{"lift on the button", Phase::Ended, 0, 0, true},
                                           EarlyEnd{"system cancel", Phase::Cancelled, 0, 0, true},
                                           EarlyEnd{"slide off sideways", Phase::Moved, 70, 0, true},
                                           EarlyEnd{"slide off downwards", Phase::Moved, 0, 80, true},
                                           EarlyEnd{"slide inside", Phase::Moved, -55, 60, false},
                                           EarlyEnd{"slide just inside", Phase::Moved, 61, 0, false}));

// One timer serves both buttons. The first finger goes down at 0 and the second at 1500 ms. At
// 3000 ms the parents' hold, due at 2400, has not fired; at 3900 ms, which is 1500 + 2400, the
// review hold does.
TEST(GateHold, ASecondTargetRestartsTheTimer) {
  GateMenu g({.build = "ios"});
  auto& h = g.m.h();
  // The test shows the review button itself, so it does not depend on whether the menu would ask
  // for a review on this start.
  screens::menuGate().review->isVisible = true;
  g.touch(Phase::Began, "parents");
  h.advance(1500);
  g.touch(Phase::Began, "review", 0, 0, 2);
  h.advance(1500);
  EXPECT_TRUE(Overlay::open().empty()) << "the first hold's timer went";
  h.advance(900);
  EXPECT_FALSE(screens::menuGate().review->isVisible) << "the review hold fired";
  // Comparing the whole list also proves that the link was opened once and that nothing else was
  // opened.
  EXPECT_EQ(h.device().openedUrls, std::vector<std::string>{reviewLink});
  EXPECT_TRUE(Overlay::open().empty());
}

// The timer is not cancelled here; it runs out and finds the menu inactive. It must then leave the
// swallow flag alone, since no overlay has opened to catch the finger's lift.
TEST(GateHold, AHoldThatFiresWhileTheMenuIsNotActiveOpensNothing) {
  GateMenu g;
  auto& h = g.m.h();
  g.touch(Phase::Began, "parents");
  screens::menuGate().active = false;  // the menu is on its way out
  h.advance(2500);
  EXPECT_TRUE(Overlay::open().empty());
  EXPECT_FALSE(screens::menuGate().swallow);
  screens::menuGate().active = true;
  g.touch(Phase::Ended, "parents");
  // The hold ended without opening anything, so it is the lift that has to bring the button back
  // to full size and give up the focus.
  EXPECT_FLOAT_EQ(g.m.obj("parents")->xScale, 1);
  EXPECT_EQ(g.m.engine().input().focusOf(1), nullptr);
}

// ---- The swallow flag ---------------------------------------------------------------------------

TEST(GateSwallow, TheFirstTileTouchAfterAnOpeningIsIgnored) {
  GateMenu g({.stubGames = {"patterns"}});
  auto& h = g.m.h();
  g.touch(Phase::Began, "parents");
  h.advance(2400);
  ASSERT_TRUE(screens::menuGate().swallow);
  // The grown-up closes the view at once and the finger comes down on a tile.
  g.touch(Phase::Ended, "parents");
  // The view is closed without waiting, so the 1000 ms after which the flag clears by itself have
  // not passed when the tile is touched.
  Overlay::find<screens::ParentsView>()->close();
  h.frames(1);
  g.m.tapObj("tile_patterns");
  // The ignored touch uses the flag up. That is why the second tap below works without any further
  // wait for the timer.
  EXPECT_FALSE(screens::menuGate().swallow);
  // The same wait is enough for the second tap to reach the game, so still being on the menu here
  // means that the first tap started no scene change.
  h.advance(1100);
  EXPECT_EQ(g.m.scenes().current(), "selectLevel");
  g.m.tapObj("tile_patterns");
  h.advance(1100);
  EXPECT_EQ(g.m.scenes().current(), "patterns");
}

// Checks the flag on both sides of its limit with no tile touched in between: still set after 900
// ms, gone after 900 + 200 = 1100 ms. The first tap on a tile then opens its game.
TEST(GateSwallow, ClearsByItselfAfterOneSecond) {
  GateMenu g({.stubGames = {"patterns"}});
  auto& h = g.m.h();
  g.touch(Phase::Began, "parents");
  h.advance(2400);
  g.touch(Phase::Ended, "parents");
  Overlay::find<screens::ParentsView>()->close();
  h.advance(900);
  EXPECT_TRUE(screens::menuGate().swallow);
  h.advance(200);
  EXPECT_FALSE(screens::menuGate().swallow);
  g.m.tapObj("tile_patterns");
  h.advance(1100);
  EXPECT_EQ(g.m.scenes().current(), "patterns");
}

// ---- The tap handler (review button off "ios") --------------------------------------------------

struct TapCase {
  const char* how;
  // Offsets are measured from the button's centre and not from the previous event, so a move to 0,
  // 0 means back to the middle.
  std::vector<std::pair<Phase, eng::Vec2>> after;  // phases after "began" at the centre
  bool reviews;
};

// Both rounds build a fresh menu, so opened links and hidden buttons from one cannot leak into the
// other. A tap anywhere closes the invitation, but one on the star also opens the link and hides
// the review button.
TEST(ReviewStar, TheInvitationsStarReviewsAsTheButtonDoesAndTheRestOfItCloses) {
  for (bool onStar : {true, false}) {
    GateMenu g({.build = "android", .stubGames = {"patterns"}});
    auto& h = g.m.h();
    auto& gate = screens::menuGate();
    gate.review->isVisible = gate.reviewText->isVisible = true;
    auto invitation = zarn::askForReview(*gate.view, *gate.review, gate.reviewText.get());
    auto* star = h.find("reviewStar");
    ASSERT_NE(star, nullptr);
    const auto b = star->bounds();
    // The star is tapped in the middle of its bounds. The other tap goes 60 units left of and 40
    // below its lower left corner, which still counts as the invitation but not as the star.
    if (onStar)
      h.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    else
      h.tap(b.xMin - 60, b.yMax + 40);
    EXPECT_EQ(h.device().openedUrls.size(), onStar ? 1u : 0u) << onStar;
    EXPECT_TRUE(invitation->removed()) << onStar;
    EXPECT_EQ(gate.review->isVisible, !onStar) << onStar;
    // The star acts for the review button, so the button must not be left pressed or holding the
    // finger afterwards.
    EXPECT_EQ(g.m.engine().input().focusOf(1), nullptr) << onStar;
    EXPECT_FLOAT_EQ(gate.review->xScale, 1) << onStar;
  }
}

class ReviewTap : public ::testing::TestWithParam<TapCase> {};

// On this build a tap reviews, with no hold. The limit is 31.7 from the centre: a slide of 30
// keeps the tap alive and one of 33 ends it. Once the finger has left, coming back does not revive
// the tap, so that release reviews nothing.
TEST_P(ReviewTap, OnlyAReleaseOnTheButtonReviews) {
  const auto c = GetParam();
  GateMenu g({.build = "android", .stubGames = {"patterns"}});
  auto& h = g.m.h();
  auto& gate = screens::menuGate();
  gate.review->isVisible = gate.reviewText->isVisible = true;
  auto invitation = zarn::askForReview(*gate.view, *gate.review, gate.reviewText.get());
  const int pops = g.plays("pop");
  g.touch(Phase::Began, "review");
  EXPECT_FLOAT_EQ(gate.review->xScale, 0.95f);
  for (auto& [phase, d] : c.after) g.touch(phase, "review", d.x, d.y);

  // The checks up to the pressed flag are the same for every case: however the touch ends, size,
  // focus and flag must be back at rest, or the next touch would start from a stale state.
  EXPECT_FLOAT_EQ(gate.review->xScale, 1) << c.how;
  EXPECT_EQ(g.m.engine().input().focusOf(1), nullptr) << c.how;
  EXPECT_FALSE(gate.review->flag("pressed")) << c.how;
  EXPECT_EQ(h.device().openedUrls.size(), c.reviews ? 1u : 0u) << c.how;
  EXPECT_EQ(gate.review->isVisible, !c.reviews) << c.how;
  EXPECT_EQ(gate.reviewText->isVisible, !c.reviews) << c.how;
  EXPECT_EQ(invitation->removed(), c.reviews) << c.how;
  // A review stores -1 in place of the count of openings; otherwise the count stays at 1 for this
  // start. The lower bound passed here has to be -1, so that the mark is accepted as a valid
  // value.
  EXPECT_EQ(core::fileHandler::getInt("timesopened", 0, -1, 1000), c.reviews ? -1 : 1) << c.how;
  EXPECT_EQ(g.plays("pop") - pops, c.reviews ? 1 : 0) << c.how;
  EXPECT_FALSE(gate.swallow) << "only a hold sets it";

  // Whatever happened, the next tile tap opens its game.
  if (!c.reviews) invitation->removeSelf();
  g.m.tapObj("tile_patterns");
  h.advance(1100);
  EXPECT_EQ(g.m.scenes().current(), "patterns") << c.how;
}

// The button is 83.53 square, 79.35 pressed: its edges lie 39.7 out, 31.7 inside the 8-unit margin.
INSTANTIATE_TEST_SUITE_P(
    Taps, ReviewTap,
    ::testing::Values(TapCase{"release", {{Phase::Ended, {0, 0}}}, true},
                      TapCase{"release after a small slide", {{Phase::Moved, {30, 0}}, {Phase::Ended, {30, 0}}}, true},
                      TapCase{"slide off, then release",
                              {{Phase::Moved, {33, 0}}, {Phase::Ended, {33, 0}}},
                              false},
                      TapCase{"slide off and back, then release",
                              {{Phase::Moved, {0, 40}}, {Phase::Moved, {0, 0}}, {Phase::Ended, {0, 0}}},
                              false},
                      TapCase{"cancelled by the system", {{Phase::Cancelled, {0, 0}}}, false}));

// ---- The promotion panel's store button ----------------------------------------------------------

struct PromoCase {
  const char* build;
  float slide;  // sideways, before the finger lifts or the hold fires
  // How long the finger stays after the slide. The hold builds need the full 2400 ms, while 100 ms
  // is enough where the lift itself opens the page.
  eng::Ms holdFor;
  bool opens;
};

class PromoStore : public ::testing::TestWithParam<PromoCase> {};

TEST_P(PromoStore, OpensTheCompanionPageAndClosesThePanelAsBefore) {
  const auto c = GetParam();
  GateMenu g({.build = c.build});
  auto& h = g.m.h();
  // Taken before the panel is shown, so the later comparison proves that closing the panel also
  // removed the entry it had put on the back stack.
  const auto before = core::backHistory().size();
  zarn::showPromo();
  h.frames(1);
  ASSERT_TRUE(Overlay::find<zarn::PromoPanel>());
  g.touch(Phase::Began, "promoStore");
  if (c.slide != 0) g.touch(Phase::Moved, "promoStore", c.slide, 0);
  h.advance(c.holdFor);
  // On the hold builds the panel, and its button with it, is already gone when the timer has
  // fired, so there is a button to lift from just while the panel is still open.
  if (Overlay::find<zarn::PromoPanel>()) g.touch(Phase::Ended, "promoStore", c.slide, 0);
  h.frames(2);
  EXPECT_EQ(Overlay::find<zarn::PromoPanel>() == nullptr, c.opens) << c.build << " " << c.slide;
  const std::string link = screens::companionStoreLink(c.build);
  std::vector<std::string> want;
  // A build without a store page, such as "generic", still closes its panel but must not open an
  // empty link.
  if (c.opens && !link.empty()) want.push_back(link);
  EXPECT_EQ(h.device().openedUrls, want) << c.build;
  if (c.opens) {
    EXPECT_EQ(core::backHistory().size(), before);
    EXPECT_EQ(g.m.engine().input().focusOf(1), nullptr);
    EXPECT_FLOAT_EQ(screens::menuGate().hint->alpha, 0);
  }
  // The cases that open nothing leave the panel up, so it is closed here before the menu goes
  // away.
  for (auto* o : Overlay::open()) o->close();
}

INSTANTIATE_TEST_SUITE_P(
    Builds, PromoStore,
    ::testing::Values(PromoCase{"ios", 0, 2400, true}, PromoCase{"android", 0, 2300, false},
                      PromoCase{"android", 130, 2400, true},   // inside the 316.8 wide button
                      PromoCase{"android", -145, 2400, false},  // more than 140 sideways, still inside
                      PromoCase{"kindle", 0, 100, true},        // a tap opens on the other builds
                      PromoCase{"mac", 0, 100, true}, PromoCase{"generic", 0, 100, true}));

TEST(CompanionLinks, EveryStoreBuildHasOneAndTheOthersNone) {
  for (const char* b : {"ios", "kindle", "android", "mac"}) EXPECT_FALSE(screens::companionStoreLink(b).empty()) << b;
  for (const char* b : {"generic", "win32", ""}) EXPECT_TRUE(screens::companionStoreLink(b).empty()) << b;
}

}  // namespace
