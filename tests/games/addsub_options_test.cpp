// Add & Subtract options: the stored keys and their readings, the overlay's buttons, Save and
// Cancel, per-learner values, and the backdrop that keeps the game below from being answered.
#include <gtest/gtest.h>

#include <cmath>

#include "core/profile.h"
#include "core/screen_metrics.h"
#include "tests/games/addsub_fixture.h"

namespace {

using addsubtest::AddSubTest;
using pellux::games::AddSubKind;
using pellux::games::AddSubScene;

// The parts are joined with nothing between them, and the type key takes the kind first and the
// learner last: kind 2 of learner 3 gives "addsub_type23". Swapping the two arguments would yield
// another valid key, so the order matters to every caller.
TEST(AddSubKeys, PrefixThenLearnerIdWithoutSeparator) {
  EXPECT_EQ(pellux::games::addsubMaxKey(3), "addsub_max3");
  EXPECT_EQ(pellux::games::addsubTypeKey(2, 3), "addsub_type23");
  EXPECT_EQ(pellux::games::addsubTypeKey(1, 6), "addsub_type16");
}

TEST(AddSubKeys, TheLargestNumberRunsFiveToTwentyFiveAndRoundAgain) {
  EXPECT_EQ(pellux::games::addsubNextMax(24), 25);
  EXPECT_EQ(pellux::games::addsubNextMax(25), 5);
  EXPECT_EQ(pellux::games::addsubNextMax(5), 6);
  int v = 25;
  // The range 5..25 holds 21 values. From 25 the first step wraps to 5 and the other twenty climb
  // back to 25, so 21 steps close the circle exactly.
  for (int i = 0; i < 21; ++i) v = pellux::games::addsubNextMax(v);
  EXPECT_EQ(v, 25);
}

// A stored largest number is used only as a whole number in 5..25; anything else is read safely
// and the file stays as it was.
struct StoredCase {
  // The raw characters put in the file, not a value passed through the store.
  const char* text;
  int want;
};
class StoredMax : public AddSubTest, public ::testing::WithParamInterface<StoredCase> {};
// Writes the file directly, so that text no setter would produce can stand there, then checks
// three things: the reading itself, the round built from it, and the file's content afterwards.
TEST_P(StoredMax, ReadsAsAValidNumberAndRoundsStillBuild) {
  const auto path = services->store().pathOf("addsub_max1");
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(GetParam().text, f);
    std::fclose(f);
  }
  EXPECT_EQ(pellux::games::addsubStoredMax(), GetParam().want);
  open("addsub");
  EXPECT_EQ(game()->maxNumber(), GetParam().want);
  // Shows that the corrected number, not the raw text, reached the draw of the first task.
  for (int o : game()->task().operands) EXPECT_LE(o, GetParam().want);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  char buf[64] = {};
  ASSERT_NE(f, nullptr);
  // One byte of the zeroed buffer is kept back as the terminator. The longest text in the table
  // has twenty characters, so 63 bytes hold the whole file.
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  // Neither the reading nor opening the scene may write a corrected value back: "26" is read as
  // 25, yet the file must still say "26".
  EXPECT_EQ(std::string(buf, n), GetParam().text);
}
// A plain number above the range is pulled down to 25 and one below it becomes 5, while signs,
// fractions, exponents and hex notation fall back to 5. The twenty-digit number does not fit a
// 64-bit integer and also reads as 5, not as 25.
INSTANTIATE_TEST_SUITE_P(Inputs, StoredMax,
                         ::testing::Values(StoredCase{"", 5}, StoredCase{" ", 5}, StoredCase{"abc", 5},
                                           StoredCase{"1e3", 5}, StoredCase{"0x10", 5}, StoredCase{"-1", 5},
                                           StoredCase{"0", 5}, StoredCase{"1", 5}, StoredCase{"2", 5},
                                           StoredCase{"12", 12}, StoredCase{"25", 25}, StoredCase{"26", 25},
                                           StoredCase{"3.5", 5}, StoredCase{"99999999999999999999", 5}));

