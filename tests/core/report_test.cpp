#include <sqlite3.h>

#include <cmath>

#include "core/stats.h"
#include "core_test_util.h"

using core::StatsDb;

namespace {

TEST(StarRule, Boundaries) {
  struct {
    int64_t right, wrong;
    double stars;
  } cases[] = {
      {0, 0, 0},     {100, 0, 4.5}, {101, 0, 5},   {20, 0, 0.5},  {25, 0, 0.5},  {26, 0, 1},
      {12, 18, 1},   {45, 0, 1},    {46, 0, 1.5},  {65, 0, 1.5},  {66, 0, 2},    {70, 0, 2},
      {75, 0, 2},    {76, 0, 4},    {78, 0, 4},    {80, 0, 4},    {81, 0, 4.5},  {200, 0, 5},
      {95, 5, 4.5},  {96, 5, 5},    {190, 10, 5},  {189, 11, 4.5}, {180, 20, 4.5}, {179, 21, 4},
      {164, 36, 4},  {163, 37, 3.5}, {156, 44, 3.5}, {155, 45, 3}, {144, 56, 3},  {143, 57, 2.5},
      {136, 64, 2.5}, {135, 65, 2}, {124, 76, 2},  {123, 77, 1.5}, {100, 100, 1.5}, {99, 101, 1},
      {80, 120, 1},  {79, 121, 0.5}, {60, 140, 0.5}, {59, 141, 0}, {0, 300, 0},
  };
  for (auto& c : cases) EXPECT_EQ(core::starsFor(c.right, c.wrong), c.stars) << c.right << "/" << c.wrong;
  EXPECT_EQ(core::starPictures(3.5),
            (std::vector<std::string>{"star_full", "star_full", "star_full", "star_half", "star_empty"}));
  EXPECT_EQ(core::starPictures(0), std::vector<std::string>(5, "star_empty"));
  EXPECT_EQ(core::starPictures(5), std::vector<std::string>(5, "star_full"));
}

TEST(Grades, Boundaries) {
  struct {
    int64_t right, wrong;
    const char* grade;
  } cases[] = {{0, 0, "--"},   {9, 0, "--"},   {10, 0, "A+"},  {98, 2, "A+"},  {97, 3, "A"},  {93, 7, "A"},
               {92, 8, "A-"},  {90, 10, "A-"}, {89, 11, "B+"}, {88, 12, "B+"}, {87, 13, "B"}, {83, 17, "B"},
               {82, 18, "B-"}, {80, 20, "B-"}, {79, 21, "C+"}, {78, 22, "C+"}, {77, 23, "C"}, {73, 27, "C"},
               {72, 28, "C-"}, {70, 30, "C-"}, {69, 31, "D+"}, {68, 32, "D+"}, {67, 33, "D"}, {63, 37, "D"},
               {62, 38, "D-"}, {60, 40, "D-"}, {59, 41, "F"},  {0, 10, "F"}};
  for (auto& c : cases) EXPECT_EQ(core::gradeFor(c.right, c.wrong), c.grade) << c.right << "/" << c.wrong;
}

TEST(Mastery, Boundaries) {
  struct {
    int64_t right, wrong;
    const char* mastery;
  } cases[] = {{0, 0, "Not Started"},        {5, 0, "Not Started"},         {6, 0, "Needs Practice"},
               {109, 12, "Mastered"},        {108, 13, "Satisfactory"},     {120, 0, "Satisfactory"},
               {51, 0, "Satisfactory"},      {41, 10, "Satisfactory"},      {40, 11, "Needs Improvement"},
               {50, 0, "Needs Improvement"}, {26, 0, "Needs Improvement"},  {18, 8, "Needs Practice"},
               {25, 0, "Needs Practice"},    {0, 200, "Needs Practice"},    {97, 24, "Satisfactory"}};
  for (auto& c : cases) EXPECT_EQ(core::masteryFor(c.right, c.wrong), c.mastery) << c.right << "/" << c.wrong;
}

TEST(Trend, Boundaries) {
  struct {
    int64_t right, wrong;
    int trend;
  } cases[] = {{0, 0, 0},  {9, 0, 0},   {7, 2, 0},   {10, 0, 2},  {9, 1, 2},   {17, 3, 1}, {8, 2, 1},
               {15, 5, 0}, {7, 3, 0},   {13, 7, -1}, {6, 4, -1},  {11, 9, -2}, {0, 10, -2}};
  for (auto& c : cases) EXPECT_EQ(core::trendFor(c.right, c.wrong), c.trend) << c.right << "/" << c.wrong;
}

core::LessonReport lesson(int64_t right, int64_t wrong) {
  core::LessonReport l;
  l.right = right;
  l.wrong = wrong;
  l.mastery = core::masteryFor(right, wrong);
  return l;
}

TEST(SubjectScore, Table) {
  using M = std::map<std::string, core::LessonReport>;
  struct {
    M lessons;
    double score;
  } cases[] = {
      {{}, 0},
      {{{"addsub", lesson(121, 0)}}, 16.7},                           // one game mastered
      {{{"addsub", lesson(60, 0)}}, 12.5},                            // satisfactory: 75 / 6
      {{{"addsub", lesson(0, 30)}}, 0},                               // no right answer
      {{{"addsub", lesson(10, 10)}}, 0.8},                            // n 20: 10 x 0.5 / 6
      {{{"addsub", lesson(15, 6)}}, 2.4},                             // n 21: 20 x 15/21 / 6
      {{{"addsub", lesson(30, 11)}}, 3.7},                            // n 41: 30 r
      {{{"addsub", lesson(30, 31)}}, 3.3},                            // n 61: 40 r
      {{{"addsub", lesson(40, 41)}}, 4.1},                            // n 81: 50 r
      {{{"addsub", lesson(121, 0)}, {"compare", lesson(121, 0)}, {"fractions", lesson(121, 0)},
        {"ordering", lesson(121, 0)}, {"patterns", lesson(121, 0)}, {"counting", lesson(121, 0)}},
       100},
      {{{"bingo", lesson(121, 0)}}, 0},  // a Language game does not count for Math
  };
  for (auto& c : cases) EXPECT_DOUBLE_EQ(core::subjectScoreFor("Math", c.lessons), c.score);
  M lang{{"bingo", lesson(121, 0)}};
  EXPECT_DOUBLE_EQ(core::subjectScoreFor("Language", lang), 16.7);
  EXPECT_DOUBLE_EQ(core::subjectScoreFor("Art", lang), 0);
}

TEST(FormatMinutes, Table) {
  struct {
    int64_t m;
    const char* text;
  } cases[] = {{0, "0 minutes"},          {1, "1 minute"},           {45, "45 minutes"},
               {60, "1 hour, 0 minutes"}, {61, "1 hour, 1 minute"},  {65, "1 hour, 5 minutes"},
               {125, "2 hours, 5 minutes"}, {121, "2 hours, 1 minute"}};
  for (auto& c : cases) EXPECT_EQ(core::formatMinutes(c.m), c.text);
}

TEST(Dates, RecentByCalendarDays) {
  struct {
    const char* date;
    const char* today;
    bool recent;
  } cases[] = {
      {"2024-10-29", "2024-10-29", true},  {"2024-10-27", "2024-10-29", true},  // over the 25-hour day
      {"2024-10-26", "2024-10-29", false}, {"2024-03-30", "2024-04-02", false},  // over the 23-hour day
      {"2024-03-31", "2024-04-02", true},  {"2024-05-12", "2024-05-10", true},   // future dates stay recent
      {"2024-02-28", "2024-03-01", true},  {"2023-12-31", "2024-01-02", true},
      {"2024-13-45", "2024-05-10", false}, {"garbage", "2024-05-10", false}, {"2024-5-1", "2024-05-10", false},
  };
  for (auto& c : cases) EXPECT_EQ(core::isRecent(c.date, c.today), c.recent) << c.date << " on " << c.today;
  EXPECT_FALSE(core::dayNumber("2023-02-29"));
  EXPECT_TRUE(core::dayNumber("2024-02-29"));
  EXPECT_EQ(core::dateOfDay(*core::dayNumber("2024-03-01") - 1), "2024-02-29");
}

TEST(Dates, LocalCalendarInRealTimeZones) {
  coretest::ScopedTz berlin("Europe/Berlin");
  coretest::TzClock clock;
  // 00:30 on the day after the spring change: yesterday is the calendar day before.
  clock.set(coretest::TzClock::at(2024, 4, 1, 0, 30));
  EXPECT_EQ(core::todayText(clock), "2024-04-01");
  EXPECT_EQ(core::yesterdayText(clock), "2024-03-31");
  clock.set(coretest::TzClock::at(2024, 3, 31, 23, 30));  // the 23-hour day
  EXPECT_EQ(core::yesterdayText(clock), "2024-03-30");
  clock.set(coretest::TzClock::at(2024, 10, 28, 0, 10));  // after the 25-hour day
  EXPECT_EQ(core::yesterdayText(clock), "2024-10-27");
  clock.set(coretest::TzClock::at(2024, 10, 29, 23, 30));
  EXPECT_TRUE(core::isRecent("2024-10-27", core::todayText(clock)));
  clock.set(coretest::TzClock::at(2024, 4, 2, 0, 30));
  EXPECT_FALSE(core::isRecent("2024-03-30", core::todayText(clock)));
}

class ReportTest : public coretest::UtcDocsTest {
 protected:
  ReportTest() : UtcDocsTest({2024, 5, 10, 12, 0}) {}
  void exec(StatsDb& db, const std::string& sql) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db.handle(), sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  }
};

