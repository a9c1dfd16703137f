/*
 * Exercises core::StatsDb against real SQLite files in a temporary docs folder, with a virtual
 * timer queue and a settable wall clock in place of real time. Most tests open a database, start
 * lessons, add answers or stickers, then read the tables back through rows(), scalar() or the
 * class's own getters. Minute counting depends on the scene string that the tests change while
 * runTo() drives the timers. The later tests plant unusable files before opening, and check that
 * the file is renamed and a fresh one takes the visit.
 */
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "core/stats.h"
#include "core_test_util.h"
#include "engine/anim/timers.h"

using core::StatsDb;

namespace {

// One stats row as stored; minutes holds the min_played column.
struct Row {
  int64_t id, uid;
  std::string lesson, date;
  int64_t right, wrong, minutes;
};

// Reads the table through the database's own connection, in id order, so index 0 is the oldest
// visit and back() the newest. lesson and date must not be NULL, because a std::string cannot be
// built from the null pointer SQLite returns for one.
std::vector<Row> rows(StatsDb& db) {
  std::vector<Row> out;
  sqlite3_stmt* s = nullptr;
  // "right" is quoted because RIGHT is also an SQL join keyword. The column order here must match
  // the indexes read below.
  sqlite3_prepare_v2(db.handle(), "SELECT id, uid, lesson, date, \"right\", wrong, min_played FROM stats ORDER BY id",
                     -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) {
    out.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1),
                   reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                   reinterpret_cast<const char*>(sqlite3_column_text(s, 3)), sqlite3_column_int64(s, 4),
                   sqlite3_column_int64(s, 5), sqlite3_column_int64(s, 6)});
  }
  sqlite3_finalize(s);
  return out;
}

using coretest::scalar;

class StatsTest : public coretest::UtcDocsTest {
 protected:
  // Every test begins on 10 May 2024 at 09:00, which is where the expected date 2024-05-10 comes
  // from.
  StatsTest() : UtcDocsTest({2024, 5, 10, 9, 0}) {}
  // Runs the virtual clock to `ms`, a frame every 100 ms, the wall clock along with it.
  void runTo(eng::Timers& t, double ms) {
    // Stops at the last whole frame not past ms. Small steps let a timer that re-arms itself fire
    // near its due time, instead of once after a long jump.
    while (t.now() + 100 <= ms) {
      t.update(t.now() + 100);
      // The wall clock moves only on whole seconds, so a run from 0 to 59900 ms advances it by 59
      // s. The test stays exact as long as frames keep to multiples of 100 ms.
      if (int64_t(t.now()) % 1000 == 0) clock.advance(1);
    }
  }
  // The lambdas given to setTimers capture this and return the current value, so assigning here
  // changes what the next timer firing sees.
  std::string scene = "selectLevel";
  // The log header's checkpoint sequence: one up each time the log starts afresh.
  uint32_t logGeneration() {
    // Bytes 12 to 15 of the WAL header hold the sequence, most significant byte first. The buffer
    // starts zeroed, so a missing or empty log reads as 0.
    std::ifstream f(docs + "/data.db-wal", std::ios::binary);
    unsigned char h[16] = {};
    f.read(reinterpret_cast<char*>(h), sizeof h);
    return uint32_t(h[12]) << 24 | uint32_t(h[13]) << 16 | uint32_t(h[14]) << 8 | h[15];
  }
};

