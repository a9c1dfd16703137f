// Star ratings and the progress report's figures, computed afresh from the rows each time.
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <algorithm>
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

std::string textAt(sqlite3_stmt* s, int c) {
  auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
  return p ? std::string(p, size_t(sqlite3_column_bytes(s, c))) : std::string();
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

StarRecord StatsDb::getStarsSpecificLesson(int uid, const std::string& lesson) {
  StarRecord r;
  r.name = isLessonId(lesson) ? lessonTitles().at(lesson) : lesson;
  sqlite3_stmt* s = prepare("SELECT \"right\", wrong FROM stats WHERE uid = ?1 AND lesson = ?2");
  if (!s) return r;
  sqlite3_bind_int64(s, 1, uid);
  sqlite3_bind_text(s, 2, lesson.data(), int(lesson.size()), SQLITE_TRANSIENT);
  while (sqlite3_step(s) == SQLITE_ROW) {
    r.right = sat(r.right, countAt(s, 0));
    r.wrong = sat(r.wrong, countAt(s, 1));
  }
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  r.stars = starsFor(r.right, r.wrong);
  return r;
}

std::map<std::string, StarRecord> StatsDb::getStars(int uid) {
  std::map<std::string, StarRecord> out;
  for (const auto& id : lessonIds()) out[id].name = lessonTitles().at(id);
  sqlite3_stmt* s = prepare("SELECT lesson, \"right\", wrong FROM stats WHERE uid = ?1");
  if (s) {
    sqlite3_bind_int64(s, 1, uid);
    while (sqlite3_step(s) == SQLITE_ROW) {
      auto it = out.find(textAt(s, 0));
      if (it == out.end()) continue;
      it->second.right = sat(it->second.right, countAt(s, 1));
      it->second.wrong = sat(it->second.wrong, countAt(s, 2));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  for (auto& [id, r] : out) r.stars = starsFor(r.right, r.wrong);
  return out;
}

LearnerReport StatsDb::buildReport(int uid) {
  LearnerReport rep;
  rep.uid = uid;
  for (const auto& id : lessonIds()) {
    LessonReport& l = rep.lessons[id];
    l.name = id;
    l.pretty = lessonTitles().at(id);
  }
  const std::string today = todayText(clock_);
  // Dates are compared as text against the oldest recent date; only those at or after it are parsed.
  const auto todayNumber = dayNumber(today);
  const std::string oldestRecent = todayNumber ? dateOfDay(*todayNumber - 2) : std::string("~");
  auto recent = [&](const std::string& date) { return date >= oldestRecent && isRecent(date, today); };
  // Rows come in index order: by game, then date ascending, then id. The history wants the newest
  // date first and, within a date, the database's order: each game's runs of one date are reversed.
  sqlite3_stmt* s = prepare("SELECT lesson, date, \"right\", wrong, min_played FROM stats WHERE uid = ?1");
  if (s) {
    sqlite3_bind_int64(s, 1, uid);
    int rc;
    std::string lesson, lastDate;
    LessonReport* current = nullptr;
    bool lastRecent = false, haveDate = false, haveLesson = false;
    std::map<LessonReport*, std::vector<HistoryEntry>> rowsOf;
    std::vector<HistoryEntry>* rows = nullptr;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      auto* lp = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      size_t ll = size_t(sqlite3_column_bytes(s, 0));
      std::string_view lv(lp ? lp : "", ll);
      if (!haveLesson || lv != lesson) {
        haveLesson = true;
        lesson.assign(lv);
        auto it = rep.lessons.find(lesson);
        current = it == rep.lessons.end() ? nullptr : &it->second;
        rows = current ? &rowsOf[current] : nullptr;
      }
      std::string date = textAt(s, 1);
      int64_t right = countAt(s, 2), wrong = countAt(s, 3), minutes = countAt(s, 4);
      rep.totalTime = sat(rep.totalTime, minutes);
      rep.totalAnswered = sat(rep.totalAnswered, sat(right, wrong));
      if (!rep.lastPlayed || date > *rep.lastPlayed) rep.lastPlayed = date;
      if (!current) continue;
      current->right = sat(current->right, right);
      current->wrong = sat(current->wrong, wrong);
      current->min_played = sat(current->min_played, minutes);
      if (!haveDate || date != lastDate) {
        lastDate = date;
        haveDate = true;
        lastRecent = recent(date);
      }
      if (lastRecent) {
        current->rightRecent = sat(current->rightRecent, right);
        current->wrongRecent = sat(current->wrongRecent, wrong);
      }
      rows->push_back({std::move(date), minutes, right, wrong});
    }
    if (rc != SQLITE_DONE) logWarning(std::string("data.db: reading the report failed: ") + sqlite3_errmsg(db_));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    for (auto& [l, v] : rowsOf) {
      l->history.reserve(v.size());
      size_t end = v.size();
      while (end > 0) {
        size_t begin = end - 1;
        while (begin > 0 && v[begin - 1].date == v[end - 1].date) --begin;
        for (size_t k = begin; k < end; ++k) l->history.push_back(std::move(v[k]));
        end = begin;
      }
      if (!l->history.empty()) l->lastPlayed = l->history.front().date;
    }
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
