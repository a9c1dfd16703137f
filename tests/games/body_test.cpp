// Body Parts: the parts table, the mode draw, the tray, the drop radii against the own box, what
// is spoken, the round end and its wait, leaving early and lesson plans.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "core/content.h"
#include "core/screen_metrics.h"
#include "engine/audio/sound_file.h"
#include "engine/device/clock.h"
#include "engine/input/input.h"
#include "games/science/body.h"
#include "kit/exit_control.h"
#include "tests/games/game_fixture.h"
#include "tests/fixtures/core/screen_metrics.h"

namespace {

using pellux::games::BodyScene;
using pellux::games::BodyTable;

// ---- Table, draw, tray ---------------------------------------------------------------------------

TEST(BodyContent, TheContentTableIsTheBuiltInOneAndEveryFileExists) {
  // The shipped content folder and the table in code are compared field by field, so a change made
  // to only one of them fails here.
  const auto t = BodyTable::load(core::content::folderIn(PELLUX_ASSETS));
  const auto b = BodyTable::builtIn();
  ASSERT_EQ(t.modes.size(), 3u);
  EXPECT_EQ(t.labelClip, "body/label");
  const std::string root = PELLUX_ASSETS;
  // The sizes are written out as well, because two tables that had both lost the same row would
  // still agree with each other.
  const size_t counts[] = {10, 10, 8};
  for (size_t m = 0; m < 3; ++m) {
    const auto &got = t.modes[m], &want = b.modes[m];
    EXPECT_EQ(got.picture, want.picture);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.dy, want.dy);
    // These two stop the test instead of just recording a failure, since the loop below indexes
    // both lists with the same i and would run past the end of a shorter one.
    ASSERT_EQ(got.parts.size(), counts[m]);
    ASSERT_EQ(want.parts.size(), counts[m]);
    for (size_t i = 0; i < got.parts.size(); ++i) {
      EXPECT_EQ(got.parts[i].name, want.parts[i].name);
      EXPECT_EQ(got.parts[i].offset, want.parts[i].offset) << got.parts[i].name;
      EXPECT_EQ(got.parts[i].clip, "body/" + got.parts[i].name);
      EXPECT_FALSE(eng::audio_file::resolve(root, "voices/" + got.parts[i].clip + ".mp3").empty()) << got.parts[i].clip;
    }
  }
  EXPECT_FALSE(eng::audio_file::resolve(root, "voices/body/label.mp3").empty());
  // A folder that does not exist must still give all three modes, so a failed load never leaves an
  // empty table to draw from.
  EXPECT_EQ(BodyTable::load("/nonexistent").modes.size(), 3u);
}

// A last mode of 0 means that nothing was played before, which is why all three modes must turn up
// in the first loop. The second loop feeds each draw back in as the last one. The fixed seed makes
// every run draw the same sequence.
TEST(BodyDraws, NoModeFollowsItselfAndAnyMayComeFirst) {
  eng::Random r(5);
  std::set<int> firsts;
  for (int i = 0; i < 60; ++i) firsts.insert(pellux::games::drawBodyMode(0, r));
  EXPECT_EQ(firsts, (std::set<int>{1, 2, 3}));
  int last = 0;
  for (int i = 0; i < 300; ++i) {
    const int m = pellux::games::drawBodyMode(last, r);
    ASSERT_GE(m, 1);
    ASSERT_LE(m, 3);
    ASSERT_NE(m, last);
    last = m;
  }
}

// The places are 230 apart and centred on the screen. Ten labels make rows of five, so k = 4 lies
// at -460 + 4 * 230 = 460 and k = 5 starts the lower row. Eight labels make rows of four, so k = 6
// is third in the lower row at -345 + 2 * 230 = 115.
TEST(BodyLayout, TrayRows) {
  struct Case {
    int k, count;
    float dx, fromBottom;
  } cases[] = {{0, 10, -460, 155}, {4, 10, 460, 155}, {5, 10, -460, 76}, {7, 10, 0, 76},
               {0, 8, -345, 155},  {3, 8, 345, 155},  {4, 8, -345, 76},  {6, 8, 115, 76}};
  for (const auto& c : cases) {
    const auto p = pellux::games::bodyTrayPlace(c.k, c.count);
    EXPECT_FLOAT_EQ(p.x, screenMiddleX + c.dx) << c.k << "/" << c.count;
    EXPECT_FLOAT_EQ(p.y, screenBottom - c.fromBottom) << c.k << "/" << c.count;
  }
}

