#include "core/stats.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "core/atomic_file.h"
#include "core/log.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace core {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS stats (id INTEGER PRIMARY KEY, uid INTEGER, lesson TEXT, date TEXT, "
    "\"right\" INTEGER, wrong INTEGER, min_played INTEGER);"
    "CREATE TABLE IF NOT EXISTS stickers (id INTEGER PRIMARY KEY, uid INTEGER, image TEXT, x TEXT, "
    "y INTEGER, sprite INTEGER, ord INTEGER);"
    // Keyed by (uid, lesson, date) and then row id (the database's order within a date); the counts
    // ride along so that the figures never visit the table.
    "CREATE INDEX IF NOT EXISTS stats_by_uid_lesson_date ON stats(uid, lesson, date, id, \"right\", wrong, "
    "min_played);"
    "CREATE INDEX IF NOT EXISTS stickers_uid_ord ON stickers(uid, ord);";

// ---- The monthly summary ------------------------------------------------------------------------
// One row per learner, game and month, holding that month's stats rows packed in index order
// (date, then id) as ";id,right,wrong,min_played,DD" each (DD the day of the month). The report reads it instead of
// every row. Triggers keep it in step inside each write's own transaction, whichever program
// writes the file: an answer changes its row's entry in place, a visit's new row is appended, and
// anything else makes the month afresh from its rows. Only plain rows are packed (a whole-number
// learner id, a text game id, whole-number counts, a "%Y-%m-%d" date); a learner's other rows are
// only counted, in the row (uid, x'', ''), and such a learner is read from the rows themselves.
// A change of this packing needs new names for the table and its triggers.

constexpr const char* kDateGlob = "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'";

// Whether the stats row under `p` ("NEW.", "OLD." or "" for the table's own) holds plain values.
std::string plainRow(const std::string& p) {
  return "(typeof(" + p + "uid) || typeof(" + p + "lesson) || typeof(" + p + "\"right\") || typeof(" + p +
         "wrong) || typeof(" + p + "min_played) || typeof(" + p + "date) = 'integertextintegerintegerintegertext' AND " +
         p + "date GLOB " + kDateGlob + ")";
}
// A row of a whole-number learner that is not plain: only counted.
std::string oddRow(const std::string& p) {
  return "(NOT " + plainRow(p) + " AND typeof(" + p + "uid) = 'integer')";
}

// A plain row's packed entry (';' starts entries only, so an entry's text is found by its id).
std::string entryOf(const std::string& p) {
  return "';' || " + p + "id || ',' || " + p + "\"right\" || ',' || " + p + "wrong || ',' || " + p +
         "min_played || ',' || substr(" + p + "date, 9)";
}

// The summary row of a plain row's learner, game and month.
std::string monthOf(const std::string& p) {
  return "uid = " + p + "uid AND lesson = " + p + "lesson AND month = substr(" + p + "date, 1, 7)";
}

// The summary row of the learner, game and month of `date` made afresh from the stats rows, when
// `when` holds (SQL values: trigger columns or parameters).
std::string rebuildMonthSql(const std::string& uid, const std::string& lesson, const std::string& date,
                            const std::string& when) {
  const std::string month = "substr(" + date + ", 1, 7)";
  // Within one learner's game and month of dates, the column types say the rest of plainRow.
  return "INSERT INTO stats_by_month (uid, lesson, month, odd, rows) SELECT " + uid + ", " + lesson + ", " +
         month + ", 0, group_concat(e, '') FROM (SELECT " + entryOf("") + " AS e FROM stats WHERE " + when +
         " AND uid = " + uid + " AND lesson = " + lesson + " AND date >= " + month + " || '-' AND date < " + month +
         " || '.' AND typeof(\"right\") || typeof(wrong) || typeof(min_played) = 'integerintegerinteger' AND date GLOB " +
         kDateGlob + " ORDER BY date, id) HAVING count(*) > 0;";
}
std::string rebuildMonthSql(const std::string& p, const std::string& when) {
  return "DELETE FROM stats_by_month WHERE " + when + " AND " + monthOf(p) + ";" +
         rebuildMonthSql(p + "uid", p + "lesson", p + "date", when);
}

// The learner's count of rows that are not plain, up or down by one, when `when` holds.
std::string oddCountSql(const std::string& p, const std::string& when, int by) {
  const std::string row = "uid = " + p + "uid AND lesson = x'' AND month = ''";
  std::string sql;
  if (by > 0)
    sql += "INSERT INTO stats_by_month (uid, lesson, month, odd, rows) SELECT " + p + "uid, x'', '', 0, '' WHERE " +
           when + " AND NOT EXISTS (SELECT 1 FROM stats_by_month WHERE " + row + ");";
  sql += "UPDATE stats_by_month SET odd = odd + (" + std::to_string(by) + ") WHERE " + when + " AND " + row + ";";
  if (by < 0) sql += "DELETE FROM stats_by_month WHERE " + row + " AND odd <= 0;";
  return sql;
}

const char* const kSummaryObjects[] = {"stats_by_month",        "stats_by_month_insert", "stats_by_month_insert_odd",
                                       "stats_by_month_delete", "stats_by_month_delete_odd", "stats_by_month_answer",
                                       "stats_by_month_update"};

