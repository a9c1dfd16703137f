// The Progress Report over the running app: the figures of a seeded history as the screen shows
// them, an empty learner, the drop-down, the lesson detail, "recent" by calendar day, bad rows,
// and the back stack.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "core/stats.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/widgets/progress_ring.h"
#include "engine/widgets/scroll_view.h"
#include "kit/text.h"
#include "screens/report/progress_report.h"
#include "tests/screens/menu_fixture.h"

namespace {

using menutest::Menu;
using screens::ProgressReport;

// Must stay the day the harness clock gives, because rows stamped with it have to count as played
// today. With a clock three days ahead, the trends of addsub and bingo would fall to 0.
constexpr const char* kToday = "2026-06-01";  // the harness's day (a Monday)

// The three numbers after the date are minutes, right answers and wrong answers. For learner 1
// they add up to the totals checked below: 2 + 4 + 3 + 1 = 10 minutes and 121 + 20 + 10 + 12 = 163
// answers. The name "NA" marks a place without a learner. Changing a row shifts totals, grades and
// trends in several tests.
void seedHistory(core::Services& s) {
  s.store().setValue("profile_name_1", "Student");
  s.store().setValue("profile_name_2", "Bo");
  s.store().setValue("profile_name_3", "NA");
  s.store().setValue("profile_name_4", "Cy");
  core::StatsDb& db = s.stats();
  db.init(1, "addsub", kToday, 2, 109, 12);        // 121 answers, 90.1 %: Mastered, A-
  db.init(1, "compare", "2026-05-28", 4, 20, 0);   // four days ago: not recent
  db.init(1, "compare", "2026-05-30", 3, 5, 5);    // two days ago: recent
  db.init(1, "bingo", kToday, 1, 0, 12);           // answers, none right
  db.init(2, "patterns", kToday, 9, 50, 50);       // another learner's rows count for nobody else
}

// Gives one comparable string for a label or a picture. A null object becomes "<missing>", so a
// lookup that fails shows up as a readable mismatch and not as a crash. Styled text is asked for
// its face first; whatever is no text falls through to describe(), which for a picture is its
// path.
std::string textOf(const eng::DisplayObject* o) {
  if (!o) return "<missing>";
  if (auto* s = dynamic_cast<const zarn::StyledText*>(o)) return s->face() ? s->face()->text() : "";
  if (auto* t = dynamic_cast<const eng::Text*>(o)) return t->text();
  return o->describe();
}

// Walks the tree depth first and appends in child order. The same string can turn up more than
// once, so callers should test for presence and not count.
void collectTexts(const eng::DisplayObject* o, std::vector<std::string>& out) {
  if (auto* t = dynamic_cast<const eng::Text*>(o)) out.push_back(t->text());
  if (auto* g = dynamic_cast<const eng::Group*>(o))
    for (const auto& c : g->children()) collectTexts(c.get(), out);
}

// Compares whole strings, so a label that merely contains the text does not match.
bool shows(const eng::DisplayObject* root, const std::string& text) {
  std::vector<std::string> all;
  collectTexts(root, all);
  for (const auto& t : all)
    if (t == text) return true;
  return false;
}

// Each test gets its own running menu with the seeded history. The open report and the back
// history are reached through free functions and not through the menu, so the fixture has to tidy
// them itself.
class ReportTest : public ::testing::Test {
 protected:
  // Static because it is called while m is still being constructed.
  static menutest::MenuOpts opts() {
    menutest::MenuOpts o;
    o.seed = seedHistory;
    return o;
  }
  ReportTest() : m(opts()) {}
  // The body runs before m is destroyed, so the report closes while its engine still exists. The
  // frame lets the close finish, and clearing the history keeps entries from reaching the next
  // test. A test that has already closed the report finds a null pointer here and skips the close.
  ~ReportTest() override {
    if (auto* r = screens::openProgressReport()) r->close();
    m.h().frames(1);
    core::clearBackHistory();
  }
  // Returns with the rows and the exit visible and ready for taps. Tests that check the first 250
  // ms must call showProgressReport() themselves.
  ProgressReport* open() {
    screens::showProgressReport();
    m.h().advance(300);  // past the 250 ms in which the headings, rows and exit appear
    return screens::openProgressReport();
  }
  std::string text(const std::string& name) { return textOf(m.obj(name)); }
  // The count runs from the start of the harness, so tests take it before and after a step and
  // compare the difference.
  int clicks() {
    int n = 0;
    for (const auto& p : m.h().audio().plays()) n += p.path == "sounds/click.mp3";
    return n;
  }
  Menu m;
};

TEST_F(ReportTest, TheSeededHistoryShowsItsFigures) {
  ProgressReport* r = open();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->shown(), 1);
  EXPECT_EQ(text("reportTitle"), "Progress Report");
  EXPECT_EQ(text("reportDropdownLabel"), "Student");
  EXPECT_EQ(text("reportMastered"), "Topics Mastered: 1 / 18");
  EXPECT_EQ(text("reportTime"), "Total Time: 10 minutes");
  EXPECT_EQ(text("reportAnswered"), "Questions Answered: 163");

