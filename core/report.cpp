// Star ratings and the progress report's figures, computed afresh from the database each time.
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "core/log.h"
#include "core/stats.h"

namespace core {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

int64_t sat(int64_t a, int64_t b) {
  int64_t r;
  return __builtin_add_overflow(a, b, &r) ? kMax : r;
}

// Right answers and all answers; when their sum would overflow both are halved, so the ratio holds.
struct Counts {
  int64_t right, n;
};
Counts counts(int64_t right, int64_t wrong) {
  right = std::max<int64_t>(right, 0);
  wrong = std::max<int64_t>(wrong, 0);
  int64_t n;
  while (__builtin_add_overflow(right, wrong, &n)) {
    right /= 2;
    wrong /= 2;
  }
  return {right, n};
}

// right / n >= pct / 100, exactly (counts may be near the 64-bit limit).
bool atLeast(int64_t right, int64_t n, int pct) {
#ifdef __SIZEOF_INT128__
  return static_cast<__int128>(right) * 100 >= static_cast<__int128>(n) * pct;
#else
  return static_cast<long double>(right) * 100 >= static_cast<long double>(n) * pct;
#endif
}

// A stored count: NULL, negative or text counts as 0; a fraction is cut; huge values saturate.
int64_t countAt(sqlite3_stmt* s, int c) {
  int64_t v = sqlite3_column_int64(s, c);
  return v < 0 ? 0 : v;
}

}  // namespace

// ---- Game lists --------------------------------------------------------------------------------

const std::vector<std::string>& lessonIds() {
  static const std::vector<std::string> ids = {
      "senses", "addsub",    "animals", "body",       "compare", "compound", "contractions", "dinosaurs", "fractions",
      "geography", "ordering", "patterns", "photosynth", "sight", "counting", "spelling",     "verbnoun",  "bingo"};
  return ids;
}

const std::map<std::string, std::string>& lessonTitles() {
  static const std::map<std::string, std::string> t = {
      {"senses", "5 Senses"},       {"addsub", "Add & Subtract"},      {"animals", "Animals"},
      {"body", "Body Parts"},       {"compare", "Compare Numbers"},    {"compound", "Compound Words"},
      {"contractions", "Contractions"}, {"dinosaurs", "Dinosaurs & Fossils"}, {"fractions", "Fractions"},
      {"geography", "Geography"},   {"ordering", "Ordering"},          {"patterns", "Patterns"},
      {"photosynth", "Photosynthesis"}, {"sight", "Sight Words"},      {"counting", "Skip Counting"},
      {"spelling", "Spelling"},     {"verbnoun", "Verbs, Nouns, Adjs"}, {"bingo", "Word Bingo"}};
  return t;
}

bool isLessonId(const std::string& id) { return lessonTitles().count(id) != 0; }

const std::map<std::string, std::vector<std::string>>& subjectLessons() {
  static const std::map<std::string, std::vector<std::string>> s = {
      {"Math", {"addsub", "compare", "fractions", "ordering", "patterns", "counting"}},
      {"Language", {"compound", "contractions", "sight", "spelling", "verbnoun", "bingo"}},
      {"Science", {"senses", "animals", "body", "dinosaurs", "geography", "photosynth"}}};
  return s;
}

// ---- Rules -------------------------------------------------------------------------------------

double starsFor(int64_t rightCount, int64_t wrongCount) {
  auto [right, n] = counts(rightCount, wrongCount);
  if (n == 0) return 0;
  // The most the ratio may count for, in hundredths, by the number of answers.
  int cap = n > 100 ? 100 : n > 80 ? 91 : n > 75 ? 83 : n > 65 ? 65 : n > 45 ? 50 : n > 25 ? 40 : 30;
  static const std::pair<int, double> rows[] = {{95, 5},   {90, 4.5}, {82, 4}, {78, 3.5}, {72, 3},
                                                {68, 2.5}, {62, 2},   {50, 1.5}, {40, 1}, {30, 0.5}};
  for (auto [t, stars] : rows) {
    if (cap >= t && atLeast(right, n, t)) return stars;
  }
  return 0;
}

std::vector<std::string> starPictures(double stars) {
  std::vector<std::string> out;
  double s = stars;
  for (int i = 0; i < 5; ++i) {
    if (s >= 1) {
      out.push_back("star_full");
      s -= 1;
    } else if (s >= 0.5) {
      out.push_back("star_half");
      s -= 0.5;
    } else {
      out.push_back("star_empty");
    }
  }
  return out;
}