TEST_F(StatsTest, SchemaTypesWalAndIndex) {
  StatsDb db(docs, clock);
  EXPECT_FALSE(db.inMemoryFallback());
  EXPECT_EQ(scalar(db.handle(), "PRAGMA journal_mode"), "wal");
  // sqlite_master keeps the column list as it was written, so even a change of spacing or column
  // order in the CREATE statement fails here.
  EXPECT_EQ(scalar(db.handle(), "SELECT sql FROM sqlite_master WHERE name='stats'"),
            "CREATE TABLE stats (id INTEGER PRIMARY KEY, uid INTEGER, lesson TEXT, date TEXT, \"right\" INTEGER, "
            "wrong INTEGER, min_played INTEGER)");
  // The index leads with (uid, lesson, date), so the newest-row lookups and the figures use it.
  EXPECT_EQ(scalar(db.handle(), "SELECT group_concat(name) FROM (SELECT name FROM pragma_index_info("
                                "'stats_by_uid_lesson_date') WHERE seqno < 3 ORDER BY seqno)"),
            "uid,lesson,date");
  // Column 3 of EXPLAIN QUERY PLAN is the readable detail. The text searched for names all three
  // equality terms, so a table scan or a search on uid alone would not match.
  sqlite3_stmt* plan = nullptr;
  sqlite3_prepare_v2(db.handle(),
                     "EXPLAIN QUERY PLAN SELECT MAX(id) FROM stats WHERE uid = 1 AND lesson = 'a' AND date = 'b'", -1,
                     &plan, nullptr);
  std::string detail;
  while (sqlite3_step(plan) == SQLITE_ROW) detail += reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
  sqlite3_finalize(plan);
  EXPECT_NE(detail.find("stats_by_uid_lesson_date (uid=? AND lesson=? AND date=?)"), std::string::npos) << detail;
  // A fresh visit must store real integers in the counters, not NULL: typeof shows that, and the
  // checks below expect one minute and no answers from the start.
  db.startLesson(3, "addsub");
  EXPECT_EQ(scalar(db.handle(), "SELECT typeof(uid) || typeof(lesson) || typeof(date) || typeof(\"right\") || "
                                "typeof(wrong) || typeof(min_played) FROM stats"),
            "integertexttextintegerintegerinteger");
  auto r = rows(db);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].date, "2024-05-10");
  EXPECT_EQ(r[0].minutes, 1);
  EXPECT_EQ(r[0].right + r[0].wrong, 0);
}

TEST_F(StatsTest, TheLogIsFoldedInBetweenGamesNotInsideAnAnswer) {
  StatsDb db(docs, clock);
  EXPECT_EQ(scalar(db.handle(), "PRAGMA wal_autocheckpoint"), "0");
  db.startLesson(3, "addsub");
  // Odd i is correct and even i wrong, 750 of each; the sum checked at the end is 1500.
  for (int i = 0; i < 1500; ++i) db.addStat(3, "addsub", i % 2 ? "correct" : "wrong");
  // Each answer is a page of the log; SQLite's own checkpoint would have come at 1000.
  EXPECT_GT(std::filesystem::file_size(docs + "/data.db-wal"), 1400u * 4096u);
  // Taken after the answers and before endLesson, so the step of one seen below belongs to the
  // game's end alone.
  const uint32_t before = logGeneration();
  db.endLesson();
  // The game's end folded the log in and the checkpointer started it afresh itself: the first
  // write into a fresh log flushes its header, and the next answer's frame must not wait for that.
  EXPECT_EQ(logGeneration(), before + 1);
  EXPECT_EQ(db.checkpointer()->restarts(), 1);
  db.startLesson(3, "spelling");
  db.addStat(3, "spelling", "correct");
  EXPECT_EQ(logGeneration(), before + 1) << "the answer went on in the same log";
  int logged = -1, folded = -1;
  // A passive checkpoint reports the number of frames in the log. Fewer than 10 shows that the new
  // game's writes began again at the front of the log instead of following the 1500 earlier
  // frames.
  sqlite3_wal_checkpoint_v2(db.handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &folded);
  EXPECT_LT(logged, 10);
  auto r = rows(db);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].right + r[0].wrong, 1500);
}

