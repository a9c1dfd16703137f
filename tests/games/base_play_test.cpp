// The base's play pieces: drop judging at every game's radii, the drag controller's focus and
// lock rules, and the streak counter.
#include <gtest/gtest.h>

#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "games/base/drag.h"
#include "games/base/game_scene.h"
#include "games/base/play_kit.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::DropResult;
using pellux::games::DropTarget;
using pellux::games::DropVerdict;
using pellux::games::judgeDrop;

// One release and the verdict it must give. An id of -1 in want means that no target was hit, so
// Unjudged and Wrong both carry it.
struct DropCase {
  const char* title;
  float homeRadius;
  eng::Vec2 release;  // home is (0, 0)
  std::vector<DropTarget> targets;
  DropVerdict want;
};

class Drops : public ::testing::TestWithParam<DropCase> {};

TEST_P(Drops, Verdict) {
  const auto& c = GetParam();
  EXPECT_EQ(judgeDrop({0, 0}, c.release, c.homeRadius, c.targets), c.want);
}

// Centre 500 to the right of home, so for a release on the x axis the distance to the target is
// simply the difference from 500: 456 gives 44, 595 gives 95.
const DropTarget at500(float r, int id = 1, bool accepts = true) { return {{500, 0}, r, accepts, id}; }

// Both limits are strict. A release exactly homeRadius away has left home and is judged, and one
// exactly a target's radius from its centre has missed it, so the cases come in pairs one unit
// apart around a radius. Home is tested before the targets: at (3, 0) the piece lies within the
// radius of 100 and is still Unjudged. A target that refuses the piece is passed over rather than
// ending the search, which is why id 2 wins among three targets on the same spot.
INSTANTIATE_TEST_SUITE_P(
    Radii, Drops,
    ::testing::Values(
        DropCase{"SevenFromHomeIsUnjudged", 8, {7, 0}, {at500(70)}, {DropResult::Unjudged, -1}},
        DropCase{"EightFromHomeIsJudged", 8, {8, 0}, {at500(70)}, {DropResult::Wrong, -1}},
        DropCase{"FourFromHomeOfFive", 5, {0, 4}, {at500(70)}, {DropResult::Unjudged, -1}},
        DropCase{"NineFromHomeOfTen", 10, {9, 0}, {at500(95)}, {DropResult::Unjudged, -1}},
        DropCase{"TenFromHomeOfTen", 10, {0, 10}, {at500(95)}, {DropResult::Wrong, -1}},
        DropCase{"Body44Right", 10, {456, 0}, {at500(45)}, {DropResult::Correct, 1}},
        DropCase{"Body45Wrong", 10, {455, 0}, {at500(45)}, {DropResult::Wrong, -1}},
        DropCase{"Gap69Right", 8, {500, 69}, {at500(70, 2)}, {DropResult::Correct, 2}},
        DropCase{"Gap70Wrong", 8, {500, 70}, {at500(70, 2)}, {DropResult::Wrong, -1}},
        DropCase{"Box94Right", 10, {594, 0}, {at500(95)}, {DropResult::Correct, 1}},
        DropCase{"Box95Wrong", 10, {595, 0}, {at500(95)}, {DropResult::Wrong, -1}},
        DropCase{"Picture124Right", 10, {376, 0}, {at500(125)}, {DropResult::Correct, 1}},
        DropCase{"Picture125Wrong", 10, {375, 0}, {at500(125)}, {DropResult::Wrong, -1}},
        DropCase{"OnSomeoneElsesTargetIsWrong", 8, {500, 0}, {at500(70, 1, false)}, {DropResult::Wrong, -1}},
        DropCase{"TheFirstAcceptingTargetWins", 8, {500, 0}, {at500(70, 1, false), at500(70, 2), at500(70, 3)},
                 {DropResult::Correct, 2}},
        DropCase{"NoTargetsIsWrong", 8, {300, 300}, {}, {DropResult::Wrong, -1}},
        DropCase{"HomeComesBeforeATargetOverIt", 8, {3, 0}, {{{0, 0}, 100, true, 9}}, {DropResult::Unjudged, -1}}),
    [](const auto& info) { return std::string(info.param.title); });