std::string summarySchemaSql() {
  // A new row that sorts after every other row of its month is appended to the month's entries.
  const std::string later =
      "(EXISTS (SELECT 1 FROM stats WHERE uid = NEW.uid AND lesson = NEW.lesson AND date = NEW.date AND id > NEW.id) "
      "OR EXISTS (SELECT 1 FROM stats WHERE uid = NEW.uid AND lesson = NEW.lesson AND date > NEW.date AND "
      "date < substr(NEW.date, 1, 7) || '.'))";
  // An update of the counts alone changes the row's entry in place.
  const std::string countsOnly = "(OLD.id = NEW.id AND OLD.uid = NEW.uid AND OLD.lesson = NEW.lesson AND "
                                 "OLD.date = NEW.date AND " + plainRow("NEW.") + " AND typeof(OLD.\"right\") || "
                                 "typeof(OLD.wrong) || typeof(OLD.min_played) = 'integerintegerinteger')";
  const std::string update = " AFTER UPDATE OF id, uid, lesson, date, \"right\", wrong, min_played ON stats WHEN ";
  std::string sql;
  for (const char* name : kSummaryObjects)
    sql += std::string(name == kSummaryObjects[0] ? "DROP TABLE IF EXISTS " : "DROP TRIGGER IF EXISTS ") + name + ";";
  // Kept in key order, so that a learner's months are read in one sweep.
  sql += "CREATE TABLE stats_by_month (uid INTEGER NOT NULL, lesson TEXT NOT NULL, month TEXT NOT NULL, "
         "odd INTEGER NOT NULL, rows BLOB NOT NULL, PRIMARY KEY (uid, lesson, month)) WITHOUT ROWID;";
  // The append comes first: once it has run, the month is there and the row is not later, so it is
  // not made afresh as well.
  sql += "CREATE TRIGGER stats_by_month_insert AFTER INSERT ON stats WHEN " + plainRow("NEW.") + " BEGIN " +
         "UPDATE stats_by_month SET rows = rows || " + entryOf("NEW.") + " WHERE " + monthOf("NEW.") + " AND NOT " +
         later + ";" +
         rebuildMonthSql("NEW.", "(" + later + " OR NOT EXISTS (SELECT 1 FROM stats_by_month WHERE " +
                                     monthOf("NEW.") + "))") +
         " END;";
  sql += "CREATE TRIGGER stats_by_month_insert_odd AFTER INSERT ON stats WHEN " + oddRow("NEW.") + " BEGIN " +
         oddCountSql("NEW.", "1", 1) + " END;";
  sql += "CREATE TRIGGER stats_by_month_delete AFTER DELETE ON stats WHEN " + plainRow("OLD.") + " BEGIN " +
         rebuildMonthSql("OLD.", "1") + " END;";
  sql += "CREATE TRIGGER stats_by_month_delete_odd AFTER DELETE ON stats WHEN " + oddRow("OLD.") + " BEGIN " +
         oddCountSql("OLD.", "1", -1) + " END;";
  sql += "CREATE TRIGGER stats_by_month_answer" + update + countsOnly + " BEGIN UPDATE stats_by_month SET rows = "
         "replace(rows, " + entryOf("OLD.") + ", " + entryOf("NEW.") + ") WHERE " + monthOf("NEW.") + "; END;";
  // Any other change: the row leaves its old place and takes its new one.
  sql += "CREATE TRIGGER stats_by_month_update" + update + "NOT " + countsOnly + " BEGIN " +
         rebuildMonthSql("OLD.", plainRow("OLD.")) + oddCountSql("OLD.", oddRow("OLD."), -1) +
         rebuildMonthSql("NEW.", plainRow("NEW.")) + oddCountSql("NEW.", oddRow("NEW."), 1) + " END;";
  return sql;
}

const std::vector<std::string> kStatsColumns = {"id", "uid", "lesson", "date", "right", "wrong", "min_played"};
const std::vector<std::string> kStickerColumns = {"id", "uid", "image", "x", "y", "sprite", "ord"};

// SQL texts; each is prepared once and kept (the pointer is the cache key).
constexpr const char* kInsertRow =
    "INSERT INTO stats (uid, lesson, date, \"right\", wrong, min_played) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr const char* kAddById =
    "UPDATE stats SET \"right\" = \"right\" + ?1, wrong = wrong + ?2, min_played = min_played + ?3 WHERE id = ?4";
constexpr const char* kAddNewest =
    "UPDATE stats SET \"right\" = \"right\" + ?1, wrong = wrong + ?2 WHERE id = "
    "(SELECT MAX(id) FROM stats WHERE uid = ?3 AND lesson = ?4 AND date = ?5)";
constexpr const char* kDeleteStats = "DELETE FROM stats WHERE uid = ?1";
constexpr const char* kDeleteStickers = "DELETE FROM stickers WHERE uid = ?1";
constexpr const char* kSelectStickers =
    "SELECT image, x, y, sprite, id FROM stickers WHERE uid = ?1 ORDER BY ord ASC, id ASC";
constexpr const char* kInsertSticker =
    "INSERT INTO stickers (uid, image, x, y, sprite, ord) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr const char* kUpdateSticker = "UPDATE stickers SET x = ?1, y = ?2, ord = ?3 WHERE id = ?4 AND uid = ?5";