class Options : public AddSubTest {
 protected:
  // Waits until the options button shows and releases it.
  void openOptions() {
    // The button appears at a different time in each kind of round, so this polls frame by frame.
    // The limit of 400 frames ends the wait if it never shows.
    for (int i = 0; i < 400 && !game()->optionsButton()->isVisible; ++i) h->frames(1);
    ASSERT_TRUE(game()->optionsButton()->isVisible);
    const auto& b = game()->optionsButton();
    h->tap(b->x, b->y);
    ASSERT_NE(game()->options(), nullptr);
  }
  void tapButton(const eng::Ref<eng::ImageButton>& b) {
    // Converts the button's own origin to content coordinates, so the tap still lands when a
    // parent group is moved.
    const auto p = b->toContent({0, 0});
    h->tap(p.x, p.y);
  }
  // The fallback text "missing" matches no value expected in these tests, so an absent key cannot
  // pass for a stored one.
  std::string stored(const std::string& key) { return core::fileHandler::getValue(key, "missing").text(); }
  // Joins what the overlay shows, largest number first and then switches 1 to 3, as in "5 On On
  // On". The overlay must be open, since its labels are read and not the store.
  std::string labels() {
    auto* o = game()->options();
    std::string s = o->maxButton()->label();
    for (int k = 1; k <= 3; ++k) s += " " + o->switchButton(k)->label();
    return s;
  }
};

TEST_F(Options, TheButtonOpensTheOverlayWithTheDefaultsOverEverything) {
  open("addsub");
  // Hidden while the round builds up: a tap there does nothing.
  h->tap(screenLeft + 60, screenTop + 74);
  EXPECT_EQ(game()->options(), nullptr);
  const size_t logAt = h->audio().log.size();
  openOptions();
  EXPECT_GE(effectPlaysSince(logAt), 1);  // the pop
  EXPECT_EQ(labels(), "5 On On On");
  auto* o = game()->options();
  // Later children are drawn over earlier ones, so the overlay has to be the last child to cover
  // the game.
  EXPECT_EQ(game()->view().children().back().get(), o->group().get());
  EXPECT_FLOAT_EQ(o->maxButton()->x, screenMiddleX);
  EXPECT_FLOAT_EQ(o->maxButton()->y, screenMiddleY + 30);
  for (int k = 1; k <= 3; ++k) {
    // For k = 1, 2, 3 this gives 300 left of the middle, the middle, and 300 right of it.
    EXPECT_FLOAT_EQ(o->switchButton(k)->x, screenMiddleX + 300.f * float(k) - 600);
    EXPECT_FLOAT_EQ(o->switchButton(k)->y, screenMiddleY - 200);
  }
  EXPECT_FLOAT_EQ(o->saveButton()->x, screenMiddleX - 210);
  EXPECT_FLOAT_EQ(o->cancelButton()->x, screenMiddleX + 210);

  // The backdrop swallows taps on the cards and the exit control below.
  h->advance(800);
  // An outer card: the two inner ones rise to where Save and Cancel stand.
  const AddSubScene::Card* outer = nullptr;
  for (const auto& c : game()->cards())
    if (std::abs(c.button->x - screenMiddleX) > 400) outer = &c;
  ASSERT_NE(outer, nullptr);
  const auto p = outer->button->toContent({0, 0});
  h->tap(p.x, p.y);
  // A judged card would have locked the round or raised one of the two counts.
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_EQ(answers(), std::make_pair(int64_t(0), int64_t(0)));
  ASSERT_NE(game()->exitControl(), nullptr);
  h->tap(game()->exitControl()->x, game()->exitControl()->y);
  EXPECT_FALSE(game()->exitControl()->activated);
  // The labels changed nothing stored yet.
  o = game()->options();
  // Only the label changes on a tap; the stored value must stay until Save.
  tapButton(o->switchButton(2));
  EXPECT_EQ(stored("addsub_type21"), "true");  // the default the round choice read
  EXPECT_EQ(stored("addsub_max1"), "5");
}

