#pragma once
// The statistics database "data.db": one `stats` row per game visit (minutes, right and wrong
// answers) and one `stickers` row per placed sticker, for all learners; and the figures computed
// from the rows (star ratings, the progress report). The report reads the rows through a summary
// in the same file, one row per learner, game and month, that triggers keep in step with every write.
//
// Every value is bound to a prepared statement. The file is opened in WAL mode. Only real damage
// (SQLite's CORRUPT or NOTADB, a failed integrity check, or a schema that cannot take our rows)
// moves the file aside (data.db.damaged-<n> with its companions, never deleted) for a fresh one.
// Anything else (busy, full, read-only, can't open, a link or a non-file among data.db and its
// -wal, -shm and -journal) leaves the file as it is. A file that cannot be opened or read for use
// makes the run keep its statistics in memory, with the file's rows copied in when they can be
// read; a file that is readable but refuses writes for now (a lock, a full disk) stays in use.
//
// The database is never waited on during play: a locked file makes a write give up at once. The
// writes of play (visits, minutes, answers, new stickers) go into a pending set that is written in
// one transaction now if it can, else again a second later, at the next write or read, and at
// close (which alone may wait, up to 2 s); nothing counted is lost while the run lasts. Other
// writes (import, the parents' area) fail at once and say so.
// The app makes one StatsDb at start-up (services.h); `core::stats::...` reach it with the current
// learner.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/value.h"
#include "core/wal_checkpointer.h"
#include "engine/anim/scope.h"
#include "engine/anim/timers.h"
#include "engine/device/clock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace core {

// ---- Game lists --------------------------------------------------------------------------------
// The 18 game ids in title order, and their titles.
const std::vector<std::string>& lessonIds();
const std::map<std::string, std::string>& lessonTitles();
bool isLessonId(const std::string& id);
inline const std::vector<std::string> subjectNames = {"Math", "Language", "Science"};
// subject name -> its six game ids.
const std::map<std::string, std::vector<std::string>>& subjectLessons();

// ---- Stickers ----------------------------------------------------------------------------------
// A stored sticker as read back: x as its stored text, the rest as numbers.
struct StickerRow {
  std::string image;
  std::string x;
  int64_t y = 0;
  int64_t sprite = 0;
  int64_t id = 0;
};

// The kit's sticker object as newSticker takes it; `sprite` is set and x, y rounded in place.
struct StickerObject {
  std::string imgname;
  double x = 0, y = 0;
  std::optional<Value> isSprite;
  int sprite = 0;
};

// An entry of the lists that writeSticker and updateSticker take (a missing field is nullopt).
struct StickerEntry {
  std::optional<std::string> name;
  std::optional<double> x, y;
  std::optional<Value> sprite;
  std::optional<int64_t> id;
};

// 1 for 1, "1", true or "true"; 0 otherwise, also when missing.
int spriteRule(const std::optional<Value>& v);
// Nearest whole number, halves upwards (512.5 -> 513, -0.5 -> 0); nullopt when not finite or huge.
std::optional<int64_t> roundHalfUp(double v);

// ---- Figures -----------------------------------------------------------------------------------
struct StarRecord {
  int64_t right = 0, wrong = 0;
  double stars = 0;
  std::string name;  // the game's title
};

struct HistoryEntry {
  std::string date;
  int64_t min_played = 0, right = 0, wrong = 0;
};

struct LessonReport {
  std::string name;    // game id
  std::string pretty;  // title
  int64_t right = 0, wrong = 0, min_played = 0;
  int64_t rightRecent = 0, wrongRecent = 0;
  std::string grade;
  std::string mastery;
  int trend = 0;
  std::vector<HistoryEntry> history;  // newest date first
  std::optional<std::string> lastPlayed;
  int uid = 0;  // set when the report row is drawn
};

struct LearnerReport {
  int uid = 0;
  std::string name;
  int avatar = 1;
  int64_t totalTime = 0;
  int64_t totalAnswered = 0;
  std::optional<std::string> lastPlayed;
  std::map<std::string, LessonReport> lessons;  // all 18 game ids
  std::string mastered;                         // "k / 18"
  std::vector<double> subjectScore;             // Math, Language, Science
};

// 0 to 5 in halves from the answers of one game.
double starsFor(int64_t right, int64_t wrong);
// The five star pictures, left to right: "star_full", "star_half" or "star_empty".
std::vector<std::string> starPictures(double stars);
std::string gradeFor(int64_t right, int64_t wrong);
std::string masteryFor(int64_t right, int64_t wrong);
int trendFor(int64_t right, int64_t wrong);
double subjectScoreFor(const std::string& subject, const std::map<std::string, LessonReport>& lessons);
std::string formatMinutes(int64_t minutes);