// Statement with its bindings reset when it goes out of use.
struct Use {
  sqlite3_stmt* s;
  explicit Use(sqlite3_stmt* st) : s(st) {}
  ~Use() {
    if (s) {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  }
  Use& i(int idx, int64_t v) {
    if (s) sqlite3_bind_int64(s, idx, v);
    return *this;
  }
  Use& t(int idx, const std::string& v) {
    if (s) sqlite3_bind_text(s, idx, v.data(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
};

std::string wholeText(int64_t v) { return std::to_string(v); }

}  // namespace

// ---- Opening -------------------------------------------------------------------------------------

namespace {

// Real damage, as SQLite reports it. Everything else (busy, locked, full, read-only, can't open,
// I/O, no memory ...) says nothing about the file's rows and must never move it.
bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A failed write that may work later (another process lets go of its lock, space is freed).
bool isPassing(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL:
    case SQLITE_PERM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string scalarText(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    out = t ? t : "";
  }
  sqlite3_finalize(s);
  return out;
}

}  // namespace

StatsDb::StatsDb(std::string documentsDir, const eng::WallClock& clock, bool readOnlyMedium)
    : docs_(std::move(documentsDir)), clock_(clock), readOnlyMedium_(readOnlyMedium) {
  path_ = (fs::path(docs_) / "data.db").string();
  openFile();
}

StatsDb::~StatsDb() { close(); }

void StatsDb::close() {
  if (db_ && pendingWrites() > 0) {
    // The run is ending (no frame waits now): a short wait beats losing what was counted.
    sqlite3_busy_timeout(db_, 2000);
    if (!flush()) logWarning("data.db: " + std::to_string(pendingWrites()) + " pending writes could not be stored");
  }
  retryScope_.reset();
  pendingVisits_.clear();
  pendingNewest_.clear();
  pendingStickers_.clear();
  visitScope_.reset();
  checkpointer_.reset();  // its connection goes first, so that closing this one folds the log
  for (auto& [k, s] : stmts_) sqlite3_finalize(s);
  stmts_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool StatsDb::exec(const char* sql, const char* what) {
  if (!db_) return false;
  char* err = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    logWarning(std::string("data.db: ") + what + " failed: " + (err ? err : sqlite3_errstr(rc)));
    sqlite3_free(err);
    return false;
  }
  return true;
}

sqlite3_stmt* StatsDb::prepare(const char* sql) {
  if (!db_) return nullptr;
  if (auto it = stmts_.find(sql); it != stmts_.end()) return it->second;
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc != SQLITE_OK) {
    logWarning(std::string("data.db: prepare failed: ") + sqlite3_errmsg(db_));
    sqlite3_finalize(s);
    return nullptr;
  }
  stmts_[sql] = s;
  return s;
}

bool StatsDb::run(sqlite3_stmt* s, const char* what) {
  if (!s) return false;
  int rc = sqlite3_step(s);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    logWarning(std::string("data.db: ") + what + " failed: " + sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

// Whether the open file is a database this module can use as it is; `why` says what was found.
StatsDb::Check StatsDb::check(std::string* why) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &s, nullptr);
  std::string result;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      auto* r = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      result = r ? r : "";
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_OK) {
    *why = sqlite3_errstr(rc);
    return isDamage(rc) ? Check::Damaged : Check::Unavailable;
  }
  if (result != "ok") {
    *why = "the integrity check failed";
    return Check::Damaged;
  }
  auto hasColumns = [&](const char* table, const std::vector<std::string>& want) {
    std::string sql = std::string("PRAGMA table_info(") + table + ")";
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &q, nullptr) != SQLITE_OK) {
      sqlite3_finalize(q);
      return false;
    }
    std::vector<std::string> have;
    bool extraRequired = false;
    while (sqlite3_step(q) == SQLITE_ROW) {
      auto* n = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
      std::string name = n ? n : "";
      bool ours = false;
      for (auto& w : want) ours = ours || sqlite3_stricmp(name.c_str(), w.c_str()) == 0;
      // A column of its own that must be given a value: none of our inserts could ever land.
      if (!ours && sqlite3_column_int(q, 3) != 0 && sqlite3_column_type(q, 4) == SQLITE_NULL) extraRequired = true;
      have.push_back(std::move(name));
    }
    sqlite3_finalize(q);
    if (have.empty()) return true;  // no such table yet: it is made below
    if (extraRequired) return false;
    for (auto& w : want) {
      bool found = false;
      for (auto& h : have) found = found || sqlite3_stricmp(h.c_str(), w.c_str()) == 0;
      if (!found) return false;
    }
    return true;
  };
  if (!hasColumns("stats", kStatsColumns) || !hasColumns("stickers", kStickerColumns)) {
    *why = "the tables lack columns this app needs or require others";
    return Check::Damaged;
  }
  return Check::Usable;
}

