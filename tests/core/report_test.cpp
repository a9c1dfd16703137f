/*
 * Checks the figures in a learner's report, from single rules up to whole reports. The first tests
 * call plain functions that turn right and wrong counts or dates into stars, grades, mastery,
 * trend, scores and texts. The next ones put rows into a StatsDb and check what buildReport makes
 * of them, damaged rows included. The last ones cover stats_by_month, a table of packed monthly
 * entries that triggers keep in step with the stats rows; there each report is built twice,
 * through the summary and from the rows, and the two must agree.
 */
#include <sqlite3.h>

#include <cmath>
#include <random>
#include <tuple>

#include "core/stats.h"
#include "core_test_util.h"

using core::StatsDb;

namespace {

// Both the number of answers and the share of right ones limit the stars. Without any mistake 75
// answers give 2 stars, 76 give 4, 81 give 4.5 and 101 give 5. The rows with 200 answers show the
// share at work: 190 right is 95 percent and gives 5, 189 gives 4.5.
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
  // There are five pictures whatever the value: 3.5 becomes three full stars, a half one and an
  // empty one.
  EXPECT_EQ(core::starPictures(3.5),
            (std::vector<std::string>{"star_full", "star_full", "star_full", "star_half", "star_empty"}));
  EXPECT_EQ(core::starPictures(0), std::vector<std::string>(5, "star_empty"));
  EXPECT_EQ(core::starPictures(5), std::vector<std::string>(5, "star_full"));
}

// Below 10 answers there is no grade. In the rows that add up to 100 the right count is the
// percentage: within each ten from 60 to 89, the last digits 8 and 9 earn a plus and 0 to 2 a
// minus, while 97 is still a plain A. Below 60 it is F.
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

// A level needs enough answers as well as a good share. 109 of 121 is just over 90 percent and
// mastered, 108 of 121 is just under, and 120 without a mistake is one answer short. In the same
// way 41 of 51 passes 80 percent and 40 of 51 does not.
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

// Fewer than 10 answers show no trend, however good they are. From there 90 percent gives 2, 80
// gives 1, 70 gives 0, 60 gives -1 and 55 gives -2.
TEST(Trend, Boundaries) {
  struct {
    int64_t right, wrong;
    int trend;
  } cases[] = {{0, 0, 0},  {9, 0, 0},   {7, 2, 0},   {10, 0, 2},  {9, 1, 2},   {17, 3, 1}, {8, 2, 1},
               {15, 5, 0}, {7, 3, 0},   {13, 7, -1}, {6, 4, -1},  {11, 9, -2}, {0, 10, -2}};
  for (auto& c : cases) EXPECT_EQ(core::trendFor(c.right, c.wrong), c.trend) << c.right << "/" << c.wrong;
}

// Derives the mastery from the counts through masteryFor, so the score table below cannot pair
// counts with a level that they would not earn.
core::LessonReport lesson(int64_t right, int64_t wrong) {
  core::LessonReport l;
  l.right = right;
  l.wrong = wrong;
  l.mastery = core::masteryFor(right, wrong);
  return l;
}

// A subject has six games and each adds a sixth of its own value, so a single mastered game gives
// 100 / 6, rounded to 16.7. Below satisfactory, the share of right answers is multiplied by a
// weight that grows with the number of answers n: 30 right and 31 wrong give 40 x 30/61 / 6 = 3.3.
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
  // The game that added nothing to Math counts in full here. A subject that does not exist scores
  // 0.
  EXPECT_DOUBLE_EQ(core::subjectScoreFor("Language", lang), 16.7);
  EXPECT_DOUBLE_EQ(core::subjectScoreFor("Art", lang), 0);
}

// The singular is used for exactly 1. From 60 minutes on, the minutes are written even when they
// are 0.
TEST(FormatMinutes, Table) {
  struct {
    int64_t m;
    const char* text;
  } cases[] = {{0, "0 minutes"},          {1, "1 minute"},           {45, "45 minutes"},
               {60, "1 hour, 0 minutes"}, {61, "1 hour, 1 minute"},  {65, "1 hour, 5 minutes"},
               {125, "2 hours, 5 minutes"}, {121, "2 hours, 1 minute"}};
  for (auto& c : cases) EXPECT_EQ(core::formatMinutes(c.m), c.text);
}

