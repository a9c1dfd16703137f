// Runs the real pellux binary headless, as a user or CI would.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int code;
  std::string output;
};

class Binary : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pellux-e2e-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  RunResult run(const std::string& args) {
    std::string cmd = std::string("cd '") + dir_.string() + "' && '" PELLUX_BINARY "' --headless --documents docs --assets '" PELLUX_ASSETS "' " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
  }

  // Each call writes its own file, so a table of cases can hold several scripts.
  std::string script(const std::string& text) {
    std::string name = "s" + std::to_string(++scripts_) + ".txt";
    std::ofstream(dir_ / name) << text;
    return "--script " + name;
  }
  int scripts_ = 0;

  fs::path dir_;
};

TEST_F(Binary, AScriptWritesAShotOfTheFirstScreen) {
  RunResult r = run(script("wait 1000\nshot first.png\ntree tree.txt\nquit\n"));
  ASSERT_EQ(r.code, 0) << r.output;
  ASSERT_TRUE(fs::exists(dir_ / "first.png"));
  std::ifstream png(dir_ / "first.png", std::ios::binary);
  char sig[8] = {};
  png.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  std::ifstream tree(dir_ / "tree.txt");
  std::string all((std::istreambuf_iterator<char>(tree)), {});
  EXPECT_NE(all.find("images/splash.png"), std::string::npos) << all;
  // The documents folder did not exist: the first run makes it and its database.
  EXPECT_TRUE(fs::exists(dir_ / "docs" / "data.db"));
}

// A launch link with the recording classroom service: the activities are registered at start-up
// and the link's plan starts once the menu has shown.
TEST_F(Binary, ALaunchLinkStartsItsActivityOnceTheMenuShows) {
  RunResult r = run("--classroom-log ck.txt " + script("wait 7000\nquit\n") + " pellux://ordering");
  ASSERT_EQ(r.code, 0) << r.output;
  std::ifstream f(dir_ / "ck.txt");
  std::vector<std::string> lines;
  for (std::string l; std::getline(f, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("register 18 ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "create org.pellux.app.ordering");
  EXPECT_EQ(lines[2], "start");
  EXPECT_EQ(lines[3], "progress 0");
  EXPECT_EQ(lines[4], "save");
}

TEST_F(Binary, BadInputIsAClearErrorNotACrash) {
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"--size 5", "--size"},
      {"--build amiga", "--build"},
      {"--what", "unknown option"},
      {script("wait 10\ntap 1 two\n"), "line 2"},
      {"--script missing.txt", "cannot read"},
      {"--script /dev/zero", "not a regular file"},
      {"--script .", "not a regular file"},
      {"--documents /proc/nowhere " + script("quit\n"), "documents folder"},
      {script("wait 10\nopen selectLevel\n"), "line 2"},
      {script("open compoundOld\n"), "line 1"},
      {"--classroom-log /proc/nowhere/ck.txt " + script("quit\n"), "classroom log"},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.args);
    EXPECT_GT(r.code, 0) << c.args;
    EXPECT_LT(r.code, 128) << c.args << " crashed: " << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << ": " << r.output;
  }
}

// Started under a file-size limit, the app neither dies of SIGXFSZ nor loses its way: each write
// fails like on a full disk and the run goes on.
TEST_F(Binary, AFileSizeLimitFailsWritesInsteadOfKillingTheApp) {
  const std::string s = script("wait 3000\nquit\n");
  for (const char* limit : {"0", "8"}) {
    std::string cmd = std::string("cd '") + dir_.string() + "' && (ulimit -f " + limit + "; exec '" PELLUX_BINARY
                      "' --headless --documents docs" + limit + " --assets '" PELLUX_ASSETS "' " + s + ") 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << limit << ": killed by signal " << WTERMSIG(status) << "\n" << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << limit << ": " << out;
    EXPECT_NE(out.find("data.db"), std::string::npos) << limit << ": the fallback is logged\n" << out;
  }
}

// A documents folder the app makes, and every file in it, is the owner's alone.
TEST_F(Binary, MadeFoldersAndFilesAreForTheOwnerOnly) {
  ::umask(022);
  RunResult r = run(script("wait 2000\nquit\n"));
  ASSERT_EQ(r.code, 0) << r.output;
  auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  EXPECT_EQ(mode(dir_ / "docs"), fs::perms::owner_all);
  size_t files = 0;
  for (auto& e : fs::directory_iterator(dir_ / "docs")) {
    if (!e.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(mode(e.path()), fs::perms::owner_read | fs::perms::owner_write) << e.path();
  }
  EXPECT_GT(files, 3u);
}

}  // namespace
