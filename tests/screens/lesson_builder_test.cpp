// The Lesson Builder overlay: the back stack, the strips, adding and removing cards, Load Previous
// and Run Lesson through to the plan's end, on stub game scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/core.h"
#include "core/hooks.h"
#include "core/lesson.h"
#include "core/log.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/widgets/scroll_view.h"
#include "kit/media.h"
#include "screens/lessons/lesson_builder.h"
#include "tests/fixtures/lesson/lesson_fixture.h"

namespace {

namespace fs = std::filesystem;
using core::lesson::PlanLine;
using screens::LessonBuilder;

using lessontest::fixture;
using lessontest::slurp;

// Drives the Builder by taps on named objects and by direct calls, on a harness engine. The
// fixture starts its tests from one state: a menu scene, a parents' entry on the back stack and
// the Builder opened above it. Cards are checked both as plan lines and as named objects in the
// display tree. The Run Lesson tests follow them into the stored file, the global plan, the rounds
// logged by the stub games and back to the menu. Plan, back history and log sink are global, so
// the fixture cleans them up around its tests; the last test handles its own engines.
class BuilderTest : public ::testing::Test {
 protected:
  BuilderTest() {
    core::lesson::reset();
    core::clearBackHistory();
    // The old sink is kept so that the destructor can put it back; until then log messages are
    // dropped.
    previousSink = core::setLogSink([](const std::string&) {});
    sounds["click"] = h.engine().audio().loadSound("sounds/click.mp3");
    lessontest::addStubScenes(h.engine().scenes(), core::lesson::supportedLessons(), &log);
    h.engine().scenes().go("selectLevel");
    h.advance(100);
    // The parents' view beneath: Run Lesson closes it through the back stack.
    parents = std::make_unique<core::BackEntry>([this](const eng::TouchEvent&) {
      // The entry counts the call and takes itself off the stack. If it stayed there, the checks
      // for an empty back history after Run Lesson would fail.
      ++parentsClosed;
      parents->remove();
      return true;
    });
    // Opened after the parents' entry is made, so the Builder is on top of the back stack and the
    // first back key reaches it.
    screens::showLessonBuilder();
    b = screens::openLessonBuilder();
  }
  ~BuilderTest() override {
    // Asks for the open Builder instead of using b, which may point to one that is already gone.
    // The frame that follows lets the close finish while the engine, sounds and log still exist.
    if (auto* open = screens::openLessonBuilder()) open->close();
    h.frames(1);
    parents.reset();
    core::clearBackHistory();
    core::lesson::reset();
    nextGame = [](bool) {};
    sounds.clear();
    core::setLogSink(previousSink);
  }

  int clicks() {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise. It is a running total, so tests with
    // earlier clicks compare it with a count taken before the step.
    for (const auto& p : h.audio().plays()) n += p.path == "sounds/click.mp3";
    return n;
  }
  std::string planFile() const { return core::lesson::planFilePath(); }
  eng::Vec2 at(const std::string& name) const {
    auto* o = h.find(name);
    // A missing object gives a point far off the screen, so tapObj fails its range check instead
    // of tapping somewhere.
    return o ? o->toContent({0, 0}) : eng::Vec2{-1e6f, -1e6f};
  }
  void tapObj(const std::string& name) {
    const eng::Vec2 p = at(name);
    // A failed ASSERT returns from this helper only: the tap is left out, but the calling test
    // carries on.
    ASSERT_TRUE(p.x >= screenLeft && p.x <= screenRight && p.y >= screenTop && p.y <= screenBottom) << name;
    h.tap(p.x, p.y);
  }
  void taps(const std::vector<std::string>& ids) {
    for (const auto& id : ids) b->tapActivity(id);
  }