  // Math: addsub 100 and compare 20 x 25/30, over six games.
  struct Ring {
    const char* subject;
    const char* shown;
    float fraction;
  };
  // The Math score is (100 + 16.67) / 6 = 19.44, shown with one decimal as 19.4%. Language stays
  // at 0% although bingo has 12 answers, since none of them is right.
  for (const Ring& c : {Ring{"Math", "19.4%", 0.194f}, Ring{"Language", "0%", 0}, Ring{"Science", "0%", 0}}) {
    EXPECT_EQ(text(std::string("score_") + c.subject), c.shown) << c.subject;
    EXPECT_EQ(text(std::string("subject_") + c.subject), c.subject);
    auto* ring = dynamic_cast<eng::ProgressRing*>(m.obj(std::string("ring_") + c.subject));
    ASSERT_NE(ring, nullptr);
    // The ring is set from the rounded score: the unrounded 0.1944 would miss 0.194 by 0.0004,
    // more than the tolerance allows.
    EXPECT_NEAR(ring->target(), c.fraction, 1e-4) << c.subject;
    EXPECT_NEAR(ring->radius(), 120, 1e-4);
  }

  struct Row {
    const char* game;
    const char* grade;
    const char* status;
    int trend;
  };
  const std::vector<Row> rows = {
      {"addsub", "A-", "Mastered", 2},
      {"compare", "B", "Needs Improvement", -2},  // 25 of 30; recent only 5 of 10
      {"bingo", "F", "Needs Practice", -2},
      {"senses", "--", "Not Started", 0},
      {"patterns", "--", "Not Started", 0},  // learner 2's rows stay learner 2's
  };
  for (const Row& c : rows) {
    EXPECT_EQ(text(std::string("rowTitle_") + c.game), core::lessonTitles().at(c.game));
    EXPECT_EQ(text(std::string("rowGrade_") + c.game), c.grade) << c.game;
    EXPECT_EQ(text(std::string("rowStatus_") + c.game), c.status) << c.game;
    // The trend is visible only as a picture, so its number is read back from the file name. For
    // compare the recent 5 of 10 (50%) lies far below the overall 25 of 30 (83%), which gives -2.
    EXPECT_EQ(m.obj(std::string("rowTrend_") + c.game)->describe(),
              "images/core/trend/" + std::to_string(c.trend) + ".png")
        << c.game;
  }
}

