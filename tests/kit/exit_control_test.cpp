/*
 * Drives the exit control through real scenes and taps. The fixture registers a game scene that
 * builds the control and a menu scene to leave to, enters the game and keeps only a weak reference
 * to the control. The first tap grows the control and starts a wait, and a second tap within it
 * leaves for the menu. Without one the control shrinks back, and a lesson plan turns the second
 * tap into a toast. The lesson state and the sound table live outside the fixture, so it resets
 * them around each test.
 */
#include "kit/exit_control.h"

#include "core/lesson.h"
#include "core/screen_metrics.h"
#include "engine/anim/timers.h"
#include "engine/display/image.h"
#include "engine/scene/scenes.h"
#include "kit/media.h"
#include "kit/text.h"
#include "kit_fixture.h"

namespace {

using kittest::near;

class GameScene : public eng::Scene {
 public:
  void show(eng::ScenePhase p) override {
    // The control is made in the Did phase only, so `exit` stays null until the scene has fully
    // appeared.
    if (p == eng::ScenePhase::Did) exit = zarn::makeExitUI(*this);
  }
  eng::Ref<zarn::ExitControl> exit;
};

class ExitTest : public kittest::KitTest {
 protected:
  ExitTest() {
    // Lesson state outlives a test, so it is cleared here as well as in the destructor; a plan
    // left behind would make the second tap refuse.
    core::lesson::reset();
    sounds["click"] = engine().audio().loadSound("sounds/click.mp3");
    auto& sc = engine().scenes();
    sc.add("game", [] { return std::make_unique<GameScene>(); });
    sc.add(zarn::kExitMenuScene, [] { return std::make_unique<eng::Scene>(); });
    sc.go("game");
    // The frames let the scene come to its Did phase. Before that there is no control to fetch in
    // the next line.
    h->frames(2);
    control = static_cast<GameScene*>(sc.get("game"))->exit;
  }
  ~ExitTest() override {
    core::lesson::reset();
    // This body runs before the base class destroys the harness, so the sounds are dropped while
    // their engine still exists.
    sounds.clear();
  }

