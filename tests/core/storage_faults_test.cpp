// The storage layer under a hostile environment: locks held by another process, full disks and
// file-size limits, planted links and special files, unreadable flags and key files, permissions.
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "core/atomic_file.h"
#include "core/file_handler.h"
#include "core/import.h"
#include "core/stats.h"
#include "core_test_util.h"
#include "engine/anim/timers.h"

using core::KeyStore;
using core::StatsDb;
using core::Value;
using coretest::scalar;
namespace fs = std::filesystem;

namespace {

// Fixture for the storage tests. Besides the docs folder of the base class it keeps a second
// folder, outside, that the app is never pointed to except through planted links, so a test can
// tell whether something was read or written beyond docs.
class StorageFaults : public coretest::UtcDocsTest {
 protected:
  StorageFaults() : UtcDocsTest({2024, 5, 10, 9, 0}) {}
  void SetUp() override {
    // The base goes first because the next line builds on docs. The new folder is a sibling of
    // docs, not a child, so a test that clears docs leaves it standing.
    UtcDocsTest::SetUp();
    outside = docs + "-outside";
    fs::create_directories(outside);
  }
  void TearDown() override {
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(outside, ec);
    UtcDocsTest::TearDown();
  }
  // A healthy data.db with one visit of 2 right answers, closed (so no -wal is left).
  void healthyDb() {
    // The connection closes at the end of this function, which folds the -wal back into data.db.
    // Tests that compare the bytes of data.db rely on that.
    StatsDb db(docs, clock);
    db.startLesson(1, "addsub");
    db.addStat(1, "addsub", "correct");
    db.addStat(1, "addsub", "correct");
  }
  std::string outsidePath(const std::string& name) const { return (fs::path(outside) / name).string(); }
  // A file that is missing gives an empty string, not an error. The link test uses this to tell
  // whether its case made an outside database at all.
  static std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // True when a name directly in docs contains "damaged", the mark of a database that was moved
  // aside.
  bool anyAside() const {
    for (auto& e : fs::directory_iterator(docs))
      if (e.path().filename().string().find("damaged") != std::string::npos) return true;
    return false;
  }
  bool logged(const std::string& part) const {
    for (auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // Moves the timers on in steps of 100 ms, so that repeating timers get many updates instead of
  // one big jump. It stops at the last step that does not pass ms.
  void runTo(eng::Timers& t, double ms) {
    while (t.now() + 100 <= ms) t.update(t.now() + 100);
  }
  static mode_t modeOf(const std::string& p) {
    // The struct starts zeroed and the lstat result is not checked, so a missing file gives mode 0
    // and fails a comparison with 0600. lstat looks at a link itself, not at its target.
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 0777;
  }

  std::string outside;
};

// Keeps a file-size limit (and SIGXFSZ ignored, as the app does) for its life.
class ScopedFileSizeLimit {
 public:
  // The limit holds for the whole process, so while an object lives it also hits files the test
  // itself writes. The signal is ignored before the limit is set, or a write in between could kill
  // the test run.
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the destructor
    // raise the soft one again without special rights.
    rlimit r = old_;
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  ~ScopedFileSizeLimit() {
    // Undone in reverse order: the limit goes first, so no write meets it with the old signal
    // handling back in place.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

// Another process's connection to data.db.
struct OtherProcess {
  // This is really a second connection inside the test process. SQLite keeps locks apart by
  // connection, so it blocks StatsDb as another process would. Closing it rolls back an open
  // transaction and lets go of its locks.
  sqlite3* db = nullptr;
  explicit OtherProcess(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~OtherProcess() { sqlite3_close(db); }
  int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// ---- 1. Only real damage moves data.db -----------------------------------------------------------

TEST_F(StorageFaults, AHealthyFileIsNeverMovedAsideWhateverKeepsItFromUse) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<void>()> fault;  // the fault lasts while the result lives
    // Handed to the StatsDb constructor, which is how the read-only case is made without mounting
    // anything.
    bool readOnly = false;
  };
  const Case cases[] = {
      {"locked by another process",
       [this] {
         // The shared_ptr<void> remembers how to destroy the OtherProcess, so the lock is dropped
         // when the last copy of the result goes.
         auto other = std::make_shared<OtherProcess>(path("data.db"));
         // The UPDATE sets a column to itself: it makes the connection write, yet changes no
         // value. It is never committed, so closing rolls it back and data.db can be compared byte
         // for byte.
         other->exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE stats SET wrong = wrong");
         return other;
       }},
      {"read-only medium", [] { return std::shared_ptr<void>(); }, true},
      {"a folder in place of data.db-wal",
       [this] {
         fs::create_directories(path("data.db-wal"));
         return std::shared_ptr<void>();
       }},
      {"a link in place of data.db-wal",
       [this] {
         std::ofstream(outsidePath("victim")) << "keep";
         fs::create_symlink(outsidePath("victim"), path("data.db-wal"));
         return std::shared_ptr<void>();
       }},
      {"a link in place of data.db-shm",
       [this] {
         // The victim file was written by the case before this one. The loop clears docs but not
         // outside, so the order of these two cases matters.
         fs::create_symlink(outsidePath("victim"), path("data.db-shm"));
         return std::shared_ptr<void>();
       }},
      // Below the 32 KiB a fresh -shm takes, so that no file can grow: a file of more than that
      // would leave the -shm and the -wal room to write.
      {"a full disk (file-size limit)",
       [this] {
         // The smaller of the two sizes wins: a data.db of 20480 bytes gives a limit of 16384, one
         // of 8192 bytes gives 8192.
         return std::make_shared<ScopedFileSizeLimit>(std::min<uintmax_t>(fs::file_size(path("data.db")), 16384));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh docs folder, so a link or folder planted by one case can't
    // spoil the next.
    fs::remove_all(docs);
    fs::create_directories(docs);
    logs.clear();
    healthyDb();
    // Taken after healthyDb has closed its connection and before the fault starts, so it is the
    // content the faulty run must leave behind.
    const std::string before = read("data.db");
    {
      // Declared before db, so it is destroyed after it: the fault covers the opening, the use and
      // the closing of the database.
      auto fault = c.fault();
      StatsDb db(docs, clock, c.readOnly);
      EXPECT_TRUE(db.movedAside().empty());
      // The run goes on: the visit and its answers are counted (in memory, or pending).
      db.startLesson(1, "addsub");
      db.addStat(1, "addsub", "correct");
      // The 2 right answers from healthyDb plus the 1 just given make 3, so the old rows must be
      // readable, or have been copied, even when data.db can't be written.
      EXPECT_EQ(db.getStarsSpecificLesson(1, "addsub").right, 3) << "the history still shows";
      EXPECT_TRUE(logged("data.db")) << "a clear log line";
    }
    EXPECT_FALSE(anyAside());
    EXPECT_EQ(read("data.db"), before) << "left exactly as it was";
    // The victim exists from the -wal link case on, and is then checked after each later case too.
    if (fs::exists(outsidePath("victim"))) EXPECT_EQ(slurp(outsidePath("victim")), "keep");
    // Once the fault is gone, the history is all there.
    std::error_code ec;
    // Only planted links and folders are cleared away. Regular side files stay, for StatsDb to
    // deal with as it would in a real start.
    for (const char* side : {"-wal", "-shm"})
      if (fs::is_symlink(path(std::string("data.db") + side)) || fs::is_directory(path(std::string("data.db") + side)))
        fs::remove_all(path(std::string("data.db") + side), ec);
    StatsDb again(docs, clock);
    EXPECT_FALSE(again.inMemoryFallback());
    // At least 2, not exactly 3: the answer given during the fault may have lived in memory only,
    // but the two stored before it must be there.
    EXPECT_GE(again.getStarsSpecificLesson(1, "addsub").right, 2);
  }
}

// Here data.db itself is the obstacle. StatsDb must go on in memory, say so in the log, and
// neither rename the obstacle nor reach through it.
TEST_F(StorageFaults, WhatCannotBeOpenedIsLeftAloneAndNothingIsWrittenThroughALink) {
  struct Case {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"a folder named data.db", [this] { fs::create_directories(path("data.db")); }},
      {"data.db links to a database outside",
       [this] {
         {
           // The inner block closes this database before it is linked, so its file is complete and
           // has no open -wal when the snapshot of it is taken.
           StatsDb elsewhere(outside, clock);
           elsewhere.startLesson(1, "addsub");
         }
         fs::create_symlink(outsidePath("data.db"), path("data.db"));
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(docs);
    // The outside folder is cleared as well, so that the snapshot below is empty in the folder
    // case and filled only in the link case.
    fs::remove_all(outside);
    fs::create_directories(docs);
    fs::create_directories(outside);
    logs.clear();
    c.plant();
    const std::string outsideBefore = slurp(outsidePath("data.db"));
    {
      StatsDb db(docs, clock);
      EXPECT_TRUE(db.inMemoryFallback());
      // A positive result shows that the lesson got a row in the in-memory database, so callers
      // can carry on as usual.
      EXPECT_GT(db.startLesson(1, "addsub"), 0);
      EXPECT_TRUE(logged("data.db"));
    }
    EXPECT_FALSE(anyAside());
    if (!outsideBefore.empty()) {
      EXPECT_EQ(slurp(outsidePath("data.db")), outsideBefore);
      // SQLite puts the -wal beside the real file a link leads to, so one here would show that the
      // database had been opened through the link.
      EXPECT_FALSE(fs::exists(outsidePath("data.db-wal")));
    }
  }
}

// SQLite takes a file of zero bytes as a new, empty database. Treating it as damage would move it
// aside for no reason.
TEST_F(StorageFaults, AnEmptyFileIsAnEmptyDatabaseUsedInPlace) {
  write("data.db", "");
  StatsDb db(docs, clock);
  EXPECT_FALSE(db.inMemoryFallback());
  EXPECT_TRUE(db.movedAside().empty());
  EXPECT_GT(db.startLesson(1, "addsub"), 0);
}

// ---- 2. The game never waits on the database; nothing counted is lost ------------------------------

TEST_F(StorageFaults, ALockHeldElsewhereNeverHoldsUpPlayAndLosesNoCount) {
  healthyDb();
  // Declared before db, which is given its address, so that it outlives db.
  eng::Timers timers;
  StatsDb db(docs, clock);
  std::string scene = "spelling";
  db.setTimers(&timers, [&] { return scene; });
  OtherProcess other(path("data.db"));
  // An assert, because without the lock the rest would pass without testing anything. BEGIN
  // IMMEDIATE blocks other writers but still lets them read.
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock

  db.startLesson(1, "spelling");
  db.addStat(1, "spelling", "correct");
  db.addStat(1, "spelling", "wrong");
  core::StickerObject star{"stickers/star", 10, 20, std::nullopt};
  EXPECT_TRUE(db.newSticker(1, star, 1));
  runTo(timers, 130000);  // two minutes and many retries under the lock
  EXPECT_GT(db.lockedCount(), 0) << "it met the lock";
  EXPECT_GT(db.pendingWrites(), 0u) << "gave up at once and kept the writes";
  // The stickers table can't have been written yet, so this answer has to take the waiting writes
  // into account.
  EXPECT_EQ(db.getStickers(1).size(), 1u) << "a placed sticker shows while it waits";

  ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
  // Another 1500 ms of timers. Nothing else is called on db here, so it is a timer that must bring
  // the waiting writes to the file.
  runTo(timers, 131500);  // the next retry
  EXPECT_EQ(db.pendingWrites(), 0u);
  // Read through the other connection, so it shows what is committed in the file and not what db
  // holds in memory. The single row has 1 right, 1 wrong and 3 minutes: the minutes that passed
  // under the lock were kept as well.
  EXPECT_EQ(scalar(other.db, "SELECT \"right\" || '/' || wrong || '/' || min_played FROM stats WHERE lesson = "
                             "'spelling'"),
            "1/1/3");
  EXPECT_EQ(scalar(other.db, "SELECT count(*) FROM stickers"), "1");
  // Later answers go straight to the stored row.
  db.addStat(1, "spelling", "correct");
  EXPECT_EQ(scalar(other.db, "SELECT \"right\" FROM stats WHERE lesson = 'spelling'"), "2");
}

TEST_F(StorageFaults, WritesStillPendingAtExitAreStoredWhenTheLockGoes) {
  // A plain pointer, so that the test picks the moment of destruction: after the lock is gone,
  // outside the block that holds it.
  StatsDb* db = new StatsDb(docs, clock);
  {
    OtherProcess other(path("data.db"));
    other.exec("BEGIN IMMEDIATE");
    db->startLesson(2, "bingo");
    db->addStat(2, "bingo", "correct");
    EXPECT_GT(db->pendingWrites(), 0u);
  }  // the other process lets go; no timers ran
  // With no timers set, the destructor is the last chance to store the waiting lesson and answer.
  delete db;  // the app's exit
  StatsDb again(docs, clock);
  EXPECT_EQ(again.getStarsSpecificLesson(2, "bingo").right, 1);
}

// ---- 3. Links and special files ----------------------------------------------------------------

TEST_F(StorageFaults, AnAtomicWriteNeverFollowsAPlantedLink) {
  std::ofstream(outsidePath("victim")) << "keep";
  // A link at the old fixed temporary name, and one in place of the key file itself.
  fs::create_symlink(outsidePath("victim"), path("pin.txt.part"));
  fs::create_symlink(outsidePath("victim"), path("exp_1.txt"));
  KeyStore store(docs);
  EXPECT_TRUE(store.setValue("pin", "tbd"));
  EXPECT_TRUE(store.setValue("exp_1", 5));
  EXPECT_EQ(read("pin.txt"), "tbd");
  // The link itself was replaced by a regular file. Its target keeps its content, as checked
  // below.
  EXPECT_FALSE(fs::is_symlink(path("exp_1.txt")));
  EXPECT_EQ(read("exp_1.txt"), "5");
  EXPECT_EQ(slurp(outsidePath("victim")), "keep");
}

// The limit passed in is 1000 bytes, so "big" with 2000 is refused as a whole rather than cut
// short.
TEST_F(StorageFaults, OnlyRegularFilesOfBoundedSizeAreRead) {
  std::ofstream(outsidePath("secret")) << "outside";
  write("big", std::string(2000, 'x'));
  write("ok", "fine");
  // Nobody writes to this fifo, so a plain blocking open for reading would hang the test instead
  // of failing it.
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_directories(path("folder"));
  fs::create_symlink(outsidePath("secret"), path("link"));
  // /dev/zero never ends and reports no useful size, so a reader that trusts the reported size or
  // reads to the end would not come back.
  fs::create_symlink("/dev/zero", path("zero"));
  struct {
    const char* name;
    bool read;
  } cases[] = {{"ok", true}, {"big", false}, {"fifo", false}, {"folder", false}, {"link", false}, {"zero", false}};
  for (auto& c : cases) EXPECT_EQ(core::readFile(path(c.name), 1000).has_value(), c.read) << c.name;
  // The same device without a link, so that the refusal must come from the file type and not just
  // from the link.
  EXPECT_FALSE(core::readFile("/dev/zero", 1000).has_value());
}

TEST_F(StorageFaults, TheImportReadsNoLinkOrSpecialFile) {
  std::ofstream(outsidePath("stickers")) << "stickers/secret,1,2\n";
  fs::create_symlink(outsidePath("stickers"), path("stickers.txt"));
  fs::create_symlink(outsidePath("stickers"), path("stickers_2.txt"));
  ASSERT_EQ(::mkfifo(path("stickers_3.txt").c_str(), 0600), 0);
  fs::create_directories(path("stickers_4.txt"));
  // One byte over the limit, the smallest size that must be refused.
  write("stickers_5.txt", std::string(core::kImportMaxFileBytes + 1, 'x'));
  write("stickers_6.txt", "stickers/star,1,2\n");
  {
    // The store and the database are closed before the result is looked at through a new
    // connection.
    KeyStore store(docs);
    StatsDb db(docs, clock);
    core::importOlderData(store, db, {"addsub"});
  }
  StatsDb db(docs, clock);
  // Of all the files only stickers_6.txt is acceptable. Its number becomes the uid, hence
  // "6:stickers/star" and no rows for 2 to 5.
  EXPECT_EQ(scalar(db.handle(), "SELECT group_concat(uid || ':' || image) FROM stickers"), "6:stickers/star");
  EXPECT_EQ(read("stickers_1.txt"), "") << "nothing copied through the link";
  EXPECT_EQ(slurp(outsidePath("stickers")), "stickers/secret,1,2\n");
}

// ---- 4. A damaged first-run flag never redoes work destructively -----------------------------------

TEST_F(StorageFaults, AnUnreadableOrDamagedImportFlagNeverOverwritesALearner) {
  struct Case {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"a folder", [this] { fs::create_directories(path("profile_done_import.txt")); }},
      {"a link", [this] { fs::create_symlink(outsidePath("nothing"), path("profile_done_import.txt")); }},
      {"too large", [this] { write("profile_done_import.txt", std::string(KeyStore::kMaxFileBytes + 1, 't')); }},
      {"garbage", [this] { write("profile_done_import.txt", "\x01\x02tru"); }},
      {"missing (a lost write)", [this] { fs::remove(path("profile_done_import.txt")); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(docs);
    fs::create_directories(docs);
    // Older data for the first import: one counter file and one sticker file, which give the
    // single stats row counted at the end.
    write("addsub_correct.txt", "4");
    write("stickers.txt", "stickers/star,1,2\n");
    {
      KeyStore store(docs);
      StatsDb db(docs, clock);
      core::importOlderData(store, db, {"addsub"});
      store.setValue("profile_name_1", "Mia");
      store.setValue("profile_avatar_1", 5);
    }
    write("stickers_1.txt", "stickers/cat,3,4\n");  // learner 1's own older file since then
    // The good flag must go first: a folder or link can't be made where a file of that name
    // exists. For the "missing" case the second remove then finds nothing, which is not an error.
    fs::remove(path("profile_done_import.txt"));
    c.damage();
    // Two starts, since the first may leave a different flag behind than it found, and the second
    // has to cope with that one.
    for (int start = 0; start < 2; ++start) {
      KeyStore store(docs);
      StatsDb db(docs, clock);
      core::importOlderData(store, db, {"addsub"});
    }
    KeyStore store(docs);
    EXPECT_EQ(store.getValue("profile_name_1", "?"), Value("Mia"));
    // Stored as the number 5 but expected as the text "5", because a new KeyStore reads the value
    // back from a text file.
    EXPECT_EQ(store.getValue("profile_avatar_1", 0), Value("5"));
    EXPECT_EQ(read("stickers_1.txt"), "stickers/cat,3,4\n");
    StatsDb db(docs, clock);
    EXPECT_EQ(scalar(db.handle(), "SELECT count(*) FROM stats"), "1") << "no doubled rows";
  }
}

// ---- 5. A file-size limit fails writes like a full disk -------------------------------------------

TEST_F(StorageFaults, UnderAFileSizeLimitWritesFailAndTheRunGoesOn) {
  KeyStore store(docs);
  ASSERT_TRUE(store.setValue("exp_1", 1));
  {
    ScopedFileSizeLimit limit(16);
    // 100 bytes against a limit of 16, so the write can't be completed and setValue has to return
    // false.
    EXPECT_FALSE(store.setValue("exp_1", std::string(100, '7')));  // EFBIG, not SIGXFSZ
    // The same store still answers with the new value, so the run goes on with it although the
    // disk has the old one.
    EXPECT_EQ(store.getValue("exp_1", 0), Value(std::string(100, '7')));
    // Destroyed before limit, so closing the database happens under the limit too.
    StatsDb db(docs, clock);
    db.startLesson(1, "addsub");
    db.addStat(1, "addsub", "correct");
    EXPECT_EQ(db.getStarsSpecificLesson(1, "addsub").right, 1);
  }
  // A failed write leaves the earlier content whole, not a file cut off at 16 bytes.
  EXPECT_EQ(read("exp_1.txt"), "1");
}

// ---- 6. Values that fall back to their default say so ----------------------------------------------

TEST_F(StorageFaults, AnUnusableStoredValueIsLoggedByKeyNeverByValue) {
  struct Case {
    const char* content;
    bool isSwitch;
  } cases[] = {
      {"", false}, {"SECRET", false}, {"SECRET\x01\x02", false}, {"12SECRET", false}, {"", true}, {"SECRETyes", true},
  };
  for (auto& c : cases) {
    logs.clear();
    write("exp_3.txt", c.content);
    write("mute.txt", c.content);
    // A new store for each case, so that nothing read or logged in the case before carries over.
    KeyStore store(docs);
    if (c.isSwitch) {
      // The result is true although false is passed in: a switch file that exists without a usable
      // word counts as on.
      EXPECT_TRUE(store.getSwitch("mute", false));
    } else {
      EXPECT_EQ(store.getInt("exp_3", 10, 0, 1000), 10);
    }
    const std::string key = c.isSwitch ? "mute" : "exp_3";
    // Said once a run, not at every read.
    if (c.isSwitch) store.getSwitch("mute", false);
    else store.getInt("exp_3", 10, 0, 1000);
    // Two reads, one line. Both files hold the bad content, but only the one that is read may be
    // logged.
    ASSERT_EQ(logs.size(), 1u) << c.content;
    EXPECT_NE(logs[0].find(key), std::string::npos) << logs[0];
    EXPECT_EQ(logs[0].find("SECRET"), std::string::npos) << logs[0];
  }
  // Good values say nothing.
  logs.clear();
  // A newline at the end is no fault: the value is read as 12 and nothing is logged.
  write("exp_3.txt", "12\n");
  KeyStore store(docs);
  EXPECT_EQ(store.getInt("exp_3", 10, 0, 1000), 12);
  EXPECT_TRUE(logs.empty());
}

// ---- 7. What the app makes is the owner's alone ------------------------------------------------

TEST_F(StorageFaults, FilesTheAppMakesAreForTheOwnerOnly) {
  const mode_t old = ::umask(022);  // a usual umask: the modes must not rely on the app's own
  {
    KeyStore store(docs);
    store.setValue("exp_1", 3);
    StatsDb db(docs, clock);
    db.startLesson(1, "addsub");
    EXPECT_EQ(modeOf(path("exp_1.txt")), 0600u);
    EXPECT_EQ(modeOf(path("data.db")), 0600u);
    // The -wal and -shm files are there only while a connection is open, so these checks must stay
    // inside the block.
    EXPECT_EQ(modeOf(path("data.db-wal")), 0600u);
    EXPECT_EQ(modeOf(path("data.db-shm")), 0600u);
  }
  // A data.db an earlier version left readable by others is narrowed, and so its -wal with it.
  ::chmod(path("data.db").c_str(), 0644);
  {
    // SQLite gives a new -wal the mode of the database file, so data.db has to be narrowed before
    // the first write creates it.
    StatsDb db(docs, clock);
    db.startLesson(1, "addsub");
    EXPECT_EQ(modeOf(path("data.db")), 0600u);
    EXPECT_EQ(modeOf(path("data.db-wal")), 0600u);
  }
  ::umask(old);
}

}  // namespace