// Shows the report directly, because open() would already skip the delay being tested.
TEST_F(ReportTest, RowsStandInTitleOrderWithAlternatingOpacityAndAppearLate) {
  screens::showProgressReport();
  m.h().frames(1);
  EXPECT_FALSE(m.obj("row_senses")->isVisible);
  EXPECT_FALSE(m.obj("reportExit")->isVisible);
  EXPECT_NEAR(m.obj("score_Math")->alpha, 0, 1e-6);  // fades in from 200 ms to 600 ms
  auto* ring = dynamic_cast<eng::ProgressRing*>(m.obj("ring_Math"));
  m.h().advance(600);
  // Half of 0.194 is 0.097. The tolerance leaves room for the one frame that ran before the 600
  // ms.
  EXPECT_NEAR(ring->value(), 0.194f * 0.5f, 0.01f);  // half-way through its 1200 ms
  EXPECT_NEAR(m.obj("score_Math")->alpha, 1, 1e-6);
  EXPECT_NEAR(m.obj("subject_Math")->alpha, 1, 1e-6);
  EXPECT_TRUE(m.obj("row_senses")->isVisible);
  EXPECT_TRUE(m.obj("reportExit")->isVisible);
  const auto& ids = core::lessonIds();
  float lastY = -1e9f;
  for (size_t k = 0; k < ids.size(); ++k) {
    auto* row = m.obj("row_" + ids[k]);
    ASSERT_NE(row, nullptr) << ids[k];
    if (k > 0) {
      EXPECT_NEAR(row->y - lastY, 135, 1e-3) << ids[k];
    }
    lastY = row->y;
    // Rows at even positions, counted from 0, have a back of 0.5 and those at odd positions 0.4. A
    // new lesson in the middle of the order therefore flips the opacity of the rows after it.
    EXPECT_NEAR(m.obj("rowBack_" + ids[k])->alpha, k % 2 == 0 ? 0.5f : 0.4f, 1e-6) << ids[k];
  }
  // The view scrolls to its last row.
  auto& view = screens::openProgressReport()->content();
  // Rows stand 135 apart, so half a row is 67.5. The content must reach at least 70 below the last
  // row's centre, or that row could not be scrolled fully into view.
  EXPECT_GE(view.maxScrollY() + view.height(), lastY + 70);
}

// Choosing a learner starts the appearance delay again. The exit is first confirmed visible, so
// finding it hidden afterwards proves a second hiding and not a leftover of the first.
TEST_F(ReportTest, ChoosingAnotherLearnerHidesTheExitPictureForItsQuarterSecondToo) {
  ProgressReport* r = open();
  m.h().advance(300);
  ASSERT_TRUE(m.obj("reportExit")->isVisible);
  r->toggleList();
  m.h().frames(1);
  m.tapObj("reportChoice_4");
  m.h().frames(1);
  EXPECT_FALSE(m.obj("reportExit")->isVisible);
  EXPECT_FALSE(m.obj("row_senses")->isVisible);
  m.h().advance(260);
  EXPECT_TRUE(m.obj("reportExit")->isVisible);
  EXPECT_TRUE(m.obj("row_senses")->isVisible);
}

// Learner 4 has a name but no rows in the statistics, so each sum is empty. The report must give
// zeros, dashes and the flat trend 0 and must not divide by zero answers.
TEST_F(ReportTest, ALearnerWithoutRowsReadsZeroEverywhere) {
  ProgressReport* r = open();
  r->toggleList();
  EXPECT_EQ(r->listed(), (std::vector<int>{2, 4}));  // "NA" and the learner shown are not listed
  m.h().frames(1);
  m.tapObj("reportChoice_4");
  m.h().advance(300);
  EXPECT_EQ(r->shown(), 4);
  EXPECT_FALSE(r->listOpen());
  // The choice belongs to the report alone; changing the app's learner here would switch the menu
  // behind it as well.
  EXPECT_EQ(core::profile::currentId, 1);  // the app's learner stays
  EXPECT_EQ(text("reportDropdownLabel"), "Cy");
  EXPECT_EQ(text("reportTime"), "Total Time: 0 minutes");
  EXPECT_EQ(text("reportMastered"), "Topics Mastered: 0 / 18");
  EXPECT_EQ(text("reportAnswered"), "Questions Answered: 0");
  for (const auto& s : core::subjectNames) EXPECT_EQ(text("score_" + s), "0%");
  for (const auto& id : core::lessonIds()) {
    EXPECT_EQ(text("rowGrade_" + id), "--");
    EXPECT_EQ(text("rowStatus_" + id), "Not Started");
    EXPECT_EQ(m.obj("rowTrend_" + id)->describe(), "images/core/trend/0.png");
  }
  // Learner 1 is now in the list; learner 4 is not.
  r->toggleList();
  // The list is rebuilt at each opening from the learner now shown, in order of learner number.
  EXPECT_EQ(r->listed(), (std::vector<int>{1, 2}));
}

