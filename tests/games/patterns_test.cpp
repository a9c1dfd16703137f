// Patterns as played: the car screen, the build of a race, the stop before open gaps, judging of
// drops, the two ends of a race, what is spoken, lesson plans, and leaving mid-race.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/screen_metrics.h"
#include "engine/input/input.h"
#include "games/math/patterns.h"
#include "kit/exit_control.h"
#include "kit/stickers.h"
#include "kit/voices.h"
#include "tests/games/game_fixture.h"
#include "tests/fixtures/core/screen_metrics.h"

namespace {

namespace pg = pellux::games;
using pg::PatternsScene;

// The fixture plays the game from outside: helpers send touches and run simulated frames, then
// read results through the scene's accessors, the audio log and the recorded rows. Time passes in
// nearly all of these helpers, so each drop also uses up some of the race the other car is
// running.
class Patterns : public gametest::GameTest {
 protected:
  void SetUp() override {
    scenes().add("patterns", [] { return std::make_unique<PatternsScene>(); });
  }
  // Looks the scene up afresh on each call, because leaving removes it and a later open builds
  // another. The result is null when no such scene exists, so the helpers below need an opened
  // game.
  PatternsScene* game() { return dynamic_cast<PatternsScene*>(scenes().get("patterns")); }

  // The car of `model` on the car screen: one above the other from midY - 120.
  void pick(int model) {
    // Models count from 1, the array from 0: model 2 reads ys[1] and taps at screenMiddleY + 80. A
    // model outside 1 to 3 would read past the array.
    const float ys[] = {screenMiddleY - 120, screenMiddleY + 80, screenMiddleY + 280};
    h->tap(screenMiddleX, ys[model - 1]);
  }
  // Runs frames until `done`, at most `ms`; true when it happened.
  template <class F>
  bool until(F done, eng::Ms ms) {
    // Looks before it steps, so a condition that already holds costs no time. With ms = 300 the
    // loop runs for t = 0 to 297, which is ten frames.
    for (eng::Ms t = 0; t <= ms; t += 33) {
      if (done()) return true;
      h->frames(1);
    }
    // The last frame of the loop may have brought the condition about, so it is asked once more.
    return done();
  }
  // Opens the game, picks a car and waits for the first race with its pieces grown.
  void toRace(int model = 1, int difficulty = 1) {
    open("patterns");
    // Set before the pick, so that the first race is already built for this difficulty.
    game()->setDifficulty(difficulty);
    pick(model);
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on and may
    // then fail on a race that does not exist.
    ASSERT_TRUE(until([&] { return game()->racing(); }, 3000));
    h->advance(400);
  }
  // A piece's goal is the index of the gap it fills, or -1 when it fits none, so piece(0) belongs
  // to gapAt(0).
  const PatternsScene::Piece& piece(int goal) {
    for (const auto& p : game()->pieces())
      if (p.goal == goal) return p;
    // ADD_FAILURE marks the test as failed without leaving the function, so a reference still has
    // to be returned.
    ADD_FAILURE() << "no piece for " << goal;
    return game()->pieces().front();
  }
  const PatternsScene::Piece& wrongPiece() { return piece(-1); }
  // Reads the slab's position, which can still be asked after the gap is filled: the slab is then
  // hidden but stays where it was.
  eng::Vec2 gapAt(int i) {
    const auto& g = game()->gaps()[size_t(i)];
    return {g.slab->x, g.slab->y};
  }
  void dropAt(const PatternsScene::Piece& p, eng::Vec2 to) {
    // Starts from where the piece stands now, so the same call works again after a rejected piece
    // has slid home.
    h->drag(1, {p.group->x, p.group->y}, to);
    h->advance(400);  // the slide home
  }
  void fillGaps() {
    for (int g = 0; g < int(game()->gaps().size()); ++g) dropAt(piece(g), gapAt(g));
  }
  // Fills the road and waits for the child's car to arrive.
  void winRace() {
    fillGaps();
    // racing() also turns false when the other car arrives first, so this wait alone does not tell
    // who won; tests that care check difficulty, streak or captions.
    ASSERT_TRUE(until([&] { return !game()->racing(); }, 9000));
  }
  int count(const std::string& name) {
    int n = 0;
    // Looks at the view's direct children and skips hidden or removed ones, so a count of 0 means
    // nothing of that name is on show there.
    for (const auto& c : game()->view().children())
      if (c->name == name && c->isVisible && !c->removed()) ++n;
    return n;
  }
  int praised() {
    int n = 0;
    // The dot closes the clip's name, so a key that is the beginning of a longer one does not
    // count the longer one's plays too.
    for (const auto& p : zarn::congratsSet()) n += played(std::string("general/") + p.key + ".");
    return n;
  }
};

// The pieces' row: 250 apart at screenTop + 150 where there is room; on narrower screens the
// outer slabs stay on the screen and the row moves below the exit control.
struct RowCase {
  float w;
  // The expected distance between neighbouring slots, and how far the row lies below screenTop.
  float spacing, fromTop;
};
class PieceRow : public ::testing::TestWithParam<RowCase> {};
TEST_P(PieceRow, OnTheScreenAndClearOfTheExitControl) {
  const auto& c = GetParam();
  screentest::At at(c.w);
  const auto left = pg::pieceHome(-2), right = pg::pieceHome(2);
  // Slots run from -2 to 2 around the middle, so slots 1 and 2 are neighbours and their distance
  // is the row's spacing.
  EXPECT_NEAR(right.x - pg::pieceHome(1).x, c.spacing, 0.01);
  EXPECT_FLOAT_EQ(right.y, screenTop + c.fromTop);
  EXPECT_GE(left.x - pg::kGapWidth / 2, screenLeft);
  EXPECT_LE(right.x + pg::kGapWidth / 2, screenRight);
  // The outer slab may clear the exit control in either of two ways: its right edge ends left of
  // the control, or its top edge starts below it. One of them is enough.
  const bool besideExit = right.x + pg::kGapWidth / 2 <= screenRight - zarn::kExitInset - 39;
  const bool belowExit = right.y - pg::kGapHeight / 2 >= screenTop + zarn::kExitInset + 39;
  EXPECT_TRUE(besideExit || belowExit);
}
// At width 1200 the four steps share 1200 - 217.67 - 20 = 962.33, so slots are about 240.58 apart
// instead of 250. Width 1422 has room for 250 but still needs the lower row; 1732 has room for
// both.
INSTANTIATE_TEST_SUITE_P(Widths, PieceRow,
                         ::testing::Values(RowCase{1200, (1200 - 653.f / 3 - 20) / 4, 200}, RowCase{1422, 250, 200},
                                           RowCase{1732, 250, 150}));

TEST_F(Patterns, TheCarScreenComesFirstAndNoRaceStartsWithoutAPick) {
  open("patterns");
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(rows(), (std::vector<gametest::Row>{{"patterns", 0, 0, 1}}));
  EXPECT_EQ(played("voices/patterns/pickyourcar."), 1);
  auto* title = dynamic_cast<zarn::StyledText*>(h->find("pickTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->face()->text(), "Pick your car!");
  ASSERT_EQ(game()->carChoices().size(), 3u);
  for (int m = 1; m <= 3; ++m) {
    const auto& c = game()->carChoices()[size_t(m - 1)];
    EXPECT_EQ(c.model, m);
    EXPECT_EQ(c.body->path(), "images/patterns/car" + std::to_string(m) + ".png");
    EXPECT_FLOAT_EQ(c.group->x, screenMiddleX);
    // Cars stand 200 apart: the third is at -120 + 400 = +280 from the middle. The tap positions
    // in pick() must match these places.
    EXPECT_FLOAT_EQ(c.group->y, screenMiddleY - 120 + 200.f * float(m - 1));
  }
  EXPECT_FLOAT_EQ(game()->carChoices()[2].wheelL->x, -123);
  EXPECT_FLOAT_EQ(game()->carChoices()[1].wheelR->y, 24);
  // The background stands on the bottom edge; the streak waits unseen.
  ASSERT_NE(game()->background(), nullptr);
  EXPECT_EQ(game()->background()->path(), "images/bg/highway.jpg");
  EXPECT_FLOAT_EQ(game()->background()->y + game()->background()->height() / 2, screenBottom + 10);
  EXPECT_FLOAT_EQ(game()->streakText()->object()->alpha, 0);
  EXPECT_EQ(game()->streakText()->text(), "Streak: 0");
  EXPECT_NE(game()->exitControl(), nullptr);
  // Far longer than the 1000 ms and 1800 ms that lead from a pick to the first race, so a race
  // that started by itself would show here.
  h->advance(5000);
  EXPECT_FALSE(game()->race().has_value());
  EXPECT_EQ(played("voices/patterns/long_intro."), 0);
}

TEST_F(Patterns, APickMovesTheCarToTheStartAndTheFirstRaceFollowsTheLongIntro) {
  open("patterns");
  // The log's length before the tap; effects are counted from here, which leaves out whatever
  // opening the screen played.
  const size_t logAt = h->audio().log.size();
  pick(2);
  const eng::Ms picked = engine().now();
  EXPECT_EQ(effectPlaysSince(logAt), 1);  // the pop
  ASSERT_TRUE(game()->playerCar().has_value());
  const auto& me = *game()->playerCar();
  EXPECT_EQ(me.model, 2);
  EXPECT_TRUE(game()->carChoices().empty());
  // Without its listener the chosen car cannot be picked a second time.
  EXPECT_FALSE(me.group->hasTouchListener());
  h->advance(550);
  EXPECT_NEAR(me.group->x, screenLeft + 209.25f, 0.01);
  EXPECT_NEAR(me.group->y, screenBottom - 240, 0.01);
  EXPECT_NEAR(h->find("pickTitle")->y, screenTop - 400, 0.01);
  ASSERT_TRUE(until([&] { return played("voices/patterns/long_intro.") == 1; }, 600));
  // until() looks once per 33 ms frame, so a moment is known to about one frame; hence the
  // tolerance of 34.
  EXPECT_NEAR(double(engine().now() - picked), 1000, 34);
  const eng::Ms intro = engine().now();
  ASSERT_TRUE(until([&] { return game()->racing(); }, 2000));
  EXPECT_NEAR(double(engine().now() - intro), 1800, 34);
  EXPECT_FLOAT_EQ(game()->streakText()->object()->alpha, 1);

  const auto& race = *game()->race();
  const int n = int(race.values.size());
  // Every value of the row takes one place on the road, either as a shown slab or as a gap, so the
  // two counts add up to n.
  EXPECT_EQ(count("road") + count("gap"), n);
  EXPECT_EQ(int(game()->gaps().size()), 1);
  EXPECT_GE(game()->gaps()[0].position, 4);
  EXPECT_NEAR(game()->gaps()[0].slab->x, pg::roadX(game()->gaps()[0].position, n), 0.01);
  EXPECT_NEAR(game()->gaps()[0].slab->y, screenBottom - 130, 0.01);
  EXPECT_EQ(game()->gaps()[0].slab->fillColor(), (eng::Color{0, 0, 0, 1}));
  ASSERT_EQ(game()->pieces().size(), 5u);
  std::vector<float> xs;
  for (const auto& p : game()->pieces()) {
    EXPECT_NEAR(p.group->y, pg::pieceHome(0).y, 0.01);
    EXPECT_EQ(p.chunk->fillColor(), eng::Color::rgb255(113, 121, 124));
    xs.push_back(p.group->x - screenMiddleX);
  }
  // The order of pieces() need not follow the slots from left to right, so positions are sorted
  // before the comparison. It is exact, which works because both sides subtract screenMiddleX in
  // the same way.
  std::sort(xs.begin(), xs.end());
  std::vector<float> want;
  for (int slot = -2; slot <= 2; ++slot) want.push_back(pg::pieceHome(slot).x - screenMiddleX);
  EXPECT_EQ(xs, want);
  ASSERT_TRUE(game()->cpuCar().has_value());
  EXPECT_NE(game()->cpuCar()->model, 2);
  EXPECT_FLOAT_EQ(game()->cpuCar()->group->y, screenBottom - 400);
  EXPECT_EQ(std::get<std::string>(game()->cpuCar()->group->field("what")), "cpu");
}

TEST_F(Patterns, TheChildsCarWaitsBeforeAnOpenGapAndDrivesOnWhenItIsFilled) {
  toRace(1);
  // The car has to stop one gap's width before the middle of the open gap.
  const float mark = gapAt(0).x - pg::kGapWidth;
  const int brakes = played("sounds/brake.");
  const int engines = played("sounds/accel.");
  // Drive until it waits; it never gets more than one frame's way past the mark.
  ASSERT_TRUE(until([&] { return game()->paused(); }, 7000));
  const auto& me = *game()->playerCar();
  // When the gap is so near the start that the mark lies left of it, the car waits at its starting
  // place, hence the maximum of the two.
  EXPECT_LE(me.group->x, std::max(mark, screenLeft + 209.25f) + 10);
  EXPECT_EQ(played("sounds/brake."), brakes + 1);
  EXPECT_EQ(played("sounds/accel."), engines + 1);
  EXPECT_FLOAT_EQ(me.wheelL->rotation, 0);
  const float waitX = me.group->x;
  h->advance(2000);
  EXPECT_FLOAT_EQ(me.group->x, waitX);
  EXPECT_TRUE(std::get<bool>(me.group->field("paused")));
  dropAt(piece(0), gapAt(0));
  EXPECT_FALSE(game()->paused());
  EXPECT_EQ(played("sounds/accel."), engines + 2);
  // dropAt() runs 400 ms after the release, which gives the car time to move before its position
  // is compared.
  EXPECT_GT(me.group->x, waitX);
  EXPECT_EQ(played("sounds/brake."), brakes + 1);
}

TEST_F(Patterns, ARoadFilledInTimeNeverStopsTheCarAndTheWinAddsTwoDifficulty) {
  setPoints(0);
  toRace(1);
  const float startX = game()->playerCar()->group->x;
  fillGaps();
  EXPECT_EQ(game()->streak(), 1);
  const int brakes = played("sounds/brake.");
  bool stopped = false;
  ASSERT_TRUE(until(
      [&] {
        // Remembers a stop seen in any frame of the drive; asking paused() only at the end would
        // miss a short one.
        stopped = stopped || game()->paused();
        return !game()->racing();
      },
      8000));
  EXPECT_FALSE(stopped);
  EXPECT_EQ(played("sounds/brake."), brakes);
  EXPECT_GT(game()->playerCar()->group->x, startX);
  EXPECT_EQ(game()->difficulty(), 3);
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_EQ(points(), 2);
  EXPECT_EQ(game()->streak(), 1);  // a win leaves it
  EXPECT_EQ(rows().back(), (gametest::Row{"patterns", 1, 0, 1}));
  // The winner drives back along the upper lane, facing left; caption, flags, fireworks.
  const auto& me = *game()->playerCar();
  EXPECT_FLOAT_EQ(me.group->xScale, -1);
  EXPECT_FLOAT_EQ(me.group->y, screenBottom - 300);
  EXPECT_TRUE(me.group->isVisible);
  EXPECT_FALSE(game()->cpuCar()->group->isVisible);
  // The whole road and its pieces are gone as soon as the race is decided, before the winner's
  // drive back is over.
  EXPECT_EQ(count("piece") + count("road") + count("gap"), 0);
  EXPECT_EQ(praised(), 1);
  EXPECT_EQ(played("sounds/cheer."), 1);
  EXPECT_EQ(count("flags"), 1);
  EXPECT_EQ(count("firework"), 7);
  h->advance(2100);
  // The drive ends as far outside the left edge as the starting place lies inside it.
  EXPECT_NEAR(me.group->x, screenLeft - 209.25f, 0.01);
  EXPECT_NEAR(h->find("raceCaption")->y, screenBottom - 120, 0.01);
  EXPECT_EQ(played("sounds/fw"), 7);
  // The next race: the short intro, 200 ms, a fresh road; the child's car back at the start.
  h->advance(1500);
  EXPECT_EQ(played("voices/patterns/short_intro."), 1);
  EXPECT_EQ(count("firework"), 0);
  ASSERT_TRUE(until([&] { return game()->racing(); }, 300));
  EXPECT_FALSE(game()->roundLocked);
  EXPECT_FLOAT_EQ(me.group->xScale, 1);
  EXPECT_FLOAT_EQ(me.group->y, screenBottom - 240);
  EXPECT_EQ(h->find("raceCaption"), nullptr);
  EXPECT_EQ(played("voices/patterns/long_intro."), 1);
}

TEST_F(Patterns, TheOtherCarWinsAtItsTimeAndTheLossResetsTheStreak) {
  setPoints(0);
  toRace(1, 16);
  // The timing below rests on these 9000 ms, so the test stops here if the difficulty gives
  // another time.
  ASSERT_EQ(game()->race()->cpuMs, 9000);
  if (game()->gaps().size() == 2) dropAt(piece(1), gapAt(1));  // one open gap is enough to lose
  const int streakBefore = game()->streak();
  // Each right piece adds one to the streak: with two gaps one was filled and it is 1, with one
  // gap nothing was dropped and it is 0.
  EXPECT_EQ(streakBefore, int(game()->gaps().size()) - 1);
  // Built 400 ms (+ the drop) ago; the other car leaves at 1000 ms and needs 9000 ms.
  ASSERT_TRUE(until([&] { return !game()->racing(); }, 10000));
  // A loss takes one step off, 16 to 15, where a win adds two.
  EXPECT_EQ(game()->difficulty(), 15);
  EXPECT_EQ(game()->streak(), 0);
  // A lost race earns the same two points as a won one.
  EXPECT_EQ(points(), 2);
  EXPECT_EQ(played("voices/general/tryagain."), 1);
  EXPECT_EQ(praised(), 0);
  EXPECT_FALSE(game()->playerCar()->group->isVisible);
  EXPECT_TRUE(game()->cpuCar()->group->isVisible);
  EXPECT_FLOAT_EQ(game()->cpuCar()->group->xScale, -1);
  EXPECT_EQ(count("firework"), 0);
  EXPECT_EQ(count("flags"), 1);
  auto* caption = dynamic_cast<zarn::StyledText*>(h->find("raceCaption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->face()->text(), "Try Again!");
  ASSERT_TRUE(until([&] { return game()->racing(); }, 4000));
  EXPECT_TRUE(game()->playerCar()->group->isVisible);
}

TEST_F(Patterns, DropsNearHomeAreNotJudgedAndOnlyTheOwnGapWithin70IsRight) {
  toRace(1);
  const auto& right = piece(0);
  const eng::Vec2 home{right.origX, right.origY};
  // Seven units from home counts as putting the piece back: the row stays as it was and the piece
  // slides home.
  dropAt(right, {home.x + 7, home.y});
  EXPECT_EQ(rows().back(), (gametest::Row{"patterns", 0, 0, 1}));
  EXPECT_NEAR(right.group->x, home.x, 0.01);

  const size_t logAt = h->audio().log.size();
  dropAt(wrongPiece(), gapAt(0));
  EXPECT_EQ(rows().back(), (gametest::Row{"patterns", 0, 1, 1}));
  EXPECT_EQ(played("sounds/spring."), 1);
  EXPECT_GT(effectPlaysSince(logAt), 1);  // pop and spring
  EXPECT_NEAR(wrongPiece().group->x, wrongPiece().origX, 0.01);
  EXPECT_NEAR(wrongPiece().group->y, wrongPiece().origY, 0.01);

  // The limit itself is outside: at exactly 70 the right piece is judged wrong and sent home, at
  // 69 it is taken.
  dropAt(right, {gapAt(0).x + 70, gapAt(0).y});
  EXPECT_EQ(rows().back(), (gametest::Row{"patterns", 0, 2, 1}));
  EXPECT_FALSE(right.placed);
  EXPECT_NEAR(right.group->x, home.x, 0.01);

  dropAt(right, {gapAt(0).x + 69, gapAt(0).y});
  EXPECT_EQ(rows().back(), (gametest::Row{"patterns", 1, 2, 1}));
  EXPECT_TRUE(right.placed);
  EXPECT_TRUE(game()->gaps()[0].placed);
  EXPECT_FALSE(game()->gaps()[0].slab->isVisible);
  EXPECT_FLOAT_EQ(right.group->x, gapAt(0).x);
  EXPECT_FLOAT_EQ(right.group->y, gapAt(0).y);
  EXPECT_FLOAT_EQ(right.chunk->alpha, 0);
  // The wrong drops before it left no streak, so this first right piece makes it 1.
  EXPECT_EQ(game()->streak(), 1);
  EXPECT_EQ(game()->streakText()->text(), "Streak: 1");
  // A placed piece no longer moves.
  h->drag(1, {right.group->x, right.group->y}, {600, 300});
  EXPECT_FLOAT_EQ(right.group->x, gapAt(0).x);
  EXPECT_EQ(rows().back(), (gametest::Row{"patterns", 1, 2, 1}));
}

TEST_F(Patterns, WithTwoGapsARightPieceOnTheOtherGapIsWrong) {
  toRace(1, 4);
  // Rows that allow only one gap: play on until a race with two.
  for (int i = 0; i < 6 && game()->gaps().size() < 2; ++i) {
    winRace();
    ASSERT_TRUE(until([&] { return game()->racing(); }, 4000));
    h->advance(400);
  }
  ASSERT_EQ(game()->gaps().size(), 2u);
  // A copy of the counts so far; the races won on the way have added right answers, so the checks
  // below are relative to it.
  const auto before = rows().back();
  EXPECT_EQ(game()->pieces()[0].value, game()->race()->valueAt(game()->gaps()[0].position));
  dropAt(piece(0), gapAt(1));
  EXPECT_EQ(rows().back().wrong, before.wrong + 1);
  EXPECT_EQ(game()->streak(), 0);
  EXPECT_FALSE(game()->gaps()[1].placed);
  dropAt(piece(1), gapAt(1));
  dropAt(piece(0), gapAt(0));
  EXPECT_EQ(rows().back().right, before.right + 2);
  EXPECT_EQ(game()->streak(), 2);
}

TEST_F(Patterns, ADragHeldWhenTheOtherCarWinsIsReleasedUnjudgedAndTheNextRacePlays) {
  toRace(1, 20);
  const auto& a = piece(0);
  const auto& b = wrongPiece();
  // Two fingers hold two pieces at once: the right one is pulled away from its gap, the wrong one
  // hovers over it. Neither is released, so the gap stays open and the other car can win.
  h->touch(1, eng::Phase::Began, a.group->x, a.group->y);
  h->touch(2, eng::Phase::Began, b.group->x, b.group->y);
  h->frames(1);
  h->touch(1, eng::Phase::Moved, a.group->x + 30, a.group->y + 300);
  h->touch(2, eng::Phase::Moved, gapAt(0).x, gapAt(0).y);
  h->frames(1);
  ASSERT_TRUE(until([&] { return !game()->racing(); }, 10000));
  const auto row = rows().back();
  // One finger lifts at once; the other only after the next race was asked for.
  h->touch(1, eng::Phase::Ended, a.group->x, a.group->y);
  h->frames(1);
  EXPECT_EQ(engine().input().focusOf(1), nullptr);
  ASSERT_TRUE(until([&] { return !game()->roundLocked; }, 4000));
  // The lock is already off but the new road is not yet built. The second finger is lifted in this
  // short span between the two races.
  ASSERT_FALSE(game()->racing());
  h->touch(2, eng::Phase::Ended, gapAt(0).x, gapAt(0).y);
  h->frames(1);
  EXPECT_EQ(engine().input().focusOf(2), nullptr);
  // The wrong piece was let go right over the gap, yet no wrong answer was added.
  EXPECT_EQ(rows().back(), row);
  ASSERT_TRUE(until([&] { return game()->racing(); }, 500));
  h->advance(400);
  // A right drop in the new race shows that neither finger left the input or the pieces stuck.
  dropAt(piece(0), gapAt(0));
  EXPECT_EQ(rows().back().right, row.right + 1);
}

TEST_F(Patterns, LeavingMidRaceStartsNothingMoreAndRecordsNothingMore) {
  toRace(1);
  // With the 400 ms of toRace() this is about 1900 ms into the race, past the 1000 ms at which the
  // other car leaves.
  h->advance(1500);  // the cars are driving
  const auto row = rows().back();
  const int pointsBefore = points();
  const size_t logAt = h->audio().log.size();
  leave();
  EXPECT_FALSE(scenes().exists("patterns"));
  // Longer than a whole race with its ending, so a timer or movement that outlived the scene would
  // have shown itself by now.
  h->advance(30000);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  EXPECT_EQ(rows().back(), row);
  EXPECT_EQ(points(), pointsBefore);
}

TEST_F(Patterns, AVisitStartsAfreshAndTheCarScreenComesOnceAVisit) {
  toRace(3, 7);
  winRace();
  EXPECT_EQ(game()->difficulty(), 9);
  ASSERT_TRUE(until([&] { return game()->racing(); }, 4000));
  EXPECT_NE(game()->cpuCar()->model, 3);  // the other car is never the child's model
  EXPECT_EQ(played("voices/patterns/pickyourcar."), 1);
  leave();
  open("patterns");
  // The difficulty of 9 was kept in the scene that was left, and the new visit begins again at 1.
  EXPECT_EQ(game()->difficulty(), 1);
  EXPECT_EQ(game()->streak(), 0);
  EXPECT_FALSE(game()->introSpoken());
  EXPECT_EQ(game()->carChoices().size(), 3u);
  EXPECT_EQ(played("voices/patterns/pickyourcar."), 2);
  EXPECT_EQ(rows().size(), 2u);
}

TEST_F(Patterns, ALessonPlanOfTwoRacesEndsAfterTheSecond) {
  setPoints(0);
  // The plan is global state read by the game, so it is set before the scene opens; the 2 is the
  // number of races.
  core::lesson::plan = {{"patterns", 2, 0}};
  core::lesson::idx = 1;
  toRace(1);
  winRace();
  ASSERT_TRUE(until([&] { return game()->racing(); }, 4000));
  h->advance(400);
  winRace();
  // The scene still shows 3400 ms after the second win and has given way by 4900 ms, so the ending
  // is played out before the plan closes the game.
  h->advance(3400);
  EXPECT_EQ(scenes().current(), "patterns");
  h->advance(1500);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_TRUE(core::lesson::plan.empty());
}

TEST_F(Patterns, AFullBarGivesTheRewardBeforeTheFirstRace) {
  setPoints(13);
  open("patterns");
  pick(1);
  // Just past the 1000 ms after a pick at which the long intro would otherwise begin. The reward
  // takes its place, and the race follows once the sticker is dropped.
  h->advance(1100);
  EXPECT_TRUE(zarn::rewardShowing());
  EXPECT_EQ(played("voices/patterns/long_intro."), 0);
  ASSERT_TRUE(dropOfferedSticker());
  ASSERT_TRUE(until([&] { return game()->racing(); }, 6000));
  EXPECT_EQ(played("voices/patterns/long_intro."), 1);
}

}  // namespace