TEST_F(Options, SaveStoresTheLabelsAndSetsTheLargestNumberAtOnce) {
  open("addsub");
  openOptions();
  auto* o = game()->options();
  tapButton(o->maxButton());
  EXPECT_EQ(o->maxButton()->label(), "6");
  tapButton(o->maxButton());
  tapButton(o->switchButton(2));
  EXPECT_EQ(labels(), "7 On Off On");
  // Two taps took the number from 5 to 7 and one turned switch 2 off; Save closes the overlay and
  // writes these labels.
  tapButton(o->saveButton());
  EXPECT_EQ(game()->options(), nullptr);
  EXPECT_EQ(game()->maxNumber(), 7);
  EXPECT_EQ(stored("addsub_max1"), "7");
  EXPECT_EQ(stored("addsub_type11"), "true");
  EXPECT_EQ(stored("addsub_type21"), "false");
  EXPECT_EQ(stored("addsub_type31"), "true");
  // The round in progress keeps its task and can be answered again.
  const std::string task = game()->task().text(false);
  tapCard(true);
  EXPECT_EQ(game()->task().text(false), task);
  EXPECT_EQ(rows().back().right, 1);
  h->advance(4100);
  for (int o2 : game()->task().operands) EXPECT_LE(o2, 6);
}

TEST_F(Options, CancelStoresNothingAndReopeningShowsTheStoredValues) {
  // Stored before the scene opens, because the round takes its largest number on opening.
  core::fileHandler::setValue("addsub_max1", 9);
  core::fileHandler::setValue("addsub_type31", false);
  open("addsub");
  EXPECT_EQ(game()->maxNumber(), 9);
  openOptions();
  EXPECT_EQ(labels(), "9 On On Off");
  auto* o = game()->options();
  tapButton(o->maxButton());
  tapButton(o->switchButton(1));
  tapButton(o->switchButton(3));
  EXPECT_EQ(labels(), "10 Off On On");
  tapButton(o->cancelButton());
  EXPECT_EQ(game()->options(), nullptr);
  EXPECT_EQ(game()->maxNumber(), 9);
  EXPECT_EQ(stored("addsub_max1"), "9");
  EXPECT_EQ(stored("addsub_type31"), "false");
  EXPECT_EQ(stored("addsub_type11"), "true");
  openOptions();
  // The reopened overlay takes its labels from the store, so the abandoned "10 Off On On" leaves
  // no trace.
  EXPECT_EQ(labels(), "9 On On Off");
}

TEST_F(Options, SavingEveryKindOffLeavesOnlyTwoNumberStandardRounds) {
  core::fileHandler::setValue("addsub_max1", 5);
  open("addsub");
  openOptions();
  auto* o = game()->options();
  for (int k = 1; k <= 3; ++k) tapButton(o->switchButton(k));
  tapButton(o->saveButton());
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(stored("addsub_type" + std::to_string(k) + "1"), "false");
  // Five wins carry the game past the third and fourth places of the cycle, where dice and
  // operator rounds would otherwise come.
  for (int i = 0; i < 5; ++i) {
    winRound();
    EXPECT_EQ(game()->kind(), AddSubKind::Standard) << i;
    EXPECT_EQ(game()->task().operands.size(), 2u) << i;
  }
}

TEST_F(Options, EachLearnerSeesTheirOwnValues) {
  core::fileHandler::setValue("addsub_max2", 17);
  core::fileHandler::setValue("addsub_type22", false);
  // The learner is chosen before opening. The last digit of each key is the learner, so
  // "addsub_type22" is switch 2 of learner 2.
  core::profile::currentId = 2;
  open("addsub");
  EXPECT_EQ(game()->maxNumber(), 17);
  openOptions();
  EXPECT_EQ(labels(), "17 On Off On");
  tapButton(game()->options()->cancelButton());
  leave();
  core::profile::currentId = 1;
  open("addsub");
  // Learner 1 has nothing stored here and gets the defaults, untouched by the 17 of learner 2.
  EXPECT_EQ(game()->maxNumber(), 5);
  openOptions();
  EXPECT_EQ(labels(), "5 On On On");
}

TEST_F(Options, TheButtonHidesWhenTheRoundIsWonAndOpensNothingThen) {
  core::fileHandler::setValue("addsub_max1", 5);
  open("addsub");
  tapCard(true);
  EXPECT_FALSE(game()->optionsButton()->isVisible);
  // Taps the place where the button stands, to show that a hidden button takes no touch.
  h->tap(screenLeft + 60, screenTop + 74);
  EXPECT_EQ(game()->options(), nullptr);
}

}  // namespace