TEST_F(StatsTest, WhileTheCheckpointerHoldsTheLockPlayPutsItsWritesOffAndATapWaits) {
  std::promise<void> holding, release;  // outlive the database, whose thread uses them
  // The future is shared and taken out before the hook exists, so the hook only has to wait on it.
  std::shared_future<void> released = release.get_future().share();
  StatsDb db(docs, clock);
  db.setBackgroundCheckpoints(true);
  eng::Timers timers;
  db.setTimers(&timers, [this] { return scene; });
  db.startLesson(2, "addsub");
  db.addStat(2, "addsub", "correct");
  // The hook signals that the log is being restarted, then blocks there until release is set. A
  // promise can be set only once, so this hook must run once; restarts() is checked to be 1
  // further down.
  db.checkpointer()->whileWriting = [&] {
    holding.set_value();
    released.wait();
  };
  db.endLesson();  // returns at once
  // The 20 s limit keeps a checkpoint that never comes from hanging the run. FAIL returns from the
  // test, so the gate is opened first; otherwise a hook arriving late would wait on it while db is
  // being destroyed.
  if (holding.get_future().wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    release.set_value();
    FAIL() << "the checkpointer never started the log afresh";
  }

  // An answer now (the next game started quickly) is kept, not waited for and not called a lock.
  db.startLesson(2, "spelling");
  db.addStat(2, "spelling", "wrong");
  // The put-off answer is counted as pending, while lockedCount stays 0 because the wait is
  // expected and not an error.
  EXPECT_EQ(db.pendingWrites(), 1u);
  EXPECT_EQ(db.lockedCount(), 0);

  // A sticker moved in the book waits for the checkpointer's page instead of failing.
  std::thread letGo([&] {
    // writeSticker blocks the main thread, so another thread has to open the gate. The 50 ms pause
    // gives the write time to start while the lock is still held.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release.set_value();
  });
  std::vector<core::StickerEntry> list(1);
  list[0].name = "star";
  list[0].x = 10;
  list[0].y = 20;
  EXPECT_TRUE(db.writeSticker(2, list));
  // Joined before leaving the scope, since destroying a joinable std::thread ends the program.
  letGo.join();
  // Lets the background work finish before the restart count is read.
  db.settleCheckpoints();
  EXPECT_EQ(db.checkpointer()->restarts(), 1);

  // The put-off answer lands with the retry, a second later.
  timers.update(1100);
  EXPECT_EQ(db.pendingWrites(), 0u);
  auto r = rows(db);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].lesson, "spelling");
  EXPECT_EQ(r[1].wrong, 1);
  EXPECT_EQ(db.getStickers(2).size(), 1u);
}

TEST_F(StatsTest, MinutesPlayedTable) {
  // Stay t seconds on the game: 1 + floor(t / 60).
  struct {
    double seconds;
    int64_t minutes;
  } cases[] = {{30, 1}, {59.9, 1}, {60.1, 2}, {150, 3}, {179, 3}, {181, 4}};
  // A row starts at 1, and each firing at a multiple of 60 s that still finds the lesson's scene
  // adds one. Leaving at 59.9 s misses the first firing and gives 1; 179 s passes those at 60 and
  // 120 and gives 3; 181 s also passes 180 and gives 4.
  for (auto& c : cases) {
    // Declared before db, so the timers outlive the database that holds a pointer to them.
    eng::Timers timers;
    StatsDb db(docs, clock);
    db.setTimers(&timers, [this] { return scene; });
    scene = "counting";
    db.startLesson(1, "counting");
    runTo(timers, c.seconds * 1000);
    scene = "selectLevel";  // left: the count stops at the next firing
    runTo(timers, c.seconds * 1000 + 400000);
    // All cases share one file and its rows pile up, so back() picks the visit just played.
    EXPECT_EQ(rows(db).back().minutes, c.minutes) << c.seconds << " s";
    EXPECT_EQ(timers.size(), 0) << "the chain ended";
  }
}

TEST_F(StatsTest, OneChainPerVisitBoundToItsRow) {
  eng::Timers timers;
  StatsDb db(docs, clock);
  db.setTimers(&timers, [this] { return scene; });
  scene = "addsub";
  db.startLesson(1, "addsub");  // A at 0 s
  // The first visit's next firing would be due at 60 s, when the player is back in the same scene.
  // Checking the scene alone would then credit the old row, yet it must stay at 1. The second
  // visit starts at 45 s, fires at 105 and 165 s and ends at 3.
  runTo(timers, 30000);
  scene = "selectLevel";  // leave at 30 s
  runTo(timers, 45000);
  scene = "addsub";
  db.startLesson(1, "addsub");  // A again at 45 s
  runTo(timers, 170000);
  scene = "selectLevel";
  runTo(timers, 400000);
  auto r = rows(db);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].minutes, 1);
  EXPECT_EQ(r[1].minutes, 3);
  EXPECT_LE(timers.size(), 0);
}