// A date is recent when it lies at most two calendar days before today. From 28 February to 1
// March 2024 is two days because of the leap day. Text that is not a real date in the full
// YYYY-MM-DD form is never recent.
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
  // Shape alone is not enough: 2023 had no 29 February, so there is no day number for it.
  EXPECT_FALSE(core::dayNumber("2023-02-29"));
  EXPECT_TRUE(core::dayNumber("2024-02-29"));
  // Day numbers run on without gaps, so one less than 1 March of a leap year leads back to 29
  // February.
  EXPECT_EQ(core::dateOfDay(*core::dayNumber("2024-03-01") - 1), "2024-02-29");
}

TEST(Dates, LocalCalendarInRealTimeZones) {
  coretest::ScopedTz berlin("Europe/Berlin");
  coretest::TzClock clock;
  // 00:30 on the day after the spring change: yesterday is the calendar day before.
  clock.set(coretest::TzClock::at(2024, 4, 1, 0, 30));
  EXPECT_EQ(core::todayText(clock), "2024-04-01");
  // Going back 24 hours would be wrong here: 31 March had only 23, so that would land at 23:30 on
  // 30 March.
  EXPECT_EQ(core::yesterdayText(clock), "2024-03-31");
  clock.set(coretest::TzClock::at(2024, 3, 31, 23, 30));  // the 23-hour day
  EXPECT_EQ(core::yesterdayText(clock), "2024-03-30");
  clock.set(coretest::TzClock::at(2024, 10, 28, 0, 10));  // after the 25-hour day
  EXPECT_EQ(core::yesterdayText(clock), "2024-10-27");
  clock.set(coretest::TzClock::at(2024, 10, 29, 23, 30));
  // About 72.5 hours have passed since the start of the 27th, more than three times 24, yet it is
  // only two calendar days back and still recent.
  EXPECT_TRUE(core::isRecent("2024-10-27", core::todayText(clock)));
  clock.set(coretest::TzClock::at(2024, 4, 2, 0, 30));
  // The opposite case: only 71.5 hours since the start of the 30th, but three calendar days, so no
  // longer recent.
  EXPECT_FALSE(core::isRecent("2024-03-30", core::todayText(clock)));
}

// The clock stands at noon UTC on 10 May 2024, which makes 8 May the oldest recent date in the
// tests below.
class ReportTest : public coretest::UtcDocsTest {
 protected:
  ReportTest() : UtcDocsTest({2024, 5, 10, 12, 0}) {}
  // Runs SQL directly on the database's own connection, for rows and changes that the class's
  // methods do not offer. A failed ASSERT leaves only this helper, not the test that called it.
  void exec(StatsDb& db, const std::string& sql) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db.handle(), sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  }
};

// Without any rows the report still lists all 18 games with their titles, and the divisions by
// zero answers come out as plain zeros.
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
  // The arguments after the date are minutes, right and wrong.
  db.init(1, "addsub", "2024-05-07", 4, 30, 0);  // three days ago: totals and history, not the trend
  db.init(1, "addsub", "2024-05-08", 2, 8, 2);   // two days ago: recent
  db.init(1, "addsub", "2024-05-10", 3, 1, 1);
  db.init(1, "addsub", "2024-05-10", 1, 1, 0);
  db.init(1, "oldgame", "2024-05-11", 5, 2, 2);  // not one of the 18: totals only
  db.init(2, "addsub", "2024-05-10", 9, 9, 9);
  auto r = db.buildReport(1);
  // The totals take in all five rows of learner 1, oldgame too: 4 + 2 + 3 + 1 + 5 minutes, and 30
  // + 10 + 2 + 1 + 4 answers.
  EXPECT_EQ(r.totalTime, 15);
  EXPECT_EQ(r.totalAnswered, 47);
  // The last day played comes from oldgame, while addsub keeps its own last date further down.
  EXPECT_EQ(r.lastPlayed, "2024-05-11");
  const auto& a = r.lessons.at("addsub");
  EXPECT_EQ(a.right, 40);
  EXPECT_EQ(a.wrong, 3);
  EXPECT_EQ(a.min_played, 10);
  // The 30 right answers of 7 May are left out: 8 + 1 + 1 right and 2 + 1 + 0 wrong remain.
  EXPECT_EQ(a.rightRecent, 10);
  EXPECT_EQ(a.wrongRecent, 3);
  EXPECT_EQ(a.trend, 0);  // 10 of 13
  EXPECT_EQ(a.lastPlayed, "2024-05-10");
  // The history runs from the newest date to the oldest and keeps each row as its own entry, even
  // two of one day.
  ASSERT_EQ(a.history.size(), 4u);
  EXPECT_EQ(a.history[0].date, "2024-05-10");
  EXPECT_EQ(a.history[0].min_played, 3);  // rows of one date in the database's order
  EXPECT_EQ(a.history[1].min_played, 1);
  EXPECT_EQ(a.history[3].date, "2024-05-07");
  EXPECT_EQ(a.grade, "A");  // 40 of 43
  // 93 percent earns an A, but 43 answers are too few for satisfactory, which starts at 51.
  EXPECT_EQ(a.mastery, "Needs Improvement");
}

