// A lesson plan in the whole app: the Builder opened over the real main menu, the plan played on
// stub games, and the return to the menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/core.h"
#include "core/hooks.h"
#include "core/lesson.h"
#include "engine/display/stage.h"
#include "screens/lessons/lesson_builder.h"
#include "tests/fixtures/lesson/lesson_fixture.h"
#include "tests/screens/menu_fixture.h"

namespace {

class LessonAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::lesson::reset();
    menu = std::make_unique<menutest::Menu>(opts());
    lessontest::addStubScenes(menu->scenes(), core::lesson::supportedLessons(), &log, false);
    core::lesson::showSlot() = screens::showLessonBuilder;
  }
  void TearDown() override {
    if (auto* b = screens::openLessonBuilder()) b->close();
    core::lesson::showSlot() = nullptr;
    core::lesson::reset();
    menu.reset();
    nextGame = [](bool) {};
  }
  virtual menutest::MenuOpts opts() { return {}; }

  std::unique_ptr<menutest::Menu> menu;
  lessontest::GameLog log;
};

TEST_F(LessonAppTest, APlanFromTheBuilderPlaysAndEndsInTheMenu) {
  ASSERT_EQ(menu->scenes().current(), "selectLevel");
  core::lesson::show();
  auto* b = screens::openLessonBuilder();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(core::backHistory().size(), 1u);
  b->tapActivity("ordering");
  b->tapActivity("bingo");
  b->tapActivity("bingo");
  b->runLesson();
  EXPECT_TRUE(core::backHistory().empty());

  menu->h().advance(400);
  EXPECT_EQ(menu->scenes().current(), "ordering");
  // Inside a plan's game the back key is consumed and nothing happens.
  EXPECT_TRUE(menu->h().key("back"));
  EXPECT_EQ(menu->scenes().current(), "ordering");

  lessontest::playUntilMenu(menu->h());
  EXPECT_EQ(log.rounds, (std::vector<std::string>{"ordering 1", "bingo 1", "bingo 2"}));
  EXPECT_EQ(menu->scenes().current(), "selectLevel");
  menu->h().advance(600);
  EXPECT_NE(menu->h().find("banner_lesson_finish"), nullptr);
  EXPECT_FALSE(menu->scenes().exists("ordering"));
  EXPECT_FALSE(menu->scenes().exists("bingo"));
  EXPECT_TRUE(std::filesystem::exists(core::lesson::planFilePath()));
  EXPECT_EQ(lessontest::slurp(core::lesson::planFilePath()), "ordering,1\nbingo,2\n");
  EXPECT_EQ(core::lesson::planFilePath(), menu->h().documents() + "/lastlessonplan.txt");
}

class LessonPictureTest : public LessonAppTest {
 protected:
  menutest::MenuOpts opts() override {
    menutest::MenuOpts o;
    o.resources = PELLUX_ASSETS;
    return o;
  }
};

// A picture of the Builder with a few cards, written next to the test binary to look at.
TEST_F(LessonPictureTest, BuilderPicture) {
  if (!std::filesystem::exists(std::string(PELLUX_ASSETS) + "/images/core/bg.jpg")) GTEST_SKIP() << "no assets";
  core::lesson::show();
  auto* b = screens::openLessonBuilder();
  ASSERT_NE(b, nullptr);
  for (const char* g : {"patterns", "patterns", "ordering", "sight", "geography"}) b->tapActivity(g);
  menu->h().advance(1000);
  EXPECT_TRUE(menu->h().snapshot("lesson_builder.png"));
  b->runLesson();
  menu->h().advance(300);
  EXPECT_TRUE(menu->h().snapshot("lesson_start_banner.png"));
}

}  // namespace