// Tries one row of each kind and takes them back: a table that refuses them (a constraint, a
// trigger) is no usable schema. A lock or a full disk proves nothing either way.
StatsDb::Check StatsDb::schemaTakesRows(std::string* why) {
  auto has = [&](const char* table) {
    std::string q = std::string("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='") + table + "'";
    return scalarText(db_, q.c_str()) == "1";
  };
  std::string probe;
  if (has("stats"))
    probe += "INSERT INTO stats (uid, lesson, date, \"right\", wrong, min_played) VALUES (1, 'a', '2000-01-01', 0, 0, 1);";
  if (has("stickers"))
    probe += "INSERT INTO stickers (uid, image, x, y, sprite, ord) VALUES (1, 'a', '0', '0', '0', 1);";
  if (probe.empty()) return Check::Usable;
  if (sqlite3_exec(db_, "SAVEPOINT probe", nullptr, nullptr, nullptr) != SQLITE_OK) return Check::Usable;
  int rc = sqlite3_exec(db_, probe.c_str(), nullptr, nullptr, nullptr);
  std::string msg = sqlite3_errmsg(db_);
  sqlite3_exec(db_, "ROLLBACK TO probe; RELEASE probe", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK || isPassing(rc)) return Check::Usable;
  *why = "the tables refuse new rows (" + msg + ")";
  return isDamage(rc) || (rc & 0xff) == SQLITE_CONSTRAINT || (rc & 0xff) == SQLITE_ERROR ||
                 (rc & 0xff) == SQLITE_MISMATCH
             ? Check::Damaged
             : Check::Usable;
}

bool StatsDb::createSchema() {
  return exec(kSchema, "creating the tables");
}

bool StatsDb::summaryReady() {
  static const std::string sql = [] {
    std::string q = "SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = 'stats_by_month') OR "
                    "(type = 'trigger' AND tbl_name = 'stats' AND name IN (";
    for (const char* name : kSummaryObjects)
      if (name != kSummaryObjects[0]) q += std::string(name == kSummaryObjects[1] ? "'" : ", '") + name + "'";
    return q + "))";
  }();
  Use u(prepare(sql.c_str()));
  return u.s && sqlite3_step(u.s) == SQLITE_ROW && sqlite3_column_int(u.s, 0) == int(std::size(kSummaryObjects));
}

void StatsDb::dropSummaryTriggers() {
  std::string sql;
  for (const char* name : kSummaryObjects)
    if (name != kSummaryObjects[0]) sql += std::string("DROP TRIGGER IF EXISTS ") + name + ";";
  sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

// Made (or made again, when part of it is missing) from the rows in one transaction: a file that
// cannot take it now (locked, full, read-only) is read row by row until a later start.
void StatsDb::makeSummary() {
  if (!db_ || !sqlite3_get_autocommit(db_) || summaryReady()) return;
  if (!exec("SAVEPOINT summary", "making the monthly summary")) return;
  bool ok = sqlite3_exec(db_, summarySchemaSql().c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  // Each plain month once, then each learner's count of other rows.
  sqlite3_stmt* groups = nullptr;
  sqlite3_stmt* fill = nullptr;
  const std::string groupsSql = "SELECT uid, lesson, min(date) FROM stats WHERE " + plainRow("") +
                                " GROUP BY uid, lesson, substr(date, 1, 7)";
  const std::string fillSql = rebuildMonthSql("?1", "?2", "?3", "1");
  ok = ok && sqlite3_prepare_v2(db_, groupsSql.c_str(), -1, &groups, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db_, fillSql.c_str(), -1, &fill, nullptr) == SQLITE_OK;
  int rc = SQLITE_DONE;
  while (ok && (rc = sqlite3_step(groups)) == SQLITE_ROW) {
    for (int c = 0; c < 3; ++c) sqlite3_bind_value(fill, c + 1, sqlite3_column_value(groups, c));
    ok = sqlite3_step(fill) == SQLITE_DONE;
    sqlite3_reset(fill);
  }
  ok = ok && rc == SQLITE_DONE;
  const std::string oddSql = "INSERT INTO stats_by_month (uid, lesson, month, odd, rows) SELECT uid, x'', '', "
                             "count(*), '' FROM stats WHERE " + oddRow("") + " GROUP BY uid";
  ok = ok && sqlite3_exec(db_, oddSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok && db_) logWarning(std::string("data.db: making the monthly summary failed: ") + sqlite3_errmsg(db_));
  sqlite3_finalize(fill);
  sqlite3_finalize(groups);
  if (ok && exec("RELEASE summary", "making the monthly summary")) return;
  exec("ROLLBACK TO summary", "rollback");
  exec("RELEASE summary", "rollback");
}

std::string StatsDb::moveAside() {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    std::string aside = path_ + ".damaged-" + std::to_string(n);
    bool taken = kindOf(aside) != FileKind::Missing;
    for (const char* side : kCompanions) taken = taken || kindOf(aside + side) != FileKind::Missing;
    if (taken) continue;
    fs::rename(path_, aside, ec);
    if (ec) {
      logWarning("data.db: could not be moved aside");
      return {};
    }
    // The companions go with it, or nothing moves: a -wal left behind would hold rows that
    // nothing reads, or be replayed into the fresh file.
    std::vector<const char*> moved;
    for (const char* side : kCompanions) {
      if (kindOf(path_ + side) == FileKind::Missing) continue;
      fs::rename(path_ + side, aside + side, ec);
      if (ec) {
        for (const char* back : moved) fs::rename(aside + back, path_ + back, ec);
        fs::rename(aside, path_, ec);
        logWarning("data.db: its companion files could not be moved aside; left as they were");
        return {};
      }
      moved.push_back(side);
    }
    logWarning("data.db was damaged; kept as " + fs::path(aside).filename().string() + ", a fresh one made");
    return aside;
  }
  return {};
}

// The run goes on in memory; the file stays exactly where and as it is. With `copyRows` its rows
// are read in (without ever writing to it), so the report still shows the history.
void StatsDb::fallBackToMemory(const std::string& why, bool copyRows, bool mainFileOnly) {
  close();
  memoryOnly_ = true;
  fallbackReason_ = why;
  sqlite3_open(":memory:", &db_);
  sqlite3_busy_handler(db_, onBusy, this);
  bool copied = false;
  // Read-only first (it sees what a -wal holds); then, or when the companions are suspect, the main
  // file alone (immutable: no -wal or -shm is opened, made or followed, no lock is taken).
  for (const char* how : {"?mode=ro", "?immutable=1"}) {
    if (!copyRows || copied || kindOf(path_) != FileKind::Regular) break;
    if (mainFileOnly && std::string(how) == "?mode=ro") continue;
    std::string uri = "file:";
    for (char ch : path_) {
      if (ch == '%') uri += "%25";
      else if (ch == '?') uri += "%3f";
      else if (ch == '#') uri += "%23";
      else uri += ch;
    }
    uri += how;
    sqlite3* src = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr) ==
        SQLITE_OK) {
      if (sqlite3_backup* b = sqlite3_backup_init(db_, "main", src, "main")) {
        sqlite3_backup_step(b, -1);
        copied = sqlite3_backup_finish(b) == SQLITE_OK;
      }
    }
    sqlite3_close_v2(src);
  }
  {
    std::string ignored;
    if (copied && check(&ignored) != Check::Usable) {
      copied = false;
      sqlite3_close_v2(db_);
      sqlite3_open(":memory:", &db_);
      sqlite3_busy_handler(db_, onBusy, this);
    }
  }
  const bool hadRows = copied && scalarText(db_, "SELECT count(*) FROM sqlite_master WHERE name='stats'") == "1";
  createSchema();
  makeSummary();
  logWarning("data.db: " + why + "; the file is left as it is and this run keeps its statistics in memory" +
             (hadRows ? " (its rows were read in)" : ""));
}