TEST_F(StatsTest, LessonPlanMoveStopsTheOldTimerAtOnce) {
  eng::Timers timers;
  StatsDb db(docs, clock);
  db.setTimers(&timers, [this] { return scene; });
  scene = "patterns";
  db.startLesson(1, "patterns");
  runTo(timers, 90000);
  scene = "ordering";
  db.startLesson(1, "ordering");
  // One timer, not two: starting the new lesson has removed the old one without waiting for it to
  // fire. Patterns keeps the 2 it reached at 60 s.
  EXPECT_EQ(timers.size(), 1);
  runTo(timers, 200000);
  auto r = rows(db);
  EXPECT_EQ(r[0].minutes, 2);
  // Ordering began at 90 s and fired at 150 s; its next firing was due at 210 s.
  EXPECT_EQ(r[1].minutes, 2);  // 110 s on ordering
  // scene still says ordering, so only the cancelled timer can keep the count at 2 during the run
  // to 400 s.
  db.endLesson();  // the game's hide
  EXPECT_EQ(timers.size(), 0);
  runTo(timers, 400000);
  EXPECT_EQ(rows(db)[1].minutes, 2);
}

TEST_F(StatsTest, AnswersGoToTheVisitsOwnRow) {
  StatsDb db(docs, clock);
  std::vector<bool> classroom;
  db.onAnswer = [&](bool right) { classroom.push_back(right); };
  db.startLesson(1, "spelling");
  db.addStat(1, "spelling", "correct");
  db.startLesson(1, "spelling");  // a second visit on the same day
  db.addStat(1, "spelling", "correct");
  db.addStat(1, "spelling", "wrong");
  db.addStat(1, "spelling", "played");  // not an answer
  auto r = rows(db);
  ASSERT_EQ(r.size(), 2u);
  // Both rows share learner, lesson and date, so only the visit itself tells them apart. The first
  // row keeps its single answer.
  EXPECT_EQ(r[0].right, 1);
  EXPECT_EQ(r[1].right, 1);
  EXPECT_EQ(r[1].wrong, 1);
  EXPECT_EQ(classroom, (std::vector<bool>{true, true, false}));
  // Another game of the visit's date goes to that game's newest row (here: none, so nothing).
  db.addStat(1, "compare", "correct");
  EXPECT_EQ(rows(db).size(), 2u);
}

TEST_F(StatsTest, AVisitAcrossMidnightKeepsItsRowAndDate) {
  eng::Timers timers;
  StatsDb db(docs, clock);
  db.setTimers(&timers, [this] { return scene; });
  // Thirty seconds before midnight, so the 60 s run ends on the next date while the visit is still
  // open.
  clock.set(coretest::TzClock::at(2024, 5, 10, 23, 59, 30));
  scene = "compare";
  db.startLesson(2, "compare");
  runTo(timers, 60000);  // now 00:00:30 the next day
  db.addStat(2, "compare", "correct");
  db.addStat(2, "compare", "wrong");
  runTo(timers, 130000);
  auto r = rows(db);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].date, "2024-05-10");
  EXPECT_EQ(r[0].right, 1);
  EXPECT_EQ(r[0].wrong, 1);
  // Firings at 60 and 120 s, both after midnight, still add to the row dated the day before: 1 + 2
  // = 3.
  EXPECT_EQ(r[0].minutes, 3);
  EXPECT_EQ(core::todayText(clock), "2024-05-11");
}