// At every screen shape each picture lies below the screen's top and every goal box clear of the
// exit control; where there is room they keep their places (middle y + dy, picture + offset).
struct ScreenCase {
  float w, h;
};
class BodyScreens : public ::testing::TestWithParam<ScreenCase> {};
TEST_P(BodyScreens, PicturesAndBoxesFit) {
  const auto c = GetParam();
  // This has to come before the exit edges are worked out, because they and the place functions
  // read the current screen values.
  screentest::At at(c.w, c.h);
  const float exitLeft = screenRight - zarn::kExitInset - 39, exitBottom = screenTop + zarn::kExitInset + 39;
  for (const auto& mode : BodyTable::builtIn().modes) {
    const auto centre = pellux::games::bodyPictureCentre(mode);
    EXPECT_GE(centre.y - mode.height / 2, screenTop + 5) << mode.picture;
    // Checked in both directions: a picture that fits must not be moved, and one that doesn't fit
    // must be. With the top at 0, the middle at 400 and dy 0, a height of 790 puts its top edge at
    // 5 and it stays, while 792 gives 4 and it has to shift.
    EXPECT_EQ(centre.y == screenMiddleY + mode.dy, screenMiddleY + mode.dy - mode.height / 2 >= screenTop + 5);
    for (const auto& p : mode.parts) {
      const auto g = pellux::games::bodyGoalPlace(mode, p.offset);
      // A box reaches 100 to each side and 30 up and down from its centre. Being wholly left of
      // the exit control or wholly below it is enough.
      EXPECT_TRUE(g.x + 100 <= exitLeft || g.y - 30 >= exitBottom) << p.name << " at " << c.w << "x" << c.h;
      EXPECT_FLOAT_EQ(g.y, centre.y + p.offset.y);
      // Only x may give way to the exit control; the line above holds y to the picture in every
      // case. A box whose right edge already ends 4 or more before the control must not have been
      // moved at all.
      if (centre.x + p.offset.x + 100 <= exitLeft - 4) EXPECT_FLOAT_EQ(g.x, centre.x + p.offset.x) << p.name;
    }
  }
}
INSTANTIATE_TEST_SUITE_P(Shapes, BodyScreens,
                         ::testing::Values(ScreenCase{1200, 800}, ScreenCase{1422, 800}, ScreenCase{1200, 900},
                                           ScreenCase{1732, 800}));

// ---- The scene -----------------------------------------------------------------------------------

class Body : public gametest::GameTest {
 protected:
  void SetUp() override {
    scenes().add("body", [] { return std::make_unique<BodyScene>(); });
  }
  BodyScene* game() { return dynamic_cast<BodyScene*>(scenes().get("body")); }
  const BodyScene::DragLabel& label(size_t k) { return game()->labels().at(k); }
  eng::Vec2 at(const eng::DisplayObject& o) { return {o.x, o.y}; }
  // The drag starts from where the label is at this moment, not from its tray place, so the label
  // must have stopped moving if the test depends on the starting point.
  void dropLabel(size_t k, eng::Vec2 to, int touch = 1) { h->drag(touch, at(*label(k).label), to); }
  // Half a second lets the labels reach full size and their tray places, which the first-round
  // test checks right after this call.
  void settle() { h->advance(500); }
  // Each label goes to the exact centre of its own box, so every drop is right and the last one
  // ends the round. Waits measured by the callers start from there.
  void placeAll() {
    for (size_t k = 0; k < game()->labels().size(); ++k) {
      dropLabel(k, at(*label(k).goal));
      h->frames(1);
    }
  }
};