TEST_F(ReportTest, LearnerWithoutRows) {
  StatsDb db(docs, clock);
  auto r = db.buildReport(2);
  EXPECT_EQ(r.totalTime, 0);
  EXPECT_EQ(r.totalAnswered, 0);
  EXPECT_FALSE(r.lastPlayed);
  EXPECT_EQ(r.mastered, "0 / 18");
  EXPECT_EQ(r.subjectScore, (std::vector<double>{0, 0, 0}));
  ASSERT_EQ(r.lessons.size(), 18u);
  EXPECT_EQ(r.lessons.at("verbnoun").pretty, "Verbs, Nouns, Adjs");
  EXPECT_EQ(r.lessons.at("verbnoun").grade, "--");
  EXPECT_EQ(r.lessons.at("verbnoun").mastery, "Not Started");
}

TEST_F(ReportTest, TotalsHistoryAndRecentRows) {
  StatsDb db(docs, clock);
  db.init(1, "addsub", "2024-05-07", 4, 30, 0);  // three days ago: totals and history, not the trend
  db.init(1, "addsub", "2024-05-08", 2, 8, 2);   // two days ago: recent
  db.init(1, "addsub", "2024-05-10", 3, 1, 1);
  db.init(1, "addsub", "2024-05-10", 1, 1, 0);
  db.init(1, "oldgame", "2024-05-11", 5, 2, 2);  // not one of the 18: totals only
  db.init(2, "addsub", "2024-05-10", 9, 9, 9);
  auto r = db.buildReport(1);
  EXPECT_EQ(r.totalTime, 15);
  EXPECT_EQ(r.totalAnswered, 47);
  EXPECT_EQ(r.lastPlayed, "2024-05-11");
  const auto& a = r.lessons.at("addsub");
  EXPECT_EQ(a.right, 40);
  EXPECT_EQ(a.wrong, 3);
  EXPECT_EQ(a.min_played, 10);
  EXPECT_EQ(a.rightRecent, 10);
  EXPECT_EQ(a.wrongRecent, 3);
  EXPECT_EQ(a.trend, 0);  // 10 of 13
  EXPECT_EQ(a.lastPlayed, "2024-05-10");
  ASSERT_EQ(a.history.size(), 4u);
  EXPECT_EQ(a.history[0].date, "2024-05-10");
  EXPECT_EQ(a.history[0].min_played, 3);  // rows of one date in the database's order
  EXPECT_EQ(a.history[1].min_played, 1);
  EXPECT_EQ(a.history[3].date, "2024-05-07");
  EXPECT_EQ(a.grade, "A");  // 40 of 43
  EXPECT_EQ(a.mastery, "Needs Improvement");
}

