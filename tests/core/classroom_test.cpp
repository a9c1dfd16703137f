// The classroom activities' rules that need no running app: the link's key, the score, when the
// service is used and the activities offered.
#include <gtest/gtest.h>

#include "core/classroom.h"
#include "core/stats.h"

namespace core::classroom {
namespace {

TEST(Classroom, KeyOfALink) {
  struct Case {
    const char* link;
    const char* key;
  };
  for (const Case& c : {Case{"pellux://patterns", "patterns"}, Case{"other://bingo", "bingo"},
                        Case{"patterns", "patterns"}, Case{"://patterns", "://patterns"},
                        Case{"pellux://", ""}, Case{"a1://b", "a1://b"}, Case{"x://y://z", "y://z"},
                        Case{"../pellux://../data.db", "../../data.db"}}) {
    EXPECT_EQ(activityKey(c.link), c.key) << c.link;
  }
}

// Halves round up: 1 of 8 is 12.5 and gives 13, 3 of 8 is 37.5 and gives 38. No answers at all
// give 0 instead of a division by zero.
TEST(Classroom, ScoreIsTheRoundedShareOfRightAnswers) {
  struct Case {
    int right, wrong, score;
  };
  for (const Case& c : {Case{8, 2, 80}, Case{0, 0, 0}, Case{1, 0, 100}, Case{0, 3, 0}, Case{1, 2, 33},
                        Case{2, 1, 67}, Case{1, 7, 13}, Case{3, 5, 38}}) {
    EXPECT_EQ(scoreFor(c.right, c.wrong), c.score) << c.right << "/" << c.wrong;
  }
}

// Narrow means width over height below 1.46: 1459 by 1000 passes, 1460 by 1000 does not. The
// version limit includes 11.4 itself.
TEST(Classroom, ServiceOnlyOnNarrowIosScreensFromVersion114) {
  struct Case {
    const char* build;
    float w, h;
    double version;
    bool wanted;
  };
  for (const Case& c : {Case{"ios", 1200, 900, 11.4, true}, Case{"ios", 1200, 900, 12.2, true},
                        Case{"ios", 1200, 900, 11.3, false}, Case{"ios", 1200, 900, 0, false},
                        Case{"ios", 1200, 800, 12.2, false}, Case{"ios", 1460, 1000, 12.2, false},
                        Case{"ios", 1459, 1000, 12.2, true}, Case{"android", 1200, 900, 12.2, false},
                        Case{"generic", 1200, 900, 12.2, false}}) {
    EXPECT_EQ(serviceWanted(c.build, c.w, c.h, c.version), c.wanted) << c.build << " " << c.w << "x" << c.h << " " << c.version;
  }
}

TEST(Classroom, CompletionMarksFromVersion122) {
  eng::FakeClassKit kit;
  setUp(kit, {"pellux", "org.pellux.app."}, 12.1);
  EXPECT_FALSE(kit.canMarkComplete);
  EXPECT_EQ(kit.uniqueDN, "org.pellux.app.");
  // The same kit is set up again, so the call has to turn the mark on in a kit already in use.
  setUp(kit, {"pellux", "org.pellux.app."}, 12.2);
  EXPECT_TRUE(kit.canMarkComplete);
}

TEST(Classroom, EighteenActivitiesOfFiveOrTenRounds) {
  const auto list = activityList({"pellux", "org.pellux.app."});
  ASSERT_EQ(list.size(), 18u);
  EXPECT_EQ(list.front().kind, "exercise");
  EXPECT_EQ(list.front().title, "5 Senses");
  EXPECT_EQ(list.front().id, "org.pellux.app.senses");
  EXPECT_EQ(list.front().link, "pellux://senses");
  int five = 0;
  for (const auto& [id, row] : ckLessonData()) {
    EXPECT_TRUE(row.rounds == 5 || row.rounds == 10) << id;
    EXPECT_EQ(row.title, lessonTitles().at(id));
    // The comparison adds 1 for a row of five rounds; the check above leaves ten as the only other
    // length.
    five += row.rounds == 5;
  }
  EXPECT_EQ(five, 8);
  EXPECT_EQ(ckLessonData().at("patterns").rounds, 5);
  EXPECT_EQ(ckLessonData().at("dinosaurs").rounds, 10);
}

}  // namespace
}  // namespace core::classroom