  // Declared first, so it is built before the other members and destroyed after them.
  eng::testing::Harness h;
  lessontest::GameLog log;
  core::LogSink previousSink;
  std::unique_ptr<core::BackEntry> parents;
  int parentsClosed = 0;
  // Not owned. A test that closes and reopens the Builder must fetch this pointer again.
  LessonBuilder* b = nullptr;
};

TEST_F(BuilderTest, OpensOnTheBackStackAndTheBackKeyClosesItOnce) {
  ASSERT_NE(b, nullptr);
  // Two entries: the parents' view below and the Builder on top.
  EXPECT_EQ(core::backHistory().size(), 2u);
  EXPECT_EQ(b->group().parent(), &h.engine().stage());
  screens::showLessonBuilder();  // already open: nothing more
  EXPECT_EQ(core::backHistory().size(), 2u);

  EXPECT_TRUE(core::back());
  EXPECT_TRUE(b->closed());
  EXPECT_EQ(h.find("lessonBuilder"), nullptr);
  EXPECT_EQ(clicks(), 1);
  ASSERT_EQ(core::backHistory().size(), 1u);
  EXPECT_EQ(parentsClosed, 0);
  // Called before a frame has run, while b can still be used.
  b->close();  // a second close pops nothing
  EXPECT_EQ(core::backHistory().size(), 1u);
  EXPECT_EQ(clicks(), 1);
  h.frames(1);
  EXPECT_EQ(screens::openLessonBuilder(), nullptr);
  EXPECT_TRUE(core::back());  // now the parents' view
  EXPECT_EQ(parentsClosed, 1);
}

TEST_F(BuilderTest, TheExitPictureClosesItAndTheBackdropSwallowsTouches) {
  // Something touchable beneath the overlay.
  b->close();
  h.frames(1);
  int beneath = 0;
  // Covers the whole screen and is added before the Builder reopens, so it lies beneath. Any touch
  // the backdrop let through would raise the counter.
  auto under = eng::newRect(&h.engine().stage(), screenMiddleX, screenMiddleY, screenWidth, screenHeight);
  under->onTouch([&](const eng::TouchEvent&) { ++beneath; return true; });
  screens::showLessonBuilder();
  b = screens::openLessonBuilder();
  ASSERT_NE(b, nullptr);
  h.tap(screenMiddleX, screenBottom - 10);
  h.tap(screenLeft + 10, screenMiddleY);
  EXPECT_EQ(beneath, 0);
  EXPECT_FALSE(b->closed());
  const eng::Vec2 exit = at("lessonBuilderExit");
  EXPECT_FLOAT_EQ(exit.x, screenLeft + 75);
  EXPECT_FLOAT_EQ(exit.y, screenTop + 75);
  h.touch(1, eng::Phase::Began, exit.x, exit.y);
  h.frames(1);
  EXPECT_FALSE(b->closed());  // only "ended" closes
  h.touch(1, eng::Phase::Ended, exit.x, exit.y);
  h.frames(1);
  EXPECT_EQ(h.find("lessonBuilder"), nullptr);
  EXPECT_EQ(core::backHistory().size(), 1u);
  EXPECT_EQ(beneath, 0);
}

// Tapping the same game again raises the count of the last card, while another game in between
// starts a new card: ordering, patterns, ordering gives three cards of 1. An unknown id adds
// nothing.
TEST_F(BuilderTest, TapsMakeCards) {
  struct Case {
    std::vector<std::string> taps;
    std::vector<PlanLine> cards;
  };
  // One tap more than a card can hold; the count stops at 99.
  std::vector<std::string> hundred(100, "ordering");
  const std::vector<Case> cases = {
      {{"ordering", "ordering", "ordering"}, {{"ordering", 3}}},
      {{"ordering", "patterns", "ordering"}, {{"ordering", 1}, {"patterns", 1}, {"ordering", 1}}},
      {hundred, {{"ordering", 99}}},
      {{"bingo", "sight", "sight", "no_such_game"}, {{"bingo", 1}, {"sight", 2}}},
  };
  for (const auto& c : cases) {
    while (!b->cards().empty()) b->minus(1);  // empty the strip: minus at count 1 removes
    for (auto& card : b->lines())
      for (int k = 0; k < card.count; ++k) b->minus(1);
    // Each case needs an empty strip, as a leftover card would shift the numbers or take the first
    // tap. The 99 of the third case goes in 99 calls: 98 bring it down to 1 and the last removes
    // it.
    ASSERT_TRUE(b->cards().empty());
    taps(c.taps);
    EXPECT_EQ(b->lines(), c.cards);
    for (size_t n = 0; n < c.cards.size(); ++n) {
      const std::string tag = "card_" + std::to_string(n + 1);
      auto* count = dynamic_cast<eng::Text*>(h.find(tag + "_count"));
      ASSERT_NE(count, nullptr) << tag;
      EXPECT_EQ(count->text(), std::to_string(c.cards[n].count));
      const auto ink = count->fillColor();  // dark on the half-white strip
      // A weighted brightness in which green counts most; it must stay below 0.4 to be readable.
      EXPECT_LT(0.3f * ink.r + 0.6f * ink.g + 0.1f * ink.b, 0.4f) << tag;
      // Cards carry their place counted from 1, as do cardX, plus, minus and the object names,
      // while the vector counts from 0.
      EXPECT_EQ(b->cards()[n].i, int(n) + 1);
      EXPECT_FLOAT_EQ(h.find(tag)->x, LessonBuilder::cardX(int(n) + 1));
      EXPECT_EQ(h.find(tag)->describe(), "images/ui/" + c.cards[n].what + ".png");
    }
    // No object may be left one place past the last card.
    EXPECT_EQ(h.find("card_" + std::to_string(c.cards.size() + 1)), nullptr);
  }
}

TEST_F(BuilderTest, CardLayout) {
  taps({"addsub"});
  const auto& c = b->cards().at(0);
  const float stripTop = screenTop + 140;
  EXPECT_FLOAT_EQ(at("card_1").x, screenLeft + 150);
  EXPECT_FLOAT_EQ(at("card_1").y, stripTop + 70);
  EXPECT_EQ(c.picture->width(), 200);
  EXPECT_EQ(c.picture->height(), 126);
  // Half the picture's height of 126 is 63 and the count stands 32 below its edge, so it is 70 +
  // 63 + 32 = 165 under the top of the strip.
  EXPECT_FLOAT_EQ(at("card_1_count").y, stripTop + 70 + 63 + 32);
  EXPECT_FLOAT_EQ(at("card_1_plus").x, at("card_1_count").x + 60);
  EXPECT_FLOAT_EQ(at("card_1_minus").x, at("card_1_count").x - 60);
  EXPECT_EQ(c.subtitle->opts().size, 38);
  // Extra-wide screens move the cards and the activities along.
  EXPECT_FLOAT_EQ(LessonBuilder::activityX(3), 600 + 260.87f / 2 + 20);
  // The wide setting is global, so it is switched off again below, before other tests can see it.
  // It moves card 2 from 450 to 480, and the margin before the activities grows from 20 to 100.
  core::setWideScreen(true);
  EXPECT_FLOAT_EQ(LessonBuilder::cardX(2), 480);
  EXPECT_FLOAT_EQ(LessonBuilder::activityX(3), 600 + 260.87f / 2 + 100);
  core::setWideScreen(false);
  EXPECT_FLOAT_EQ(LessonBuilder::cardX(2), 450);
}

TEST_F(BuilderTest, TouchingAnActivityAddsItAndASidewaysSlideScrolls) {
  EXPECT_TRUE(b->hintShown());
  // Goes through a real touch on the picture, unlike taps(), which calls tapActivity directly.
  tapObj("activity_senses");
  EXPECT_EQ(b->lines(), (std::vector<PlanLine>{{"senses", 1}}));
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(b->hintShown());

  const eng::Vec2 p = at("activity_addsub");
  h.drag(1, p, {p.x - 300, p.y}, 10);
  // Gives the strip time to come to rest before its position and the cards are read.
  h.advance(1500);
  EXPECT_GT(b->activityStrip().scrollX(), 100);
  EXPECT_EQ(b->lines(), (std::vector<PlanLine>{{"senses", 1}}));  // a slide adds nothing
  EXPECT_EQ(clicks(), 1);

  // The strip ends just past the last activity.
  b->activityStrip().scrollTo(1e6f, std::nullopt, 0);
  // Eighteen activities at 300 each plus 105 make 5505, less the width of the screen. tapObj then
  // also proves that bingo can be reached there, since it asserts that its target is on the
  // screen.
  EXPECT_NEAR(b->activityStrip().maxScrollX(), 300 * 18 + 105 - screenWidth, 30);
  tapObj("activity_bingo");
  EXPECT_EQ(b->lines().back(), (PlanLine{"bingo", 1}));
}

TEST_F(BuilderTest, PlusAndMinusOnTheCards) {
  taps({"ordering", "patterns", "bingo"});
  const int before = clicks();
  tapObj("card_2_minus");  // patterns at 1: removed, bingo moves up
  EXPECT_EQ(b->lines(), (std::vector<PlanLine>{{"ordering", 1}, {"bingo", 1}}));
  EXPECT_EQ(clicks(), before + 1);
  // After the removal bingo is card 2 in every respect: place, name, picture and number.
  EXPECT_FLOAT_EQ(h.find("card_2")->x, LessonBuilder::cardX(2));
  EXPECT_EQ(h.find("card_2")->describe(), "images/ui/bingo.png");
  EXPECT_EQ(b->cards()[1].i, 2);
  EXPECT_EQ(h.find("card_3"), nullptr);
  tapObj("card_2_plus");  // the moved card's buttons act on it
  EXPECT_EQ(b->lines(), (std::vector<PlanLine>{{"ordering", 1}, {"bingo", 2}}));
  // From 1, 98 calls reach the limit of 99 and the other 22 change nothing.
  for (int k = 0; k < 120; ++k) b->plus(1);
  EXPECT_EQ(b->lines().front(), (PlanLine{"ordering", 99}));
  b->minus(1);
  EXPECT_EQ(b->lines().front(), (PlanLine{"ordering", 98}));
  // Removing the last card leaves the hint hidden.
  for (int k = 0; k < 98; ++k) b->minus(1);
  // The 98 calls above use up ordering, which moves bingo with its count of 2 to place 1. These
  // two calls lower it to 1 and then remove it.
  b->minus(1);
  b->minus(1);
  EXPECT_TRUE(b->cards().empty());
  EXPECT_FALSE(b->hintShown());
}

TEST_F(BuilderTest, ACardBeyondTheScreenScrollsIntoTheMiddle) {
  taps({"addsub", "bingo", "sight", "body"});  // the 4th card stands at 1050
  h.advance(1000);
  EXPECT_FLOAT_EQ(b->lessonStrip().scrollX(), 0);
  taps({"compare"});  // the 5th at 1350
  h.advance(400);
  // Read while the strip is still moving, to show that it glides and does not jump. On a screen
  // 1200 wide the target is 1350 - 600 = 750.
  const float midway = b->lessonStrip().scrollX();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 750);
  h.advance(500);
  EXPECT_NEAR(b->lessonStrip().scrollX(), 1350 - screenWidth / 2, 0.5);
  EXPECT_NEAR(at("card_5").x, screenMiddleX, 0.5);
}

