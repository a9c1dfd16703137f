#include "core/stats.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/log.h"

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

const std::vector<std::string> kStatsColumns = {"id", "uid", "lesson", "date", "right", "wrong", "min_played"};
const std::vector<std::string> kStickerColumns = {"id", "uid", "image", "x", "y", "sprite", "ord"};

// SQL texts; each is prepared once and kept (the pointer is the cache key).
constexpr const char* kInsertVisit =
    "INSERT INTO stats (uid, lesson, date, \"right\", wrong, min_played) VALUES (?1, ?2, ?3, 0, 0, 1)";
constexpr const char* kInsertRow =
    "INSERT INTO stats (uid, lesson, date, \"right\", wrong, min_played) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr const char* kMinuteById = "UPDATE stats SET min_played = min_played + 1 WHERE id = ?1";
constexpr const char* kRightById = "UPDATE stats SET \"right\" = \"right\" + 1 WHERE id = ?1";
constexpr const char* kWrongById = "UPDATE stats SET wrong = wrong + 1 WHERE id = ?1";
constexpr const char* kRightNewest =
    "UPDATE stats SET \"right\" = \"right\" + 1 WHERE id = "
    "(SELECT MAX(id) FROM stats WHERE uid = ?1 AND lesson = ?2 AND date = ?3)";
constexpr const char* kWrongNewest =
    "UPDATE stats SET wrong = wrong + 1 WHERE id = "
    "(SELECT MAX(id) FROM stats WHERE uid = ?1 AND lesson = ?2 AND date = ?3)";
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

StatsDb::StatsDb(std::string documentsDir, const eng::WallClock& clock)
    : docs_(std::move(documentsDir)), clock_(clock) {
  path_ = (fs::path(docs_) / "data.db").string();
  if (!openFile()) {
    logWarning("data.db: no usable database could be made; this run keeps its statistics in memory");
    close();
    memoryOnly_ = true;
    sqlite3_open(":memory:", &db_);
    createSchema();
  }
}

StatsDb::~StatsDb() { close(); }

void StatsDb::close() {
  visitScope_.reset();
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

// True when the open file is a database this module can use as it is.
bool StatsDb::usable() {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return false;
  }
  bool ok = false;
  if (sqlite3_step(s) == SQLITE_ROW) {
    auto* r = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    ok = r && std::string(r) == "ok";
  }
  sqlite3_finalize(s);
  if (!ok) return false;
  auto hasColumns = [&](const char* table, const std::vector<std::string>& want) {
    std::string sql = std::string("PRAGMA table_info(") + table + ")";
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &q, nullptr) != SQLITE_OK) {
      sqlite3_finalize(q);
      return false;
    }
    std::vector<std::string> have;
    while (sqlite3_step(q) == SQLITE_ROW) {
      auto* n = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
      have.emplace_back(n ? n : "");
    }
    sqlite3_finalize(q);
    if (have.empty()) return true;  // no such table yet: it is made below
    for (auto& w : want) {
      bool found = false;
      for (auto& h : have) found = found || sqlite3_stricmp(h.c_str(), w.c_str()) == 0;
      if (!found) return false;
    }
    return true;
  };
  return hasColumns("stats", kStatsColumns) && hasColumns("stickers", kStickerColumns);
}

bool StatsDb::createSchema() {
  return exec(kSchema, "creating the tables");
}

std::string StatsDb::moveAside() {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    std::string aside = path_ + ".damaged-" + std::to_string(n);
    if (fs::exists(aside, ec)) continue;
    fs::rename(path_, aside, ec);
    if (ec) {
      logWarning("data.db: could not be moved aside");
      return {};
    }
    for (const char* side : {"-wal", "-shm", "-journal"}) {
      if (fs::exists(path_ + side, ec)) fs::rename(path_ + side, aside + side, ec);
    }
    logWarning("data.db was not usable; kept as " + fs::path(aside).filename().string() + ", a fresh one made");
    return aside;
  }
  return {};
}