// A game with one draggable square whose goal is at (900, 400), radius 70, home radius 8.
class DragGame : public pellux::games::GameScene {
 public:
  DragGame() : GameScene({"patterns", pellux::games::ExitAt::None, "images/bg/highway.jpg"}) {}
  eng::Ref<eng::Rect> piece;
  std::vector<DropVerdict> verdicts;

 protected:
  void startRound() override {
    piece = eng::newRect(&view(), 300, 400, 100, 100);
    pellux::games::DragRules s;
    s.homeRadius = 8;
    s.targets = [](const eng::DisplayObject&) { return std::vector<DropTarget>{{{900, 400}, 70, true, 1}}; };
    // Reads the flag through this at each call, so a lock set in the middle of a drag is seen when
    // the finger lifts.
    s.enabled = [this](const eng::DisplayObject&) { return !roundLocked; };
    s.onDrop = [this](eng::DisplayObject&, const DropVerdict& v) {
      verdicts.push_back(v);
      // Unjudged drops are kept in verdicts but not recorded, so a piece put back near its home
      // leaves the right and wrong counts alone.
      if (v.result != DropResult::Unjudged) recordAnswer(v.result == DropResult::Correct);
    };
    pellux::games::makeDraggable(*this, piece, s);
  }
};

class Dragging : public gametest::GameTest {
 protected:
  // The scene has to be registered before open can build it. A failed assertion here keeps the
  // test body from running with a null g.
  void SetUp() override {
    scenes().add("patterns", [] { return std::make_unique<DragGame>(); });
    open("patterns");
    g = dynamic_cast<DragGame*>(scenes().get("patterns"));
    ASSERT_NE(g, nullptr);
  }
  DragGame* g = nullptr;
};

TEST_F(Dragging, OnItsGoalItStaysAndCountsRight) {
  // Ends 30 and 20 off the goal's centre, about 36 away and inside the radius of 70. The piece
  // stays where it was let go, at 930, and does not snap to 900.
  h->drag(1, {300, 400}, {930, 380});
  ASSERT_EQ(g->verdicts.size(), 1u);
  EXPECT_EQ(g->verdicts[0].result, DropResult::Correct);
  h->advance(400);
  EXPECT_FLOAT_EQ(g->piece->x, 930);
  EXPECT_EQ(rows().back(), (gametest::Row{"patterns", 1, 0, 1}));
  EXPECT_EQ(engine().input().focusOf(1), nullptr);
}

TEST_F(Dragging, ElsewhereItGoesHomeAndCountsWrong) {
  // The offset is (10, 20), so the piece ends at (690, 180), about 304 from the goal.
  h->drag(1, {310, 420}, {700, 200});  // grabbed off-centre: the piece keeps the offset
  h->advance(400);
  EXPECT_FLOAT_EQ(g->piece->x, 300);
  EXPECT_FLOAT_EQ(g->piece->y, 400);
  EXPECT_EQ(rows().back(), (gametest::Row{"patterns", 0, 1, 1}));
}

TEST_F(Dragging, NearHomeGoesBackUnjudged) {
  // The move is 5 and 4, about 6.4 in all and under the home radius of 8.
  h->drag(1, {300, 400}, {305, 404});
  ASSERT_EQ(g->verdicts.size(), 1u);
  EXPECT_EQ(g->verdicts[0].result, DropResult::Unjudged);
  EXPECT_EQ(rows().back(), (gametest::Row{"patterns", 0, 0, 1}));
}

// The system can cancel a touch without an Ended phase. The piece is then judged where it is, here
// on its goal, and is not left held.
TEST_F(Dragging, ACancelledTouchIsADrop) {
  h->touch(1, eng::Phase::Began, 300, 400);
  h->frames(1);
  h->touch(1, eng::Phase::Moved, 900, 400);
  h->frames(1);
  h->touch(1, eng::Phase::Cancelled, 900, 400);
  h->frames(1);
  ASSERT_EQ(g->verdicts.size(), 1u);
  EXPECT_EQ(g->verdicts[0].result, DropResult::Correct);
}