std::string gradeFor(int64_t rightCount, int64_t wrongCount) {
  auto [right, n] = counts(rightCount, wrongCount);
  if (n < 10) return "--";
  static const std::pair<int, const char*> rows[] = {{98, "A+"}, {93, "A"}, {90, "A-"}, {88, "B+"}, {83, "B"},
                                                     {80, "B-"}, {78, "C+"}, {73, "C"}, {70, "C-"}, {68, "D+"},
                                                     {63, "D"},  {60, "D-"}};
  for (auto [t, g] : rows) {
    if (atLeast(right, n, t)) return g;
  }
  return "F";
}

std::string masteryFor(int64_t rightCount, int64_t wrongCount) {
  auto [right, n] = counts(rightCount, wrongCount);
  if (n <= 5) return "Not Started";
  if (n > 120 && atLeast(right, n, 90)) return "Mastered";
  if (n > 50 && atLeast(right, n, 80)) return "Satisfactory";
  if (n > 25 && atLeast(right, n, 70)) return "Needs Improvement";
  return "Needs Practice";
}

int trendFor(int64_t rightCount, int64_t wrongCount) {
  auto [right, n] = counts(rightCount, wrongCount);
  if (n < 10) return 0;
  if (atLeast(right, n, 90)) return 2;
  if (atLeast(right, n, 80)) return 1;
  if (atLeast(right, n, 70)) return 0;
  if (atLeast(right, n, 60)) return -1;
  return -2;
}

double subjectScoreFor(const std::string& subject, const std::map<std::string, LessonReport>& lessons) {
  auto it = subjectLessons().find(subject);
  if (it == subjectLessons().end()) return 0;
  double sum = 0;
  for (const auto& id : it->second) {
    auto l = lessons.find(id);
    if (l == lessons.end()) continue;
    const LessonReport& r = l->second;
    double points = 0;
    if (r.mastery == "Mastered") {
      points = 100;
    } else if (r.mastery == "Satisfactory") {
      points = 75;
    } else if (r.right > 0) {
      auto [right, n] = counts(r.right, r.wrong);
      double ratio = n > 0 ? double(right) / double(n) : 0;
      points = n > 80 ? 50 * ratio : n > 60 ? 40 * ratio : n > 40 ? 30 * ratio : n > 20 ? 20 * ratio : 10 * ratio;
    }
    sum += points / 6;
  }
  return std::floor(sum * 10 + 0.5) / 10;
}

std::string formatMinutes(int64_t m) {
  if (m <= 0) return "0 minutes";
  int64_t h = m / 60, k = m % 60;
  std::string mins = std::to_string(k) + (k == 1 ? " minute" : " minutes");
  if (h > 0) return std::to_string(h) + (h == 1 ? " hour" : " hours") + ", " + mins;
  return mins;
}

// ---- Dates -------------------------------------------------------------------------------------

std::string dateText(const std::tm& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return buf;
}

std::optional<int64_t> dayNumber(const std::string& d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return std::nullopt;
  int v[8], k = 0;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (d[i] < '0' || d[i] > '9') return std::nullopt;
    v[k++] = d[i] - '0';
  }
  using namespace std::chrono;
  year_month_day ymd{year(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3]), month(unsigned(v[4] * 10 + v[5])),
                     day(unsigned(v[6] * 10 + v[7]))};
  if (!ymd.ok()) return std::nullopt;
  return sys_days(ymd).time_since_epoch().count();
}

std::string dateOfDay(int64_t n) {
  using namespace std::chrono;
  year_month_day ymd{sys_days(days(n))};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
  return buf;
}

std::string todayText(const eng::WallClock& clock) { return dateText(clock.local(clock.now())); }

std::string yesterdayText(const eng::WallClock& clock) {
  auto today = dayNumber(todayText(clock));
  return today ? dateOfDay(*today - 1) : todayText(clock);
}

bool isRecent(const std::string& date, const std::string& today) {
  auto d = dayNumber(date), t = dayNumber(today);
  if (!d || !t) return false;
  return *t - *d < 3;
}

// ---- Queries -----------------------------------------------------------------------------------
// Each game's rows come from its own range of the covering index stats_by_uid_lesson_date, so no
// row carries its game id; the rows of every other game id (and of odd stored values) come from the
// ranges between the 18 ids.