TEST_F(StatsTest, StickerRowsKeepTheirStoredTypes) {
  StatsDb db(docs, clock);
  // Coordinates round to the nearest whole number with halves going up: 512.5 becomes 513, 100.4
  // becomes 100, 7.5 becomes 8 and -0.5 becomes 0, not -1. newSticker writes the rounded numbers
  // and the 0 or 1 sprite back into the object passed in.
  core::StickerObject a{"stickers/star", 512.5, 100.4, core::Value("true")};
  core::StickerObject b{"dog", -0.5, 7.5, std::nullopt};
  // The last argument is the order: a gets 2 and b gets 1, so b comes back first although it was
  // stored second.
  EXPECT_TRUE(db.newSticker(4, a, 2));
  EXPECT_TRUE(db.newSticker(4, b, 1));
  EXPECT_EQ(a.x, 513);
  EXPECT_EQ(a.y, 100);
  EXPECT_EQ(a.sprite, 1);
  EXPECT_EQ(b.sprite, 0);
  EXPECT_EQ(scalar(db.handle(), "SELECT typeof(x) || ',' || typeof(y) || ',' || typeof(sprite) || ',' || x "
                                "FROM stickers WHERE image='stickers/star'"),
            "text,integer,integer,513");
  auto got = db.getStickers(4);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].image, "dog");  // ascending ord
  EXPECT_EQ(got[0].x, "0");
  EXPECT_EQ(got[0].y, 8);
  EXPECT_EQ(got[1].x, "513");
  EXPECT_EQ(got[1].sprite, 1);
  EXPECT_TRUE(db.getStickers(5).empty());
  EXPECT_TRUE(db.clearStickers(4));
  EXPECT_TRUE(db.getStickers(4).empty());
}

TEST_F(StatsTest, SpriteRule) {
  using core::Value;
  // Only 1, true and the exact texts "1" and "true" count as set. Case matters, other numbers such
  // as 2 do not count, and a missing value gives 0.
  struct {
    std::optional<Value> v;
    int sprite;
  } cases[] = {{Value(1), 1},     {Value("1"), 1},    {Value(true), 1}, {Value("true"), 1},
               {std::nullopt, 0}, {Value(0), 0},      {Value("yes"), 0}, {Value("TRUE"), 0},
               {Value(false), 0}, {Value(2), 0},      {Value(""), 0}};
  for (auto& c : cases) EXPECT_EQ(core::spriteRule(c.v), c.sprite) << (c.v ? c.v->text() : "missing");
}

TEST_F(StatsTest, WriteAndUpdateStickerLists) {
  StatsDb db(docs, clock);
  std::vector<core::StickerEntry> list(4);
  list[0] = {"stickers/a", 1.5, 2.4, core::Value(true), std::nullopt};
  list[1] = {std::nullopt, 3, 4, std::nullopt, std::nullopt};  // no name: skipped
  list[2] = {"stickers/c", 5, std::nullopt, std::nullopt, std::nullopt};  // no y: skipped
  list[3] = {"stickers/d", 7, 8, core::Value("0"), std::nullopt};
  EXPECT_TRUE(db.writeSticker(2, list));
  EXPECT_EQ(list[0].x, 2);
  EXPECT_EQ(list[0].sprite, core::Value(1));
  auto got = db.getStickers(2);
  ASSERT_EQ(got.size(), 2u);
  // ord is the place in the list counted from 1, and skipped entries still use up their number,
  // which leaves the gap between 1 and 4.
  EXPECT_EQ(scalar(db.handle(), "SELECT group_concat(ord) FROM stickers WHERE uid=2"), "1,4");

  // The book saves a new order: positions and order change, image and sprite stay.
  std::vector<core::StickerEntry> moved(2);
  // The sprite values passed are the opposite of the stored ones, so the checks below prove that
  // an update leaves them alone. The entry id picks the row, and the place in the list sets its
  // new order.
  moved[0] = {got[1].image, 100.5, 200, core::Value(1), got[1].id};
  moved[1] = {got[0].image, 10, 20, core::Value(0), got[0].id};
  EXPECT_TRUE(db.updateSticker(2, moved));
  auto after = db.getStickers(2);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].image, "stickers/d");
  EXPECT_EQ(after[0].x, "101");
  EXPECT_EQ(after[0].sprite, 0);
  EXPECT_EQ(after[1].image, "stickers/a");
  EXPECT_EQ(after[1].sprite, 1);
  // Another learner's entry id moves nothing of this one.
  std::vector<core::StickerEntry> foreign(1);
  // The id belongs to learner 2 but the call is made for learner 3, so both must match before a
  // row moves.
  foreign[0] = {"x", 1, 1, std::nullopt, after[0].id};
  db.updateSticker(3, foreign);
  EXPECT_EQ(db.getStickers(2)[0].x, "101");
}

