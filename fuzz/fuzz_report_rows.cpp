// The report figures over arbitrary stats rows (any storage class in any column, as a damaged or
// hand-edited data.db may hold): every figure equals a plain row-by-row reading of the same rows,
// stars, grades and scores stay in their ranges, and each game's history holds exactly its rows.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/log.h"
#include "core/stats.h"
#include "engine/device/clock.h"
#include "fuzz/fuzz_check.h"

namespace {

// Hands out the input byte by byte. Once it is used up, next() gives 0 and leaves p alone, so a
// row begun near the end is filled up with zeros.
struct Bytes {
  const uint8_t* p;
  size_t n;
  uint8_t next() {
    if (!n) return 0;
    --n;
    return *p++;
  }
};

// Dates on, before and after the clock's day, with an impossible month, a non-date, an empty text
// and a short one, since dates are compared as text.
const char* const kDates[] = {"2024-05-10", "2024-05-09", "2024-05-08", "2024-05-07", "2023-01-01",
                              "2024-06-01", "2024-13-45", "garbage",    "",           "2024-05-1"};

// One value of a column, of any storage class.
void bindAny(sqlite3_stmt* s, int col, Bytes& b, const std::string& text) {
  switch (b.next() % 9) {
    case 0: sqlite3_bind_null(s, col); break;
    case 1: sqlite3_bind_int64(s, col, int64_t(b.next() % 30)); break;
    case 2: sqlite3_bind_int64(s, col, -int64_t(b.next())); break;
    // At most 255 below the largest value, so a few such rows added together overflow and the
    // saturating sums are put to use.
    case 3: sqlite3_bind_int64(s, col, INT64_MAX - b.next()); break;
    case 4: sqlite3_bind_double(s, col, b.next() % 2 ? 2.5 : 1e300); break;
    case 5: sqlite3_bind_text(s, col, "abc", -1, SQLITE_STATIC); break;
    case 6: sqlite3_bind_text(s, col, "12", -1, SQLITE_STATIC); break;
    // The literals above outlive the statement and can be bound as static. This text belongs to
    // the caller's row, so SQLite is told to copy it.
    case 7: sqlite3_bind_blob(s, col, text.data(), int(text.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_text(s, col, text.data(), int(text.size()), SQLITE_TRANSIENT); break;
  }
}

// Adds two counts and stops at INT64_MAX: (INT64_MAX - 3) + 12 gives INT64_MAX. Both arguments
// must be 0 or more, as count() ensures, because a negative overflow would also give the maximum.
int64_t sat(int64_t a, int64_t b) {
  int64_t r;
  return __builtin_add_overflow(a, b, &r) ? INT64_MAX : r;
}
// SQLite converts whatever is stored: NULL and "abc" read as 0, "12" as 12 and 2.5 as 2. A
// negative count is then taken as 0.
int64_t count(sqlite3_stmt* s, int c) {
  int64_t v = sqlite3_column_int64(s, c);
  return v < 0 ? 0 : v;
}
std::string text(sqlite3_stmt* s, int c) {
  // The text is fetched before its length, so that the length is that of the converted text. NULL
  // becomes an empty string, and zero bytes inside are kept.
  auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
  return p ? std::string(p, size_t(sqlite3_column_bytes(s, c))) : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (core::setLogSink([](const std::string&) {}), true);
  (void)quiet;
  // A full row uses at least 8 bytes, so this limit means at most 500 rows.
  if (size > 4000) return 0;
  fuzz::emptyScratch();
  eng::FixedClock clock(1715342400);  // 2024-05-10 12:00 UTC
  core::StatsDb db(fuzz::scratch(), clock);
  sqlite3* h = db.handle();
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(h, "INSERT INTO stats (uid, lesson, date, \"right\", wrong, min_played) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                     -1, &ins, nullptr);
  FUZZ_CHECK(ins);
  Bytes b{data, size};
  const auto& ids = core::lessonIds();
  sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
  while (b.n >= 6) {
    sqlite3_bind_int64(ins, 1, 1 + b.next() % 3);
    uint8_t l = b.next();
    // l = 4 gives an unsupported game. l = 34 meets both conditions, and the line below wins with
    // "addsub ", whose trailing space makes it a near miss of a real id.
    std::string lesson = l % 5 == 4 ? "oldgame" : ids[l % ids.size()];
    if (l % 7 == 6) lesson = "addsub ";
    bindAny(ins, 2, b, lesson);
    std::string date = kDates[b.next() % 10];
    bindAny(ins, 3, b, date);
    for (int c = 4; c <= 6; ++c) bindAny(ins, c, b, "7");
    // The result is not needed: the expected figures are read back from the table, so a row it
    // refuses is absent from both sides.
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);

  // The plain reading: every row of the learner once, by row id.
  const int uid = 1 + int(size % 3);
  struct Sums {
    int64_t right = 0, wrong = 0, minutes = 0, rr = 0, wr = 0;
    std::vector<std::tuple<std::string, int64_t, int64_t, int64_t>> rows;
  };
  std::map<std::string, Sums> want;
  int64_t totalTime = 0, totalAnswered = 0;
  std::optional<std::string> last;
  sqlite3_stmt* q = nullptr;
  // NOT INDEXED makes SQLite read the table itself, so this reading does not depend on an index.
  sqlite3_prepare_v2(h, "SELECT lesson, date, \"right\", wrong, min_played FROM stats NOT INDEXED WHERE uid = ?1 ORDER BY id",
                     -1, &q, nullptr);
  FUZZ_CHECK(q);
  sqlite3_bind_int64(q, 1, uid);
  while (sqlite3_step(q) == SQLITE_ROW) {
    std::string lesson = text(q, 0), date = text(q, 1);
    int64_t r = count(q, 2), w = count(q, 3), m = count(q, 4);
    totalTime = sat(totalTime, m);
    totalAnswered = sat(totalAnswered, sat(r, w));
    // Plain text order, so "garbage" ranks after every date that starts with a digit. An empty
    // date still counts as played when it is the only one.
    if (!last || date > *last) last = date;
    // Rows of unsupported games have already gone into the totals and the last date; they are left
    // out only of the figures for each game.
    if (!core::isLessonId(lesson)) continue;
    Sums& s = want[lesson];
    s.right = sat(s.right, r);
    s.wrong = sat(s.wrong, w);
    s.minutes = sat(s.minutes, m);
    // The day must match the fixed clock above, or the recent sums would cover other rows than the
    // report's.
    if (core::isRecent(date, "2024-05-10")) {
      s.rr = sat(s.rr, r);
      s.wr = sat(s.wr, w);
    }
    s.rows.emplace_back(date, m, r, w);
  }
  sqlite3_finalize(q);

  core::LearnerReport rep = db.buildReport(uid);
  FUZZ_CHECK(rep.totalTime == totalTime);
  FUZZ_CHECK(rep.totalAnswered == totalAnswered);
  FUZZ_CHECK(rep.lastPlayed == last);
  FUZZ_CHECK(rep.lessons.size() == 18);
  auto stars = db.getStars(uid);
  FUZZ_CHECK(stars.size() == 18);
  for (const auto& [id, l] : rep.lessons) {
    // A game without rows is still in the report and must show zeros and an empty history.
    Sums s = want.count(id) ? want[id] : Sums{};
    FUZZ_CHECK(l.right == s.right && l.wrong == s.wrong && l.min_played == s.minutes);
    FUZZ_CHECK(l.rightRecent == s.rr && l.wrongRecent == s.wr);
    FUZZ_CHECK(l.trend >= -2 && l.trend <= 2);
    auto got = l.history;
    FUZZ_CHECK(got.size() == s.rows.size());
    std::vector<std::tuple<std::string, int64_t, int64_t, int64_t>> g;
    for (const auto& e : got) g.emplace_back(e.date, e.min_played, e.right, e.wrong);
    // Newest date first.
    for (size_t i = 1; i < g.size(); ++i) FUZZ_CHECK(std::get<0>(g[i - 1]) >= std::get<0>(g[i]));
    // The order of rows sharing a date is left open, so both lists are sorted before comparing.
    // Duplicate rows must still appear equally often. got keeps the report's order for the check
    // of its front.
    std::sort(g.begin(), g.end());
    std::sort(s.rows.begin(), s.rows.end());
    FUZZ_CHECK(g == s.rows);
    FUZZ_CHECK(l.lastPlayed == (got.empty() ? std::nullopt : std::optional<std::string>(got.front().date)));
    const core::StarRecord& st = stars.at(id);
    FUZZ_CHECK(st.right == s.right && st.wrong == s.wrong);
    // Whole or half stars only: 3.5 doubled is 7 and passes, 3.3 doubled is 6.6 and fails.
    FUZZ_CHECK(st.stars >= 0 && st.stars <= 5 && std::fmod(st.stars * 2, 1) == 0);
    // The menu tile and the kids' chart agree.
    const core::StarRecord tile = db.getStarsSpecificLesson(uid, id);
    FUZZ_CHECK(tile.right == st.right && tile.wrong == st.wrong && tile.stars == st.stars);
  }
  for (double v : rep.subjectScore) FUZZ_CHECK(std::isfinite(v) && v >= 0 && v <= 100);
  return 0;
}