// ---- Dates (local calendar) -----------------------------------------------------------------------
// "%Y-%m-%d" of a local time; days since 1970-01-01 of a strict "%Y-%m-%d" text (nullopt if not).
std::string dateText(const std::tm& local);
std::optional<int64_t> dayNumber(const std::string& date);
std::string dateOfDay(int64_t day);
std::string todayText(const eng::WallClock& clock);
std::string yesterdayText(const eng::WallClock& clock);
// Rows of today and the two days before (and any future date) are recent; bad dates never.
bool isRecent(const std::string& date, const std::string& today);

// ---- The database ------------------------------------------------------------------------------
class StatsDb {
 public:
  // `readOnlyMedium` (tests): the file opens read-only, as on a write-protected medium.
  StatsDb(std::string documentsDir, const eng::WallClock& clock, bool readOnlyMedium = false);
  ~StatsDb();
  StatsDb(const StatsDb&) = delete;
  StatsDb& operator=(const StatsDb&) = delete;

  // The minute timer runs on these timers while `currentScene()` names the visit's game.
  void setTimers(eng::Timers* timers, std::function<std::string()> currentScene);
  // Classroom counters: told of every judged answer before it is recorded.
  std::function<void(bool right)> onAnswer;

  // ---- Visits and answers
  // Ends the previous visit's minute timer, inserts the visit's row (uid, lesson, today, 0, 0, 1)
  // and starts the timer chain for that row. Returns the row id; 0 while the row waits for a
  // locked or full database (it is written later), or when it could not be stored.
  int64_t startLesson(int uid, const std::string& lesson);
  // The game's hide: its visit stops counting minutes.
  void endLesson();
  // "correct" or "wrong": +1 on the visit's row (or, for another game or learner, the newest row
  // of that learner and game on the visit's date, today's before any visit). Other kinds: nothing.
  bool addStat(int uid, const std::string& lesson, const std::string& kind);
  // One minute of the running visit (what the timer does each minute).
  void minuteTick();
  int64_t visitRow() const { return visitRow_; }
  // The visit's own number in this run (0 before any visit), known even while its row waits.
  uint64_t visitId() const { return visitId_; }

  // ---- The pending writes of play
  // Writes what is pending, without waiting on a lock. True when nothing is left pending.
  bool flush();
  size_t pendingWrites() const;
  // How often the file was found locked by another connection (each time given up at once).
  int lockedCount() const { return lockedCount_; }
  const std::string& visitDate() const { return visitDate_; }

  bool init(int uid, const std::string& lesson, const std::string& date, int64_t minutes, int64_t right,
            int64_t wrong);
  bool deleteUser(int uid);
  // Delete User: stats and sticker rows of the learner in one transaction.
  bool deleteUserData(int uid);

  // ---- Stickers
  std::vector<StickerRow> getStickers(int uid);
  bool newSticker(int uid, StickerObject& sticker, int64_t ord);
  bool writeSticker(int uid, std::vector<StickerEntry>& list);
  bool updateSticker(int uid, std::vector<StickerEntry>& list);
  bool clearStickers(int uid);

  // ---- Figures
  StarRecord getStarsSpecificLesson(int uid, const std::string& lesson);
  std::map<std::string, StarRecord> getStars(int uid);
  // All figures of one learner; `name` and `avatar` are left for the caller (they live in keys).
  LearnerReport buildReport(int uid);

  // ---- Plumbing
  // A nestable transaction (a savepoint). Rolls back unless committed.
  class Transaction {
   public:
    explicit Transaction(StatsDb& db);
    ~Transaction();
    bool commit();
    bool ok() const { return ok_; }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    StatsDb& db_;
    bool ok_ = false, done_ = false;
  };
  // Writes committed work through to the main file: at the end of each game, once a minute, and
  // after the import's commit. Passive: it never waits on another process. It runs on a thread
  // of its own, which also starts the log afresh (wal_checkpointer.h). With background checkpoints
  // (the app's real-time runs) it returns at once; otherwise (headless runs, tests) it waits for
  // them, so that the same steps always meet the same locks.
  void checkpoint();
  void setBackgroundCheckpoints(bool on) { backgroundCheckpoints_ = on; }
  void settleCheckpoints() {
    if (checkpointer_) checkpointer_->settle();
  }
  // The file's checkpointer, made on first use (null when there is no file of ours to fold).
  WalCheckpointer* checkpointer();
  // A tag kept in the file header (PRAGMA user_version), changed inside transactions.
  int64_t headerTag();
  bool setHeaderTag(int64_t v);