TEST_F(BuilderTest, LoadPrevious) {
  struct Case {
    std::string file;  // "" : no file
    std::vector<PlanLine> cards;
  };
  // What the taps below put on the strip. It must survive when there is no file or the file has no
  // usable line; otherwise the file's cards replace it.
  const std::vector<PlanLine> onStrip = {{"bingo", 2}, {"sight", 1}};
  const std::vector<Case> cases = {
      {"", onStrip},
      {"all_bad.txt", onStrip},
      {"ordering_twice.txt", {{"ordering", 7}}},
      {"mixed_lines.txt",
       {{"addsub", 3}, {"ordering", 7}, {"patterns", 2}, {"counting", 99}, {"fractions", 3}, {"compare", 2}, {"senses", 1}}},
  };
  for (const auto& c : cases) {
    // The file of the case before must go first, because copy_file fails on an existing target.
    // Removing a file that isn't there is no error.
    fs::remove(planFile());
    if (!c.file.empty()) fs::copy_file(fixture(c.file), planFile());
    while (!b->cards().empty()) b->minus(1);
    taps({"bingo", "bingo", "sight"});
    // Counted after the taps, so that only the click of loadPrevious itself is added, however many
    // cards it makes.
    const int before = clicks();
    b->loadPrevious();
    EXPECT_EQ(b->lines(), c.cards) << c.file;
    EXPECT_EQ(clicks(), before + 1) << c.file;  // the replayed taps are silent
    if (!c.file.empty()) EXPECT_EQ(slurp(planFile()), slurp(fixture(c.file))) << "never rewritten";
    else EXPECT_FALSE(fs::exists(planFile()));
  }
}