TEST_F(StatsTest, StoredNamesNeverChangeTheStatements) {
  StatsDb db(docs, clock);
  db.startLesson(1, "addsub");
  // Quotes and semicolons in a name must be stored as plain text: both lesson rows remain and the
  // image reads back character for character.
  const std::string evil = "a'); DROP TABLE stats;--";
  core::StickerObject s{evil, 10, 20, std::nullopt};
  EXPECT_TRUE(db.newSticker(3, s, 1));
  db.startLesson(1, "x'; DELETE FROM stats;--");
  EXPECT_EQ(rows(db).size(), 2u);
  EXPECT_EQ(db.getStickers(3).at(0).image, evil);
}

TEST_F(StatsTest, DeleteUserRemovesOnlyThatLearnersRows) {
  StatsDb db(docs, clock);
  // Learner 3 gets two rows, so the delete has to take more than the first match.
  for (int uid : {1, 3, 3, 5}) db.startLesson(uid, "body");
  EXPECT_TRUE(db.deleteUser(3));
  auto r = rows(db);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].uid, 1);
  EXPECT_EQ(r[1].uid, 5);
}

TEST_F(StatsTest, RowsSurviveARestart) {
  {
    // The inner scope closes the first database before the second opens the same file.
    StatsDb db(docs, clock);
    db.startLesson(1, "bingo");
    db.addStat(1, "bingo", "correct");
  }
  StatsDb db(docs, clock);
  EXPECT_EQ(db.getStarsSpecificLesson(1, "bingo").right, 1);
  EXPECT_TRUE(db.movedAside().empty());
}

// ---- Damaged files -----------------------------------------------------------------------------

std::string randomBytes(size_t n) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string s(n, '\0');
  for (auto& c : s) c = char(rng() & 0xFF);
  return s;
}

// Builds a file from the given CREATE statement, which may also be a complete schema, and tries to
// add one old row. Results are ignored: with the extra NOT NULL column the insert is refused and
// the table stays empty.
void makeDbWithout(const std::string& path, const char* createStats) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, createStats, nullptr, nullptr, nullptr);
  sqlite3_exec(db, "INSERT INTO stats (uid, lesson, date) VALUES (1, 'addsub', '2024-01-01')", nullptr, nullptr,
               nullptr);
  sqlite3_close(db);
}

