/*
 * Runs the kit's motion effects on the harness's virtual clock and checks the rotation, scale and
 * position they give an object. A table of starters puts the effects through the same three ending
 * tests: the object is removed, its scope ends, or it was gone before the start. The later tests
 * start one effect each, step frames of 33.3 ms, collect the values seen into a Range and compare
 * its ends with the expected swing. A tween count of 0 serves as proof that an effect is over.
 */
#include "kit/effects.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kit_fixture.h"

namespace {

using kittest::KitTest;
using kittest::near;

// Starts inverted, so the first add() sets both ends. A Range that was given no value keeps lo
// above hi and fails the comparisons below.
struct Range {
  float lo = 1e9f, hi = -1e9f;
  void add(float v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

// The range a value takes over the next `frames` frames.
template <class F>
Range over(eng::testing::Harness& h, int frames, F value) {
  // The frame runs before the value is read, so the value at the call itself is not part of the
  // range.
  Range r;
  for (int f = 0; f < frames; ++f) {
    h.frames(1);
    r.add(value());
  }
  return r;
}

// ---- removal and scope: no step after the end, nothing kept alive ----------------------------

struct Starter {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  std::function<void(const zarn::Obj&, const eng::Scope*)> start;
};

// Gives effects with different parameters one signature, so a single test body can start any of
// them. A row added here goes through all the EffectEnds tests. The static vector is built on the
// first call, so the returned reference stays valid.
const std::vector<Starter>& starters() {
  static const std::vector<Starter> all{
      {"spinWheel", [](const zarn::Obj& o, const eng::Scope* s) { zarn::spinWheel(o, 1000, s); }},
      {"pulse", [](const zarn::Obj& o, const eng::Scope* s) { zarn::pulse(o, 0.1f, 300, s); }},
      {"rock", [](const zarn::Obj& o, const eng::Scope* s) { zarn::rock(o, 5, 300, s); }},
      {"rock2", [](const zarn::Obj& o, const eng::Scope* s) { zarn::rock2(o, 5, 300, 2, 100, s); }},
      {"keepSpinning", [](const zarn::Obj& o, const eng::Scope* s) { zarn::keepSpinning(o, s); }},
      {"wobble", [](const zarn::Obj& o, const eng::Scope* s) { kit::wobble(o, s); }},
      {"spin", [](const zarn::Obj& o, const eng::Scope* s) { zarn::spin(o, "cw", false, s); }},
      {"shake", [](const zarn::Obj& o, const eng::Scope* s) { zarn::shake(o, false, s); }},
      {"quickPulse", [](const zarn::Obj& o, const eng::Scope* s) { zarn::quickPulse(o, s); }},
      {"jump", [](const zarn::Obj& o, const eng::Scope* s) { zarn::jump(o, s); }},
      {"sideside", [](const zarn::Obj& o, const eng::Scope* s) { zarn::sideside(o, s); }},
      {"owlDance", [](const zarn::Obj& o, const eng::Scope* s) { zarn::owlDance(o, s); }},
  };
  return all;
}

class EffectEnds : public KitTest, public ::testing::WithParamInterface<Starter> {
 protected:
  // An object at its resting place with the effect 250 ms under way.
  eng::Ref<eng::Rect> running(const eng::Scope* scope = nullptr) {
    // The dances go back to origX and origY when these are set, so the fields match the box's
    // position. 250 ms rounds up to 8 frames, about 267 ms, which is still inside the shortest
    // effect in the table.
    auto obj = box();
    obj->field("origX") = 300.0;
    obj->field("origY") = 300.0;
    GetParam().start(obj, scope);
    runFor(250);
    return obj;
  }
  // Runs on and expects the object to stay exactly as it is now.
  void expectStill(const eng::DisplayObject& o) {
    // The values are taken at the call and compared exactly, without a tolerance: one further
    // tween step in the 5 seconds that follow would show.
    const float x = o.x, y = o.y, r = o.rotation, sx = o.xScale, sy = o.yScale;
    runFor(5000);
    EXPECT_EQ(tweens().size(), 0);
    EXPECT_EQ(o.x, x);
    EXPECT_EQ(o.y, y);
    EXPECT_EQ(o.rotation, r);
    EXPECT_EQ(o.xScale, sx);
    EXPECT_EQ(o.yScale, sy);
  }
};

TEST_P(EffectEnds, RemovingTheObjectMidEffectEndsItWithoutAnotherStep) {
  auto obj = running();
  ASSERT_GT(tweens().size(), 0) << "the effect runs";
  obj->removeSelf();
  // No frame runs between the removal and this call, so even a step in the very next frame would
  // be noticed.
  expectStill(*obj);
  // The weak reference is taken before the test lets go of its own. After reset(), only something
  // the effect left behind could keep the object alive.
  eng::Weak<eng::DisplayObject> weak = obj;
  obj.reset();
  runFor(20000);
  EXPECT_TRUE(weak.expired()) << "the effect keeps no hold on a removed object";
}

TEST_P(EffectEnds, TheOwnersScopeEndsIt) {
  auto scope = std::make_unique<eng::Scope>();
  auto obj = running(scope.get());
  scope.reset();
  // One frame passes after the scope's end before the resting values are recorded, so a change
  // made in that frame is not counted as movement.
  h->frames(1);
  expectStill(*obj);
}

TEST_P(EffectEnds, ARemovedObjectStartsNothing) {
  auto obj = box();
  obj->removeSelf();
  GetParam().start(obj, nullptr);
  // A null object is accepted like a removed one: the call must neither crash nor start a tween.
  GetParam().start(nullptr, nullptr);
  EXPECT_EQ(tweens().size(), 0);
}

INSTANTIATE_TEST_SUITE_P(All, EffectEnds, ::testing::ValuesIn(starters()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- endless effects: ranges -----------------------------------------------------------------

TEST_F(KitTest, PulseSwingsBetweenTheStartScaleAndBelow) {
  struct Row {
    float start, amount;
  };
  // The second row tells a fixed amount from a share of the scale: from 0.5 with amount 0.2 the
  // low end is 0.3, where a share would give 0.4. The 300 ms passed to pulse are nine whole
  // frames, so the turning points can fall on sampled frames.
  for (const Row& row : {Row{1, 0.1f}, Row{0.5f, 0.2f}}) {
    auto obj = box();
    obj->xScale = obj->yScale = row.start;
    zarn::pulse(obj, row.amount, 300);
    Range r;
    for (int f = 0; f < 120; ++f) {
      h->frames(1);
      r.add(obj->yScale);
      ASSERT_FLOAT_EQ(obj->xScale, obj->yScale) << "x follows y";
    }
    EXPECT_NEAR(r.lo, row.start - row.amount, 1e-3);
    EXPECT_NEAR(r.hi, row.start, 1e-3) << "never above the start";
    obj->removeSelf();
  }
}

TEST_F(KitTest, SpinWheelTurnsAndResets) {
  auto obj = box();
  zarn::spinWheel(obj, 600);
  Range r;
  int resets = 0;
  float prev = 0;
  for (int f = 0; f < 90; ++f) {
    h->frames(1);
    r.add(obj->rotation);
    // Rotation grows during a turn, so a drop marks the jump back to the start. 90 frames are 3000
    // ms, or five turns of 600 ms; asking for 4 resets allows for one that falls on the last
    // frame.
    if (obj->rotation < prev) ++resets;
    prev = obj->rotation;
  }
  EXPECT_GE(r.lo, 0);
  EXPECT_LE(r.hi, 360);
  EXPECT_GE(resets, 4) << "3 s of 600 ms turns";
}

TEST_F(KitTest, RockSwingsBothWaysWithinTheAngle) {
  auto obj = box();
  zarn::rock(obj, 12, 300);
  const Range r = over(*h, 60, [&] { return obj->rotation; });
  EXPECT_NEAR(r.lo, -12, 1e-3);
  EXPECT_NEAR(r.hi, 12, 1e-3);
}

TEST_F(KitTest, RockStartsEitherWay) {
  int towardsMinus = 0, towardsPlus = 0;
  // The first direction is drawn at random, so the test repeats the start 40 times. With even
  // odds, 5 or fewer of one kind is far too rare to upset the test. Three frames are 100 ms, early
  // enough to still see the first swing.
  for (int i = 0; i < 40; ++i) {
    auto obj = box();
    zarn::rock(obj, 5, 300);
    h->frames(3);
    (obj->rotation < 0 ? towardsMinus : towardsPlus)++;
    obj->removeSelf();
  }
  EXPECT_GT(towardsMinus, 5);
  EXPECT_GT(towardsPlus, 5);
}

TEST_F(KitTest, Rock2SideChoosesTheFirstSwing) {
  struct Row {
    int side;
    float first;
  };
  // Side 1 goes to minus first; 2 and the values outside the pair go to plus. With jitter 0 the
  // first swing lasts exactly 300 ms, so the ninth frame shows its full angle.
  for (const Row& row : {Row{1, -8}, Row{2, 8}, Row{0, 8}, Row{7, 8}}) {
    auto obj = box();
    zarn::rock2(obj, 8, 300, row.side, 0);
    runFor(300);
    EXPECT_NEAR(obj->rotation, row.first, 1e-3) << "side " << row.side;
    obj->removeSelf();
  }
}

TEST_F(KitTest, Rock2JitterVariesEverySwing) {
  auto obj = box();
  zarn::rock2(obj, 10, 1000, 1, 500);
  // Swing ends: the frames where the rotation turns round.
  std::vector<double> turns;
  // Side 1 swings to minus first, so dir starts negative; otherwise the first movement would be
  // counted as a turn.
  float prev = 0, dir = -1;
  for (int f = 0; f < 30 * 20; ++f) {
    h->frames(1);
    const float d = obj->rotation - prev;
    // Frames without movement are skipped, since a difference of 0 has no direction. A turn is
    // noted at the first frame that moves the other way, so its time can be late by about a frame.
    if (d != 0 && (d > 0) != (dir > 0)) {
      turns.push_back(now());
      dir = d;
    }
    prev = obj->rotation;
  }
  ASSERT_GE(turns.size(), 8u);
  Range lengths;
  // Lengths are measured from one turn to the next, which leaves out the first swing, as that one
  // starts from the middle.
  for (size_t i = 1; i < turns.size(); ++i) lengths.add(float(turns[i] - turns[i - 1]));
  // A swing of 1000 ms with jitter 500 lasts 500 to 1500 ms. The extra 70 ms cover two frames of
  // sampling error, one for each end.
  EXPECT_GE(lengths.lo, 500 - 70);
  EXPECT_LE(lengths.hi, 1500 + 70);
  EXPECT_GT(lengths.hi - lengths.lo, 100) << "fresh jitter each swing";
}

TEST_F(KitTest, KeepSpinningTurnsOneWayAtOneSpeed) {
  auto obj = box();
  zarn::keepSpinning(obj);
  h->frames(30);
  const float sign = obj->rotation > 0 ? 1.f : -1.f;
  // 30 frames are one second, so the angle reached is also the speed. The bounds stand for a full
  // turn in 12 to 18 s, which is 30 to 20 degrees per second, with 1 degree to spare.
  const float perSecond = std::fabs(obj->rotation);
  EXPECT_GE(perSecond, 360.f / 18 - 1);
  EXPECT_LE(perSecond, 360.f / 12 + 1);
  int resets = 0;
  float prev = obj->rotation;
  for (int f = 0; f < 30 * 40; ++f) {
    h->frames(1);
    ASSERT_LE(std::fabs(obj->rotation), 360.001f);
    // A frame that lands exactly on the reset shows 0, which has no sign to compare.
    if (obj->rotation != 0) {
      ASSERT_EQ(obj->rotation > 0 ? 1.f : -1.f, sign) << "one direction";
    }
    if (std::fabs(obj->rotation) < std::fabs(prev)) ++resets;
    prev = obj->rotation;
  }
  // After 41 s in all, even the slowest turn of 18 s has ended twice, at 18 and 36 s.
  EXPECT_GE(resets, 2);
}

TEST_F(KitTest, WobbleStaysWithinItsSwing) {
  auto obj = box();
  kit::wobble(obj);
  Range rot, sx, sy;
  for (int f = 0; f < 30 * 6; ++f) {
    h->frames(1);
    rot.add(obj->rotation);
    sx.add(obj->xScale);
    sy.add(obj->yScale);
    // The two scales mirror each other around 1: when x is 1.02, y is 0.98.
    ASSERT_NEAR(obj->xScale + obj->yScale, 2, 1e-3) << "x and y swing opposite ways";
  }
  EXPECT_NEAR(rot.lo, -2, 1e-3);
  EXPECT_NEAR(rot.hi, 2, 1e-3);
  EXPECT_LE(sx.hi - sx.lo, 0.06f + 1e-3);
}

// ---- short effects: guards and timelines ---------------------------------------------------

TEST_F(KitTest, ShakeGuard) {
  struct Row {
    float rotation;
    bool force;
    bool runs;
  };
  // Without force the shake runs only from rotation 0; with force it runs from any of the angles
  // tried.
  for (const Row& row : {Row{0, false, true}, Row{10, false, false}, Row{10, true, true}, Row{0, true, true}}) {
    auto obj = box();
    obj->rotation = row.rotation;
    zarn::shake(obj, row.force);
    Range r;
    for (int f = 0; f < 50; ++f) {  // 1600 ms and a little
      h->frames(1);
      // A forced shake starts from 10, outside its own swing of 5, so the frames before about 233
      // ms would spoil the range. A refused shake must not move at all, so there every frame
      // counts.
      if (f >= 6 || !row.runs) r.add(obj->rotation);  // from the end of the first step
    }
    if (row.runs) {
      EXPECT_NEAR(r.lo, -5, 1e-3);
      EXPECT_NEAR(r.hi, 5, 1e-3);
      EXPECT_FLOAT_EQ(obj->rotation, 0) << "ends at 0 after 1600 ms";
    } else {
      EXPECT_FLOAT_EQ(r.lo, row.rotation);
      EXPECT_FLOAT_EQ(r.hi, row.rotation);
    }
    EXPECT_EQ(tweens().size(), 0);
    obj->removeSelf();
  }
}

TEST_F(KitTest, ForcedShakeCancelsTheObjectsOtherTweens) {
  auto obj = box();
  zarn::rock(obj, 10, 1000);
  runFor(300);
  ASSERT_NE(obj->rotation, 0);
  zarn::shake(obj, true);
  // 1700 ms outlast the 1600 ms shake. A rock still running would hold the tween count above 0 and
  // could turn the object away from 0.
  runFor(1700);
  EXPECT_FLOAT_EQ(obj->rotation, 0);
  EXPECT_EQ(tweens().size(), 0) << "the rock ended with the forced shake";
}

TEST_F(KitTest, SpinGuardAndDirection) {
  struct Row {
    float rotation;
    const char* dir;
    bool force;
    int sign;  // 0: does not run
  };
  // An empty direction turns clockwise. An object already at 20 degrees is left alone unless
  // forced.
  for (const Row& row : {Row{0, "cw", false, 1}, Row{0, "ccw", false, -1}, Row{0, "", false, 1},
                         Row{20, "cw", false, 0}, Row{20, "ccw", true, -1}}) {
    auto obj = box();
    obj->rotation = row.rotation;
    zarn::spin(obj, row.dir, row.force);
    runFor(700);
    if (row.sign == 0) {
      EXPECT_FLOAT_EQ(obj->rotation, row.rotation);
      EXPECT_EQ(tweens().size(), 0);
    } else {
      // Multiplying by the sign makes both directions positive, so one bound checks that more than
      // half the turn is done after 700 ms.
      EXPECT_GT(obj->rotation * float(row.sign), 180) << row.dir;
      runFor(734);
      EXPECT_FLOAT_EQ(obj->rotation, 0) << "set back to 0 after the turn";
      EXPECT_EQ(tweens().size(), 0);
    }
    obj->removeSelf();
  }
}

TEST_F(KitTest, QuickPulseAroundTheScaleAtTheCall) {
  auto obj = box();
  // Scale 2 instead of 1 shows that the swing of 0.05 is laid around the current scale and that
  // the effect returns there.
  obj->xScale = obj->yScale = 2;
  zarn::quickPulse(obj);
  const Range r = over(*h, 50, [&] { return obj->xScale; });
  EXPECT_NEAR(r.lo, 1.95f, 1e-3);
  EXPECT_NEAR(r.hi, 2.05f, 1e-3);
  EXPECT_FLOAT_EQ(obj->xScale, 2);
  EXPECT_FLOAT_EQ(obj->yScale, 2);
  EXPECT_EQ(tweens().size(), 0);
}

TEST_F(KitTest, JumpTwiceIsOneDanceAndAnotherAfterItEnds) {
  auto obj = box(300, 400);
  obj->field("origX") = 300.0;
  obj->field("origY") = 400.0;
  obj->rotation = 7;
  zarn::jump(obj);
  EXPECT_TRUE(obj->flag("dancing"));
  EXPECT_FLOAT_EQ(obj->rotation, 0) << "rotation set to 0 first";
  // The count right after the first jump is the reference: a second dance would add tweens or
  // replace them. The "dancing" flag is shared by the three dances, so each of them refuses while
  // another runs.
  const int running = tweens().size();
  zarn::jump(obj);
  zarn::sideside(obj);
  zarn::owlDance(obj);
  EXPECT_EQ(tweens().size(), running) << "a dance asked for meanwhile is ignored";

  Range y, rot;
  for (int f = 0; f < 32; ++f) {  // 1050 ms and a frame
    h->frames(1);
    y.add(obj->y);
    rot.add(obj->rotation);
  }
  EXPECT_NEAR(y.lo, 350, 1e-3) << "two hops of 25";
  EXPECT_NEAR(rot.lo, -3, 1e-3);
  EXPECT_NEAR(rot.hi, 3, 1e-3);
  EXPECT_FLOAT_EQ(obj->y, 400);
  EXPECT_FLOAT_EQ(obj->rotation, 0);
  EXPECT_FALSE(obj->flag("dancing"));
  EXPECT_EQ(tweens().size(), 0);

  zarn::jump(obj);
  EXPECT_TRUE(obj->flag("dancing")) << "a new dance after the last one ended";
}

TEST_F(KitTest, JumpEndsAtOrigYNotWhereItBegan) {
  // The box starts at 380 with origY 420, so ending at 420 can come only from the field.
  auto obj = box(300, 380);
  obj->field("origY") = 420.0;
  zarn::jump(obj);
  runFor(1100);
  EXPECT_FLOAT_EQ(obj->y, 420);
}

TEST_F(KitTest, SidesideStepsLeftAndRightAndEndsAtOrigX) {
  auto obj = box(500, 300);
  obj->field("origX") = 500.0;
  zarn::sideside(obj);
  const Range x = over(*h, 32, [&] { return obj->x; });
  // The steps go 15 to the left of origX and back; x does not pass origX on the right.
  EXPECT_NEAR(x.lo, 485, 1e-3);
  EXPECT_NEAR(x.hi, 500, 1e-3);
  EXPECT_FLOAT_EQ(obj->x, 500);
  EXPECT_FALSE(obj->flag("dancing"));
}

TEST_F(KitTest, OwlDanceHopsThreeTimesThenRocksForEver) {
  auto obj = box(300, 400);
  obj->field("origY") = 400.0;
  eng::Tween drift;
  drift.x = 900;
  drift.time = 5000;
  // An unrelated tween moves x when the dance starts. Since x then stays at its value from the
  // call, the dance must have cancelled it instead of running beside it.
  tweens().to(obj, drift);
  runFor(100);
  zarn::owlDance(obj);
  const float xAtDance = obj->x;
  Range y, rot;
  for (int f = 0; f < 44; ++f) {  // 1450 ms and a frame
    h->frames(1);
    y.add(obj->y);
    rot.add(obj->rotation);
  }
  EXPECT_FLOAT_EQ(obj->x, xAtDance) << "every tween of the object was cancelled";
  EXPECT_NEAR(y.lo, 400 - 180, 1e-3) << "three hops of 60";
  EXPECT_NEAR(rot.hi, 15, 1e-3);
  EXPECT_FALSE(obj->flag("dancing"));
  // The hops are over by now, so this range holds only the rock that follows, which is why its
  // limit is 5 and not the 15 seen during the dance.
  const Range rock = over(*h, 30 * 3, [&] { return obj->rotation; });
  EXPECT_NEAR(rock.lo, -5, 1e-3);
  EXPECT_NEAR(rock.hi, 5, 1e-3);
  EXPECT_EQ(tweens().size(), 1) << "rocking";
}

TEST_F(KitTest, DancesWithoutOrigFieldsReturnWhereTheyBegan) {
  // No orig field is set here, so the position at the call takes its place.
  auto obj = box(250, 350);
  zarn::jump(obj);
  runFor(1100);
  EXPECT_FLOAT_EQ(obj->y, 350);
  zarn::sideside(obj);
  runFor(1100);
  EXPECT_FLOAT_EQ(obj->x, 250);
}

}  // namespace
