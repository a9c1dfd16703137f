/*
 * Checks the one-time import of older text files into the key store and the stats database. Each
 * start() opens a new KeyStore and StatsDb on the test's folder and runs importOlderData, so
 * whatever one start passes to the next has to lie on disk. Two flag files, one for names and
 * counters and one for stickers, decide whether their part runs again. The tests compare files and
 * table rows after a fresh start, a repeated start and a start stopped midway.
 */
#include <sqlite3.h>

#include "core/import.h"
#include "core/profile.h"
#include "core_test_util.h"

using core::KeyStore;
using core::StatsDb;

namespace {

const std::vector<std::string> kGames = {"addsub", "compare", "patterns", "bingo"};

using coretest::scalar;

class ImportTest : public coretest::UtcDocsTest {
 protected:
  // The clock stands at half past midnight on 10 May 2024, so the imported rows must carry
  // 2024-05-09.
  ImportTest() : UtcDocsTest({2024, 5, 10, 0, 30}) {}
  // One start of the app: a new store and database on the folder, then the import.
  void start(const core::ImportHooks* hooks = nullptr) {
    // Both objects are closed when start() returns, so query() can open the database anew and sees
    // only what was stored.
    KeyStore store(docs);
    StatsDb db(docs, clock);
    core::importOlderData(store, db, kGames, hooks);
  }
  std::string query(const std::string& sql) {
    StatsDb db(docs, clock);
    return scalar(db.handle(), sql);
  }
  // Joins the rows in id order into one string, so one comparison covers content, order and count.
  // A NULL column would make its whole row drop out of group_concat, and an empty table gives
  // "<null>".
  std::string statsRows() {
    return query("SELECT group_concat(uid || ':' || lesson || ':' || date || ':' || min_played || ':' || \"right\" "
                 "|| ':' || wrong, ' ') FROM (SELECT * FROM stats ORDER BY id)");
  }
  std::string stickerRows() {
    return query("SELECT group_concat(uid || ':' || image || ':' || x || ':' || y || ':' || sprite || ':' || ord, ' ') "
                 "FROM (SELECT * FROM stickers ORDER BY uid, ord)");
  }
  // stickers.txt has no learner number and goes to learner 1; stickers_3.txt belongs to learner 3.
  // The dog line lacks its y and must be dropped. bingo has no files at all.
  void olderData() {
    write("addsub_played.txt", "4");
    write("addsub_correct.txt", "10");
    write("addsub_wrong.txt", "0");
    write("compare_played.txt", "7");  // plays only: no row
    write("compare_correct.txt", "0");
    write("patterns_correct.txt", "abc");  // not a number: 0
    write("patterns_wrong.txt", "2\r\n");
    write("stickers.txt", "stickers/star,1,2\nsun,3,4,true\n");
    write("stickers_3.txt", "stickers/cat,5,6\nstickers/dog,7\n");
  }
};

TEST_F(ImportTest, FreshInstallation) {
  start();
  EXPECT_EQ(read("profile_name_1.txt"), "Student");
  EXPECT_EQ(read("profile_avatar_1.txt"), "28");
  ASSERT_TRUE(exists("stickers_1.txt"));
  EXPECT_EQ(read("stickers_1.txt"), "");
  EXPECT_EQ(query("SELECT count(*) FROM stats"), "0");
  EXPECT_EQ(query("SELECT count(*) FROM stickers"), "0");
  EXPECT_EQ(read("profile_done_import.txt"), "true");
  EXPECT_EQ(read("sticker_done_import.txt"), "true");
  for (auto& g : kGames) EXPECT_EQ(read(g + "_played.txt"), "0") << g;  // reading stored the defaults
}

// addsub has 4 plays, which give 20 minutes. patterns has no plays, but its 2 wrong answers are
// enough for a row; compare has plays without answers and gets none.
TEST_F(ImportTest, OlderCountersAndStickers) {
  olderData();
  start();
  // Yesterday by the calendar, five minutes a play.
  EXPECT_EQ(statsRows(), "1:addsub:2024-05-09:20:10:0 1:patterns:2024-05-09:0:0:2");
  EXPECT_EQ(read("stickers_1.txt"), "stickers/star,1,2\nsun,3,4,true\n");
  // A missing fourth field gives sprite 0 and "true" gives 1. The last number is the order,
  // counted from 1 for each learner.
  EXPECT_EQ(stickerRows(), "1:stickers/star:1:2:0:1 1:sun:3:4:1:2 3:stickers/cat:5:6:0:1");
  // x is stored as text while the other three are integers; the concatenated type names pin down
  // that mix.
  EXPECT_EQ(query("SELECT typeof(x) || typeof(y) || typeof(sprite) || typeof(ord) FROM stickers LIMIT 1"),
            "textintegerintegerinteger");
}

TEST_F(ImportTest, BadLinesOfOlderStickerFilesAreSkipped) {
  coretest::fs::copy_file(std::string(PELLUX_FIXTURES) + "/core/older_stickers.txt", path("stickers_3.txt"));
  write("stickers_7.txt", "stickers/star,1,2\n");  // no such learner
  start();
  EXPECT_EQ(stickerRows(),
            "3:stickers/star:10:20:0:1 3:dog:30:40:1:2 3:stickers/sun:7:8:0:3 3:stickers/moon:13:3:0:4 "
            "3:a'); DROP TABLE stats;--:10:20:0:5 3:stickers/fox:1:2:1:6");
  // The image name that contains SQL was stored as plain text, so both tables must still exist.
  EXPECT_EQ(query("SELECT count(*) FROM sqlite_master WHERE name IN ('stats', 'stickers')"), "2");
}

TEST_F(ImportTest, ASecondStartChangesNothing) {
  olderData();
  start();
  const std::string rows = statsRows(), stickers = stickerRows();
  // With both flags set, neither changed nor added older files may reach the tables or learner 1's
  // file.
  write("addsub_correct.txt", "99");
  write("stickers.txt", "stickers/new,1,1\n");
  write("stickers_4.txt", "stickers/new,1,1\n");
  start();
  EXPECT_EQ(statsRows(), rows);
  EXPECT_EQ(stickerRows(), stickers);
  EXPECT_EQ(read("stickers_1.txt"), "stickers/star,1,2\nsun,3,4,true\n");
}

TEST_F(ImportTest, FlagsRunTheImportOnlyOnFalse) {
  olderData();
  write("profile_done_import.txt", "TRUE");   // garbage: not "false", so the import counts as done
  write("sticker_done_import.txt", "false\n");
  start();
  EXPECT_EQ(query("SELECT count(*) FROM stats"), "0");
  EXPECT_FALSE(exists("profile_name_1.txt"));
  // Learner 1's older stickers are copied to stickers_1.txt in the part that the first flag
  // switched off, so only the file of learner 3 is there to import.
  EXPECT_EQ(query("SELECT count(*) FROM stickers"), "1");  // learner 3's cat
}

TEST_F(ImportTest, AnExistingLearnerOneFileIsKeptBeforeItIsReplaced) {
  write("stickers_1.txt", "stickers/mine,1,1\n");
  start();
  EXPECT_EQ(read("stickers_1.txt"), "");
  // The older content moves aside under a new name before the empty file takes its place.
  EXPECT_EQ(read("stickers_1.txt.old-1"), "stickers/mine,1,1\n");
}

TEST_F(ImportTest, AStopAtAnyStepNeverDoublesRows) {
  olderData();
  start();
  // An undisturbed import gives the rows that each stopped and resumed run must end with.
  const std::string wantRows = statsRows(), wantStickers = stickerRows();
  ASSERT_FALSE(wantRows.empty());

  struct Stop {
    const char* step;
    int nth;
  } stops[] = {{"names", 1},           {"stickers_1", 1},      {"row", 1},
               {"row", 2},             {"counters_commit", 1}, {"counters_flag", 1},
               {"learner", 1},         {"learner", 2},         {"stickers_commit", 1},
               {"stickers_flag", 1}};
  for (const auto& s : stops) {
    SCOPED_TRACE(std::string(s.step) + " #" + std::to_string(s.nth));
    coretest::fs::remove_all(docs);
    coretest::fs::create_directories(docs);
    olderData();
    int seen = 0;
    core::ImportHooks hooks;
    // The && counts a call only when the step name matches. For "row" with nth 2 the first row
    // gives seen 1 and goes on, the second gives 2 and stops.
    hooks.stopAt = [&](const std::string& step) { return step == s.step && ++seen == s.nth; };
    start(&hooks);
    EXPECT_EQ(seen, s.nth) << "the stop was reached";
    // Runs without hooks, so it has to finish what the stop left undone; the start after it must
    // then add nothing.
    start();  // the next run
    start();  // and one more
    EXPECT_EQ(statsRows(), wantRows);
    EXPECT_EQ(stickerRows(), wantStickers);
    EXPECT_EQ(read("profile_done_import.txt"), "true");
    EXPECT_EQ(read("sticker_done_import.txt"), "true");
  }
}

}  // namespace