namespace {

// A game id stored as a blob of the same bytes still counts for its game.
constexpr const char* kLessonCounts =
    "SELECT \"right\", wrong FROM stats WHERE uid = ?1 AND lesson IN (?2, CAST(?2 AS BLOB))";
// Each game's rows go straight from the covering index into an aggregate of this module, so no
// row crosses sqlite3_step on its own. ?3 carries the pass that takes them.
constexpr const char* kHistoryFunction = "pellux_history";
constexpr const char* kPassType = "pellux_report_pass";
constexpr const char* kLessonRows =
    "SELECT pellux_history(?3, date, \"right\", wrong, min_played) FROM stats WHERE uid = ?1 AND lesson = ?2";

// NULL, below the first id, between neighbouring ids, above the last (blobs sort above all text).
const char* otherRowsSql() {
  static const std::string sql = [] {
    std::vector<std::string> ids = lessonIds();
    std::sort(ids.begin(), ids.end());
    const std::string head = "SELECT lesson, date, \"right\", wrong, min_played FROM stats WHERE uid = ?1 AND ";
    std::string s = head + "lesson IS NULL";
    s += " UNION ALL " + head + "lesson < '" + ids.front() + "'";
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
      s += " UNION ALL " + head + "lesson > '" + ids[i] + "' AND lesson < '" + ids[i + 1] + "'";
    }
    s += " UNION ALL " + head + "lesson > '" + ids.back() + "'";
    return s;
  }();
  return sql.c_str();
}

std::string_view viewAt(sqlite3_stmt* s, int c) {
  auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
  return p ? std::string_view(p, size_t(sqlite3_column_bytes(s, c))) : std::string_view();
}

// Binds the learner and runs `row` for each result; false when the statement failed part-way.
template <class Row>
bool eachRow(sqlite3_stmt* s, int uid, const std::string* lesson, Row&& row) {
  if (!s) return false;
  sqlite3_bind_int64(s, 1, uid);
  if (lesson) sqlite3_bind_text(s, 2, lesson->data(), int(lesson->size()), SQLITE_STATIC);
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) row(s);
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE;
}

// By date text, newest first; rows of one date keep their order.
void newestFirst(std::vector<HistoryEntry>& h) {
  std::stable_sort(h.begin(), h.end(), [](const HistoryEntry& a, const HistoryEntry& b) { return a.date > b.date; });
}

// One report's reading of its rows: totals over every row, sums and history per game.
class ReportPass {
 public:
  ReportPass(LearnerReport& rep, std::string today) : rep_(rep), today_(std::move(today)) {
    // Dates are compared as text against the oldest recent date; only those at or after it are parsed.
    const auto t = dayNumber(today_);
    oldestRecent_ = t ? dateOfDay(*t - 2) : std::string("~");
  }

  bool recent(std::string_view date) const {
    return date >= std::string_view(oldestRecent_) && isRecent(std::string(date), today_);
  }
  void totals(std::string_view date, int64_t right, int64_t wrong, int64_t minutes) {
    rep_.totalTime = sat(rep_.totalTime, minutes);
    rep_.totalAnswered = sat(rep_.totalAnswered, sat(right, wrong));
    if (!rep_.lastPlayed || date > std::string_view(*rep_.lastPlayed)) rep_.lastPlayed = std::string(date);
  }
  static void add(LessonReport& l, int64_t right, int64_t wrong, int64_t minutes, bool isRecent) {
    l.right = sat(l.right, right);
    l.wrong = sat(l.wrong, wrong);
    l.min_played = sat(l.min_played, minutes);
    if (isRecent) {
      l.rightRecent = sat(l.rightRecent, right);
      l.wrongRecent = sat(l.wrongRecent, wrong);
    }
  }