bool StatsDb::openFile() {
  std::error_code ec;
  bool existed = fs::exists(path_, ec);
  if (existed && fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0) {
    movedAside_ = moveAside();
    existed = false;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    // One thread uses the connection: no mutexes.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    bool ok = rc == SQLITE_OK;
    if (ok) {
      sqlite3_busy_timeout(db_, 2000);
      sqlite3_extended_result_codes(db_, 1);
      ok = usable();
    }
    bool readOnly = ok && sqlite3_db_readonly(db_, "main") == 1;
    if (ok && !readOnly) {
      // The figures read the whole covering index of every learner (about 4 MB after three years
      // of six learners' daily play); the default 2 MB page cache would re-read it from the file
      // at every report.
      ok = exec("PRAGMA journal_mode=WAL", "WAL mode") && exec("PRAGMA synchronous=NORMAL", "sync mode") &&
           exec("PRAGMA cache_size=-8192", "cache size") && createSchema();
      if (ok) return true;
    }
    close();
    if (attempt == 1) return false;
    std::string aside = moveAside();
    if (aside.empty()) return false;
    movedAside_ = aside;
    if (readOnly) {
      // A sound file that cannot be written: its rows are copied into the fresh one.
      sqlite3* src = nullptr;
      sqlite3* dst = nullptr;
      bool copied = false;
      if (sqlite3_open_v2(aside.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
          sqlite3_open_v2(path_.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        if (sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main")) {
          sqlite3_backup_step(b, -1);
          copied = sqlite3_backup_finish(b) == SQLITE_OK;
        }
      }
      sqlite3_close_v2(src);
      sqlite3_close_v2(dst);
      if (!copied) logWarning("data.db: rows of the read-only file could not be copied");
    }
  }
  return false;
}

void StatsDb::checkpoint() {
  if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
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
  visitRow_ = 0;
  visitUid_ = uid;
  visitLesson_ = lesson;
  visitDate_ = todayText(clock_);
  Use u(prepare(kInsertVisit));
  u.i(1, uid).t(2, lesson).t(3, visitDate_);
  if (run(u.s, "recording a visit")) visitRow_ = sqlite3_last_insert_rowid(db_);
  if (timers_ && visitRow_ != 0) {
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
}

void StatsDb::minuteTick() {
  if (visitRow_ == 0) return;
  Use u(prepare(kMinuteById));
  u.i(1, visitRow_);
  run(u.s, "counting a minute");
}

bool StatsDb::addStat(int uid, const std::string& lesson, const std::string& kind) {
  bool right = kind == "correct";
  if (!right && kind != "wrong") return false;
  if (onAnswer) onAnswer(right);
  if (visitRow_ != 0 && uid == visitUid_ && lesson == visitLesson_) {
    Use u(prepare(right ? kRightById : kWrongById));
    u.i(1, visitRow_);
    return run(u.s, "recording an answer");
  }
  const std::string date = visitDate_.empty() ? todayText(clock_) : visitDate_;
  Use u(prepare(right ? kRightNewest : kWrongNewest));
  u.i(1, uid).t(2, lesson).t(3, date);
  return run(u.s, "recording an answer");
}

bool StatsDb::init(int uid, const std::string& lesson, const std::string& date, int64_t minutes, int64_t right,
                   int64_t wrong) {
  Use u(prepare(kInsertRow));
  u.i(1, uid).t(2, lesson).t(3, date).i(4, right).i(5, wrong).i(6, minutes);
  return run(u.s, "importing a row");
}

bool StatsDb::deleteUser(int uid) {
  Use u(prepare(kDeleteStats));
  u.i(1, uid);
  return run(u.s, "deleting a learner's rows");
}

bool StatsDb::deleteUserData(int uid) {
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
  Use u(prepare(kInsertSticker));
  u.i(1, uid).t(2, st.imgname).t(3, wholeText(*x)).t(4, wholeText(*y)).t(5, wholeText(st.sprite)).i(6, ord);
  return run(u.s, "storing a sticker");
}

bool StatsDb::writeSticker(int uid, std::vector<StickerEntry>& list) {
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
  Use u(prepare(kDeleteStickers));
  u.i(1, uid);
  return run(u.s, "clearing stickers");
}

}  // namespace core