  eng::Scenes& scenes() { return engine().scenes(); }
  // Null once the control has been destroyed. label() goes through it without a check, so it may
  // be called only while the control lives.
  eng::Ref<zarn::ExitControl> ctl() { return control.lock(); }
  eng::Ref<eng::Image> label() { return ctl()->exitLabel(); }
  void tapExit() { h->tap(screenRight - zarn::kExitInset, screenTop + zarn::kExitInset); }
  // Counts all click plays since the harness started, not those since the last call.
  int clicks() {
    int n = 0;
    for (const auto& p : h->audio().plays())
      if (p.path == "sounds/click.mp3") ++n;
    return n;
  }
  ::testing::AssertionResult looks(float a, float scale, float labelAlpha) {
    // The control is checked before label() is used. The result carries the actual values, so a
    // failure shows which part was off.
    auto c = ctl();
    if (!c) return ::testing::AssertionFailure() << "the control is gone";
    if (!near(c->alpha, a) || !near(c->xScale, scale) || !near(c->yScale, scale) || !near(label()->alpha, labelAlpha))
      return ::testing::AssertionFailure() << "alpha " << c->alpha << " scale " << c->xScale << "/" << c->yScale
                                           << " label alpha " << label()->alpha;
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult resting() { return looks(0.35f, 0.65f, 0); }
  ::testing::AssertionResult grown() { return looks(1, 1, 1); }
  // The newest styled text lying on the stage itself (toasts go there).
  eng::Ref<zarn::StyledText> newestToast() {
    // Walks from the front to the back, so the first match is the newest one; null when there is
    // none.
    for (int i = stage().numChildren() - 1; i >= 0; --i)
      if (auto s = std::dynamic_pointer_cast<zarn::StyledText>(stage().child(i))) return s;
    return nullptr;
  }

  eng::Weak<zarn::ExitControl> control;
};

TEST_F(ExitTest, RestsFadedInTheTopRightCornerWithItsLabelHidden) {
  auto c = ctl();
  ASSERT_TRUE(c);
  auto* view = &scenes().get("game")->view();
  EXPECT_EQ(c->parent(), view);
  EXPECT_EQ(c->name, "exitControl");
  EXPECT_FLOAT_EQ(c->x, screenRight - 74);
  EXPECT_FLOAT_EQ(c->y, screenTop + 74);
  EXPECT_TRUE(resting());
  EXPECT_FALSE(c->activated);
  EXPECT_FALSE(c->timer);
  EXPECT_FLOAT_EQ(c->origAlpha, 0.35f);
  EXPECT_FLOAT_EQ(c->origScale, 0.65f);
  EXPECT_EQ(c->defaultImage().path(), "images/exit.png");
  EXPECT_EQ(c->pressedImage().path(), "images/exit.png");
  EXPECT_FLOAT_EQ(c->defaultImage().width(), 120);
  EXPECT_FLOAT_EQ(c->defaultImage().height(), 120);

  auto l = label();
  ASSERT_TRUE(l);
  EXPECT_EQ(l->parent(), view);
  EXPECT_EQ(l->path(), "images/exit_text.png");
  EXPECT_FLOAT_EQ(l->width(), 120);
  EXPECT_FLOAT_EQ(l->height(), 31);
  EXPECT_FLOAT_EQ(l->x, c->x);
  EXPECT_FLOAT_EQ(l->y, c->y + 75);
  // The label sits directly in front of the control in the same view, as its sibling and not its
  // child.
  EXPECT_EQ(view->indexOf(l.get()), view->indexOf(c.get()) + 1);
}

TEST_F(ExitTest, APressShowsAPressedPictureOfTheSameSize) {
  auto c = ctl();
  h->touch(1, eng::Phase::Began, c->x, c->y);
  h->frames(1);
  ASSERT_TRUE(c->pressed());
  EXPECT_TRUE(c->pressedImage().isVisible);
  EXPECT_FLOAT_EQ(c->pressedImage().width(), c->defaultImage().width());
  EXPECT_FLOAT_EQ(c->pressedImage().height(), c->defaultImage().height());
  EXPECT_TRUE(resting()) << "only the first tap's tween changes its size";
  EXPECT_FALSE(c->activated) << "it acts on the release";
  h->touch(1, eng::Phase::Ended, c->x, c->y);
  h->frames(1);
  EXPECT_TRUE(c->activated);
}

TEST_F(ExitTest, FirstTapGrowsItForAWhileThenItShrinksBack) {
  auto c = ctl();
  tapExit();
  EXPECT_TRUE(c->activated);
  EXPECT_TRUE(c->timer);
  EXPECT_EQ(clicks(), 1);
  EXPECT_LT(c->alpha, 1) << "it grows over 300 ms";
  runFor(300);
  EXPECT_TRUE(grown());
  // Brackets the end of the wait: still active about 1100 ms after the tap, at rest again by the
  // check 150 ms later. The 320 ms after that cover the shrinking itself.
  runFor(800);  // about 1150 ms after the tap
  EXPECT_TRUE(c->activated);
  EXPECT_TRUE(grown());
  runFor(150);
  EXPECT_FALSE(c->activated);
  EXPECT_FALSE(c->timer);
  runFor(320);
  EXPECT_TRUE(resting());
  EXPECT_EQ(scenes().current(), "game");
  EXPECT_EQ(clicks(), 1) << "shrinking back is silent";
}

// The gaps close in on the wait from both sides: 1000 ms still leaves, 1300 ms no longer does.
struct TwoTaps {
  double gap;  // ms of frames between the first tap and the second
  bool leaves;
};

class ExitTwoTaps : public ExitTest, public ::testing::WithParamInterface<TwoTaps> {};

TEST_P(ExitTwoTaps, LeaveOnlyWithinTheWait) {
  const TwoTaps& t = GetParam();
  tapExit();
  runFor(t.gap);
  tapExit();
  if (t.leaves) {
    EXPECT_EQ(scenes().current(), zarn::kExitMenuScene);
    EXPECT_TRUE(scenes().transitioning());
    EXPECT_FALSE(ctl()->timer) << "the pending shrink-back is cancelled";
    // The click belongs to a first tap. The tap that leaves is silent, so the count stays at 1,
    // while a late second tap raises it to 2.
    EXPECT_EQ(clicks(), 1);
    runFor(250);
    // Halfway through a 500 ms fade the alpha is near 0.5. The wide bounds allow for frame
    // rounding.
    const float menuAlpha = scenes().get(zarn::kExitMenuScene)->view().alpha;
    EXPECT_GT(menuAlpha, 0.2f) << "a cross-fade";
    EXPECT_LT(menuAlpha, 0.8f) << "a cross-fade of 500 ms";
    runFor(300);
    EXPECT_FALSE(scenes().transitioning());
  } else {
    EXPECT_EQ(scenes().current(), "game");
    EXPECT_FALSE(scenes().transitioning());
    EXPECT_TRUE(ctl()->activated) << "the late tap is a first tap again";
    EXPECT_TRUE(ctl()->timer);
    EXPECT_EQ(clicks(), 2);
    runFor(330);
    EXPECT_TRUE(grown());
    runFor(1500);
    EXPECT_TRUE(resting());
    EXPECT_EQ(scenes().current(), "game");
  }
}

INSTANTIATE_TEST_SUITE_P(Gaps, ExitTwoTaps,
                         ::testing::Values(TwoTaps{0, true}, TwoTaps{500, true}, TwoTaps{1000, true},
                                           TwoTaps{1300, false}, TwoTaps{2500, false}));

struct Refusal {
  double gap;  // between the taps; 0: the refusal comes while the control still grows
};

class ExitDuringLesson : public ExitTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ExitDuringLesson, SecondTapIsRefusedWithAToastAndTheControlRestsAtOnce) {
  core::lesson::plan = {{"game", 3, 0}};
  // Makes sure the plan really puts the lesson rule in force; otherwise the taps would just leave
  // the scene.
  ASSERT_TRUE(core::lesson::hideExitButton());
  tapExit();
  runFor(GetParam().gap);
  tapExit();