  void begin(LessonReport& l) {
    lesson_ = &l;
    unordered_ = false;
    runRecent_ = false;
  }
  // Rows come in index order: oldest date first, a date's rows by id. The learner's totals are
  // taken from the game's sums at end() (saturating sums of counts of 0 or more add up alike).
  void row(std::string_view date, int64_t right, int64_t wrong, int64_t minutes) {
    std::vector<HistoryEntry>& h = lesson_->history;
    int order = h.empty() ? 1 : date.compare(h.back().date);
    if (order != 0) {
      runRecent_ = recent(date);
      unordered_ |= order < 0;
    }
    add(*lesson_, right, wrong, minutes, runRecent_);
    h.push_back(HistoryEntry{std::string(date), minutes, right, wrong});
  }
  // Newest date first, a date's rows still in the database's order.
  void end() {
    std::vector<HistoryEntry>& h = lesson_->history;
    if (unordered_) {
      // Dates stored as blobs sort apart from the texts they hold; rows that came in row-id order
      // keep it within a date.
      newestFirst(h);
    } else {
      std::reverse(h.begin(), h.end());
      for (size_t i = 0; i < h.size();) {
        size_t j = i + 1;
        while (j < h.size() && h[j].date == h[i].date) ++j;
        std::reverse(h.begin() + std::ptrdiff_t(i), h.begin() + std::ptrdiff_t(j));
        i = j;
      }
    }
    if (h.empty()) return;
    LessonReport& l = *lesson_;
    l.lastPlayed = h.front().date;
    rep_.totalTime = sat(rep_.totalTime, l.min_played);
    rep_.totalAnswered = sat(rep_.totalAnswered, sat(l.right, l.wrong));
    if (!rep_.lastPlayed || *l.lastPlayed > *rep_.lastPlayed) rep_.lastPlayed = l.lastPlayed;
  }

  static void step(sqlite3_context* ctx, int, sqlite3_value** v) {
    // The pass is looked up once per statement run and kept in the aggregate's own memory.
    auto** slot = static_cast<ReportPass**>(sqlite3_aggregate_context(ctx, sizeof(ReportPass*)));
    if (!slot) return;
    if (!*slot) *slot = static_cast<ReportPass*>(sqlite3_value_pointer(v[0], kPassType));
    ReportPass* pass = *slot;
    if (!pass || !pass->lesson_) return;
    auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v[1]));
    std::string_view date = p ? std::string_view(p, size_t(sqlite3_value_bytes(v[1]))) : std::string_view();
    auto count = [&](int k) {
      int64_t n = sqlite3_value_int64(v[k]);
      return n < 0 ? 0 : n;
    };
    pass->row(date, count(2), count(3), count(4));
  }
  static void final(sqlite3_context* ctx) { sqlite3_result_null(ctx); }

 private:
  LearnerReport& rep_;
  std::string today_, oldestRecent_;
  LessonReport* lesson_ = nullptr;
  bool unordered_ = false, runRecent_ = false;
};

}  // namespace

StarRecord StatsDb::getStarsSpecificLesson(int uid, const std::string& lesson) {
  flush();  // what play counted goes in first, if the file lets it now
  StarRecord r;
  r.name = isLessonId(lesson) ? lessonTitles().at(lesson) : lesson;
  eachRow(prepare(kLessonCounts), uid, &lesson, [&](sqlite3_stmt* s) {
    r.right = sat(r.right, countAt(s, 0));
    r.wrong = sat(r.wrong, countAt(s, 1));
  });
  r.stars = starsFor(r.right, r.wrong);
  return r;
}

std::map<std::string, StarRecord> StatsDb::getStars(int uid) {
  flush();
  std::map<std::string, StarRecord> out;
  sqlite3_stmt* s = prepare(kLessonCounts);
  for (const auto& id : lessonIds()) {
    StarRecord& r = out[id];
    r.name = lessonTitles().at(id);
    eachRow(s, uid, &id, [&](sqlite3_stmt* q) {
      r.right = sat(r.right, countAt(q, 0));
      r.wrong = sat(r.wrong, countAt(q, 1));
    });
  }
  for (auto& [id, r] : out) r.stars = starsFor(r.right, r.wrong);
  return out;
}

namespace {

// The digits of a text of the shape `shape` ('d' a digit, anything else itself) as one number.
bool digitsOf(std::string_view text, std::string_view shape, int32_t& out) {
  if (text.size() != shape.size()) return false;
  int32_t n = 0;
  for (size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] != 'd') {
      if (text[i] != shape[i]) return false;
      continue;
    }
    const unsigned digit = unsigned(text[i]) - '0';
    if (digit > 9) return false;
    n = n * 10 + int32_t(digit);
  }
  out = n;
  return true;
}

// A whole number as SQLite writes it.
bool whole(const char*& p, const char* end, int64_t& v) {
  const char* q = p;
  int64_t n = 0;
  while (q != end && q - p < 18 && unsigned(*q) - '0' <= 9) n = n * 10 + (*q++ - '0');
  if (q != p && (q == end || unsigned(*q) - '0' > 9)) {
    v = n;
    p = q;
    return true;
  }
  auto [r, ec] = std::from_chars(p, end, v);  // a sign, or more digits
  if (ec != std::errc()) return false;
  p = r;
  return true;
}