  sqlite3* handle() { return db_; }
  bool inMemoryFallback() const { return memoryOnly_; }
  // Why this run keeps its statistics in memory (empty when it uses the file).
  const std::string& fallbackReason() const { return fallbackReason_; }
  const std::string& path() const { return path_; }
  // The file that the last open moved aside (empty when none).
  const std::string& movedAside() const { return movedAside_; }
  const eng::WallClock& clock() const { return clock_; }
  void close();

 private:
  struct Stmt;
  struct PendingVisit {
    uint64_t visit = 0;
    int uid = 0;
    std::string lesson, date;
    int64_t row = 0;  // 0 until inserted
    int64_t right = 0, wrong = 0, minutes = 0;
  };
  struct PendingNewest {
    int uid = 0;
    std::string lesson, date;
    int64_t right = 0, wrong = 0;
  };
  struct PendingSticker {
    int uid = 0;
    std::string image;
    int64_t x = 0, y = 0, ord = 0;
    int sprite = 0;
  };
  enum class Check { Usable, Damaged, Unavailable };
  void openFile();
  Check check(std::string* why);
  Check schemaTakesRows(std::string* why);
  bool createSchema();
  // The monthly summary that the report reads (stats_db.cpp); when it is not all there, the rows.
  bool summaryReady();
  void dropSummaryTriggers();
  void makeSummary();
  bool readSummary(int uid, LearnerReport& rep, const std::string& today);
  bool readRows(int uid, LearnerReport& rep, const std::string& today);
  std::string moveAside();
  void fallBackToMemory(const std::string& why, bool copyRows, bool mainFileOnly);
  PendingVisit& pendingVisit();
  void scheduleRetry();
  bool exec(const char* sql, const char* what);
  sqlite3_stmt* prepare(const char* sql);
  bool run(sqlite3_stmt* s, const char* what);
  // The busy handler: gives up at once, but a write outside play waits for our checkpointer's.
  static int onBusy(void* self, int tries);

  std::string docs_, path_, movedAside_, fallbackReason_;
  const eng::WallClock& clock_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<WalCheckpointer> checkpointer_;  // the file's, made at its first checkpoint
  bool backgroundCheckpoints_ = false;
  bool playWrite_ = false;   // flush() is writing
  bool ownLockMet_ = false;  // the last put-off write met our checkpointer's lock, no one else's
  bool memoryOnly_ = false;
  bool readOnlyMedium_ = false;
  std::map<const char*, sqlite3_stmt*> stmts_;

  eng::Timers* timers_ = nullptr;
  std::function<std::string()> currentScene_;
  std::unique_ptr<eng::Scope> visitScope_;
  eng::TimerId minuteTimer_ = 0;
  int64_t visitRow_ = 0;
  int visitUid_ = 0;
  std::string visitLesson_, visitDate_;
  uint64_t visitId_ = 0;
  bool visitLost_ = false;

  std::vector<PendingVisit> pendingVisits_;
  std::vector<PendingNewest> pendingNewest_;
  std::vector<PendingSticker> pendingStickers_;
  std::unique_ptr<eng::Scope> retryScope_;
  int lockedCount_ = 0;
  size_t stickerDrops_ = 0;
  bool flushFailing_ = false;
};

// ---- The app's module (`core.stats`), over the installed database and the current learner --------
namespace stats {
void install(StatsDb* db);
StatsDb* installed();
int64_t startLesson(const std::string& lesson);
void endLesson();
void addStat(const std::string& lesson, const std::string& kind);
void init(int uid, const std::string& lesson, const std::string& date, int64_t minutes, int64_t right,
          int64_t wrong);
void deleteUser(int uid);
std::vector<StickerRow> getStickers(int uid);
void newSticker(int uid, StickerObject& sticker, int64_t ord);
void writeSticker(int uid, std::vector<StickerEntry>& list);
void updateSticker(int uid, std::vector<StickerEntry>& list);
void clearStickers(int uid);
StarRecord getStarsSpecificLesson(const std::string& lesson);
std::map<std::string, StarRecord> getStars();
// With the learner's name (default "Child") and avatar (default 1) from the installed store.
LearnerReport buildReport(int uid);
}  // namespace stats

}  // namespace core
