// Classroom activities in the whole app: a recording service stands in for a tablet that has one,
// links arrive at launch or later, and the one-game plan runs on stub games.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/startup.h"
#include "core/classroom.h"
#include "core/core.h"
#include "core/hooks.h"
#include "core/lesson.h"
#include "engine/device/classkit.h"
#include "engine/scene/scenes.h"
#include "engine/testing/harness.h"
#include "kit/utilities.h"
#include "tests/fixtures/lesson/lesson_fixture.h"

namespace {

class ClassroomAppTest : public ::testing::Test {
 protected:
  void start(const std::string& link, bool withService = true) {
    core::lesson::reset();
    app::StartOptions so;
    so.classKit = withService ? &kit : nullptr;
    so.link = link;
    session = app::start(h.engine(), so);
    lessontest::addStubScenes(h.engine().scenes(), core::lesson::supportedLessons(), &log, false);
  }
  void TearDown() override {
    session.reset();
    core::lesson::reset();
    nextGame = [](bool) {};
  }
  // Splash, then the menu's show "did" sets core.loaded; the watcher polls every second and hands
  // the link on 500 ms later.
  void untilMenu() { h.advance(5000); }
  std::vector<std::string> callsAfterRegister() const {
    return std::vector<std::string>(kit.calls.begin() + 1, kit.calls.end());
  }
  std::string scene() { return h.engine().scenes().current(); }

  eng::testing::Harness h;
  eng::FakeClassKit kit;
  std::unique_ptr<app::Session> session;
  lessontest::GameLog log;
};

TEST_F(ClassroomAppTest, ALaunchLinkPlaysFiveRoundsAndReportsProgressAndScore) {
  start("pellux://patterns");
  ASSERT_FALSE(kit.calls.empty());
  EXPECT_EQ(kit.calls[0].rfind("register 18 org.pellux.app.senses ", 0), 0u) << kit.calls[0];
  EXPECT_EQ(kit.calls.size(), 1u);  // nothing before the menu has shown
  EXPECT_TRUE(kit.canMarkComplete);

  // Answers outside an activity's plan do not count for it.
  zarn::statsAdd("patterns", "correct");
  EXPECT_EQ(core::lesson::ckRight, 0);

  untilMenu();
  EXPECT_EQ(scene(), "patterns");
  EXPECT_TRUE(core::lesson::fromClasskit);
  EXPECT_EQ(core::lesson::ckName, "patterns");
  ASSERT_EQ(core::lesson::plan.size(), 1u);
  EXPECT_EQ(core::lesson::plan[0].roundsWanted, 5);

  for (int i = 0; i < 8; ++i) zarn::statsAdd("patterns", "correct");
  for (int i = 0; i < 2; ++i) zarn::statsAdd("patterns", "wrong");
  EXPECT_EQ(core::lesson::ckRight, 8);
  EXPECT_EQ(core::lesson::ckWrong, 2);
  for (int round = 1; round <= 5; ++round) {
    h.advance(400);
    nextGame(false);
  }
  h.advance(1000);
  EXPECT_EQ(scene(), "selectLevel");
  EXPECT_EQ(log.rounds, (std::vector<std::string>{"patterns 1", "patterns 2", "patterns 3", "patterns 4", "patterns 5"}));
  EXPECT_EQ(callsAfterRegister(),
            (std::vector<std::string>{"create org.pellux.app.patterns", "start", "progress 0", "save", "progress 0.2",
                                      "save", "progress 0.4", "save", "progress 0.6", "save", "progress 0.8", "save",
                                      "progress 1", "save", "score Score 80/100 org.pellux.app.patterns",
                                      "progress 1", "complete org.pellux.app.patterns", "stop", "save"}));
  EXPECT_FALSE(core::lesson::fromClasskit);
  EXPECT_EQ(core::lesson::ckRight, 0);
  EXPECT_EQ(core::lesson::ckWrong, 0);
  // After the plan answers no longer count.
  zarn::statsAdd("patterns", "wrong");
  EXPECT_EQ(core::lesson::ckWrong, 0);
}

TEST_F(ClassroomAppTest, DinosaursPlaysTenRounds) {
  start("pellux://dinosaurs");
  untilMenu();
  EXPECT_EQ(scene(), "dinosaurs");
  ASSERT_EQ(core::lesson::plan.size(), 1u);
  EXPECT_EQ(core::lesson::plan[0].roundsWanted, 10);
  lessontest::playUntilMenu(h);
  EXPECT_EQ(log.rounds.size(), 10u);
  // No judged answer: the score is 0.
  auto calls = callsAfterRegister();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "score Score 0/100 org.pellux.app.dinosaurs"), calls.end());
}

