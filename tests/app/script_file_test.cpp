/*
 * Checks which paths the script loader accepts and what it says about the rest, using real files
 * in a temporary folder made and removed around each test.
 */
#include "app/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/script.h"

namespace {

namespace fs = std::filesystem;

class ScriptFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("pellux-script-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string make(const std::string& name, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is written
    // before the path is returned. Binary mode keeps "\r\n" as given.
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  fs::path dir;
};

TEST_F(ScriptFile, OnlyARegularFileOfBoundedSizeIsRead) {
  // Opening a pipe that has no writer normally blocks, so a loader that opened it like a plain
  // file would hang here.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir / "folder");
  struct Case {
    std::string path;
    std::string says;  // empty: read
  } cases[] = {
      {make("ok.txt", "wait 10\nquit\n"), ""},
      {"/dev/zero", "not a regular file"},
      {(dir / "folder").string(), "not a regular file"},
      {(dir / "fifo").string(), "not a regular file"},
      {make("big.txt", std::string(app::kMaxScriptBytes + 1, '#')), "larger than 1 MB"},
      {(dir / "missing.txt").string(), "cannot read"},
  };
  for (const Case& c : cases) {
    std::string text, err;
    bool ok = app::loadScriptFile(c.path, &text, &err);
    EXPECT_EQ(ok, c.says.empty()) << c.path << ": " << err;
    if (!c.says.empty()) EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

TEST_F(ScriptFile, AByteOrderMarkAtTheStartIsAccepted) {
  std::string text, err;
  // A mark left in the text would become part of the first word, and "wait" would not be
  // recognised.
  ASSERT_TRUE(app::loadScriptFile(make("bom.txt", "\xEF\xBB\xBFwait 10\r\nquit\r\n"), &text, &err)) << err;
  auto cmds = app::parseScript(text);
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].kind, app::ScriptCommand::Wait);
}

}  // namespace