// The lock is asked about again at release: onDrop is not called, the focus is given up and the
// piece travels home. Without the release of the focus, touch 1 would stay tied to a piece that
// can no longer be dropped.
TEST_F(Dragging, ARoundLockedDuringTheDragSendsItHomeAndFreesTheTouch) {
  h->touch(1, eng::Phase::Began, 300, 400);
  h->frames(1);
  h->touch(1, eng::Phase::Moved, 900, 400);
  h->frames(1);
  EXPECT_EQ(engine().input().focusOf(1), g->piece.get());
  g->roundLocked = true;  // the other car finished meanwhile
  h->touch(1, eng::Phase::Ended, 900, 400);
  h->frames(1);
  EXPECT_TRUE(g->verdicts.empty());
  EXPECT_EQ(engine().input().focusOf(1), nullptr);
  h->advance(400);
  EXPECT_FLOAT_EQ(g->piece->x, 300);
  EXPECT_EQ(rows().back(), (gametest::Row{"patterns", 0, 0, 1}));
  // The next round's pieces can be dragged.
  g->roundLocked = false;
  h->drag(2, {300, 400}, {900, 400});
  ASSERT_EQ(g->verdicts.size(), 1u);
}

TEST_F(Dragging, APieceCaughtWhileSpringingHomeFollowsTheFingerAndKeepsItsHome) {
  h->drag(1, {300, 400}, {700, 400});
  h->frames(1);
  const eng::Vec2 midway{g->piece->x, g->piece->y};
  // The second drag must begin during the return. Had the piece already arrived, this would be an
  // ordinary drag from home and prove nothing.
  ASSERT_GT(midway.x, 380);  // still on its way back
  // Grabbed at its centre, so there is no offset and the piece ends exactly at 900.
  h->drag(2, midway, {900, 400});
  ASSERT_EQ(g->verdicts.size(), 2u);
  EXPECT_EQ(g->verdicts[1].result, DropResult::Correct);
  EXPECT_FLOAT_EQ(g->piece->x, 900);
  EXPECT_EQ(rows().back(), (gametest::Row{"patterns", 1, 1, 1}));
  // Caught midway and dropped elsewhere, it goes back to its first home.
  g->verdicts.clear();
  // The piece rests on the goal after its right drop and is put back by hand. Its y is still 400.
  g->piece->x = 300;
  h->drag(3, {300, 400}, {600, 600});
  h->frames(1);
  // A catch in mid-flight must not make the catching point the new home, or the piece would end
  // somewhere between (600, 600) and (300, 400).
  h->drag(4, {g->piece->x, g->piece->y}, {500, 200});
  h->advance(400);
  EXPECT_FLOAT_EQ(g->piece->x, 300);
  EXPECT_FLOAT_EQ(g->piece->y, 400);
}

// The second finger lands on the square, 20 and 10 off its centre, but the piece stays with touch
// 1. Lifting finger 2 makes no drop either: the single verdict comes from finger 1, which has not
// moved and so is Unjudged.
TEST_F(Dragging, ASecondFingerCannotTakeAHeldPiece) {
  h->touch(1, eng::Phase::Began, 300, 400);
  h->frames(1);
  h->touch(2, eng::Phase::Began, 320, 410);
  h->frames(1);
  h->touch(2, eng::Phase::Moved, 600, 600);
  h->frames(1);
  EXPECT_FLOAT_EQ(g->piece->x, 300);
  h->touch(2, eng::Phase::Ended, 600, 600);
  h->touch(1, eng::Phase::Ended, 300, 400);
  h->frames(1);
  ASSERT_EQ(g->verdicts.size(), 1u);
  EXPECT_EQ(g->verdicts[0].result, DropResult::Unjudged);
}

class Streak : public gametest::GameTest {};

TEST_F(Streak, CountsUpAndResets) {
  auto group = eng::newGroup(&engine().stage());
  pellux::games::StreakText s(group.get(), 100, 50);
  EXPECT_EQ(s.object()->face()->text(), "Streak: 0");
  s.inc();
  s.inc();
  EXPECT_EQ(s.value(), 2);
  EXPECT_EQ(s.object()->face()->text(), "Streak: 2");
  s.reset();
  EXPECT_EQ(s.object()->face()->text(), "Streak: 0");
  // The last argument replaces the "Streak: " prefix, and set puts a value in directly without
  // counting up to it.
  pellux::games::StreakText score(group.get(), 100, 50, 60, 4, "Score: ");
  score.set(7);
  EXPECT_EQ(score.object()->face()->text(), "Score: 7");
  EXPECT_EQ(score.object()->parent(), group.get());
}

}  // namespace