TEST_F(ClassroomAppTest, LinksThatChangeNothing) {
  struct Case {
    const char* name;
    const char* later;  // offered while the first plan runs
  };
  for (const Case& c : {Case{"same activity", "pellux://patterns"}, Case{"unknown key", "pellux://moon"},
                        Case{"path-like key", "pellux://../patterns"}}) {
    SCOPED_TRACE(c.name);
    kit.calls.clear();
    log = {};
    h.restart();
    start("pellux://patterns");
    untilMenu();
    ASSERT_EQ(scene(), "patterns");
    h.advance(400);
    nextGame(false);
    const auto before = kit.calls;
    const auto plan = core::lesson::plan;
    EXPECT_TRUE(session->classroom()->offerLink(c.later));
    h.advance(2000);
    EXPECT_EQ(kit.calls, before);
    ASSERT_EQ(core::lesson::plan.size(), 1u);
    EXPECT_EQ(core::lesson::plan[0].roundsDone, plan[0].roundsDone);
    EXPECT_EQ(scene(), "patterns");
    session.reset();
  }
}

TEST_F(ClassroomAppTest, OnlyTheFirstOfTwoQuickLinksIsTaken) {
  start("");
  EXPECT_TRUE(session->classroom()->offerLink("pellux://ordering"));
  EXPECT_FALSE(session->classroom()->offerLink("pellux://bingo"));
  untilMenu();
  EXPECT_EQ(scene(), "ordering");
  EXPECT_EQ(callsAfterRegister(), (std::vector<std::string>{"create org.pellux.app.ordering", "start", "progress 0", "save"}));
  // Once handled and started, a later link of another activity replaces the plan.
  h.advance(2500);
  EXPECT_TRUE(session->classroom()->offerLink("pellux://bingo"));
  h.advance(2000);
  EXPECT_EQ(scene(), "bingo");
  EXPECT_EQ(core::lesson::ckName, "bingo");
  EXPECT_EQ(core::lesson::plan[0].roundsWanted, 5);
}

// A device's own service is used only on the "ios" build of a narrow screen from version 11.4; the
// test device reports version 1.0 and the screen is 3:2, so neither build uses it.
TEST_F(ClassroomAppTest, ADeviceServiceOutsideTheRulesIsNotUsed) {
  for (const char* build : {"ios", "generic"}) {
    SCOPED_TRACE(build);
    kit.calls.clear();
    h.restart();
    core::lesson::reset();
    app::StartOptions so;
    so.build = build;
    so.deviceClassKit = &kit;
    so.link = "pellux://patterns";
    session = app::start(h.engine(), so);
    EXPECT_EQ(classKit, nullptr);
    EXPECT_EQ(session->classroom(), nullptr);
    h.advance(5000);
    EXPECT_TRUE(kit.calls.empty());
    session.reset();
  }
}

TEST_F(ClassroomAppTest, WithoutAServiceLinksAreNotWatched) {
  start("pellux://patterns", false);
  EXPECT_EQ(classKit, nullptr);
  EXPECT_EQ(session->classroom(), nullptr);
  untilMenu();
  EXPECT_EQ(scene(), "selectLevel");
  zarn::statsAdd("patterns", "correct");
  EXPECT_EQ(core::lesson::ckRight, 0);
}

}  // namespace
