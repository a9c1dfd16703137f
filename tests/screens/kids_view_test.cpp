// The kids' page over the real main menu: opening it from the avatar button, its buttons by the
// learner's switches, the avatar strip, the background picker and its unlocks, the star chart of
// a seeded data.db, checked stored indices, the back stack and the timers of closed overlays.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/core.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "core/stats.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_view.h"
#include "kit/sticker_rules.h"
#include "kit/stickers.h"
#include "kit/text.h"
#include "screens/kids/kids_view.h"
#include "screens/select_level.h"
#include "tests/screens/menu_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using menutest::Menu;
using menutest::MenuOpts;
using screens::BackgroundPicker;
using screens::KidsView;
using screens::StarChart;

// A fixed day for the seeded rows, so that they do not depend on the clock of the machine.
const char* const kToday = "2026-06-01";

// A stored key's file text ("" when there is none).
std::string keyFile(const Menu& m, const std::string& key) {
  // The menu's harness is reached through a non-const accessor, hence the cast. The file is read
  // directly and not through the store, so a test sees the raw text and not a checked or defaulted
  // value.
  std::ifstream in(const_cast<Menu&>(m).h().documents() + "/" + key + ".txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a real menu with the kids' page wired in and tears it down in a fixed order. The learner is
// number 1, so that is the suffix on the stored keys the tests seed and read.
class Kids {
 public:
  explicit Kids(MenuOpts o = {}) : m(std::move(o)) {
    core::slots().showKidsView = screens::showKidsView;  // what start-up wires
  }
  // Tests may end with overlays open, also after a failed assertion, so everything is closed here
  // while the menu in m still exists; members are destroyed after this body.
  ~Kids() {
    // Newest first, so each close pops its own entry.
    auto open = screens::Overlay::open();
    for (auto it = open.rbegin(); it != open.rend(); ++it) (*it)->close();
    // Removes entries that belong to no open overlay. The limit of ten rounds keeps a back handler
    // that never gives up its entry from hanging the whole run.
    for (int i = 0; i < 10 && !core::backHistory().empty(); ++i) core::back();
    m.h().frames(1);
    // The slots are global and outlive this object, so the pointer is taken out again for the
    // tests that follow.
    core::slots().showKidsView = nullptr;
  }

  // Goes through the avatar button as a child would. The result is null when the page did not
  // open, which the callers assert on first.
  KidsView* openFromMenu() {
    m.tapObj("avatar");
    return screens::openKidsView();
  }
  // Counts every play of the path since the menu started, so tests take the count before an action
  // and compare the difference.
  int plays(const std::string& path) const {
    int n = 0;
    for (const auto& p : const_cast<Menu&>(m).h().audio().plays()) n += p.path == path;
    return n;
  }
  // A missing object gives an empty string, so a comparison with a picture path fails cleanly
  // instead of following a null pointer.
  std::string picture(const std::string& name) const {
    auto* o = m.obj(name);
    return o ? o->describe() : "";
  }
  bool exists(const std::string& name) const { return m.obj(name) != nullptr; }

  Menu m;
};

// ---- Layout of the big buttons -------------------------------------------------------------------

struct ButtonsCase {
  float w, h;
  bool rewards, stars;
  float bw, bh;
  // Expected centres of the buttons. A zero stands for a button that is not shown and whose place
  // is not checked.
  float rewardsX, rewardsY, backgroundsX, starsX, starsY;
};

class KidsButtonLayout : public ::testing::TestWithParam<ButtonsCase> {};

// Calls the layout function directly, without a menu. Worked for 1200 x 800 with the avatar at
// 144: the first row is at 144 + 242 = 386 and the stars at 386 + 254 = 640. With one row missing,
// the other sits half a step down, at 386 + 127 = 513.
TEST_P(KidsButtonLayout, ButtonsStandWhereTheScreenShapeAndSwitchesSay) {
  const auto c = GetParam();
  const float mid = 600, ay = 144;
  const auto b = screens::kidsButtonLayout(c.w, c.h, mid, ay, c.rewards, c.stars);
  EXPECT_FLOAT_EQ(b.w, c.bw);
  EXPECT_FLOAT_EQ(b.h, c.bh);
  EXPECT_EQ(b.showRewards, c.rewards);
  EXPECT_EQ(b.showStars, c.stars);
  // Places are compared for shown buttons alone. The sticker book and background buttons share one
  // switch and one height, so a single y is enough for both.
  if (c.rewards) {
    EXPECT_FLOAT_EQ(b.rewards.x, c.rewardsX);
    EXPECT_FLOAT_EQ(b.rewards.y, c.rewardsY);
    EXPECT_FLOAT_EQ(b.backgrounds.x, c.backgroundsX);
    EXPECT_FLOAT_EQ(b.backgrounds.y, c.rewardsY);
  }
  if (c.stars) {
    EXPECT_FLOAT_EQ(b.stars.x, c.starsX);
    EXPECT_FLOAT_EQ(b.stars.y, c.starsY);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, KidsButtonLayout,
    ::testing::Values(
        // Wide (1.5): 242 below the avatar, 260 to the sides, 254 between the rows.
        ButtonsCase{1200, 800, true, true, 384, 252, 340, 386, 860, 600, 640},
        ButtonsCase{1200, 800, false, true, 384, 252, 0, 0, 0, 600, 513},    // stars half a row down
        ButtonsCase{1200, 800, true, false, 384, 252, 340, 513, 860, 0, 0},  // the two half a row lower
        ButtonsCase{1200, 800, false, false, 384, 252, 0, 0, 0, 0, 0},
        // Exactly 1.4 counts as wide.
        ButtonsCase{1120, 800, true, true, 384, 252, 340, 386, 860, 600, 640},
        // Squarer (4:3): 290 below, 280 to the sides, 290 between the rows.
        ButtonsCase{1200, 900, true, true, 448, 294, 320, 434, 880, 600, 724},
        ButtonsCase{1200, 900, false, true, 448, 294, 0, 0, 0, 600, 579},
        ButtonsCase{1200, 900, true, false, 448, 294, 320, 579, 880, 0, 0}));

// ---- The page ----------------------------------------------------------------------------------

TEST(KidsPage, TheMenuAvatarButtonOpensItOnTheBackStackAndTheBackKeyClosesIt) {
  // All games are stubbed so that the test can count, further down, how many of them were created
  // by a tap that should not have reached the tiles.
  Kids k({.stubGames = {"*"}});
  KidsView* page = k.openFromMenu();
  ASSERT_NE(page, nullptr);
  // The page hangs directly on the stage and not in the menu's scene, which is how it covers the
  // menu and why it has to be closed separately.
  EXPECT_EQ(page->group().parent(), &k.m.engine().stage());
  EXPECT_EQ(core::backHistory().size(), 1u);
  EXPECT_EQ(k.picture("kidsAvatar"), "images/core/avatar/28.png");
  auto* avatar = dynamic_cast<eng::Image*>(k.m.obj("kidsAvatar"));
  ASSERT_NE(avatar, nullptr);
  EXPECT_FLOAT_EQ(avatar->width(), 160);
  EXPECT_FLOAT_EQ(avatar->x, screenMiddleX);
  EXPECT_FLOAT_EQ(avatar->y, screenTop + 144);
  auto* name = dynamic_cast<zarn::StyledText*>(k.m.obj("kidsName"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->face()->describe(), "Student");
  // The avatar is 160 high, so its top edge is at 144 - 80 = 64; the name stands another 22 above
  // that, at 42.
  EXPECT_FLOAT_EQ(name->y, screenTop + 144 - 80 - 22);
  EXPECT_EQ(k.picture("kidsBackground"), "images/bg/wood.jpg");
  // The background lies behind everything else on the page.
  EXPECT_EQ(page->group().child(0)->name, "kidsBackground");
  // The last child is drawn on top, which keeps the exit in reach whatever else the page shows.
  EXPECT_EQ(page->group().children().back()->name, "kidsExit");
  EXPECT_FLOAT_EQ(k.m.obj("kidsEditAvatar")->y, screenTop + 244);
  // Taken after the page has opened, so the one extra pop expected at the end belongs to the
  // closing.
  const int pops = k.plays("sounds/pop.mp3");

  // The backdrop swallows a tap on an empty spot of the page, with the tile strip beneath.
  EXPECT_EQ(k.m.h().topmostAt(screenMiddleX, screenTop + 330)->name, "kidsBackground");
  k.m.h().tap(screenMiddleX, screenTop + 330);
  // Enough time for a scene change to finish, had the tap gone through to a game tile.
  k.m.h().advance(1200);
  for (const auto& g : games) EXPECT_EQ(k.m.made(g), 0) << g;
  ASSERT_EQ(screens::openKidsView(), page);

  screens::showKidsView();  // open already: nothing more
  EXPECT_EQ(core::backHistory().size(), 1u);

  EXPECT_TRUE(k.m.h().key("back"));
  EXPECT_EQ(screens::openKidsView(), nullptr);
  EXPECT_EQ(k.m.obj("kidsView"), nullptr);
  EXPECT_TRUE(core::backHistory().empty());
  EXPECT_EQ(k.plays("sounds/pop.mp3"), pops + 1);
  // With the stack empty there is nothing to go back to, and the call reports that by returning
  // false.
  EXPECT_FALSE(core::back());  // on the menu again
}

TEST(KidsPage, TheExitPictureClosesIt) {
  Kids k;
  ASSERT_NE(k.openFromMenu(), nullptr);
  k.m.tapObj("kidsExit");
  EXPECT_EQ(screens::openKidsView(), nullptr);
  EXPECT_TRUE(core::backHistory().empty());
}

struct SwitchCase {
  const char* rewards;  // stored text of the three switches
  const char* stars;
  const char* avatar;
  // The first switch governs two buttons, the sticker book and the backgrounds, so there are three
  // flags for four buttons.
  bool hasRewards, hasStars, hasEdit;
  float rewardsY, starsY;
};

class KidsSwitches : public ::testing::TestWithParam<SwitchCase> {};

// The same rules as in the layout test, this time from the stored text through to the objects on
// the page. The heights agree with the 1200 x 800 cases there: 386 and 640 with both rows, 513 for
// a row on its own.
TEST_P(KidsSwitches, TheLearnersSwitchesDecideWhichButtonsShowAndWhere) {
  const auto c = GetParam();
  // The switches are written by the seed, so they are in the store before the page is opened and
  // reads them.
  Kids k({.seed = [c](core::Services& s) {
    s.store().setValue("profile_setting1_1", c.rewards);
    s.store().setValue("profile_setting2_1", c.stars);
    s.store().setValue("profile_setting3_1", c.avatar);
  }});
  ASSERT_NE(k.openFromMenu(), nullptr);
  EXPECT_EQ(k.exists("kidsRewards"), c.hasRewards);
  EXPECT_EQ(k.exists("kidsBackgrounds"), c.hasRewards);
  EXPECT_EQ(k.exists("kidsStars"), c.hasStars);
  EXPECT_EQ(k.exists("kidsEditAvatar"), c.hasEdit);
  if (c.hasRewards) {
    EXPECT_FLOAT_EQ(k.m.obj("kidsRewards")->y, c.rewardsY);
    EXPECT_EQ(k.picture("kidsRewards"), "images/core/rewards.png");
    EXPECT_EQ(k.picture("kidsBackgrounds"), "images/core/backgrounds.png");
  }
  if (c.hasStars) {
    EXPECT_FLOAT_EQ(k.m.obj("kidsStars")->y, c.starsY);
    EXPECT_EQ(k.picture("kidsStars"), "images/core/stars.png");
  }
}

INSTANTIATE_TEST_SUITE_P(Switches, KidsSwitches,
                         ::testing::Values(SwitchCase{"true", "true", "true", true, true, true, 386, 640},
                                           SwitchCase{"false", "true", "true", false, true, true, 0, 513},
                                           SwitchCase{"true", "false", "true", true, false, true, 513, 0},
                                           SwitchCase{"false", "false", "true", false, false, true, 0, 0},
                                           SwitchCase{"true", "true", "false", true, true, false, 386, 640},
                                           // Anything but "false" counts as on.
                                           SwitchCase{"no", "0", "FALSE", true, true, true, 386, 640}));

// ---- Stored indices (checked before they build a path) --------------------------------------------

struct StoredCase {
  const char* avatar;      // profile_avatar_1 ("" : none stored)
  const char* selected;    // bg_selected_1
  const char* unlocked;    // bg_unlock_idx_1
  const char* avatarPic;   // what the page shows
  const char* background;
  // Agrees with the background shown: 1 whenever the stored choice was refused.
  int chosen;  // the place the picker marks
};

class KidsStored : public ::testing::TestWithParam<StoredCase> {};

// Avatars run from 1 to 34 and backgrounds from 1 to 16; anything else falls back to avatar 28 and
// background 1. A background must also be unlocked: 3 with 2 unlocked is refused. An unreadable
// unlock count leaves just the first one open, so 2 with "junk" is refused as well.
TEST_P(KidsStored, ABadStoredAvatarOrBackgroundFallsBack) {
  const auto c = GetParam();
  Kids k({.seed = [c](core::Services& s) {
    // An empty text means that the key is not written at all, which is the state of a learner who
    // never chose an avatar.
    if (*c.avatar) s.store().setValue("profile_avatar_1", c.avatar);
    s.store().setValue("bg_selected_1", c.selected);
    s.store().setValue("bg_unlock_idx_1", c.unlocked);
  }});
  ASSERT_NE(k.openFromMenu(), nullptr);
  EXPECT_EQ(k.picture("kidsAvatar"), c.avatarPic);
  EXPECT_EQ(k.picture("kidsBackground"), c.background);
  k.m.tapObj("kidsBackgrounds");
  BackgroundPicker* picker = screens::openBackgroundPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->chosen(), c.chosen);
  EXPECT_EQ(k.picture("pickerBackdrop"), c.background);
  // The stored text is left as it was.
  EXPECT_EQ(keyFile(k.m, "bg_selected_1"), c.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, KidsStored,
    ::testing::Values(StoredCase{"7", "2", "2", "images/core/avatar/7.png", "images/bg/dino.jpg", 2},
                      StoredCase{"34", "16", "16", "images/core/avatar/34.png", "images/bg/ocean2.jpg", 16},
                      StoredCase{"abc", "0", "5", "images/core/avatar/28.png", "images/bg/wood.jpg", 1},
                      StoredCase{"35", "17", "16", "images/core/avatar/28.png", "images/bg/wood.jpg", 1},
                      StoredCase{"0", "3", "2", "images/core/avatar/28.png", "images/bg/wood.jpg", 1},  // not unlocked
                      StoredCase{"-1", "3.5", "16", "images/core/avatar/28.png", "images/bg/wood.jpg", 1},
                      StoredCase{"", "../x", "16", "images/core/avatar/28.png", "images/bg/wood.jpg", 1},
                      StoredCase{"1e3", "2", "junk", "images/core/avatar/28.png", "images/bg/wood.jpg", 1}));

TEST(KidsPage, ThePageBackgroundOutsideTheListShowsTheFirst) {
  Kids k;
  KidsView* page = k.openFromMenu();
  ASSERT_NE(page, nullptr);
  for (auto [index, want] : std::vector<std::pair<int, const char*>>{
           {16, "images/bg/ocean2.jpg"}, {0, "images/bg/wood.jpg"}, {17, "images/bg/wood.jpg"}, {3, "images/bg/highway.jpg"}}) {
    // Called on an open page, as the picker does after a choice. 0 and 17 lie just outside the
    // list on either side and must give the first picture instead of reading past its ends.
    page->setPageBackground(index);
    EXPECT_EQ(k.picture("kidsBackground"), want) << index;
    EXPECT_EQ(page->group().child(0)->name, "kidsBackground");
    // The old picture has to be removed when the new one goes in at the back. Two of them would
    // look right on screen but pile up with each change.
    int backgrounds = 0;
    for (auto& c : page->group().children()) backgrounds += c->name == "kidsBackground";
    EXPECT_EQ(backgrounds, 1);
  }
}

// ---- The avatar strip ----------------------------------------------------------------------------

struct PickCase {
  int pick;
  int want;  // the learner's avatar afterwards
  // True when the pick changes the avatar. Picking the current one closes the strip and leaves the
  // stored value alone.
  bool stored;
};

class KidsAvatarPick : public ::testing::TestWithParam<PickCase> {};

// Opens the strip, waits for it to scroll to the current avatar, taps one and then follows the
// choice to the page, the profile, the stored file and the menu's own button. The picks are 28 and
// its two neighbours, which are on the screen once the strip has centred on 28.
TEST_P(KidsAvatarPick, TouchingAnAvatarInTheStripChoosesItAndClosesTheStrip) {
  const auto c = GetParam();
  Kids k;
  KidsView* page = k.openFromMenu();
  ASSERT_NE(page, nullptr);
  k.m.tapObj("kidsEditAvatar");
  ASSERT_TRUE(page->stripOpen());
  for (const char* hidden : {"kidsAvatar", "kidsName", "kidsEditAvatar"})
    EXPECT_FALSE(k.m.obj(hidden)->isVisible) << hidden;
  eng::ScrollView* strip = page->avatarStrip();
  EXPECT_FLOAT_EQ(strip->width(), screenWidth);
  EXPECT_FLOAT_EQ(strip->height(), 240);
  EXPECT_EQ(page->group().children().back()->name, "kidsExit");
  // The check mark on avatar 28's lower left corner lies off the screen, so the strip brings it
  // to the middle in 800 ms.
  auto* check = k.m.obj("kidsAvatarCheck");
  // Avatars stand 260 apart and are 160 wide, so number 28 has its centre at 7280 and its left
  // edge at 7200; the mark sits 26 inside, at 7226. Likewise its y is 120 + 80 - 26 = 174.
  EXPECT_FLOAT_EQ(check->x, 260 * 28 - 80 + 26);
  EXPECT_FLOAT_EQ(check->y, 120 + 80 - 26);
  k.m.h().advance(900);
  // The strip centres the mark unless its own end comes first, hence the minimum. The tolerance
  // allows for the small remainder of an animated scroll.
  EXPECT_NEAR(strip->scrollX(), std::min(check->x - screenWidth / 2, strip->maxScrollX()), 0.5);

  const int clicks = k.plays("sounds/click.mp3");
  k.m.tapObj("kidsStripAvatar_" + std::to_string(c.pick));
  EXPECT_EQ(k.plays("sounds/click.mp3"), clicks + 1);
  EXPECT_FALSE(page->stripOpen());
  EXPECT_EQ(k.m.obj("kidsAvatarStrip"), nullptr);
  for (const char* shown : {"kidsAvatar", "kidsName", "kidsEditAvatar"}) EXPECT_TRUE(k.m.obj(shown)->isVisible) << shown;
  const std::string pic = "images/core/avatar/" + std::to_string(c.want) + ".png";
  EXPECT_EQ(k.picture("kidsAvatar"), pic);
  EXPECT_EQ(core::profile::currentAvatar, c.want);
  EXPECT_EQ(keyFile(k.m, "profile_avatar_1"), c.stored ? std::to_string(c.want) : "28");
  EXPECT_EQ(k.picture("avatar"), pic);  // the menu's button, rebuilt
  EXPECT_TRUE(screens::openKidsView());
  // The current avatar is a global that survives the menu, so it is put back to the default for
  // the next test.
  core::profile::currentAvatar = 28;
}

INSTANTIATE_TEST_SUITE_P(Picks, KidsAvatarPick,
                         ::testing::Values(PickCase{27, 27, true}, PickCase{29, 29, true},
                                           PickCase{28, 28, false}));  // the current one: nothing changes

// The same finger can scroll or choose, and distance decides. A swipe of 300 moves the strip and
// must not pick the avatar it started on, while a shift of 6 still counts as a tap.
TEST(KidsAvatarStrip, ASidewaysSwipeScrollsTheStripAndChoosesNothing) {
  // Avatar 2 has its mark at 520 - 80 + 26 = 466, already on the screen, so the strip starts
  // unscrolled and all later movement comes from the swipe.
  Kids k({.seed = [](core::Services& s) { s.store().setValue("profile_avatar_1", 2); }});
  KidsView* page = k.openFromMenu();
  ASSERT_NE(page, nullptr);
  k.m.tapObj("kidsEditAvatar");
  k.m.h().advance(900);
  eng::ScrollView* strip = page->avatarStrip();
  EXPECT_FLOAT_EQ(strip->scrollX(), 0);  // the check mark is on the screen: no scroll
  const eng::Vec2 from = k.m.at("kidsStripAvatar_3");
  k.m.h().drag(1, from, {from.x - 300, from.y}, 8);
  k.m.h().advance(1500);
  EXPECT_TRUE(page->stripOpen());
  // Just a lower bound, since how far the strip travels also depends on when the drag is
  // recognised and how it runs out.
  EXPECT_GT(strip->scrollX(), 100);
  EXPECT_EQ(core::profile::currentAvatar, 2);
  // A small wobble is still a tap.
  const eng::Vec2 p = k.m.at("kidsStripAvatar_5");
  k.m.h().touch(1, eng::Phase::Began, p.x, p.y);
  k.m.h().frames(1);
  k.m.h().touch(1, eng::Phase::Moved, p.x + 6, p.y);
  k.m.h().frames(1);
  k.m.h().touch(1, eng::Phase::Ended, p.x + 6, p.y);
  k.m.h().frames(1);
  EXPECT_FALSE(page->stripOpen());
  EXPECT_EQ(core::profile::currentAvatar, 5);
  core::profile::currentAvatar = 28;
}

// The page goes away 100 ms into the 800 ms scroll. The following second covers the time at which
// the scroll would have ended, so a timer or animation still holding the removed strip would show
// up here.
TEST(KidsAvatarStrip, ClosingThePageWhileTheStripScrollsLeavesNothingBehind) {
  Kids k;
  KidsView* page = k.openFromMenu();
  ASSERT_NE(page, nullptr);
  k.m.tapObj("kidsEditAvatar");
  k.m.h().advance(100);
  EXPECT_TRUE(k.m.h().key("back"));
  k.m.h().advance(1000);
  EXPECT_EQ(screens::openKidsView(), nullptr);
  EXPECT_EQ(k.m.obj("kidsAvatarStrip"), nullptr);
  EXPECT_EQ(keyFile(k.m, "profile_avatar_1"), "28");
}

// ---- The background picker -----------------------------------------------------------------------

TEST(KidsPicker, ANewLearnerSeesWoodUnlockedAndChosenAndTheRestLocked) {
  Kids k;
  ASSERT_NE(k.openFromMenu(), nullptr);
  k.m.tapObj("kidsBackgrounds");
  BackgroundPicker* picker = screens::openBackgroundPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(core::backHistory().size(), 2u);
  EXPECT_EQ(picker->unlocked(), 1);
  EXPECT_EQ(picker->chosen(), 1);
  // The columns are placed from the width of the scroll view, so the expected places must be
  // worked out from the same width.
  const float vw = picker->view().width();
  for (int p = 1; p <= 16; ++p) {
    auto* preview = dynamic_cast<eng::ImageButton*>(k.m.obj("preview_" + std::to_string(p)));
    ASSERT_NE(preview, nullptr) << p;
    // Places count from 1 and the list from 0, so place p shows entry p - 1. The stored choice is
    // a place, which means that reordering the list would change what learners have chosen.
    EXPECT_EQ(preview->describe(), "images/bg_preview/" + std::string(kit::unlockable_backgrounds[size_t(p - 1)]) + ".jpg");
    const eng::Vec2 at = BackgroundPicker::previewAt(p, vw);
    EXPECT_FLOAT_EQ(preview->x, at.x) << p;
    EXPECT_FLOAT_EQ(preview->y, at.y) << p;
    EXPECT_FLOAT_EQ(preview->defaultImage().strokeWidth, 8);
    EXPECT_EQ(k.exists("lock_" + std::to_string(p)), p > 1) << p;
    EXPECT_FLOAT_EQ(preview->alpha, p > 1 ? 0.9f : 1.f) << p;
  }
  // Places 1, 2 on the first row, 15, 16 on the eighth; odd places on the left.
  EXPECT_FLOAT_EQ(BackgroundPicker::previewAt(1, 1200).x, 350);
  // The columns lie 250 to either side of the middle: 600 - 250 = 350 and 600 + 250 = 850. Rows
  // are 400 apart from 200 on, so place 15 in the eighth row is at 200 + 7 x 400 = 3000.
  EXPECT_FLOAT_EQ(BackgroundPicker::previewAt(2, 1200).x, 850);
  EXPECT_FLOAT_EQ(BackgroundPicker::previewAt(2, 1200).y, 200);
  EXPECT_FLOAT_EQ(BackgroundPicker::previewAt(15, 1200).y, 3000);
  auto* check = k.m.obj("pickerCheck");
  // The check mark lies 15 inside the lower left corner of the chosen preview, so its place is the
  // preview's centre moved by half the preview's size and then back in by 15.
  EXPECT_NEAR(check->x, BackgroundPicker::previewAt(1, vw).x - 219.51f + 15, 0.01);
  EXPECT_NEAR(check->y, 200 + 146.34f - 15, 0.01);
  EXPECT_EQ(picker->group().children().back()->name, "pickerExit");
}

TEST(KidsPicker, TappingALockedPreviewThudsShowsTheToastAndChangesNothing) {
  Kids k;
  ASSERT_NE(k.openFromMenu(), nullptr);
  k.m.tapObj("kidsBackgrounds");
  BackgroundPicker* picker = screens::openBackgroundPicker();
  ASSERT_NE(picker, nullptr);
  const int thuds = k.plays("sounds/thud.mp3");
  k.m.tapObj("preview_2");
  // Gives the toast time to appear before the tree is searched for its text.
  k.m.h().advance(400);
  EXPECT_EQ(k.plays("sounds/thud.mp3"), thuds + 1);
  EXPECT_NE(k.m.h().dumpTree().find("Play Games To Unlock"), std::string::npos);
  // A refused tap must leave the same picker open, with the choice, the stored value and the page
  // beneath it unchanged.
  EXPECT_EQ(screens::openBackgroundPicker(), picker);
  EXPECT_EQ(picker->chosen(), 1);
  EXPECT_EQ(keyFile(k.m, "bg_selected_1"), "1");  // the default, stored when first read
  EXPECT_EQ(k.picture("kidsBackground"), "images/bg/wood.jpg");
}

struct ChooseCase {
  int unlocked, place;
  const char* background;
};

class KidsPickerChoice : public ::testing::TestWithParam<ChooseCase> {};

// Covers the newest unlocked place, an older one, the last of all and a return to the first. The
// choice must reach the page, the file and the reader shared with the sticker book, and the picker
// must close by itself.
TEST_P(KidsPickerChoice, ChoosingAnUnlockedBackgroundStoresItChangesThePageAndClosesThePicker) {
  const auto c = GetParam();
  Kids k({.seed = [c](core::Services& s) { s.store().setValue("bg_unlock_idx_1", c.unlocked); }});
  ASSERT_NE(k.openFromMenu(), nullptr);
  k.m.tapObj("kidsBackgrounds");
  BackgroundPicker* picker = screens::openBackgroundPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(k.exists("lock_" + std::to_string(c.unlocked)), false);
  // The lock begins right after the last unlocked place. With all 16 unlocked there is no
  // seventeenth preview, so no lock is expected either.
  EXPECT_EQ(k.exists("lock_" + std::to_string(c.unlocked + 1)), c.unlocked < 16);
  const int pops = k.plays("sounds/pop.mp3");
  // A preview below the screen cannot be tapped, so the list is moved first. Place 16 is at 3000,
  // and scrolling to 3000 - 300 = 2700 brings it to 300 on the screen.
  if (k.m.at("preview_" + std::to_string(c.place)).y > screenBottom) {
    picker->view().scrollTo(std::nullopt, BackgroundPicker::previewAt(c.place, screenWidth).y - 300, 0);
    k.m.h().frames(1);
  }
  k.m.tapObj("preview_" + std::to_string(c.place));
  EXPECT_EQ(screens::openBackgroundPicker(), nullptr);
  EXPECT_EQ(keyFile(k.m, "bg_selected_1"), std::to_string(c.place));
  EXPECT_EQ(k.picture("kidsBackground"), c.background);
  EXPECT_EQ(k.plays("sounds/pop.mp3"), pops + 1);
  // The picker has taken its own entry off the back stack, and the entry left is the page's.
  // Otherwise the next back key would seem to do nothing.
  ASSERT_EQ(core::backHistory().size(), 1u);
  // The next back key closes the page; the sticker book then shows the new background too.
  EXPECT_TRUE(k.m.h().key("back"));
  EXPECT_EQ(screens::openKidsView(), nullptr);
  EXPECT_TRUE(core::backHistory().empty());
  EXPECT_EQ(kit::selectedBackground(1), c.place);
}

INSTANTIATE_TEST_SUITE_P(Choices, KidsPickerChoice,
                         ::testing::Values(ChooseCase{3, 3, "images/bg/highway.jpg"},
                                           ChooseCase{5, 2, "images/bg/dino.jpg"},
                                           ChooseCase{16, 16, "images/bg/ocean2.jpg"},
                                           ChooseCase{2, 1, "images/bg/wood.jpg"}));

TEST(KidsPicker, AChosenBackgroundBelowTheScreenIsScrolledTo) {
  Kids k({.seed = [](core::Services& s) {
    s.store().setValue("bg_unlock_idx_1", 16);
    s.store().setValue("bg_selected_1", 15);
  }});
  ASSERT_NE(k.openFromMenu(), nullptr);
  screens::showBackgroundPicker();
  BackgroundPicker* picker = screens::openBackgroundPicker();
  ASSERT_NE(picker, nullptr);
  auto* check = k.m.obj("pickerCheck");
  // The list scrolls until the mark stands 200 above the bottom of the screen, or to its end if
  // that comes first. For place 15 the mark is at about 3000 + 146 - 15 = 3131, so on a screen 800
  // high the target is about 3131 - 600 = 2531.
  const float want = std::min(check->y - (screenHeight - 200), picker->view().maxScrollY());
  // The picker opens at the top and moves from there, so the learner sees the scroll happen.
  EXPECT_FLOAT_EQ(picker->view().scrollY(), 0);
  k.m.h().advance(900);
  EXPECT_NEAR(picker->view().scrollY(), want, 0.5);
  EXPECT_GT(want, 2000);
}

// Runs once with the picker left open and once with it closed after 50 ms, before the clip is due.
// The first round proves that the wait is long enough to hear the clip, without which the silence
// in the second would prove nothing.
TEST(KidsPicker, TheHintClipPlaysAMomentLaterButNeverAfterThePickerClosed) {
  const std::string clip = "voices/core/unlockbackgrounds.mp3";
  for (bool closeEarly : {false, true}) {
    Kids k;
    ASSERT_NE(k.openFromMenu(), nullptr);
    screens::showBackgroundPicker();
    ASSERT_NE(screens::openBackgroundPicker(), nullptr);
    k.m.h().advance(50);
    if (closeEarly) EXPECT_TRUE(k.m.h().key("back"));
    k.m.h().advance(500);
    EXPECT_EQ(k.plays(clip), closeEarly ? 0 : 1) << closeEarly;
    EXPECT_EQ(screens::openKidsView() != nullptr, true);
    EXPECT_EQ(core::backHistory().size(), closeEarly ? 1u : 2u);
  }
}

// ---- The sticker book ----------------------------------------------------------------------------

TEST(KidsPage, TheStickerBookButtonOpensTheBookAboveThePage) {
  Kids k;
  ASSERT_NE(k.openFromMenu(), nullptr);
  k.m.tapObj("kidsRewards");
  EXPECT_TRUE(zarn::stickerBookOpen());
  EXPECT_EQ(core::backHistory().size(), 2u);
  EXPECT_TRUE(k.m.h().key("back"));
  EXPECT_FALSE(zarn::stickerBookOpen());
  EXPECT_NE(screens::openKidsView(), nullptr);
  EXPECT_TRUE(k.m.h().key("back"));
  EXPECT_EQ(screens::openKidsView(), nullptr);
}

// ---- The star chart ------------------------------------------------------------------------------

TEST(KidsStarChart, ALearnerWithoutAnswersSeesEighteenTitlesWithEmptyStars) {
  Kids k;
  ASSERT_NE(k.openFromMenu(), nullptr);
  const int pops = k.plays("sounds/pop.mp3");
  k.m.tapObj("kidsStars");
  StarChart* chart = screens::openStarChart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(k.plays("sounds/pop.mp3"), pops + 1);
  EXPECT_EQ(core::backHistory().size(), 2u);
  EXPECT_EQ(k.picture("starChartBackdrop"), "images/bg/wood.jpg");
  const float cx = chart->view().width() / 2;
  const auto& ids = core::lessonIds();
  ASSERT_EQ(ids.size(), 18u);
  for (size_t i = 0; i < ids.size(); ++i) {
    auto* title = dynamic_cast<zarn::StyledText*>(k.m.obj("chartTitle_" + ids[i]));
    ASSERT_NE(title, nullptr) << ids[i];
    EXPECT_EQ(title->face()->describe(), core::lessonTitles().at(ids[i]));
    // Each game takes 320 units of height: the first title is at 320 - 200 = 120, the second at
    // 440 and the eighteenth at 5760 - 200 = 5560.
    EXPECT_FLOAT_EQ(title->y, 320.f * float(i + 1) - 200);
    EXPECT_FLOAT_EQ(title->x, cx);
    for (int p = 1; p <= 5; ++p) {
      auto* s = k.m.obj("chartStar_" + ids[i] + "_" + std::to_string(p));
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->describe(), "images/ui/star_empty.png");
      EXPECT_FLOAT_EQ(s->y, title->y + 128);
      EXPECT_FLOAT_EQ(s->x, cx + StarChart::kStarDx[size_t(p - 1)]);
      // The title lies in front of its stars.
      EXPECT_GT(title->parent()->indexOf(title), s->parent()->indexOf(s));
    }
  }
  // Titles in alphabetical order.
  for (size_t i = 0; i + 1 < ids.size(); ++i)
    EXPECT_LT(core::lessonTitles().at(ids[i]), core::lessonTitles().at(ids[i + 1]));
  EXPECT_EQ(chart->group().children().back()->name, "starChartExit");
  k.m.tapObj("starChartExit");
  EXPECT_EQ(screens::openStarChart(), nullptr);
  EXPECT_NE(screens::openKidsView(), nullptr);
  EXPECT_EQ(core::backHistory().size(), 1u);
}

// Rows are seeded for several games and the chart is read back star by star. Half points show as a
// half star after the full ones, so 4.5 gives four full and one half. Another learner's row must
// not count, and a row for an unknown game must not disturb the chart.
TEST(KidsStarChart, StarsComeFromTheLearnersRowsInDataDb) {
  struct Row {
    int uid;
    const char* lesson;
    int right, wrong;
  };
  const std::vector<Row> rows = {
      {1, "addsub", 60, 0},  {1, "addsub", 41, 0},  // 101 answers, all right: 5
      {1, "compare", 12, 18},                       // 30 answers, r 0.4: 1
      {1, "body", 20, 0},                           // capped at 0.3: 0.5
      {1, "bingo", 78, 0},                          // 4
      {1, "ordering", 70, 0},                       // 2
      {1, "spelling", 90, 10},                      // 100 answers, r 0.9: 4.5
      {2, "senses", 200, 0},                        // another learner's row
      {1, "nonsense", 500, 0},                      // no such game
  };
  Kids k({.seed = [&rows](core::Services& s) {
    // The two "addsub" rows share learner, game and day, so five stars for that game depend on
    // their answers being added up to 60 + 41 = 101.
    for (const auto& r : rows) s.stats().init(r.uid, r.lesson, kToday, 3, r.right, r.wrong);
  }});
  ASSERT_NE(k.openFromMenu(), nullptr);
  screens::showStarChart();
  ASSERT_NE(screens::openStarChart(), nullptr);
  // The five pictures from left to right. "senses" is listed to show that the 200 right answers of
  // learner 2 leave it empty for learner 1.
  struct Want {
    const char* lesson;
    std::vector<const char*> stars;
  };
  const std::vector<Want> want = {
      {"addsub", {"full", "full", "full", "full", "full"}},
      {"compare", {"full", "empty", "empty", "empty", "empty"}},
      {"body", {"half", "empty", "empty", "empty", "empty"}},
      {"bingo", {"full", "full", "full", "full", "empty"}},
      {"ordering", {"full", "full", "empty", "empty", "empty"}},
      {"spelling", {"full", "full", "full", "full", "half"}},
      {"senses", {"empty", "empty", "empty", "empty", "empty"}},
  };
  for (const auto& w : want)
    for (int p = 1; p <= 5; ++p)
      EXPECT_EQ(k.picture("chartStar_" + std::string(w.lesson) + "_" + std::to_string(p)),
                std::string("images/ui/star_") + w.stars[size_t(p - 1)] + ".png")
          << w.lesson << " " << p;
}

TEST(KidsStarChart, TheChartScrollsToItsLastGame) {
  Kids k;
  ASSERT_NE(k.openFromMenu(), nullptr);
  screens::showStarChart();
  StarChart* chart = screens::openStarChart();
  ASSERT_NE(chart, nullptr);
  // Scrolled to the end, the bottom of the screen must reach 320 x 18 = 5760, the foot of the last
  // game's row. One unit is allowed for rounding.
  EXPECT_GE(chart->view().maxScrollY() + screenHeight, 320.f * 18 - 1);
  // The chart moves up and down and must not slide sideways under the finger.
  EXPECT_FLOAT_EQ(chart->view().maxScrollX(), 0);
  // The back key closes the chart first, then the page.
  EXPECT_TRUE(k.m.h().key("back"));
  EXPECT_EQ(screens::openStarChart(), nullptr);
  EXPECT_NE(screens::openKidsView(), nullptr);
}

}  // namespace