TEST_F(StatsTest, AnUnusableFileIsMovedAsideAndAFreshOneRecordsTheVisit) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"random bytes", [](const std::string& p) { std::ofstream(p, std::ios::binary) << randomBytes(4096); }},
      {"missing column",
       [](const std::string& p) {
         makeDbWithout(p, "CREATE TABLE stats (id INTEGER PRIMARY KEY, uid INTEGER, lesson TEXT, date TEXT, "
                          "\"right\" INTEGER, wrong INTEGER)");
       }},
      {"text header only", [](const std::string& p) { std::ofstream(p, std::ios::binary) << "SQLite format 3"; }},
      // It has every column, but no insert of ours could ever land in it.
      {"extra NOT NULL column",
       [](const std::string& p) {
         makeDbWithout(p, "CREATE TABLE stats (id INTEGER PRIMARY KEY, uid INTEGER, lesson TEXT, date TEXT, "
                          "\"right\" INTEGER, wrong INTEGER, min_played INTEGER, teacher TEXT NOT NULL)");
       }},
      {"a trigger refuses inserts",
       [](const std::string& p) {
         makeDbWithout(p, "CREATE TABLE stats (id INTEGER PRIMARY KEY, uid INTEGER, lesson TEXT, date TEXT, "
                          "\"right\" INTEGER, wrong INTEGER, min_played INTEGER)");
         // The trigger is added after the helper has inserted its row, since it would have refused
         // that one too.
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TRIGGER no BEFORE INSERT ON stats BEGIN SELECT RAISE(ABORT, 'no'); END;", nullptr,
                      nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"a damaged page (SQLITE_CORRUPT)",
       [](const std::string& p) {
         makeDbWithout(p, "CREATE TABLE stats (id INTEGER PRIMARY KEY, uid INTEGER, lesson TEXT, date TEXT, "
                          "\"right\" INTEGER, wrong INTEGER, min_played INTEGER)");
         // Opening for both reading and writing keeps the rest of the file; writing alone would
         // truncate it.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4096);  // the stats table's root page
         f << std::string(64, '\xff');
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, or the copies left by the case before would push the
    // name past damaged-1.
    coretest::fs::remove_all(docs);
    coretest::fs::create_directories(docs);
    c.make(path("data.db"));
    // Read before StatsDb touches the file, to compare with the renamed copy once the database is
    // closed.
    const std::string original = read("data.db");
    {
      StatsDb db(docs, clock);
      EXPECT_FALSE(db.inMemoryFallback());
      EXPECT_EQ(db.movedAside(), path("data.db.damaged-1"));
      EXPECT_GT(db.startLesson(1, "addsub"), 0);
      // Only the new visit is there: rows from the unusable file are not carried over.
      EXPECT_EQ(rows(db).size(), 1u);
    }
    EXPECT_EQ(read("data.db.damaged-1"), original);  // kept as it was
    // Opening a second time must accept the replacement file, keep its row and move nothing aside.
    StatsDb again(docs, clock);
    EXPECT_EQ(rows(again).size(), 1u);
    EXPECT_FALSE(exists("data.db.damaged-2"));
  }
}

TEST_F(StatsTest, EachDamagedFileGetsItsOwnName) {
  // The first name is already taken, so the number goes up to 2 and the older copy is not
  // overwritten.
  std::ofstream(path("data.db.damaged-1")) << "older";
  std::ofstream(path("data.db"), std::ios::binary) << randomBytes(100);
  StatsDb db(docs, clock);
  EXPECT_EQ(db.movedAside(), path("data.db.damaged-2"));
  EXPECT_EQ(read("data.db.damaged-1"), "older");
}

TEST_F(StatsTest, AFolderThatCannotHoldTheFileFallsBackToMemory) {
  // SQLite does not create missing folders, so the file cannot be opened. Lessons can still be
  // started in memory, and the log says something about it.
  StatsDb db(docs + "/no/such/folder", clock);
  EXPECT_TRUE(db.inMemoryFallback());
  EXPECT_GT(db.startLesson(1, "sight"), 0);
  EXPECT_FALSE(logs.empty());
}

TEST_F(StatsTest, FailedStatementsAreLoggedWithoutStoredText) {
  StatsDb db(docs, clock);
  // Dropping the table behind the class's back makes its next sticker insert fail. The log is
  // cleared afterwards so that only messages from that failure are searched.
  sqlite3_exec(db.handle(), "DROP TABLE stickers", nullptr, nullptr, nullptr);
  logs.clear();
  core::StickerObject s{"SecretPictureName", 1, 2, std::nullopt};
  EXPECT_FALSE(db.newSticker(1, s, 1));
  ASSERT_FALSE(logs.empty());
  for (auto& l : logs) EXPECT_EQ(l.find("SecretPictureName"), std::string::npos) << l;
}

TEST_F(StatsTest, ClosedDatabaseRefusesQuietly) {
  StatsDb db(docs, clock);
  // After close each call returns its empty result (0, false, an empty list, a zero total) instead
  // of using the closed connection.
  db.close();
  EXPECT_EQ(db.startLesson(1, "addsub"), 0);
  EXPECT_FALSE(db.addStat(1, "addsub", "correct"));
  EXPECT_TRUE(db.getStickers(1).empty());
  EXPECT_EQ(db.buildReport(1).totalTime, 0);
}

}  // namespace
