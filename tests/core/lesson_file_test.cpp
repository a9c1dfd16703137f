// The plan file "lastlessonplan.txt": strict line parsing, the replay rule, atomic writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/atomic_file.h"
#include "core/lesson.h"
#include "core/log.h"
#include "tests/fixtures/lesson/lesson_fixture.h"

namespace {

namespace fs = std::filesystem;
using core::lesson::PlanLine;

using lessontest::fixture;
using lessontest::slurp;

// Gives each test an empty folder of its own, named after the process id and the test, so test
// processes running side by side do not meet in one plan file. Log lines go to the warnings list
// for as long as the test runs.
class PlanFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("lesson_file_" + std::to_string(::getpid()) + "_" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run with the same process id can leave its folder behind. It is cleared first
    // because some tests count on the plan file not existing yet.
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / core::lesson::kPlanFileName).string();
    previousSink = core::setLogSink([this](const std::string& l) { warnings.push_back(l); });
  }
  void TearDown() override {
    // The sink set in SetUp captures this fixture by pointer, so it has to be replaced before the
    // object dies, or a later log line would be pushed into a destroyed vector.
    core::setLogSink(previousSink);
    fs::remove_all(dir);
  }
  // Binary mode keeps \r and \n exactly as given, which the line-end test depends on. The
  // temporary stream closes at the end of the statement, so the text is on disk when write
  // returns.
  void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  fs::path dir;
  std::string path;
  std::vector<std::string> warnings;
  core::LogSink previousSink;
};

// The fields what and count are compared only when good is true; rejected lines carry "" and 0 as
// fillers.
struct LineCase {
  std::string line;
  bool good;
  std::string what;
  int count;
};

TEST(PlanLine, EachLineByTheRules) {
  const std::vector<LineCase> cases = {
      {"addsub,3", true, "addsub", 3},
      {",patterns,2", true, "patterns", 2},      // the splitter drops a leading empty field
      {"compare, 2", true, "compare", 2},        // blanks around a field
      {" \tbingo ,5 ", true, "bingo", 5},
      {"fractions,3\r", true, "fractions", 3},   // Windows line end
      {"senses,1,extra", true, "senses", 1},     // further fields are ignored
      {"counting,999999999", true, "counting", 99},
      {"counting,123456789012345678901234567890", true, "counting", 99},
      {"spelling,99", true, "spelling", 99},
      {"spelling,100", true, "spelling", 99},
      {"sight,007", true, "sight", 7},
      {"Patterns,2", false, "", 0},              // ids are exact
      {"spelling", false, "", 0},                // no comma
      {"bingo,abc", false, "", 0},
      {"bingo,", false, "", 0},
      {"bingo,,3", false, "", 0},                // the count is the second field
      {"sight,0", false, "", 0},
      {"geography,-2", false, "", 0},
      {"geography,+2", false, "", 0},
      {"geography,2.0", false, "", 0},
      {"geography,1e2", false, "", 0},
      {"../../x,1", false, "", 0},
      {"images/ui/addsub,1", false, "", 0},
      {"selectLevel,1", false, "", 0},           // a scene, but no game
      {"compound_old,1", false, "", 0},          // a game scene that nothing opens
      {std::string("addsub\0,1", 9), false, "", 0},
      {"", false, "", 0},
      {",", false, "", 0},
      {"\xEF\xBB\xBF" "addsub,3", false, "", 0},  // a byte-order mark counts only on the first line
  };
  for (const auto& c : cases) {
    auto got = core::lesson::parsePlanLine(c.line);
    // This has to be an ASSERT: the next line dereferences got, which is undefined for an empty
    // optional.
    ASSERT_EQ(got.has_value(), c.good) << "line: " << c.line;
    if (c.good) EXPECT_EQ(*got, (PlanLine{c.what, c.count})) << "line: " << c.line;
  }
  // The same bytes are refused in the table above, where the second argument is left at its
  // default. Only a line passed as the first one may start with the mark.
  EXPECT_EQ(core::lesson::parsePlanLine("\xEF\xBB\xBF" "addsub,3", true), (PlanLine{"addsub", 3}));
}

TEST(PlanLine, EveryGameIdIsAccepted) {
  // The ids and titles are two separate lists matched by position, so they must have equal length
  // and be in the same order; the first and last pairs are checked here.
  ASSERT_EQ(core::lesson::supportedLessons().size(), 18u);
  ASSERT_EQ(core::lesson::lessonTitles().size(), 18u);
  EXPECT_EQ(core::lesson::supportedLessons().front(), "senses");
  EXPECT_EQ(core::lesson::lessonTitles().front(), "5 Senses");
  EXPECT_EQ(core::lesson::supportedLessons().back(), "bingo");
  EXPECT_EQ(core::lesson::lessonTitles().back(), "Word Bingo");
  for (const auto& id : core::lesson::supportedLessons())
    EXPECT_EQ(core::lesson::parsePlanLine(id + ",4"), (PlanLine{id, 4})) << id;
}