TEST_F(ReportTest, TheDropDownTogglesAndPlaysTheClick) {
  ProgressReport* r = open();
  const int before = clicks();
  m.tapObj("reportDropdown");
  EXPECT_TRUE(r->listOpen());
  ASSERT_NE(m.obj("reportChoice_2"), nullptr);
  EXPECT_NEAR(m.obj("reportChoice_2")->y - m.obj("reportDropdown")->y, 88, 1e-3);
  // Choices stand 88 apart below the button. Learner 4 is at 2 x 88 = 176 and not at 3 x 88,
  // because the unused place 3 leaves no gap.
  EXPECT_NEAR(m.obj("reportChoice_4")->y - m.obj("reportDropdown")->y, 176, 1e-3);
  m.tapObj("reportDropdown");
  EXPECT_FALSE(r->listOpen());
  EXPECT_EQ(m.obj("reportChoice_2"), nullptr);
  // Opening and closing each play one click.
  EXPECT_EQ(clicks() - before, 2);
}

// The heading sums the visits: 3 + 4 = 7 minutes and 25 of 30 right, 83.3% shown as 83%. The lines
// below grade each visit by itself, so 5 right and 5 wrong reads F although the lesson as a whole
// has a B.
TEST_F(ReportTest, TheLessonDetailListsEveryVisitNewestFirst) {
  ProgressReport* r = open();
  r->showLessonDetail("compare");
  m.h().frames(1);
  ASSERT_NE(r->detail(), nullptr);
  EXPECT_EQ(text("detailTitle"), "Student - " + core::lessonTitles().at("compare"));
  EXPECT_EQ(text("detailGrade"), "Grade: B");
  // The grade moves 200 to the left to make room for the percentage beside it; without a
  // percentage it stays in the middle, as the bingo detail shows.
  EXPECT_NEAR(m.obj("detailGrade")->x, screenMiddleX - 200, 1e-3);
  EXPECT_EQ(text("detailCorrect"), "Correct: 83%  ");
  EXPECT_EQ(text("detailTime"), "Time Played: 7 minutes");
  EXPECT_EQ(text("detailLast"), "Last Played: Sat, May 30");
  const std::vector<std::vector<std::string>> lines = {{"2026-05-30", "3 minutes", "5/5", "F"},
                                                       {"2026-05-28", "4 minutes", "20/0", "A+"}};
  for (size_t n = 0; n < lines.size(); ++n)
    for (size_t k = 0; k < 4; ++k)
      EXPECT_EQ(text("line" + std::to_string(n) + "_" + std::to_string(k)), lines[n][k]) << n << "," << k;
  EXPECT_EQ(m.obj("line2_0"), nullptr);
}

TEST_F(ReportTest, TheDetailOfAGameWithoutRightAnswersOrWithoutVisits) {
  ProgressReport* r = open();
  r->showLessonDetail("bingo");
  m.h().frames(1);
  EXPECT_EQ(text("detailGrade"), "Grade: F");
  EXPECT_NEAR(m.obj("detailGrade")->x, screenMiddleX, 1e-3);
  // With no right answer correctPercent() gives no value, so the label is left out altogether and
  // does not read 0%.
  EXPECT_EQ(m.obj("detailCorrect"), nullptr);
  // Closed first so that the lookups by name below can find the second detail alone.
  r->detail()->close();
  r->showLessonDetail("senses");
  m.h().frames(1);
  EXPECT_EQ(text("detailGrade"), "Grade: --");
  EXPECT_EQ(text("detailTime"), "Time Played: 0 minutes");
  EXPECT_EQ(m.obj("detailLast"), nullptr);
  EXPECT_EQ(m.obj("line0_0"), nullptr);
}

// Both gestures start on the same row, so the row has to hand a drag over to the scroll view and
// keep a tap for itself.
TEST_F(ReportTest, ATapOnARowOpensItsDetailAndADragScrollsInstead) {
  ProgressReport* r = open();
  eng::Vec2 p = m.at("row_senses");
  m.h().drag(1, {p.x, p.y}, {p.x, p.y - 120}, 6);
  EXPECT_EQ(r->detail(), nullptr);
  EXPECT_GT(r->content().scrollY(), 50);
  m.h().advance(2000);  // the glide settles
  // The row has moved with the scroll, so its position must be read again before the tap.
  p = m.at("row_senses");
  const int before = clicks();
  m.h().tap(p.x + 100, p.y);
  ASSERT_NE(r->detail(), nullptr);
  EXPECT_EQ(text("detailTitle"), "Student - " + core::lessonTitles().at("senses"));
  EXPECT_EQ(clicks() - before, 1);
  // The tapped row lights up to 0.8 and is back at its own 0.5 within 700 ms.
  EXPECT_NEAR(m.obj("rowBack_senses")->alpha, 0.8f, 1e-6);
  m.h().advance(700);
  EXPECT_NEAR(m.obj("rowBack_senses")->alpha, 0.5f, 1e-6);
}