TEST_F(ReportTest, MasteredCountAndStars) {
  StatsDb db(docs, clock);
  db.init(3, "bingo", "2024-05-01", 1, 110, 11);
  db.init(3, "sight", "2024-05-01", 1, 100, 0);
  db.init(3, "sight", "2024-05-02", 1, 1, 0);
  // A row of another learner, which must not enter the 101 right answers checked below.
  db.init(1, "sight", "2024-05-02", 1, 1, 0);
  auto r = db.buildReport(3);
  EXPECT_EQ(r.mastered, "1 / 18");
  EXPECT_DOUBLE_EQ(r.subjectScore[1], 29.2);  // mastered 100 + satisfactory 75, over six
  // 101 answers without a mistake are just enough for five stars.
  EXPECT_EQ(db.getStarsSpecificLesson(3, "sight").stars, 5);
  EXPECT_EQ(db.getStarsSpecificLesson(3, "sight").right, 101);
  EXPECT_EQ(db.getStarsSpecificLesson(3, "sight").name, "Sight Words");
  auto all = db.getStars(3);
  EXPECT_EQ(all.size(), 18u);
  EXPECT_EQ(all.at("bingo").stars, 4.5);  // 110/121 = 0.909
  EXPECT_EQ(all.at("senses").stars, 0);
}

// Rows with values of the wrong kind or size must not spoil a report: counts stay at zero or
// above, and scores and stars stay within their ranges.
TEST_F(ReportTest, BadRowsGiveFiniteFigures) {
  StatsDb db(docs, clock);
  // Negative counts, NULL, text, fractions and impossible dates. The two large counts for compare
  // each fit into 64 bits, but their sum does not.
  exec(db, "INSERT INTO stats (uid, lesson, date, \"right\", wrong, min_played) VALUES "
           "(1, 'addsub', '2024-13-45', 5, -5, 1),"
           "(1, 'addsub', 'garbage', NULL, 3, NULL),"
           "(1, 'compare', '2024-05-01', 9000000000000000000, 9000000000000000000, 1),"
           "(1, 'sight', '2024-05-09', 'abc', '4', 2.5),"
           "(1, 'body', '2024-05-09', 1e300, -1e300, 'x')");
  exec(db, "INSERT INTO stickers (uid, image, x, y, sprite, ord) VALUES (1, 'nosuch', 'abc', 5, 1, 1),"
           "(1, '', '1', 2, 0, 2), (1, 'ok', '3', 'high', 0, 3)");
  auto r = db.buildReport(1);
  // Dates are compared as text here, and a letter sorts after a digit, so garbage beats every real
  // date.
  EXPECT_EQ(r.lastPlayed, "garbage");  // shown as stored
  EXPECT_GT(r.totalAnswered, 0);
  for (auto& [id, l] : r.lessons) {
    EXPECT_GE(l.right, 0);
    EXPECT_GE(l.wrong, 0);
    EXPECT_GE(l.min_played, 0);
  }
  const auto& add = r.lessons.at("addsub");
  EXPECT_EQ(add.right, 5);
  // The -5 counts as nothing and the 3 from the row with the NULL is kept. Neither row has a real
  // date, so neither is recent.
  EXPECT_EQ(add.wrong, 3);
  EXPECT_EQ(add.rightRecent, 0);
  // The text '4' is taken as the number 4, while 'abc' counts as 0.
  EXPECT_EQ(r.lessons.at("sight").wrong, 4);
  EXPECT_EQ(r.lessons.at("sight").rightRecent, 0);
  EXPECT_EQ(r.lessons.at("sight").wrongRecent, 4);
  for (double s : r.subjectScore) EXPECT_TRUE(std::isfinite(s) && s >= 0 && s <= 100) << s;
  for (auto& [id, s] : db.getStars(1)) {
    // Stars come in halves, so twice the value must be a whole number.
    EXPECT_TRUE(s.stars >= 0 && s.stars <= 5 && std::fmod(s.stars * 2, 1) == 0) << id << " " << s.stars;
  }
  // Adding the two counts as 64-bit integers would overflow, so these calls check that the share
  // still comes out right at the very end of the range. In the mastery call below it is nine
  // tenths.
  EXPECT_EQ(core::gradeFor(INT64_MAX, INT64_MAX), "F");  // half right
  EXPECT_EQ(core::gradeFor(INT64_MAX, 0), "A+");
  EXPECT_EQ(core::masteryFor(INT64_MAX, INT64_MAX / 9), "Mastered");
  EXPECT_EQ(core::starsFor(INT64_MAX, 0), 5);
  // Rows that cannot be placed are not handed out, and are kept.
  auto stickers = db.getStickers(1);
  ASSERT_EQ(stickers.size(), 1u);
  // x is handed out as text, so even 'abc' passes. The two stickers left out are the one with an
  // empty image and the one whose y is a word.
  EXPECT_EQ(stickers[0].image, "nosuch");
  EXPECT_EQ(stickers[0].x, "abc");
}


