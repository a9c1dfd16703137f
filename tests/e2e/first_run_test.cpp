// A first run on an empty documents folder, and a second run on the same folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/startup.h"
#include "engine/testing/harness.h"

namespace {

namespace fs = std::filesystem;

// Reads a key file straight from disk, past the app's own store. A missing file gives an empty
// string, and line ends are stripped so that values compare exactly.
std::string readKey(const std::string& docs, const std::string& key) {
  std::ifstream f(docs + "/" + key + ".txt");
  std::string s((std::istreambuf_iterator<char>(f)), {});
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Looks into data.db through a read-only connection, so the check can neither create the file nor
// change it.
struct Db {
  explicit Db(const std::string& path) { sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr); }
  ~Db() { sqlite3_close(db); }
  std::string columns(const std::string& table) {
    std::string out;
    sqlite3_stmt* st = nullptr;
    // Column 1 of each table_info row is the column name. A table that doesn't exist gives no
    // rows, and so an empty string.
    sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      out += (out.empty() ? "" : ",") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    }
    sqlite3_finalize(st);
    return out;
  }
  long long count(const std::string& table) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM " + table).c_str(), -1, &st, nullptr);
    // A failed query, such as one on a missing table, gives -1, which can't be taken for an empty
    // table's 0.
    long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
  }
  sqlite3* db = nullptr;
};

// Runs the app from launch to the menu and a little beyond.
void launch(eng::testing::Harness& h) {
  // The session is held while the clock runs and ends when this function returns.
  auto session = app::start(h.engine(), {});
  h.advance(6000);
}

TEST(FirstRun, NamesLearnerOneAndMakesTheDatabaseOnce) {
  eng::testing::Harness h;
  const std::string docs = h.documents();
  // An earlier version's data: one sticker and the counters of one game.
  std::ofstream(docs + "/stickers.txt") << "images/stickers/apple.png,100,200\n";
  std::ofstream(docs + "/addsub_played.txt") << "3";
  std::ofstream(docs + "/addsub_correct.txt") << "12";
  std::ofstream(docs + "/addsub_wrong.txt") << "2";
  launch(h);
  EXPECT_EQ(readKey(docs, "profile_name_1"), "Student");
  EXPECT_EQ(readKey(docs, "profile_avatar_1"), "28");
  EXPECT_EQ(readKey(docs, "profile_done_import"), "true");
  EXPECT_EQ(readKey(docs, "sticker_done_import"), "true");
  ASSERT_TRUE(fs::exists(docs + "/data.db"));
  // Kept outside the block so that the second run can be compared with them. The block closes the
  // connection before the restart.
  long long statsRows, stickerRows;
  {
    Db db(docs + "/data.db");
    EXPECT_EQ(db.columns("stats"), "id,uid,lesson,date,right,wrong,min_played");
    EXPECT_EQ(db.columns("stickers"), "id,uid,image,x,y,sprite,ord");
    statsRows = db.count("stats");
    stickerRows = db.count("stickers");
    EXPECT_EQ(statsRows, 1);
    EXPECT_EQ(stickerRows, 1);
  }
  h.restart();
  launch(h);
  Db db(docs + "/data.db");
  // The older text files are still read at each launch unless the flags stop it, so a repeated
  // import would show up as a second row.
  EXPECT_EQ(db.count("stats"), statsRows);
  EXPECT_EQ(db.count("stickers"), stickerRows);
}

}  // namespace