// The report and the detail each put one entry on the back history, and the key takes the newest.
// The detail is gone at once; the report is checked after one more frame.
TEST_F(ReportTest, TheBackKeyClosesTheDetailThenTheReport) {
  ProgressReport* r = open();
  ASSERT_EQ(core::backHistory().size(), 1u);
  r->showLessonDetail("addsub");
  ASSERT_EQ(core::backHistory().size(), 2u);
  EXPECT_TRUE(m.h().key("back"));
  EXPECT_EQ(r->detail(), nullptr);
  EXPECT_EQ(m.obj("lessonDetail"), nullptr);
  EXPECT_EQ(screens::openProgressReport(), r);  // the report is as it was
  EXPECT_EQ(text("reportMastered"), "Topics Mastered: 1 / 18");
  EXPECT_TRUE(m.h().key("back"));
  m.h().frames(1);
  EXPECT_EQ(screens::openProgressReport(), nullptr);
  EXPECT_EQ(m.obj("progressReport"), nullptr);
  EXPECT_TRUE(core::backHistory().empty());
}

// The touch point near the left edge lies on the backdrop, which must be the topmost object there
// so that the menu below gets nothing.
TEST_F(ReportTest, TheExitClosesOnceAndTheBackdropSwallowsTouches) {
  ProgressReport* r = open();
  EXPECT_EQ(m.h().topmostAt(screenLeft + 5, screenTop + 160), m.obj("reportBackdrop"));
  auto outer = std::make_unique<core::BackEntry>([](const eng::TouchEvent&) { return true; });
  // An entry opened later on top: the report's close must remove its own entry only.
  const int before = clicks();
  m.tapObj("reportExit");
  EXPECT_TRUE(r->closed());
  EXPECT_EQ(clicks() - before, 1);
  // The report's entry is the older one, at the bottom. Popping the last entry would remove the
  // wrong one, which the comparison of ids would reveal.
  ASSERT_EQ(core::backHistory().size(), 1u);
  EXPECT_EQ(core::backHistory()[0].id, outer->id());
  // A second close must do nothing: no further click and no further entry taken from the history.
  r->close();
  EXPECT_EQ(core::backHistory().size(), 1u);
  EXPECT_EQ(clicks() - before, 1);
}

// Answers late on the harness's day: the row of two days before still counts as recent, the one
// of three days before no longer does.
TEST(ReportRecent, RecentMeansTodayAndTheTwoDaysBefore) {
  struct Case {
    const char* now;
    const char* date;
    int trend;
  };
  // Days are compared by calendar and not by elapsed hours. One second, from 23:59:59 to 00:00:00,
  // turns the trend of the same row from 2 to 0. A lesson whose rows are all too old shows 0 even
  // with ten right answers.
  for (const Case& c : {Case{"2026-06-01 23:59:59", "2026-05-30", 2}, Case{"2026-06-01 00:00:01", "2026-05-30", 2},
                        Case{"2026-06-01 23:59:59", "2026-05-29", 0}, Case{"2026-06-02 00:00:00", "2026-05-30", 0}}) {
    eng::testing::HarnessOpts ho;
    ho.now = c.now;
    eng::testing::Harness h(ho);
    core::Services services(h.documents(), h.clock());
    services.stats().init(1, "sight", c.date, 1, 10, 0);
    screens::showProgressReport();
    h.frames(1);
    auto* pic = h.find("rowTrend_sight");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->describe(), "images/core/trend/" + std::to_string(c.trend) + ".png") << c.now << " " << c.date;
    // The report must be gone before the harness and the services of this round are destroyed.
    screens::openProgressReport()->close();
    h.frames(1);
    core::clearBackHistory();
  }
}