// ---- The monthly summary that the report reads ----------------------------------------------------

class SummaryTest : public ReportTest {
 protected:
  // The report read from the rows themselves: the summary counts as missing while a trigger is gone.
  core::LearnerReport fromRows(StatsDb& db, int uid) {
    // The savepoint makes the dropped trigger temporary, and unlike BEGIN it also works inside an
    // open transaction.
    exec(db, "SAVEPOINT rows; DROP TRIGGER stats_by_month_update");
    auto r = db.buildReport(uid);
    // ROLLBACK TO brings the trigger back but leaves the savepoint open; RELEASE is what closes
    // it.
    exec(db, "ROLLBACK TO rows; RELEASE rows");
    return r;
  }
  static void expectSame(const core::LearnerReport& a, const core::LearnerReport& b) {
    // The tuples hold references into the reports, so they cost no copies and are valid only while
    // both reports live, as they do in each comparison here.
    auto totals = [](const core::LearnerReport& r) {
      return std::tie(r.totalTime, r.totalAnswered, r.lastPlayed, r.mastered, r.subjectScore);
    };
    auto figures = [](const core::LessonReport& l) {
      return std::tie(l.right, l.wrong, l.min_played, l.rightRecent, l.wrongRecent, l.grade, l.mastery, l.trend,
                      l.lastPlayed);
    };
    auto entry = [](const core::HistoryEntry& h) { return std::tie(h.date, h.min_played, h.right, h.wrong); };
    EXPECT_EQ(totals(a), totals(b));
    ASSERT_EQ(a.lessons.size(), b.lessons.size());
    for (const auto& [id, l] : a.lessons) {
      SCOPED_TRACE(id);
      const auto& m = b.lessons.at(id);
      EXPECT_EQ(figures(l), figures(m));
      // The sizes must match before the loop, which uses the same index in both histories.
      // Comparing entry by entry makes the order count too.
      ASSERT_EQ(l.history.size(), m.history.size());
      for (size_t i = 0; i < l.history.size(); ++i) EXPECT_EQ(entry(l.history[i]), entry(m.history[i])) << i;
    }
  }
  // The learner's plain rows, and the entries their months hold.
  static std::pair<std::string, std::string> packedCounts(StatsDb& db, int uid) {
    // A row counts as plain when its lesson is text, its three counts are integers and its date
    // has the shape of a date. Only such rows are expected to have an entry in the summary.
    const std::string u = std::to_string(uid);
    // Each packed entry starts with a semicolon, so the length lost by removing the semicolons is
    // the number of entries. A learner without months gives a NULL sum, which becomes 0. Both
    // counts are returned as text and compared that way.
    return {coretest::scalar(db.handle(), "SELECT count(*) FROM stats WHERE uid = " + u +
                                              " AND typeof(lesson) = 'text' AND typeof(\"right\") = 'integer' AND "
                                              "typeof(wrong) = 'integer' AND typeof(min_played) = 'integer' AND "
                                              "typeof(date) = 'text' AND date GLOB "
                                              "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"),
            coretest::scalar(db.handle(), "SELECT ifnull(sum(length(rows) - length(replace(rows, ';', ''))), 0) "
                                          "FROM stats_by_month WHERE uid = " + u)};
  }
};