TEST_F(Body, TheFirstRoundLaysThePictureBoxesAndTray) {
  open("body");
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->background()->path(), "images/bg/doctor.jpg");
  ASSERT_NE(game()->veil(), nullptr);
  EXPECT_FLOAT_EQ(game()->veil()->alpha, 0.65f);
  EXPECT_EQ(played("voices/body/label."), 1);
  // Modes count from 1 and the table from 0, so mode 3 is modes[2].
  const int m = game()->lastMode();
  ASSERT_GE(m, 1);
  const auto& mode = game()->table().modes[size_t(m - 1)];
  EXPECT_EQ(game()->picture()->path(), mode.picture);
  EXPECT_EQ(at(*game()->picture()), pellux::games::bodyPictureCentre(mode));
  ASSERT_EQ(game()->labels().size(), mode.parts.size());
  EXPECT_EQ(game()->needed(), int(mode.parts.size()));
  settle();
  // Each label is matched to its part by name, so the test doesn't depend on the order in which
  // the tray was filled. The set shows a part dealt twice, as it would then be smaller than the
  // parts list.
  std::set<std::string> names;
  for (size_t k = 0; k < mode.parts.size(); ++k) {
    const auto& l = label(k);
    names.insert(l.what);
    const auto part = std::find_if(mode.parts.begin(), mode.parts.end(), [&](const auto& p) { return p.name == l.what; });
    ASSERT_NE(part, mode.parts.end());
    EXPECT_EQ(at(*l.goal), pellux::games::bodyGoalPlace(mode, part->offset));
    EXPECT_EQ(at(*l.label), pellux::games::bodyTrayPlace(int(k), int(mode.parts.size())));
    EXPECT_NEAR(l.label->xScale, 1, 1e-4);
    EXPECT_EQ(l.word->face()->text(), l.what);
    EXPECT_EQ(l.goal->fillColor().a, 0);
  }
  EXPECT_EQ(names.size(), mode.parts.size());
  EXPECT_NE(game()->exitControl(), nullptr);
}

enum class From { OwnBox, OtherBox, Home };
// The offset is added to the starting point chosen by `from`. Expected counts of 0 and 0 mean that
// the drop isn't judged at all.
struct DropCase {
  const char* name;
  From from;
  float dx, dy;
  int right, wrong;
};
class BodyDrops : public Body, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BodyDrops, Judged) {
  const auto& c = GetParam();
  open("body");
  settle();
  const auto& l = label(0);
  const eng::Vec2 base = c.from == From::OwnBox ? at(*l.goal) : c.from == From::OtherBox ? at(*label(1).goal)
                                                                                         : eng::Vec2{l.origX, l.origY};
  // Counted before the drop, so that only the sounds it causes enter the differences below.
  const int springs = played("sounds/spring"), bonus = played("sounds/bonus");
  dropLabel(0, {base.x + c.dx, base.y + c.dy});
  EXPECT_EQ(rows().back(), (gametest::Row{"body", c.right, c.wrong, 1}));
  EXPECT_EQ(label(0).placed, c.right == 1);
  EXPECT_EQ(game()->placedCount(), c.right);
  EXPECT_EQ(played("sounds/spring") - springs, c.wrong);
  EXPECT_EQ(played("sounds/bonus") - bonus, c.right);
  EXPECT_EQ(played("general/"), 0);  // no spoken encouragement
  h->advance(400);
  // Every drop that isn't right ends at the tray place, including the unjudged one close to home.
  const eng::Vec2 want = c.right ? at(*l.goal) : eng::Vec2{l.origX, l.origY};
  EXPECT_NEAR(label(0).label->x, want.x, 0.01);
  EXPECT_NEAR(label(0).label->y, want.y, 0.01);
}