void StatsDb::openFile() {
  // Nothing is opened through a link or into a non-file: SQLite would write there.
  for (const char* side : {"", "-wal", "-shm", "-journal"}) {
    FileKind k = kindOf(path_ + side);
    if (k == FileKind::Link || k == FileKind::Other) {
      fallBackToMemory(std::string("data.db") + side + " is a link or not a file", true, true);
      return;
    }
  }
#ifndef _WIN32
  // SQLite gives the -wal and -shm the main file's mode whatever the umask: the main file is made
  // here for the owner only, and one an earlier version left open to others is narrowed.
  if (kindOf(path_) == FileKind::Missing && !readOnlyMedium_) {
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  } else if (!readOnlyMedium_) {
    int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077))
      ::fchmod(fd, st.st_mode & 0700);
    if (fd >= 0) ::close(fd);
  }
#endif
  for (int attempt = 0; attempt < 2; ++attempt) {
    // One thread uses the connection: no mutexes.
    const int mode = readOnlyMedium_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, mode | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
      std::string why = std::string("cannot be opened (") + sqlite3_errstr(rc) + ")";
      if (!isDamage(rc)) return fallBackToMemory(why, true, false);
    }
    std::string why;
    Check c = Check::Damaged;
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_handler(db_, onBusy, this);
      c = check(&why);
    }
    if (c == Check::Unavailable) return fallBackToMemory(why, true, false);
    if (c == Check::Usable && sqlite3_db_readonly(db_, "main") == 1)
      return fallBackToMemory("is read-only", true, false);
    const bool tablesThere = c == Check::Usable &&
                             scalarText(db_, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                                             "('stats','stickers')") == "2";
    // Judged before anything is changed, so that a file set aside is exactly as it was found.
    // Triggers of a summary found incomplete would refuse every row; they are made again below.
    if (c == Check::Usable && tablesThere && !summaryReady()) dropSummaryTriggers();
    if (c == Check::Usable) c = schemaTakesRows(&why);
    if (c == Check::Usable) {
      // A lock held elsewhere may keep the older journal mode for this run; that is no damage.
      sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
      exec("PRAGMA synchronous=NORMAL", "sync mode");
      // The log is folded into the file between games and once a minute (checkpoint()), never
      // inside an answer's write, where it took milliseconds of the frame.
      exec("PRAGMA wal_autocheckpoint=0", "checkpoints");
      // The figures read the whole covering index of every learner (about 4 MB after three years
      // of six learners' daily play); the default 2 MB page cache would re-read it from the file
      // at every report.
      exec("PRAGMA cache_size=-8192", "cache size");
      char* err = nullptr;
      rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, &err);
      std::string msg = err ? err : sqlite3_errstr(rc);
      sqlite3_free(err);
      if (rc != SQLITE_OK && !isDamage(rc) && (rc & 0xff) != SQLITE_ERROR) {
        // Busy or full: with both tables there the file serves as it is (an index comes later).
        if (tablesThere) {
          logWarning("data.db: a schema step is put off (" + msg + ")");
          return;
        }
        return fallBackToMemory("the tables could not be made (" + msg + ")", true, false);
      }
      if (rc == SQLITE_OK) {
        makeSummary();
        return;
      }
      why = "the tables could not be made (" + msg + ")";
    }
    logWarning("data.db: not usable: " + why);
    close();
    if (attempt == 1) return fallBackToMemory("a fresh file is not usable either", false, false);
    std::string aside = moveAside();
    if (aside.empty()) return fallBackToMemory("is damaged and could not be moved aside", false, false);
    movedAside_ = aside;
  }
}