// One packed summary entry of a month, ";id,right,wrong,min_played,DD"; false when it is not one.
// `day` is the date's digits as one number, which orders such dates as their text does.
struct Packed {
  int64_t id, right, wrong, minutes;
  int32_t day;
  char date[10];
  std::string_view text() const { return std::string_view(date, 10); }
};
bool unpack(const char*& p, const char* end, std::string_view month, int32_t monthDigits, Packed& e) {
  if (p == end || *p != ';') return false;
  ++p;
  for (int64_t* v : {&e.id, &e.right, &e.wrong, &e.minutes}) {
    if (!whole(p, end, *v) || p == end || *p != ',') return false;
    ++p;
  }
  int32_t dd;
  if (end - p < 2 || !digitsOf(std::string_view(p, 2), "dd", dd)) return false;
  e.day = monthDigits * 100 + dd;
  std::copy(month.begin(), month.end(), e.date);
  e.date[7] = '-';
  e.date[8] = p[0];
  e.date[9] = p[1];
  p += 2;
  e.right = std::max<int64_t>(e.right, 0);
  e.wrong = std::max<int64_t>(e.wrong, 0);
  e.minutes = std::max<int64_t>(e.minutes, 0);
  return true;
}

// (date, id), the order of a game's rows in the index.
bool before(const Packed& a, const Packed& b) { return a.day < b.day || (a.day == b.day && a.id < b.id); }

}  // namespace

// The learner's rows as the monthly summary packs them, newest month first. False, with `rep`
// half read, when the summary cannot stand for the rows: odd stored values, or entries out of
// the index's order.
bool StatsDb::readSummary(int uid, LearnerReport& rep, const std::string& today) {
  static constexpr const char* kMonths =
      "SELECT lesson, odd, rows, month FROM stats_by_month WHERE uid = ?1 ORDER BY lesson DESC, month DESC";
  if (!summaryReady()) return false;
  sqlite3_stmt* s = prepare(kMonths);
  if (!s) return false;
  ReportPass pass(rep, today);
  for (const auto& id : lessonIds()) {
    LessonReport& l = rep.lessons[id];
    l.name = id;
    l.pretty = lessonTitles().at(id);
  }
  std::string lesson;
  Packed floor{};  // the oldest entry of the game read so far
  bool haveFloor = false;
  // Days before the oldest recent one are never recent (any day may be when that has no digits form).
  int32_t oldestDay = std::numeric_limits<int32_t>::min();
  if (auto t = dayNumber(today)) {
    int32_t d;
    if (digitsOf(dateOfDay(*t - 2), "dddd-dd-dd", d)) oldestDay = d;
  }
  LessonReport* game = nullptr;
  std::vector<Packed> month;
  size_t guess = 0;
  bool first = true, ok = true;
  int rc = SQLITE_DONE;
  auto endGame = [&] {
    if (!game || game->history.empty()) return;
    game->lastPlayed = game->history.front().date;
    pass.totals(*game->lastPlayed, game->right, game->wrong, game->min_played);
    guess = game->history.size();
  };
  sqlite3_bind_int64(s, 1, uid);
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (sqlite3_column_int64(s, 1) != 0 || sqlite3_column_type(s, 0) != SQLITE_TEXT) {
      ok = false;
      break;
    }
    std::string_view name = viewAt(s, 0);
    const bool newGame = first || name != lesson;
    if (newGame) {
      if (!first && name > std::string_view(lesson)) {
        ok = false;
        break;
      }
      endGame();
      lesson.assign(name);
      auto it = rep.lessons.find(lesson);
      game = it == rep.lessons.end() ? nullptr : &it->second;
      if (game) game->history.reserve(guess + guess / 8);
      first = false;
      haveFloor = false;
    }
    // This month's entries, oldest first; all older than those of the months read before.
    month.clear();
    const std::string_view monthText = viewAt(s, 3);
    int32_t monthDigits;
    if (!digitsOf(monthText, "dddd-dd", monthDigits)) {
      ok = false;
      break;
    }
    auto* p = static_cast<const char*>(sqlite3_column_blob(s, 2));
    const char* end = p ? p + sqlite3_column_bytes(s, 2) : p;
    Packed e;
    while (ok && p != end) {
      ok = unpack(p, end, monthText, monthDigits, e) && (month.empty() || before(month.back(), e));
      month.push_back(e);
    }
    if (!ok) break;
    if (month.empty()) continue;
    if (haveFloor && !before(month.back(), floor)) {
      ok = false;
      break;
    }
    floor = month.front();
    haveFloor = true;
    if (!game) {
      for (const Packed& r : month) pass.totals(r.text(), r.right, r.wrong, r.minutes);
      continue;
    }
    // Newest date first, the rows of one date in the index's order.
    for (size_t hi = month.size(); hi > 0;) {
      size_t lo = hi - 1;
      while (lo > 0 && month[lo - 1].day == month[hi - 1].day) --lo;
      const bool recent = month[lo].day >= oldestDay && pass.recent(month[lo].text());
      for (size_t i = lo; i < hi; ++i) {
        const Packed& r = month[i];
        ReportPass::add(*game, r.right, r.wrong, r.minutes, recent);
        game->history.push_back(HistoryEntry{std::string(r.date, 10), r.minutes, r.right, r.wrong});
      }
      hi = lo;
    }
  }
  if (ok && rc != SQLITE_DONE) ok = false;
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (ok) endGame();
  return ok;
}