TEST_F(BuilderTest, RunLessonWithoutCardsDoesNothing) {
  b->runLesson();
  EXPECT_FALSE(b->closed());
  EXPECT_EQ(core::backHistory().size(), 2u);
  EXPECT_EQ(parentsClosed, 0);
  EXPECT_FALSE(fs::exists(planFile()));
  EXPECT_TRUE(core::lesson::plan.empty());
  // The same through the button, which must not close the Builder either.
  tapObj("runLesson");
  EXPECT_FALSE(b->closed());
}

TEST_F(BuilderTest, RunLessonStoresThePlanAndPlaysIt) {
  taps({"patterns", "patterns", "ordering"});
  tapObj("runLesson");
  // One line for each card, in strip order: the game, a comma and the count.
  EXPECT_EQ(slurp(planFile()), "patterns,2\nordering,1\n");
  EXPECT_TRUE(b->closed());
  // Run Lesson closes the parents' view as well as the Builder, which leaves the back history
  // empty.
  EXPECT_EQ(parentsClosed, 1);
  EXPECT_TRUE(core::backHistory().empty());
  ASSERT_EQ(core::lesson::plan.size(), 2u);
  EXPECT_EQ(core::lesson::plan[0].sceneName, "patterns");
  EXPECT_EQ(core::lesson::plan[0].roundsWanted, 2);
  EXPECT_EQ(core::lesson::plan[1].roundsWanted, 1);
  // The plan is under way at once: idx is 1 while the first entry is plan[0].
  EXPECT_EQ(core::lesson::idx, 1);
  EXPECT_NE(h.find("banner_lesson_start"), nullptr);
  EXPECT_TRUE(core::lesson::hideExitButton());

  lessontest::playUntilMenu(h);
  EXPECT_EQ(log.rounds, (std::vector<std::string>{"patterns 1", "patterns 2", "ordering 1"}));
  EXPECT_EQ(h.engine().scenes().current(), "selectLevel");
  h.advance(600);
  EXPECT_NE(h.find("banner_lesson_finish"), nullptr);

  // The stored plan comes back in the next Builder.
  screens::showLessonBuilder();
  // The Builder from before closed when the lesson began, so b has to be fetched again.
  b = screens::openLessonBuilder();
  ASSERT_NE(b, nullptr);
  b->loadPrevious();
  EXPECT_EQ(b->lines(), (std::vector<PlanLine>{{"patterns", 2}, {"ordering", 1}}));
}