WalCheckpointer* StatsDb::checkpointer() {
  if (!db_ || memoryOnly_ || readOnlyMedium_) return nullptr;  // no log of ours to fold
  if (!checkpointer_) checkpointer_ = std::make_unique<WalCheckpointer>(path_);
  return checkpointer_.get();
}

void StatsDb::checkpoint() {
  WalCheckpointer* c = checkpointer();
  if (!c) return;
  c->request();
  if (!backgroundCheckpoints_) c->settle();
}

// Never waits on another process: a lock held elsewhere makes the statement give up at once. Our
// own checkpointer holds the lock for one page and one flush; play puts its writes off past it
// (flush() retries them), anything else (a tap in the sticker book, the parents' area) waits.
int StatsDb::onBusy(void* self, int) {
  auto* db = static_cast<StatsDb*>(self);
  if (db->checkpointer_ && db->checkpointer_->writing()) {
    if (!db->playWrite_) return db->checkpointer_->waitWhileWriting(2000) ? 1 : 0;
    db->ownLockMet_ = true;
    return 0;
  }
  ++db->lockedCount_;
  return 0;
}

int64_t StatsDb::headerTag() {
  if (!db_) return 0;
  sqlite3_stmt* s = nullptr;
  int64_t v = 0;
  if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
    v = sqlite3_column_int64(s, 0);
  }
  sqlite3_finalize(s);
  return v;
}

bool StatsDb::setHeaderTag(int64_t v) {
  std::string sql = "PRAGMA user_version = " + std::to_string(int32_t(v));  // a number made here
  return exec(sql.c_str(), "header tag");
}

StatsDb::Transaction::Transaction(StatsDb& db) : db_(db) { ok_ = db_.exec("SAVEPOINT tx", "begin"); }

StatsDb::Transaction::~Transaction() {
  if (ok_ && !done_) {
    db_.exec("ROLLBACK TO tx", "rollback");
    db_.exec("RELEASE tx", "rollback");
  }
}

bool StatsDb::Transaction::commit() {
  if (!ok_ || done_) return false;
  done_ = true;
  if (!db_.exec("RELEASE tx", "commit")) {
    db_.exec("ROLLBACK TO tx", "rollback");
    db_.exec("RELEASE tx", "rollback");
    return false;
  }
  return true;
}

// ---- Visits ------------------------------------------------------------------------------------

void StatsDb::setTimers(eng::Timers* timers, std::function<std::string()> currentScene) {
  visitScope_.reset();
  timers_ = timers;
  currentScene_ = std::move(currentScene);
}

int64_t StatsDb::startLesson(int uid, const std::string& lesson) {
  // The old chain dies with its scope, whatever handle it last had.
  visitScope_.reset();
  minuteTimer_ = 0;
  if (!db_) return 0;  // closed
  visitRow_ = 0;
  visitUid_ = uid;
  visitLesson_ = lesson;
  visitDate_ = todayText(clock_);
  visitId_ += 1;
  visitLost_ = false;
  PendingVisit& v = pendingVisit();
  v.uid = uid;
  v.lesson = lesson;
  v.date = visitDate_;
  flush();
  if (timers_ && !visitLost_) {
    visitScope_ = std::make_unique<eng::Scope>();
    minuteTimer_ = timers_->every(
        60000,
        [this](const eng::TimerEvent& ev) {
          if (currentScene_ && currentScene_() != visitLesson_) {
            endLesson();
            return;
          }
          minuteTick();
        },
        0, visitScope_.get());
  }
  return visitRow_;
}

void StatsDb::endLesson() {
  if (timers_ && minuteTimer_) timers_->cancel(minuteTimer_);
  minuteTimer_ = 0;
  visitScope_.reset();
  checkpoint();
}


StatsDb::PendingVisit& StatsDb::pendingVisit() {
  for (auto& p : pendingVisits_)
    if (p.visit == visitId_) return p;
  PendingVisit p;
  p.visit = visitId_;
  p.uid = visitUid_;
  p.lesson = visitLesson_;
  p.date = visitDate_;
  p.row = visitRow_;
  pendingVisits_.push_back(std::move(p));
  return pendingVisits_.back();
}

void StatsDb::minuteTick() {
  if (visitId_ == 0 || visitLost_) return;
  pendingVisit().minutes += 1;
  flush();
  checkpoint();
}

bool StatsDb::addStat(int uid, const std::string& lesson, const std::string& kind) {
  bool right = kind == "correct";
  if (!right && kind != "wrong") return false;
  if (onAnswer) onAnswer(right);
  if (!db_) return false;  // closed
  if (visitId_ != 0 && uid == visitUid_ && lesson == visitLesson_) {
    if (visitLost_) return false;
    PendingVisit& v = pendingVisit();
    (right ? v.right : v.wrong) += 1;
  } else {
    const std::string date = visitDate_.empty() ? todayText(clock_) : visitDate_;
    PendingNewest* n = nullptr;
    for (auto& p : pendingNewest_)
      if (p.uid == uid && p.lesson == lesson && p.date == date) n = &p;
    if (!n) {
      pendingNewest_.push_back({uid, lesson, date, 0, 0});
      n = &pendingNewest_.back();
    }
    (right ? n->right : n->wrong) += 1;
  }
  flush();
  return !visitLost_ || uid != visitUid_ || lesson != visitLesson_;
}