// The learner's rows themselves, game by game from the index.
bool StatsDb::readRows(int uid, LearnerReport& rep, const std::string& today) {
  ReportPass pass(rep, today);
  bool failed = false;
  // The aggregate belongs to this connection; it is made with the first statement that uses it.
  if (db_ && !stmts_.count(kLessonRows)) {
    sqlite3_create_function_v2(db_, kHistoryFunction, 5, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr,
                               ReportPass::step, ReportPass::final, nullptr);
  }
  sqlite3_stmt* rows = prepare(kLessonRows);
  failed |= rows == nullptr;
  size_t guess = 0;  // games tend to have like counts: the last one's count sizes the next history
  for (const auto& id : lessonIds()) {
    LessonReport& l = rep.lessons[id];
    l.name = id;
    l.pretty = lessonTitles().at(id);
    l.history.reserve(guess + guess / 8);
    pass.begin(l);
    if (rows) {
      sqlite3_bind_int64(rows, 1, uid);
      sqlite3_bind_text(rows, 2, id.data(), int(id.size()), SQLITE_STATIC);
      sqlite3_bind_pointer(rows, 3, &pass, kPassType, nullptr);
      int rc;
      while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
      }
      failed |= rc != SQLITE_DONE;
      sqlite3_reset(rows);
      sqlite3_clear_bindings(rows);
    }
    pass.end();
    guess = l.history.size();
  }
  std::vector<LessonReport*> merged;
  failed |= !eachRow(prepare(otherRowsSql()), uid, nullptr, [&](sqlite3_stmt* s) {
    std::string_view date = viewAt(s, 1);
    int64_t right = countAt(s, 2), wrong = countAt(s, 3), minutes = countAt(s, 4);
    pass.totals(date, right, wrong, minutes);
    auto it = rep.lessons.find(std::string(viewAt(s, 0)));
    if (it == rep.lessons.end()) return;
    // A game id stored in another form (a blob of the same bytes) still counts for its game.
    ReportPass::add(it->second, right, wrong, minutes, pass.recent(date));
    it->second.history.push_back(HistoryEntry{std::string(date), minutes, right, wrong});
    merged.push_back(&it->second);
  });
  std::sort(merged.begin(), merged.end());
  merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
  for (LessonReport* l : merged) {
    newestFirst(l->history);
    l->lastPlayed = l->history.front().date;
  }
  return !failed;
}

LearnerReport StatsDb::buildReport(int uid) {
  flush();
  const std::string today = todayText(clock_);
  LearnerReport rep;
  rep.uid = uid;
  if (!readSummary(uid, rep, today)) {
    rep = LearnerReport{};
    rep.uid = uid;
    if (!readRows(uid, rep, today)) logWarning(std::string("data.db: reading the report failed: ") + sqlite3_errmsg(db_));
  }
  int mastered = 0;
  for (auto& [id, l] : rep.lessons) {
    l.grade = gradeFor(l.right, l.wrong);
    l.mastery = masteryFor(l.right, l.wrong);
    l.trend = trendFor(l.rightRecent, l.wrongRecent);
    if (l.mastery == "Mastered") ++mastered;
  }
  rep.mastered = std::to_string(mastered) + " / 18";
  for (const auto& subject : subjectNames) rep.subjectScore.push_back(subjectScoreFor(subject, rep.lessons));
  return rep;
}

}  // namespace core