TEST_F(ReportTest, MasteredCountAndStars) {
  StatsDb db(docs, clock);
  db.init(3, "bingo", "2024-05-01", 1, 110, 11);
  db.init(3, "sight", "2024-05-01", 1, 100, 0);
  db.init(3, "sight", "2024-05-02", 1, 1, 0);
  db.init(1, "sight", "2024-05-02", 1, 1, 0);
  auto r = db.buildReport(3);
  EXPECT_EQ(r.mastered, "1 / 18");
  EXPECT_DOUBLE_EQ(r.subjectScore[1], 29.2);  // mastered 100 + satisfactory 75, over six
  EXPECT_EQ(db.getStarsSpecificLesson(3, "sight").stars, 5);
  EXPECT_EQ(db.getStarsSpecificLesson(3, "sight").right, 101);
  EXPECT_EQ(db.getStarsSpecificLesson(3, "sight").name, "Sight Words");
  auto all = db.getStars(3);
  EXPECT_EQ(all.size(), 18u);
  EXPECT_EQ(all.at("bingo").stars, 4.5);  // 110/121 = 0.909
  EXPECT_EQ(all.at("senses").stars, 0);
}

TEST_F(ReportTest, BadRowsGiveFiniteFigures) {
  StatsDb db(docs, clock);
  exec(db, "INSERT INTO stats (uid, lesson, date, \"right\", wrong, min_played) VALUES "
           "(1, 'addsub', '2024-13-45', 5, -5, 1),"
           "(1, 'addsub', 'garbage', NULL, 3, NULL),"
           "(1, 'compare', '2024-05-01', 9000000000000000000, 9000000000000000000, 1),"
           "(1, 'sight', '2024-05-09', 'abc', '4', 2.5),"
           "(1, 'body', '2024-05-09', 1e300, -1e300, 'x')");
  exec(db, "INSERT INTO stickers (uid, image, x, y, sprite, ord) VALUES (1, 'nosuch', 'abc', 5, 1, 1),"
           "(1, '', '1', 2, 0, 2), (1, 'ok', '3', 'high', 0, 3)");
  auto r = db.buildReport(1);
  EXPECT_EQ(r.lastPlayed, "garbage");  // shown as stored
  EXPECT_GT(r.totalAnswered, 0);
  for (auto& [id, l] : r.lessons) {
    EXPECT_GE(l.right, 0);
    EXPECT_GE(l.wrong, 0);
    EXPECT_GE(l.min_played, 0);
  }
  const auto& add = r.lessons.at("addsub");
  EXPECT_EQ(add.right, 5);
  EXPECT_EQ(add.wrong, 3);
  EXPECT_EQ(add.rightRecent, 0);
  EXPECT_EQ(r.lessons.at("sight").wrong, 4);
  EXPECT_EQ(r.lessons.at("sight").rightRecent, 0);
  EXPECT_EQ(r.lessons.at("sight").wrongRecent, 4);
  for (double s : r.subjectScore) EXPECT_TRUE(std::isfinite(s) && s >= 0 && s <= 100) << s;
  for (auto& [id, s] : db.getStars(1)) {
    EXPECT_TRUE(s.stars >= 0 && s.stars <= 5 && std::fmod(s.stars * 2, 1) == 0) << id << " " << s.stars;
  }
  EXPECT_EQ(core::gradeFor(INT64_MAX, INT64_MAX), "F");  // half right
  EXPECT_EQ(core::gradeFor(INT64_MAX, 0), "A+");
  EXPECT_EQ(core::masteryFor(INT64_MAX, INT64_MAX / 9), "Mastered");
  EXPECT_EQ(core::starsFor(INT64_MAX, 0), 5);
  // Rows that cannot be placed are not handed out, and are kept.
  auto stickers = db.getStickers(1);
  ASSERT_EQ(stickers.size(), 1u);
  EXPECT_EQ(stickers[0].image, "nosuch");
  EXPECT_EQ(stickers[0].x, "abc");
}

}  // namespace