size_t StatsDb::pendingWrites() const {
  return pendingVisits_.size() + pendingNewest_.size() + pendingStickers_.size();
}

void StatsDb::scheduleRetry() {
  if (!timers_ || retryScope_) return;
  retryScope_ = std::make_unique<eng::Scope>();
  timers_->after(
      1000,
      [this](const eng::TimerEvent&) {
        // The scope goes first: flush may arm the next retry.
        auto keep = std::move(retryScope_);
        flush();
      },
      retryScope_.get());
}

// All pending writes in one transaction, or none of them. A lock, a full disk or an I/O error
// keeps them for later; a write the database refuses for good (no such table, say) is dropped
// with a log line so that it never holds up the others.
bool StatsDb::flush() {
  if (pendingWrites() == 0) return true;
  if (!db_) return false;
  if (!sqlite3_get_autocommit(db_)) return false;  // inside a caller's transaction: later
  int failed = SQLITE_OK;
  auto step = [&](sqlite3_stmt* st, const char* what) -> int {
    int rc = st ? sqlite3_step(st) : sqlite3_errcode(db_);
    if (st && (rc == SQLITE_DONE || rc == SQLITE_ROW)) return SQLITE_OK;
    if (rc == SQLITE_OK) rc = SQLITE_ERROR;
    if (isPassing(rc)) {
      failed = rc;
    } else {
      logWarning(std::string("data.db: ") + what + " failed and is dropped: " + sqlite3_errstr(rc));
    }
    return rc;
  };
  playWrite_ = true;
  ownLockMet_ = false;
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  playWrite_ = false;
  if (rc != SQLITE_OK) failed = rc;
  std::vector<std::pair<uint64_t, int64_t>> inserted;
  std::vector<uint64_t> droppedVisits;
  std::vector<size_t> droppedStickers;
  for (size_t i = 0; failed == SQLITE_OK && i < pendingVisits_.size(); ++i) {
    const PendingVisit& v = pendingVisits_[i];
    if (v.row == 0) {
      Use u(prepare(kInsertRow));
      u.i(1, v.uid).t(2, v.lesson).t(3, v.date).i(4, v.right).i(5, v.wrong).i(6, 1 + v.minutes);
      if (step(u.s, "recording a visit") == SQLITE_OK)
        inserted.emplace_back(v.visit, sqlite3_last_insert_rowid(db_));
      else if (failed == SQLITE_OK)
        droppedVisits.push_back(v.visit);
    } else if (v.right || v.wrong || v.minutes) {
      Use u(prepare(kAddById));
      u.i(1, v.right).i(2, v.wrong).i(3, v.minutes).i(4, v.row);
      step(u.s, "counting a visit");
    }
  }
  for (size_t i = 0; failed == SQLITE_OK && i < pendingNewest_.size(); ++i) {
    const PendingNewest& n = pendingNewest_[i];
    Use u(prepare(kAddNewest));
    u.i(1, n.right).i(2, n.wrong).i(3, n.uid).t(4, n.lesson).t(5, n.date);
    step(u.s, "recording an answer");
  }
  for (size_t i = 0; failed == SQLITE_OK && i < pendingStickers_.size(); ++i) {
    const PendingSticker& p = pendingStickers_[i];
    Use u(prepare(kInsertSticker));
    u.i(1, p.uid).t(2, p.image).t(3, wholeText(p.x)).t(4, wholeText(p.y)).t(5, wholeText(p.sprite)).i(6, p.ord);
    if (step(u.s, "storing a sticker") != SQLITE_OK && failed == SQLITE_OK) droppedStickers.push_back(i);
  }
  if (failed == SQLITE_OK) {
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) failed = rc;
  }
  if (failed != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Meeting our own checkpointer is no fault worth a line: it lets go within a flush.
    if (!flushFailing_ && !ownLockMet_) {
      logWarning(std::string("data.db: writing put off (") + sqlite3_errstr(failed) + "); it is retried");
      flushFailing_ = true;
    }
    scheduleRetry();
    return false;
  }
  if (flushFailing_) logWarning("data.db: the put-off writes are stored");
  flushFailing_ = false;
  for (auto& [visit, row] : inserted)
    if (visit == visitId_) visitRow_ = row;
  for (uint64_t v : droppedVisits)
    if (v == visitId_) visitLost_ = true;
  stickerDrops_ += droppedStickers.size();
  pendingVisits_.clear();
  pendingNewest_.clear();
  pendingStickers_.clear();
  return true;
}

bool StatsDb::init(int uid, const std::string& lesson, const std::string& date, int64_t minutes, int64_t right,
                   int64_t wrong) {
  flush();
  Use u(prepare(kInsertRow));
  u.i(1, uid).t(2, lesson).t(3, date).i(4, right).i(5, wrong).i(6, minutes);
  return run(u.s, "importing a row");
}

bool StatsDb::deleteUser(int uid) {
  flush();
  Use u(prepare(kDeleteStats));
  u.i(1, uid);
  return run(u.s, "deleting a learner's rows");
}