TEST_F(SummaryTest, TheReportReadsTheSummary) {
  StatsDb db(docs, clock);
  db.init(1, "addsub", "2024-05-09", 2, 7, 1);
  // After the leading 1 the entry holds right 7, wrong 1, 2 minutes and the day 09. The year and
  // month are not repeated in it.
  EXPECT_EQ(coretest::scalar(db.handle(), "SELECT rows FROM stats_by_month WHERE uid = 1"), ";1,7,1,2,09");
  // Proof that the figures come from it: a summary made to say otherwise is believed.
  exec(db, "UPDATE stats_by_month SET rows = ';1,8,1,2,09'");
  EXPECT_EQ(db.buildReport(1).lessons.at("addsub").right, 8);
  // The row itself still says 7, so the two ways of building a report can be told apart.
  EXPECT_EQ(fromRows(db, 1).lessons.at("addsub").right, 7);
}

// Every way the rows change, in a long seeded run: the summary keeps in step, and the report
// read through it is the report read from the rows, to the order of each history.
TEST_F(SummaryTest, KeepsInStepWithEveryWriteToTheRows) {
  StatsDb db(docs, clock);
  // The fixed seed makes a failing step come back when the same build is run again.
  std::mt19937 rng(7);
  const std::vector<std::string> games = {"addsub", "sight", "oldgame", "bingo"};
  // The dates lie inside and outside the recent days, in several months, in another year and in
  // the future, so that a changed date often moves a row to another month.
  const std::vector<std::string> dates = {"2024-05-10", "2024-05-09", "2024-05-01", "2024-04-30",
                                          "2023-12-31", "2024-05-08", "2024-06-02"};
  auto pick = [&](const auto& v) { return v[rng() % v.size()]; };
  // An id from 1 to 40 may belong to no row; the statement then changes nothing, which is a valid
  // step too.
  auto anyRow = [&] { return std::to_string(1 + rng() % 40); };
  for (int step = 0; step < 400; ++step) {
    const int uid = 1 + int(rng() % 2);
    const std::string game = pick(games);
    switch (rng() % 12) {
      case 0:
        db.startLesson(uid, game);
        break;
      case 1:
      case 2:
        // One to four answers, about two in three of them right.
        for (int k = int(rng() % 4); k >= 0; --k) db.addStat(uid, game, rng() % 3 ? "correct" : "wrong");
        break;
      case 3:
        db.minuteTick();
        break;
      case 4:
      case 5:
        db.init(uid, game, pick(dates), 1 + rng() % 5, rng() % 20, rng() % 6);
        break;
      case 6:
        // A new date can take the row's entry out of one month and put it into another.
        exec(db, "UPDATE stats SET date = '" + pick(dates) + "' WHERE id = " + anyRow());
        break;
      case 7:
        // Changes the game and the learner at once, so an entry may have to leave one learner's
        // summary and join the other's.
        exec(db, "UPDATE stats SET lesson = '" + game + "', uid = " + std::to_string(uid) + " WHERE id = " + anyRow());
        break;
      case 8:
        exec(db, "DELETE FROM stats WHERE id = " + anyRow());
        break;
      case 9:
        // A value of a kind the app never stores: the learner is read from the rows meanwhile.
        exec(db, rng() % 2 ? "UPDATE stats SET \"right\" = 'abc' WHERE id = " + anyRow()
                           : "UPDATE stats SET date = 'garbage', \"right\" = 3 WHERE id = " + anyRow());
        break;
      case 10:
        // Also mends rows that the previous case damaged, since it sets a number and a real date
        // again: id 8 gets 2024-05-09 and id 9 gets 2024-05-01.
        exec(db, "UPDATE stats SET \"right\" = 4, date = '2024-05-0' || (1 + id % 9) WHERE id = " + anyRow());
        break;
      default:
        // Rare on purpose, so rows can pile up between deletions. The clock moves by a quarter of
        // a day, so over the run today changes and rows drop out of the recent days.
        if (rng() % 8 == 0) db.deleteUser(uid);
        if (rng() % 4 == 0) clock.advance(6 * 3600);
        break;
    }
    // The tables are read directly below, so whatever the database object still holds back has to
    // be written first.
    db.flush();
    // Both learners are checked after every step, because one step can move a row from one to the
    // other.
    for (int u = 1; u <= 2; ++u) {
      SCOPED_TRACE("step " + std::to_string(step) + ", learner " + std::to_string(u));
      auto [plain, packed] = packedCounts(db, u);
      // This holds for damaged rows as well: they are missing from both counts.
      ASSERT_EQ(packed, plain);
      expectSame(db.buildReport(u), fromRows(db, u));
      // A failed ASSERT inside expectSame returns only from that helper. Without this line the run
      // would go on and repeat the failure for hundreds of steps.
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(SummaryTest, AnOlderFileGetsItsSummaryFromItsRows) {
  {
    // As an earlier version left it: the two tables and their rows, no summary.
    sqlite3* h = nullptr;
    // The file is made with plain SQLite calls under the name that StatsDb opens, and is closed
    // again before StatsDb gets to it.
    ASSERT_EQ(sqlite3_open(path("data.db").c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h,
                           "CREATE TABLE stats (id INTEGER PRIMARY KEY, uid INTEGER, lesson TEXT, date TEXT, "
                           "\"right\" INTEGER, wrong INTEGER, min_played INTEGER);"
                           "CREATE TABLE stickers (id INTEGER PRIMARY KEY, uid INTEGER, image TEXT, x TEXT, "
                           "y INTEGER, sprite INTEGER, ord INTEGER);"
                           "INSERT INTO stats (uid, lesson, date, \"right\", wrong, min_played) VALUES "
                           "(1, 'addsub', '2024-05-10', 3, 1, 2), (1, 'addsub', '2024-04-02', 9, 0, 4), "
                           "(1, 'sight', '2024-05-10', 1, 1, 1), (1, 'addsub', '2024-05-10', 2, 2, 1), "
                           "(2, 'bingo', '2024-05-09', 5, 0, 3), (1, 'oldgame', '2024-05-11', 1, 0, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
  }
  {
    StatsDb db(docs, clock);
    // Six rows make five groups of learner, game and month: the two addsub rows of May share one,
    // and the April row has its own.
    EXPECT_EQ(coretest::scalar(db.handle(), "SELECT count(*) FROM stats_by_month"), "5");
    for (int u = 1; u <= 2; ++u) expectSame(db.buildReport(u), fromRows(db, u));
    EXPECT_EQ(db.buildReport(1).lessons.at("addsub").history.size(), 3u);
    // A summary found incomplete (a trigger dropped, rows changed since) is made afresh.
    exec(db, "DROP TRIGGER stats_by_month_insert; INSERT INTO stats (uid, lesson, date, \"right\", wrong, "
             "min_played) VALUES (1, 'addsub', '2024-05-10', 7, 7, 7)");
  }
  {
    // The block above has closed the database, so this is a fresh opening, and that is when the
    // summary is checked and rebuilt.
    StatsDb db(docs, clock);
    // Learner 1 had five rows, and the one inserted without its trigger makes six.
    EXPECT_EQ(packedCounts(db, 1).second, "6");
    expectSame(db.buildReport(1), fromRows(db, 1));
    // 3 + 9 + 2 + 7, so the row that the missing trigger did not see is counted.
    EXPECT_EQ(db.buildReport(1).lessons.at("addsub").right, 21);
    // Its table gone, the triggers left would refuse every row: the file is still used and mended.
    exec(db, "DROP TABLE stats_by_month");
  }
  StatsDb db(docs, clock);
  // A missing summary is no reason to give up the file: it is neither set aside nor replaced by a
  // database in memory.
  EXPECT_TRUE(db.movedAside().empty());
  EXPECT_FALSE(db.inMemoryFallback());
  // Seven rows exist by now, so a new one with id 8 shows that the old rows are still there and
  // that inserting works again.
  EXPECT_EQ(db.startLesson(1, "sight"), 8);
  expectSame(db.buildReport(1), fromRows(db, 1));
  EXPECT_EQ(db.buildReport(1).lessons.at("sight").history.size(), 2u);
}

}  // namespace