// Bad rows: NULL, negative and huge counts and dates that do not parse still give a report.
TEST(ReportBadRows, EveryNumberShownIsFinite) {
  eng::testing::Harness h;
  core::Services services(h.documents(), h.clock());
  core::StatsDb& db = services.stats();
  db.init(1, "addsub", "2024-13-45", 1, 5, -5);
  db.init(1, "addsub", "garbage", 1, 3, 1);
  // Right and wrong together make 1.8e19, above the largest int64_t of about 9.2e18, so a plain
  // sum would overflow.
  db.init(1, "compare", "2024-05-01", 1, 9000000000000000000LL, 9000000000000000000LL);
  // Written as SQL so that the date, the right answers and the minutes are real NULLs.
  ASSERT_EQ(sqlite3_exec(db.handle(), "INSERT INTO stats(uid, lesson, date, right, wrong, min_played) "
                                      "VALUES (1, 'addsub', NULL, NULL, 3, NULL)",
                         nullptr, nullptr, nullptr),
            0);
  screens::showProgressReport();
  h.frames(10);
  ProgressReport* r = screens::openProgressReport();
  ASSERT_NE(r, nullptr);
  std::vector<std::string> all;
  collectTexts(&r->group(), all);
  for (const auto& t : all) {
    // A plain substring search: a lesson title containing these letters would fail here too.
    EXPECT_EQ(t.find("nan"), std::string::npos) << t;
    EXPECT_EQ(t.find("inf"), std::string::npos) << t;
  }
  const std::string answered = textOf(h.find("reportAnswered"));
  ASSERT_EQ(answered.rfind("Questions Answered: ", 0), 0u);
  // The prefix is 20 characters long, so index 20 is the first character of the number. A total
  // that had wrapped to a negative value would put a minus sign there.
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(answered[20]))) << answered;
  for (const auto& s : core::subjectNames) {
    auto* ring = dynamic_cast<eng::ProgressRing*>(h.find("ring_" + s));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(std::isfinite(ring->target()));
  }
  r->showLessonDetail("addsub");
  h.frames(1);
  ASSERT_NE(r->detail(), nullptr);
  // A date that does not parse is listed as it was stored, so the visit is not lost.
  EXPECT_TRUE(shows(&r->detail()->group(), "garbage"));
  r->close();
  h.frames(1);
  core::clearBackHistory();
}

TEST(ReportTexts, ScoresPercentagesAndDates) {
  struct Score {
    double v;
    const char* shown;
  };
  // One decimal at most, and none when it would be zero: 19.999 rounds to 20.0 and reads 20%. NaN
  // reads as 0%.
  for (const Score& c : {Score{37.5, "37.5%"}, Score{100, "100%"}, Score{16.7, "16.7%"}, Score{0, "0%"},
                         Score{19.999, "20%"}, Score{NAN, "0%"}})
    EXPECT_EQ(screens::scoreText(c.v), c.shown) << c.v;

  struct Pct {
    int64_t right, wrong;
    std::optional<int64_t> p;
  };
  // Halves round up: 1 of 8 is 12.5% and gives 13. No right answers gives no value, whatever the
  // wrong count. The last case must reach 50 although right + wrong does not fit in int64_t.
  for (const Pct& c : {Pct{1, 7, 13}, Pct{25, 5, 83}, Pct{5, 5, 50}, Pct{0, 12, std::nullopt}, Pct{0, 0, std::nullopt},
                       Pct{3, 0, 100}, Pct{INT64_MAX, INT64_MAX, 50}})
    EXPECT_EQ(screens::correctPercent(c.right, c.wrong), c.p) << c.right << "/" << c.wrong;

  struct Date {
    const char* stored;
    const char* shown;
  };
  // The weekday is worked out from the date, leap day included. A text that is no real date, such
  // as month 13, comes back unchanged.
  for (const Date& c : {Date{"2024-05-01", "Wed, May 01"}, Date{"2026-06-01", "Mon, Jun 01"},
                        Date{"2024-02-29", "Thu, Feb 29"}, Date{"2000-01-01", "Sat, Jan 01"},
                        Date{"2024-13-45", "2024-13-45"}, Date{"garbage", "garbage"}, Date{"", ""}})
    EXPECT_EQ(screens::lastPlayedText(c.stored), c.shown) << c.stored;
}

}  // namespace