bool StatsDb::deleteUserData(int uid) {
  flush();
  Transaction tx(*this);
  if (!tx.ok()) return false;
  if (!clearStickers(uid) || !deleteUser(uid)) return false;
  return tx.commit();
}

// ---- Stickers ----------------------------------------------------------------------------------

int spriteRule(const std::optional<Value>& v) {
  if (!v) return 0;
  if (v->isBool()) return v->asBool() ? 1 : 0;
  if (v->isNumber()) return v->asNumber() == 1 ? 1 : 0;
  return (v->asText() == "1" || v->asText() == "true") ? 1 : 0;
}

std::optional<int64_t> roundHalfUp(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 1e15) return std::nullopt;
  double r = std::floor(v + 0.5);
  return r == 0 ? 0 : static_cast<int64_t>(r);
}

std::vector<StickerRow> StatsDb::getStickers(int uid) {
  flush();
  std::vector<StickerRow> out;
  Use u(prepare(kSelectStickers));
  if (!u.s) return out;
  u.i(1, uid);
  int rc;
  while ((rc = sqlite3_step(u.s)) == SQLITE_ROW) {
    auto text = [&](int c) -> std::optional<std::string> {
      if (sqlite3_column_type(u.s, c) == SQLITE_NULL) return std::nullopt;
      auto* p = reinterpret_cast<const char*>(sqlite3_column_text(u.s, c));
      std::string s(p ? p : "", size_t(sqlite3_column_bytes(u.s, c)));
      if (s.empty()) return std::nullopt;
      return s;
    };
    auto whole = [&](int c) -> std::optional<int64_t> {
      int t = sqlite3_column_type(u.s, c);
      if (t == SQLITE_INTEGER) return sqlite3_column_int64(u.s, c);
      if (t == SQLITE_FLOAT) return roundHalfUp(sqlite3_column_double(u.s, c));
      if (auto s = text(c)) {
        if (auto n = parseWholeNumber(*s)) return *n;
      }
      return std::nullopt;  // empty, or no number: the row cannot be placed
    };
    auto image = text(0), x = text(1);
    auto y = whole(2), sprite = whole(3), id = whole(4);
    if (!image || !x || !y || !sprite || !id) continue;
    out.push_back({*image, *x, *y, *sprite, *id});
  }
  if (rc != SQLITE_DONE) logWarning(std::string("data.db: reading stickers failed: ") + sqlite3_errmsg(db_));
  // Placed but still waiting for the database: shown all the same (no id yet, so not movable).
  for (const auto& p : pendingStickers_)
    if (p.uid == uid) out.push_back({p.image, wholeText(p.x), p.y, p.sprite, 0});
  return out;
}

bool StatsDb::newSticker(int uid, StickerObject& st, int64_t ord) {
  st.sprite = spriteRule(st.isSprite);
  auto x = roundHalfUp(st.x), y = roundHalfUp(st.y);
  if (!x || !y) {
    logWarning("data.db: a sticker without a usable position was not stored");
    return false;
  }
  st.x = double(*x);
  st.y = double(*y);
  // Placed during play: it waits with the answers if the database is busy.
  pendingStickers_.push_back({uid, st.imgname, *x, *y, ord, st.sprite});
  const size_t droppedBefore = stickerDrops_;
  flush();
  return stickerDrops_ == droppedBefore;
}

bool StatsDb::writeSticker(int uid, std::vector<StickerEntry>& list) {
  flush();
  Transaction tx(*this);
  if (!tx.ok()) return false;
  for (size_t k = 0; k < list.size(); ++k) {
    auto& e = list[k];
    std::optional<int64_t> x, y;
    if (e.x) x = roundHalfUp(*e.x);
    if (e.y) y = roundHalfUp(*e.y);
    if (x) e.x = double(*x);
    if (y) e.y = double(*y);
    int sprite = spriteRule(e.sprite);
    e.sprite = Value(sprite);
    if (uid <= 0 || !e.name || !x || !y) continue;
    Use u(prepare(kInsertSticker));
    u.i(1, uid).t(2, *e.name).t(3, wholeText(*x)).t(4, wholeText(*y)).t(5, wholeText(sprite)).i(6, int64_t(k + 1));
    if (!run(u.s, "storing a sticker")) return false;
  }
  return tx.commit();
}

bool StatsDb::updateSticker(int uid, std::vector<StickerEntry>& list) {
  flush();
  Transaction tx(*this);
  if (!tx.ok()) return false;
  for (size_t k = 0; k < list.size(); ++k) {
    auto& e = list[k];
    if (!e.x) continue;
    auto x = roundHalfUp(*e.x);
    std::optional<int64_t> y;
    if (e.y) y = roundHalfUp(*e.y);
    if (x) e.x = double(*x);
    if (y) e.y = double(*y);
    e.sprite = Value(spriteRule(e.sprite));
    if (uid <= 0 || !e.name || !x || !y || !e.id) continue;
    Use u(prepare(kUpdateSticker));
    u.t(1, wholeText(*x)).t(2, wholeText(*y)).i(3, int64_t(k + 1)).i(4, *e.id).i(5, uid);
    if (!run(u.s, "moving a sticker")) return false;
  }
  return tx.commit();
}

bool StatsDb::clearStickers(int uid) {
  flush();
  Use u(prepare(kDeleteStickers));
  u.i(1, uid);
  return run(u.s, "clearing stickers");
}

}  // namespace core
