// Running a lesson plan from game to game on stub game scenes: which game follows, how many rounds
// each gets, the gravity, the removal of the game left behind, the banners and the end in the menu.
#include <gtest/gtest.h>

#include "core/core.h"
#include "core/hooks.h"
#include "core/lesson.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/physics/physics.h"
#include "engine/scene/scenes.h"
#include "engine/testing/harness.h"
#include "tests/fixtures/lesson/lesson_fixture.h"

namespace {

using core::lesson::PlanLine;
using lessontest::GameLog;

class PlanRunTest : public ::testing::Test {
 protected:
  PlanRunTest() {
    core::lesson::reset();
    previousSink = core::setLogSink([this](const std::string& l) { warnings.push_back(l); });
    lessontest::addStubScenes(scenes(), {"patterns", "ordering", "bingo", "fractions", "sight"}, &log);
    scenes().go("selectLevel");
    h.advance(100);
  }
  ~PlanRunTest() override {
    core::lesson::reset();
    nextGame = [](bool) {};
    core::setLogSink(previousSink);
  }
  eng::Scenes& scenes() { return h.engine().scenes(); }
  void run(const std::vector<PlanLine>& cards) {
    core::lesson::setPlan(cards);
    core::lesson::start();
    lessontest::playUntilMenu(h);
  }

