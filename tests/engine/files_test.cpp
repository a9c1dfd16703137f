/*
 * Tests document and resource paths, whole-file replacement and the choice of the default
 * documents folder against a real folder tree. The fixture builds that tree afresh for each test
 * and deletes it afterwards. Paths come from documentPath or resourcePath, which return an empty
 * string for a refused name, and then go to read and writeAtomic.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/device/files.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("pellux_files_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "docs");
    fs::create_directories(dir / "res/images");
  }
  void TearDown() override {
    // Without write permission on docs, remove_all could not delete what is in it, so the owner's
    // rights go back first.
    fs::permissions(dir / "docs", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(FilesTest, DocumentNamesMustBePlain) {
  Files f((dir / "docs").string(), (dir / "res").string());
  struct Row { const char* name; bool ok; };
  const Row rows[] = {
      {"data.db", true},   {"stickers_3.txt", true}, {"lastlessonplan.txt", true}, {"exp_1", true},
      {"", false},         {"..", false},            {".", false},                 {"a/b", false},
      {"../x", false},     {"x..y", false},          {".hidden", false},           {"a\\b", false},
      {"sp ace", false},   {"/etc/passwd", false},
  };
  // One dot inside a name is fine, but a leading dot, a double dot, a separator or a space refuses
  // it.
  for (const Row& r : rows) {
    std::string p = f.documentPath(r.name);
    EXPECT_EQ(!p.empty(), r.ok) << r.name;
    if (r.ok) EXPECT_EQ(p, (dir / "docs" / r.name).string());
  }
  EXPECT_EQ(f.resourcePath("images/a.png"), (dir / "res/images/a.png").string());
  EXPECT_EQ(f.resourcePath("../secret"), "");
  EXPECT_EQ(f.resourcePath("images/../../x"), "");
  EXPECT_EQ(f.resourcePath("/abs"), "");
  // Two dots are refused here only as a whole path component; as the start of a longer file name
  // they pass, unlike in documentPath.
  EXPECT_EQ(f.resourcePath("images/..dots.png"), (dir / "res/images/..dots.png").string());
}

TEST_F(FilesTest, AtomicWriteReplacesWholeAndAFailedWriteKeepsTheOldContent) {
  Files f((dir / "docs").string(), (dir / "res").string());
  std::string p = f.documentPath("key_a");
  EXPECT_FALSE(f.exists(p));
  EXPECT_FALSE(f.read(p).has_value());
  ASSERT_TRUE(f.writeAtomic(p, "first value"));
  // The explicit length 4 keeps the zero byte and what follows it; a plain C string would end
  // after "2".
  ASSERT_TRUE(f.writeAtomic(p, std::string("2\0nd", 4)));
  EXPECT_EQ(*f.read(p), std::string("2\0nd", 4));
  ASSERT_TRUE(f.writeAtomic(p, ""));
  // An empty file reads as an empty string, while a missing one gives no value at all.
  EXPECT_EQ(*f.read(p), "");
  ASSERT_TRUE(f.writeAtomic(p, "kept"));

  EXPECT_FALSE(f.writeAtomic("", "x"));
  EXPECT_FALSE(f.writeAtomic((dir / "missing_dir/key").string(), "x"));
  EXPECT_FALSE(f.writeAtomic(p + "/", "x"));
  if (::geteuid() != 0) {  // root ignores folder permissions
    // The file itself stays writable, but nothing new can be created beside it, so the write has
    // to fail rather than fall back to overwriting in place.
    fs::permissions(dir / "docs", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(f.writeAtomic(p, "lost"));
    fs::permissions(dir / "docs", fs::perms::owner_all);
  }
  // A target that cannot be replaced (a folder in its place) fails and leaves no temporary file.
  fs::create_directories(dir / "docs/folder");
  fs::create_directories(dir / "docs/folder/inner");
  EXPECT_FALSE(f.writeAtomic(f.documentPath("folder"), "x"));
  EXPECT_EQ(*f.read(p), "kept");
  int entries = 0;
  // Adds 1 for each name that starts with a dot, a form documentPath refuses for documents.
  for (auto& e : fs::directory_iterator(dir / "docs")) entries += e.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0) << "temporary files are cleaned up";
}

TEST_F(FilesTest, DefaultDocumentsFollowXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv and unsetenv may invalidate the pointers from getenv; after this the XDG
  // pointer only tells whether the variable was set.
  std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
  ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  EXPECT_EQ(Files::defaultDocuments(), (dir / "xdg/pellux").string());
  EXPECT_TRUE(fs::is_directory(dir / "xdg/pellux"));
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", (dir / "home").c_str(), 1);
  EXPECT_EQ(Files::defaultDocuments(), (dir / "home/.local/share/pellux").string());
  EXPECT_TRUE(fs::is_directory(dir / "home/.local/share/pellux"));
  if (oldXdg) ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
  ::setenv("HOME", keepHome.c_str(), 1);
}

}  // namespace
}  // namespace eng
