/*
 * Checks the sprite table in three settings. The SpriteTable tests compare rows with literal
 * numbers and need no engine; the SpriteSheets fixture runs an engine on the generated assets and
 * compares the rows with the files on disk and with the sprites makeSprite builds from them.
 * MadeSheet writes a small resources folder of its own, so that short, absent or malformed sheets
 * can be tried. Both fixtures collect log lines through a sink that captures the fixture, which
 * the refusal tests then count.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/log.h"
#include "engine/display/stage.h"
#include "engine/widgets/sprite.h"
#include "kit/sprites.h"
#include "kit_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(SpriteTable, HasItsFiftyThreeRowsOnceEach) {
  EXPECT_EQ(sprites::spriteSequenceData.size(), 53u);
  std::set<std::string_view> names;
  int sheets = 0;
  for (const auto& row : sprites::spriteSequenceData) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
    EXPECT_GE(row.count, 4) << row.name;
    EXPECT_GT(row.time, 0) << row.name;
    EXPECT_GT(row.scale, 0) << row.name;
    EXPECT_GT(row.stickerScale, 0) << row.name;
    // Compares addresses, not contents: two rows with one name could not both be the row that find
    // returns.
    EXPECT_EQ(sprites::find(row.name), &row);
    // The flag adds 0 or 1, so 53 rows less the five named below leave 48.
    sheets += row.sheet;
  }
  EXPECT_EQ(sheets, 48);
  // Having a row is not enough to be drawable: find knows these five, but they have no sheet to
  // draw from.
  for (const char* none : {"explode", "spider", "goblin", "skeleton_spear", "skeleton_bow"}) {
    ASSERT_TRUE(sprites::find(none)) << none;
    EXPECT_FALSE(sprites::find(none)->sheet) << none;
    EXPECT_FALSE(sprites::drawable(none)) << none;
  }
}

TEST(SpriteTable, RowsCarryTheirAnimation) {
  struct Want {
    const char* name;
    int count;
    // Milliseconds for one whole loop, not for one frame: butterfly's 1200 over 13 frames is about
    // 92.3 ms each.
    double time;
    float scale, stickerScale;
  };
  for (const Want& w : {Want{"vehicle5", 4, 300, 0.75f, 0.35f}, Want{"vehicle1", 4, 250, 0.75f, 0.35f},
                        Want{"donkey", 4, 600, 0.75f, 0.25f}, Want{"lion", 4, 600, 0.75f, 0.55f},
                        Want{"coin1", 10, 600, 0.75f, 1}, Want{"star_gold", 7, 600, 0.75f, 0.46f},
                        Want{"key_blue", 9, 800, 0.75f, 0.52f}, Want{"trex", 6, 500, 0.75f, 0.55f},
                        Want{"run3", 10, 1100, 0.75f, 0.3f}, Want{"squir_run", 10, 1200, 0.75f, 0.3f},
                        Want{"worm", 18, 1600, 0.65f, 0.5f}, Want{"goblin", 14, 1500, 0.6f, 0.55f},
                        Want{"skeleton_bow", 13, 1500, 0.55f, 0.5f}, Want{"knight2", 16, 1200, 0.85f, 0.85f},
                        Want{"horse2", 10, 1200, 1, 0.6f}, Want{"dino3", 9, 1200, 1, 1},
                        Want{"butterfly", 13, 1200, 1, 1}}) {
    const auto* row = sprites::find(w.name);
    ASSERT_TRUE(row) << w.name;
    EXPECT_EQ(row->count, w.count) << w.name;
    EXPECT_DOUBLE_EQ(row->time, w.time) << w.name;
    EXPECT_FLOAT_EQ(row->scale, w.scale) << w.name;
    EXPECT_FLOAT_EQ(row->stickerScale, w.stickerScale) << w.name;
  }
  // Lookup is case-sensitive, since the lower-case name was found just above.
  EXPECT_EQ(sprites::find("Butterfly"), nullptr);
  EXPECT_EQ(sprites::find(""), nullptr);
  EXPECT_EQ(sprites::sheetPicture(*sprites::find("dog")), "sprites/dog/sprites.png");
  EXPECT_EQ(sprites::frameFile(*sprites::find("dog")), "sprites/dog/sprites.json");
}

// ---- Against the generated sheets ---------------------------------------------------------------

class SpriteSheets : public kittest::KitTest {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(PELLUX_ASSETS) / "sprites" / "butterfly" / "sprites.json"))
      GTEST_SKIP() << "no generated assets at " << PELLUX_ASSETS << " (./dev assets)";
    h.reset();  // one engine at a time
    eng::testing::HarnessOpts o;
    o.resourcesDir = PELLUX_ASSETS;
    h = std::make_unique<eng::testing::Harness>(o);
    // Installed after the harness is built, so lines logged while the engine starts are not in
    // logs when a test counts them.
    prev = core::setLogSink([this](const std::string& l) { logs.push_back(l); });
  }
  // Always put back the previous sink (even the empty default): this fixture's one dies with it.
  void TearDown() override { core::setLogSink(prev); }
  core::LogSink prev;
  std::vector<std::string> logs;
};

TEST_F(SpriteSheets, EverySheetHasTheFramesOfItsRow) {
  for (const auto& row : sprites::spriteSequenceData) {
    const fs::path dir = fs::path(PELLUX_ASSETS) / "sprites" / std::string(row.name);
    // The flag is checked both ways: a row without a sheet must have no folder either, so a newly
    // generated sheet fails here until its row says so.
    if (!row.sheet) {
      EXPECT_FALSE(fs::exists(dir)) << row.name << " has no sheet in the table";
      continue;
    }
    ASSERT_TRUE(fs::exists(dir / "sprites.png")) << row.name;
    std::ifstream in(dir / "sprites.json");
    std::stringstream ss;
    ss << in.rdbuf();
    auto frames = eng::SpriteSheet::parseFrames(ss.str());
    ASSERT_TRUE(frames) << row.name;
    EXPECT_EQ(int(frames->size()), row.count) << row.name;
  }
}

TEST_F(SpriteSheets, MakeSpriteBuildsEachDrawableRowReadyToStart) {
  for (const auto& row : sprites::spriteSequenceData) {
    auto s = zarn::makeSprite(std::string(row.name));
    if (!row.sheet) {
      EXPECT_FALSE(s) << row.name << " has no sheet";
      continue;
    }
    ASSERT_TRUE(s) << row.name;
    EXPECT_EQ(s->parent(), &stage()) << "made on the stage";
    EXPECT_FLOAT_EQ(s->x, 0);
    EXPECT_FLOAT_EQ(s->y, 0);
    EXPECT_FLOAT_EQ(s->xScale, row.scale) << row.name;
    EXPECT_FLOAT_EQ(s->yScale, row.scale) << row.name;
    // The fallback of -1 cannot pass for a real value, because the table test requires a
    // stickerScale above 0.
    EXPECT_DOUBLE_EQ(s->number("stickerScale", -1), double(row.stickerScale)) << row.name;
    EXPECT_EQ(s->sequence(), "do");
    EXPECT_FALSE(s->isPlaying()) << row.name;
    EXPECT_EQ(s->frame(), 1);
    EXPECT_EQ(s->sheet().image(), sprites::sheetPicture(row));
    EXPECT_EQ(s->sheet().frameCount(), row.count) << row.name;
    s->removeSelf();
  }
}

TEST_F(SpriteSheets, ButterflyLoopsThirteenFramesEvery1200Ms) {
  auto s = zarn::makeSprite("butterfly");
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->xScale, 1);
  EXPECT_DOUBLE_EQ(s->number("stickerScale"), 1);
  // Had it played from the start, 500 ms at 92.3 ms a frame would already show frame 6.
  runFor(500);
  EXPECT_EQ(s->frame(), 1) << "not playing until started";
  s->play();
  const double start = now();
  // Samples are taken in the middle of a frame, away from the change-over: for k = 6 that is 553.8
  // + 46.2 = 600 ms, which shows frame 7 as frames count from 1.
  const double perFrame = 1200.0 / 13;
  for (int k : {0, 1, 6, 12}) {
    runUntil(start + perFrame * k + perFrame / 2);
    EXPECT_EQ(s->frame(), k + 1) << "at " << now() - start << " ms";
  }
  runUntil(start + 1200 + perFrame / 2);
  EXPECT_EQ(s->frame(), 1) << "loops for ever";
  // Five whole loops and three and a half frames, about 6323 ms after the start, so the fourth
  // frame shows and no drift has built up.
  runUntil(start + 5 * 1200 + perFrame * 3 + perFrame / 2);
  EXPECT_EQ(s->frame(), 4);
}

struct BadName {
  const char* name;
};
// Inherits the engine and the log sink from SpriteSheets and adds the name as the parameter.
class SpriteRefusals : public SpriteSheets, public ::testing::WithParamInterface<BadName> {};

TEST_P(SpriteRefusals, NamesOutsideTheDrawableRowsGiveNoSprite) {
  const int before = stage().numChildren();
  EXPECT_FALSE(zarn::makeSprite(GetParam().name));
  EXPECT_EQ(stage().numChildren(), before) << "nothing left on the stage";
  ASSERT_EQ(logs.size(), 1u);
  // The empty name is left out because find("") matches at position 0 in any string and would fail
  // the check whatever was logged.
  if (*GetParam().name) EXPECT_EQ(logs[0].find(GetParam().name), std::string::npos) << "stored names stay out of the log";
}

// One name without a row, two rows without a sheet, three names that would act as paths if pasted
// into one, and the empty name.
INSTANTIATE_TEST_SUITE_P(Names, SpriteRefusals,
                         ::testing::Values(BadName{"nosuchsprite"}, BadName{"explode"}, BadName{"goblin"},
                                           BadName{"../../secret"}, BadName{"/etc/passwd"}, BadName{"dog/../cat"},
                                           BadName{""}));

// A resources folder of its own holding one hand-made sheet.
class MadeSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folder.
    dir = fs::temp_directory_path() / ("pellux_sprites_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "sprites" / "dog");
    prev = core::setLogSink([this](const std::string& l) { logs.push_back(l); });
  }
  void TearDown() override {
    core::setLogSink(prev);
    fs::remove_all(dir);
  }
  // The parent folder must exist already, as ofstream creates none; SetUp makes only sprites/dog.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel, std::ios::binary) << text; }
  eng::testing::HarnessOpts opts() {
    eng::testing::HarnessOpts o;
    o.resourcesDir = dir.string();
    return o;
  }
  static constexpr const char* kTwoFrames =
      R"({"frames":[{"x":0,"y":0,"width":10,"height":10},{"x":10,"y":0,"width":10,"height":10}]})";
  fs::path dir;
  core::LogSink prev;
  std::vector<std::string> logs;
};

// The table gives every row at least 4 frames and this sheet has 2, so the sprite has to follow
// the sheet's count, not the row's. The shortfall costs one log line.
TEST_F(MadeSheet, FewerFramesThanTheRowStillMakesASpriteAndSaysSo) {
  write("sprites/dog/sprites.json", kTwoFrames);
  write("sprites/dog/sprites.png", "not really a picture");
  eng::testing::Harness h(opts());
  auto s = zarn::makeSprite("dog");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->sheet().frameCount(), 2);
  EXPECT_EQ(logs.size(), 1u);
  s->play();
  for (int i = 0; i < 40; ++i) {
    h.frames(1);
    EXPECT_GE(s->frame(), 1);
    EXPECT_LE(s->frame(), 2) << "never past the sheet's frames";
  }
}

TEST_F(MadeSheet, MissingPictureOrDefinitionsGiveNoSprite) {
  struct Case {
    const char* json;  // null: no file
    const char* png;
  };
  for (const Case& c : {Case{nullptr, nullptr}, Case{kTwoFrames, nullptr}, Case{nullptr, "x"},
                        Case{"{\"frames\":[]}", "x"}, Case{"not json", "x"}}) {
    // Both files go first so that a case cannot inherit one from the case before; removing a file
    // that is not there is no error.
    fs::remove(dir / "sprites/dog/sprites.json");
    fs::remove(dir / "sprites/dog/sprites.png");
    if (c.json) write("sprites/dog/sprites.json", c.json);
    if (c.png) write("sprites/dog/sprites.png", c.png);
    eng::testing::Harness h(opts());
    // Cleared after the engine has started, so the one line expected below comes from makeSprite.
    logs.clear();
    EXPECT_FALSE(zarn::makeSprite("dog")) << (c.json ? c.json : "no json") << ", " << (c.png ? "png" : "no png");
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(h.engine().stage().numChildren(), 1) << "only the scene layer";
  }
}

}  // namespace