  eng::testing::Harness h;
  GameLog log;
  std::vector<std::string> warnings;
  core::LogSink previousSink;
};

TEST_F(PlanRunTest, EachEntryGetsItsRoundsThenTheMenu) {
  struct Case {
    std::vector<PlanLine> plan;
    std::vector<std::string> rounds;
    std::vector<std::string> created;
  };
  const std::vector<Case> cases = {
      {{{"patterns", 2}}, {"patterns 1", "patterns 2"}, {"patterns"}},
      {{{"bingo", 3}}, {"bingo 1", "bingo 2", "bingo 3"}, {"bingo"}},
      {{{"patterns", 2}, {"ordering", 1}, {"patterns", 1}},
       {"patterns 1", "patterns 2", "ordering 1", "patterns 1"},
       {"patterns", "ordering", "patterns"}},
      // Two neighbouring entries of one game: the second starts in the scene that shows.
      {{{"patterns", 1}, {"patterns", 1}}, {"patterns 1", "patterns 2"}, {"patterns"}},
      {{{"sight", 2}, {"sight", 1}, {"bingo", 1}}, {"sight 1", "sight 2", "sight 3", "bingo 1"}, {"sight", "bingo"}},
  };
  for (const auto& c : cases) {
    log = {};
    run(c.plan);
    EXPECT_EQ(log.rounds, c.rounds);
    EXPECT_EQ(log.created, c.created);
    EXPECT_EQ(scenes().current(), "selectLevel");
    EXPECT_TRUE(core::lesson::plan.empty());
    EXPECT_EQ(core::lesson::idx, 1);
    EXPECT_FALSE(core::lesson::hideExitButton());
    h.advance(3000);  // the finish banner comes and goes
  }
}

TEST_F(PlanRunTest, RoundsAreCountedByTheHookCalls) {
  core::lesson::setPlan({{"ordering", 2}, {"bingo", 1}});
  EXPECT_TRUE(core::lesson::hideExitButton());
  // Before the first round, and after rounds 1 and 2 of ordering.
  EXPECT_FALSE(core::lesson::checkLessonPlan("ordering"));
  EXPECT_FALSE(core::lesson::checkLessonPlan("ordering"));
  EXPECT_EQ(core::lesson::plan[0].roundsDone, 2);
  EXPECT_TRUE(core::lesson::checkLessonPlan("ordering"));
  EXPECT_EQ(core::lesson::idx, 2);
  EXPECT_EQ(core::lesson::plan[0].roundsDone, 3);
  EXPECT_FALSE(core::lesson::checkLessonPlan("bingo"));
  EXPECT_TRUE(core::lesson::checkLessonPlan("bingo"));
  EXPECT_EQ(core::lesson::idx, 3);
  EXPECT_EQ(core::lesson::currentEntry(), nullptr);
  // Past the end nothing more is counted.
  EXPECT_FALSE(core::lesson::checkLessonPlan("bingo"));
  core::lesson::plan.clear();
  EXPECT_FALSE(core::lesson::checkLessonPlan("bingo"));
  EXPECT_FALSE(core::lesson::hideExitButton());
}

TEST_F(PlanRunTest, MovingOnSetsGravityAndRemovesTheGameLeftBehind) {
  h.engine().physics().setGravity(0, 0);
  core::lesson::setPlan({{"patterns", 1}, {"ordering", 1}});
  core::lesson::start();
  h.advance(300);
  EXPECT_EQ(scenes().current(), "patterns");
  EXPECT_EQ(h.engine().physics().gravity(), (eng::Vec2{0, 4}));
  h.engine().physics().setGravity(0, 0);  // the game may change it for itself
  nextGame(false);                        // round 1 ends: on to ordering
  h.advance(300);
  EXPECT_EQ(scenes().current(), "ordering");
  EXPECT_EQ(h.engine().physics().gravity(), (eng::Vec2{0, 4}));
  EXPECT_TRUE(scenes().exists("patterns"));
  h.advance(800);  // 1000 ms after moving on
  EXPECT_FALSE(scenes().exists("patterns"));
  EXPECT_TRUE(scenes().exists("selectLevel"));  // the menu is never removed
  nextGame(false);
  h.advance(600);
  EXPECT_EQ(scenes().current(), "selectLevel");
}

TEST_F(PlanRunTest, ANeighbouringEntryOfTheSameGameKeepsItsGravity) {
  // fractions zeroes the gravity when it is made and relies on it: staying in it keeps it so.
  core::lesson::setPlan({{"fractions", 1}, {"fractions", 2}});
  core::lesson::start();
  h.advance(300);
  EXPECT_EQ(h.engine().physics().gravity(), (eng::Vec2{0, 0}));
  nextGame(false);
  h.advance(300);
  EXPECT_EQ(log.rounds, (std::vector<std::string>{"fractions 1", "fractions 2"}));
  EXPECT_EQ(h.engine().physics().gravity(), (eng::Vec2{0, 0}));
  EXPECT_EQ(core::lesson::idx, 2);
  EXPECT_EQ(core::lesson::plan[1].roundsDone, 1);
}

TEST_F(PlanRunTest, AClassroomPlanStaysInTheGameThatShows) {
  scenes().go("patterns");
  h.advance(100);
  log = {};
  core::lesson::fromClasskit = true;
  core::lesson::setPlan({{"patterns", 5}});
  core::lesson::start();
  h.advance(1500);
  EXPECT_EQ(scenes().current(), "patterns");
  EXPECT_TRUE(log.rounds.empty());  // the running round goes on; nothing is rebuilt
  EXPECT_EQ(core::lesson::plan[0].roundsDone, 0);
}

TEST_F(PlanRunTest, AGameWithoutAScenePassesToTheNextEntry) {
  run({{"geography", 2}, {"bingo", 1}, {"senses", 1}});
  EXPECT_EQ(log.rounds, (std::vector<std::string>{"bingo 1"}));
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(PlanRunTest, BannersSlideInAboveTheScenesAndGo) {
  core::lesson::setPlan({{"patterns", 1}});
  core::lesson::start();
  auto* found = dynamic_cast<eng::Image*>(h.find("banner_lesson_start"));
  ASSERT_NE(found, nullptr);
  auto start = std::static_pointer_cast<eng::Image>(found->shared_from_this());
  EXPECT_EQ(start->path(), "images/core/lesson_start.png");
  EXPECT_EQ(start->width(), 600);
  EXPECT_EQ(start->height(), 140);
  EXPECT_EQ(start->parent(), &h.engine().stage());
  EXPECT_FLOAT_EQ(start->x, screenMiddleX);
  EXPECT_FLOAT_EQ(start->y, screenBottom + 70 + 10);
  h.advance(500);  // 50 ms wait, 400 ms slide; the scene has changed meanwhile
  EXPECT_EQ(scenes().current(), "patterns");
  EXPECT_FLOAT_EQ(start->y, screenMiddleY);
  EXPECT_FLOAT_EQ(start->alpha, 1);
  h.advance(1200 + 400 + 100);
  EXPECT_TRUE(start->removed());

  nextGame(false);  // the only round ends: the plan finishes
  EXPECT_TRUE(core::lesson::plan.empty());
  h.advance(400);
  EXPECT_EQ(h.find("banner_lesson_finish"), nullptr);
  h.advance(200);
  auto* finish = dynamic_cast<eng::Image*>(h.find("banner_lesson_finish"));
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->path(), "images/core/lesson_finish.png");
  EXPECT_EQ(finish->parent(), &h.engine().stage());
  EXPECT_EQ(scenes().current(), "selectLevel");
  h.advance(2200);
  EXPECT_EQ(h.find("banner_lesson_finish"), nullptr);
}

TEST_F(PlanRunTest, OnlyPlainBannerNames) {
  EXPECT_EQ(core::lesson::toastImg("../secret", 600, 140), nullptr);
  EXPECT_EQ(core::lesson::toastImg("", 600, 140), nullptr);
  EXPECT_NE(core::lesson::toastImg("lesson_start", 600, 140), nullptr);
}

TEST_F(PlanRunTest, ResetDropsPendingSteps) {
  core::lesson::setPlan({{"patterns", 1}});
  core::lesson::start();
  nextGame(false);  // would end the plan; wait for the scene first
  h.advance(300);
  nextGame(false);
  core::lesson::reset();  // the finish banner was due in 500 ms
  h.advance(1000);
  EXPECT_EQ(h.find("banner_lesson_finish"), nullptr);
}

TEST(LessonShow, ReachesTheBuilderThroughItsSlot) {
  int opened = 0;
  core::lesson::showSlot() = [&] { ++opened; };
  core::lesson::show();
  EXPECT_EQ(opened, 1);
  core::lesson::showSlot() = nullptr;
  core::lesson::show();  // nothing to open
  EXPECT_EQ(opened, 1);
}

}  // namespace