// The pairs sit on either side of each limit. At 44 from its own box a label is right and at 45 it
// is wrong; at 9 from home the drop is ignored and at 10 it counts as wrong.
INSTANTIATE_TEST_SUITE_P(Radii, BodyDrops,
                         ::testing::Values(DropCase{"BoxAt44", From::OwnBox, 44, 0, 1, 0},
                                           DropCase{"BoxAt45", From::OwnBox, 0, 45, 0, 1},
                                           DropCase{"AnotherPartsBox", From::OtherBox, 0, 0, 0, 1},
                                           DropCase{"NineFromHome", From::Home, 9, 0, 0, 0},
                                           DropCase{"TenFromHome", From::Home, 0, -10, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Body, ALabelCaughtWhileSpringingHomeIsRightOnItsBox) {
  open("body");
  settle();
  const auto& l = label(0);
  // This drop is wrong and starts the spring from about 424 away. After 90 ms the label must still
  // be more than 20 from home, otherwise the second finger would merely pick up a resting label.
  dropLabel(0, {l.origX + 300, l.origY - 300});
  h->advance(90);
  const eng::Vec2 midway = at(*l.label);
  ASSERT_GT(std::hypot(midway.x - l.origX, midway.y - l.origY), 20);
  h->drag(2, midway, at(*l.goal));
  EXPECT_TRUE(label(0).placed);
  EXPECT_EQ(rows().back(), (gametest::Row{"body", 1, 1, 1}));
}

TEST_F(Body, TakingALabelSaysItsNameAndARightDropCutsItShort) {
  open("body");
  settle();
  const auto& l = label(0);
  h->touch(1, eng::Phase::Began, l.label->x, l.label->y);
  h->frames(1);
  ASSERT_NE(game()->nameChannel(), 0);
  const int ch = game()->nameChannel();
  EXPECT_EQ(h->audio().pathOn(ch), "voices/body/" + l.what + ".mp3");
  // No round lock: a second finger takes another label meanwhile.
  h->touch(2, eng::Phase::Began, label(1).label->x, label(1).label->y);
  h->frames(1);
  EXPECT_EQ(played("voices/body/" + label(1).what + "."), 1);
  // Kept in a variable because nameChannel() follows the latest name only and goes back to 0 at
  // the right drop. That drop is of label 0, yet the voice it stops is the one label 1 started.
  const int ch2 = game()->nameChannel();
  h->touch(1, eng::Phase::Moved, l.goal->x, l.goal->y);
  h->frames(1);
  h->touch(1, eng::Phase::Ended, l.goal->x, l.goal->y);
  h->frames(1);
  EXPECT_TRUE(label(0).placed);
  EXPECT_EQ(game()->nameChannel(), 0);
  EXPECT_EQ(h->audio().pathOn(ch2), "");
  h->touch(2, eng::Phase::Moved, label(1).goal->x, label(1).goal->y);
  h->frames(1);
  h->touch(2, eng::Phase::Ended, label(1).goal->x, label(1).goal->y);
  h->frames(1);
  EXPECT_TRUE(label(1).placed);
  EXPECT_EQ(rows().back(), (gametest::Row{"body", 2, 0, 1}));
  // A placed label no longer moves.
  dropLabel(0, {200, 200});
  EXPECT_EQ(at(*label(0).label), at(*label(0).goal));
}

TEST_F(Body, TheLastLabelEndsTheRoundAndTheNextComes3500MsLater) {
  open("body");
  settle();
  const int start = points(), mode = game()->lastMode();
  const float picY = game()->picture()->y;
  placeAll();
  EXPECT_EQ(game()->placedCount(), game()->needed());
  EXPECT_EQ(points(), start + 1);
  EXPECT_EQ(played("general/"), 0);  // no praise
  h->advance(400);
  EXPECT_NEAR(game()->picture()->y, picY + 95, 0.01);
  EXPECT_NEAR(label(0).label->y, label(0).goal->y, 0.01);  // labels ride along with their boxes
  // Together with the 400 ms above this makes 3300 ms, still inside the wait, and the next step of
  // 400 goes past 3500. A changed mode is a sure sign of a new round, since no mode follows
  // itself.
  h->advance(2900);
  EXPECT_EQ(game()->lastMode(), mode);
  h->advance(400);
  EXPECT_NE(game()->lastMode(), mode);
  EXPECT_EQ(game()->placedCount(), 0);
  EXPECT_EQ(played("voices/body/label."), 2);
}

TEST_F(Body, LeavingDuringTheWaitBuildsNothingMore) {
  open("body");
  settle();
  placeAll();
  const int pts = points();
  // Marks the end of the sound log, so only effects played from the moment of leaving are counted.
  const size_t logAt = h->audio().log.size();
  leave();
  EXPECT_FALSE(scenes().exists("body"));
  // Far longer than the 3500 ms wait, so a round timer that outlived the scene would have fired by
  // now.
  h->advance(10000);
  EXPECT_EQ(points(), pts);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  EXPECT_EQ(scenes().current(), "selectLevel");
}

TEST_F(Body, ALessonPlanOfOneRoundMovesOnAfterTheWin) {
  // The plan is shared state outside the scene and is set before the game opens. Its single entry
  // is used up by one win, and 5000 ms covers the wait after the round.
  core::lesson::plan = {{"body", 1, 0}};
  core::lesson::idx = 1;
  open("body");
  settle();
  placeAll();
  h->advance(5000);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_TRUE(core::lesson::plan.empty());
}

}  // namespace