TEST_F(BuilderTest, TwoNeighbouringCardsOfOneGamePlayBothAndEnd) {
  taps({"patterns", "ordering", "patterns"});
  // Removing the card between them leaves two patterns cards side by side. They stay separate,
  // whereas two taps in a row would have made one card of 2.
  b->minus(2);
  ASSERT_EQ(b->lines(), (std::vector<PlanLine>{{"patterns", 1}, {"patterns", 1}}));
  b->runLesson();
  lessontest::playUntilMenu(h, 20);
  EXPECT_EQ(log.rounds, (std::vector<std::string>{"patterns 1", "patterns 2"}));
  // Both cards are played in one scene, created once, and its round number runs on from 1 to 2.
  EXPECT_EQ(log.created, (std::vector<std::string>{"patterns"}));
  EXPECT_EQ(h.engine().scenes().current(), "selectLevel");
  h.advance(600);
  EXPECT_NE(h.find("banner_lesson_finish"), nullptr);
}

TEST_F(BuilderTest, TextsOfTheScreen) {
  auto* user = h.find("lessonBuilderUser");
  ASSERT_NE(user, nullptr);
  // The texts are searched for in a dump of the Builder's own group, so a match elsewhere on the
  // stage doesn't count.
  std::string dump = h.dumpTree(&b->group());
  EXPECT_NE(dump.find("Current User: " + core::profile::currentName), std::string::npos);
  EXPECT_NE(dump.find("Lesson Builder"), std::string::npos);
  EXPECT_NE(dump.find("Available Activities"), std::string::npos);
  EXPECT_NE(dump.find("Tap an activity below to add it to the lesson."), std::string::npos);
  EXPECT_FLOAT_EQ(at("runLesson").x, screenMiddleX - 180);
  EXPECT_FLOAT_EQ(at("loadPrevious").x, screenMiddleX + 180);
  EXPECT_FLOAT_EQ(at("runLesson").y, screenMiddleY + 270);
  EXPECT_FLOAT_EQ(user->y, screenMiddleY + 340);
  for (size_t k = 0; k < 18; ++k)
    EXPECT_NE(h.find("activity_" + core::lesson::supportedLessons()[k]), nullptr);
}

TEST(BuilderEngines, ABuilderLeftOpenWithAnEngineIsDropped) {
  // There is no fixture here to clear what earlier tests left, because the test decides itself
  // when each engine ends.
  core::clearBackHistory();
  {
    eng::testing::Harness first;
    screens::showLessonBuilder();
    ASSERT_NE(screens::openLessonBuilder(), nullptr);
  }
  // The first engine went with its scope while the Builder was open. Neither the Builder nor its
  // back entry may remain.
  eng::testing::Harness second;
  EXPECT_EQ(screens::openLessonBuilder(), nullptr);
  EXPECT_TRUE(core::backHistory().empty());
  // showLessonBuilder does nothing when one is already open, so a stale Builder would keep a new
  // one from appearing.
  screens::showLessonBuilder();
  auto* b = screens::openLessonBuilder();
  ASSERT_NE(b, nullptr);
  b->close();
  second.frames(1);
  EXPECT_TRUE(core::backHistory().empty());
}

}  // namespace