  EXPECT_EQ(scenes().current(), "game");
  EXPECT_FALSE(scenes().transitioning());
  auto c = ctl();
  EXPECT_FALSE(c->activated);
  EXPECT_FALSE(c->timer);
  auto toast = newestToast();
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->face()->text(), "Can't exit while following a Lesson Plan");
  EXPECT_FLOAT_EQ(toast->face()->opts().size, 54);
  runFor(340);
  EXPECT_TRUE(resting()) << "it shrinks back at once, not after the wait";
  // The 340 ms round up to 11 frames, long enough for the lift to finish as well as the shrinking.
  EXPECT_NEAR(toast->y, screenBottom - screenMiddleY, 1) << "lifted to the middle of the screen";
  runFor(2000);
  EXPECT_FALSE(toast->removed()) << "shown for 2400 ms";
  runFor(600);
  EXPECT_TRUE(toast->removed());

  // A further tap is a first tap again, and the game goes on.
  tapExit();
  EXPECT_TRUE(c->activated);
  // One click for the first tap and one for this one; the refused tap made no sound.
  EXPECT_EQ(clicks(), 2);
  runFor(1600);
  EXPECT_TRUE(resting());
  EXPECT_EQ(scenes().current(), "game");
}

INSTANTIATE_TEST_SUITE_P(Gaps, ExitDuringLesson, ::testing::Values(Refusal{0}, Refusal{600}));

TEST_F(ExitTest, ATapBringsTheControlAndThenItsLabelToTheFront) {
  auto* view = &scenes().get("game")->view();
  auto cover = eng::newRect(view, 100, 100, 50, 50);
  cover->name = "later";
  // The cover was added after the control, so it is in front at first. Without this the order
  // checked below could hold without any reordering.
  ASSERT_EQ(view->child(view->numChildren() - 1), cover);
  tapExit();
  const int n = view->numChildren();
  EXPECT_EQ(view->child(n - 2), ctl());
  EXPECT_EQ(view->child(n - 1), label());
}

TEST_F(ExitTest, LeavingTheSceneDropsTheWaitingShrinkBack) {
  tapExit();
  ASSERT_TRUE(ctl()->activated);
  scenes().go(zarn::kExitMenuScene);
  h->frames(2);
  scenes().remove("game");
  h->frames(1);
  // The scene owned the control. If the pending timer or a tween held a reference too, the weak
  // one would not have expired.
  EXPECT_TRUE(control.expired()) << "nothing keeps the control of a removed scene alive";
  const int timers = engine().timers().size();
  runFor(1500);  // the shrink-back would have fired here
  // The count may fall as other timers run out, but nothing new may be started for the removed
  // scene.
  EXPECT_LE(engine().timers().size(), timers);
  EXPECT_EQ(scenes().current(), zarn::kExitMenuScene);
}

}  // namespace