TEST(PlanReplay, TapsMergeNeighboursAndStopAt99) {
  struct Case {
    std::vector<PlanLine> lines;
    std::vector<PlanLine> cards;
  };
  // Only neighbours merge. In the fourth plan sight 2 and 3 become 5, while the two bingo cards
  // stay apart because sight lies between them. 60 and 60 would be 120 and stop at 99.
  const std::vector<Case> cases = {
      {{{"ordering", 3}, {"ordering", 4}}, {{"ordering", 7}}},
      {{{"ordering", 1}, {"patterns", 1}, {"ordering", 1}}, {{"ordering", 1}, {"patterns", 1}, {"ordering", 1}}},
      {{{"ordering", 60}, {"ordering", 60}}, {{"ordering", 99}}},
      {{{"bingo", 99}, {"sight", 2}, {"sight", 3}, {"bingo", 1}}, {{"bingo", 99}, {"sight", 5}, {"bingo", 1}}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(core::lesson::replayLines(c.lines), c.cards);

  std::vector<PlanLine> cards;
  // The first tap makes a card of 1 and the next 98 raise it to 99. The hundredth changes nothing,
  // and in particular opens no second card.
  for (int k = 0; k < 100; ++k) core::lesson::addActivity(cards, "ordering");
  EXPECT_EQ(cards, (std::vector<PlanLine>{{"ordering", 99}}));
}

TEST_F(PlanFileTest, MixedFileKeepsTheGoodLinesInOrder) {
  auto lines = core::lesson::loadPlanFile(fixture("mixed_lines.txt"));
  ASSERT_TRUE(lines);
  const std::vector<PlanLine> want = {{"addsub", 3},   {"ordering", 3},  {"ordering", 4}, {"patterns", 2},
                                      {"counting", 99}, {"fractions", 3}, {"compare", 2},  {"senses", 1}};
  // Loading returns the lines unmerged, so ordering still appears as 3 and 4 here; replayLines
  // then joins them to 7.
  EXPECT_EQ(*lines, want);
  EXPECT_EQ(core::lesson::replayLines(*lines),
            (std::vector<PlanLine>{{"addsub", 3}, {"ordering", 7}, {"patterns", 2}, {"counting", 99},
                                   {"fractions", 3}, {"compare", 2}, {"senses", 1}}));
}

TEST_F(PlanFileTest, FilesWithoutAGoodLineCountAsMissing) {
  EXPECT_FALSE(core::lesson::loadPlanFile(fixture("all_bad.txt")));
  EXPECT_FALSE(core::lesson::loadPlanFile(path));  // missing
  write("");
  EXPECT_FALSE(core::lesson::loadPlanFile(path));
  // One byte more than the limit allows.
  write(std::string(core::lesson::kMaxPlanFileBytes + 1, '\n'));
  EXPECT_FALSE(core::lesson::loadPlanFile(path));  // too large
  // The file has to go first, since a folder cannot be created under a name that a file holds.
  fs::remove(path);
  fs::create_directory(path);  // a folder where the file should be
  EXPECT_FALSE(core::lesson::loadPlanFile(path));
  EXPECT_FALSE(warnings.empty());
}

TEST_F(PlanFileTest, LineEndsOfEveryKind) {
  // A \r\n pair, a lone \r and a lone \n each end a line. Empty lines are skipped, and the last
  // line counts even without an end.
  write("addsub,1\r\nbingo,2\rsight,3\n\n\nspelling,4");
  EXPECT_EQ(*core::lesson::loadPlanFile(path),
            (std::vector<PlanLine>{{"addsub", 1}, {"bingo", 2}, {"sight", 3}, {"spelling", 4}}));
}

TEST_F(PlanFileTest, SaveWritesOneLinePerCardAndReadsBack) {
  // The two addsub cards are not neighbours and must come back as two. 99 is the largest count a
  // line can carry unchanged.
  const std::vector<PlanLine> cards = {{"addsub", 3}, {"patterns", 99}, {"addsub", 1}};
  ASSERT_TRUE(core::lesson::savePlanFile(path, cards));
  EXPECT_EQ(slurp(path), "addsub,3\npatterns,99\naddsub,1\n");
  EXPECT_EQ(*core::lesson::loadPlanFile(path), cards);
  // Written afresh: a shorter plan leaves nothing of the longer one.
  ASSERT_TRUE(core::lesson::savePlanFile(path, {{"bingo", 2}}));
  EXPECT_EQ(slurp(path), "bingo,2\n");
}

TEST_F(PlanFileTest, AFailedWriteLeavesTheOldFileWhole) {
  ASSERT_TRUE(core::lesson::savePlanFile(path, {{"ordering", 3}}));
  const std::vector<PlanLine> next = {{"bingo", 12}, {"sight", 4}};
  const size_t len = core::lesson::formatPlanFile(next).size();
  // The new text is "bingo,12" and "sight,4" with their line ends, 9 + 8 = 17 bytes, so k runs
  // from 0 to 16 and each pass breaks off before the last byte is written.
  for (size_t k = 0; k < len; ++k) {
    core::WriteFault f;
    f.failAfterBytes = k;
    EXPECT_FALSE(core::lesson::savePlanFile(path, next, &f)) << k;
    EXPECT_EQ(slurp(path), "ordering,3\n") << k;
  }
  core::WriteFault atRename;
  // Here the new text itself can be written in full and only the step that puts it in place of the
  // old file fails.
  atRename.failAtRename = true;
  EXPECT_FALSE(core::lesson::savePlanFile(path, next, &atRename));
  EXPECT_EQ(slurp(path), "ordering,3\n");
  // The next good write lands whole, past the temporary file left behind.
  ASSERT_TRUE(core::lesson::savePlanFile(path, next));
  EXPECT_EQ(*core::lesson::loadPlanFile(path), next);
}

}  // namespace
