// Compare Numbers as played: the question draw and the speed table, the race set-up and its
// timings, judging of taps and drops, the lock after an answer, the two ends of a race, lesson
// plans and leaving mid-race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/screen_metrics.h"
#include "engine/device/clock.h"
#include "engine/input/input.h"
#include "games/math/compare.h"
#include "screens/screen_metrics.h"
#include "tests/games/game_fixture.h"
#include "tests/fixtures/core/screen_metrics.h"

namespace {

namespace pg = pellux::games;
using pg::CompareAnswer;
using pg::CompareScene;

// A fifth of 10000 draws is 2000, and the other 8000 split evenly into 4000 each. The tolerances
// are about five standard deviations (40 and 49), and the seed is fixed, so chance can't make the
// result vary between runs.
TEST(CompareRules, QuestionsAreOneFifthEqualAndRespectTheRanges) {
  eng::Random r(11);
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 10000; ++i) {
    const auto q = pg::compare::drawQuestion(r);
    ASSERT_GE(q.a, 5);
    ASSERT_LE(q.a, 50);
    switch (q.answer) {
      case CompareAnswer::Equal: ASSERT_EQ(q.b, q.a); break;
      case CompareAnswer::LeftGreater: ASSERT_GE(q.b, 1); ASSERT_LT(q.b, q.a); break;
      case CompareAnswer::RightGreater: ASSERT_GT(q.b, q.a); ASSERT_LE(q.b, 55); break;
    }
    ++counts[int(q.answer)];
  }
  EXPECT_NEAR(counts[int(CompareAnswer::Equal)], 2000, 200);
  EXPECT_NEAR(counts[int(CompareAnswer::LeftGreater)], 4000, 250);
  EXPECT_NEAR(counts[int(CompareAnswer::RightGreater)], 4000, 250);
}

TEST(CompareRules, SpeedTable) {
  struct Case {
    bool right;
    int streakBefore;
    float child, childAfter, otherAfter;
  } cases[] = {
      {true, 0, 1.0f, 1.25f, 1.1f},  {true, 2, 1.0f, 1.25f, 1.1f},  {true, 3, 1.0f, 1.1f, 1.15f},
      {true, 4, 1.0f, 1.1f, 1.15f},  {false, 0, 1.5f, 1.2f, 1.3f},  {false, 3, 1.5f, 1.2f, 1.3f},
      {false, 4, 1.5f, 1.1f, 1.3f},  {false, 0, 1.0f, 0.9f, 1.3f},  {false, 5, 1.2f, 0.9f, 1.3f},
  };
  for (const auto& c : cases) {
    float child = c.child;
    std::vector<float> others = {1.2f, 1.2f, 1.2f};
    pg::compare::applyAnswer(c.right, c.streakBefore, child, others);
    EXPECT_NEAR(child, c.childAfter, 1e-5) << c.right << " " << c.streakBefore;
    for (float o : others) EXPECT_NEAR(o, c.otherAfter, 1e-5) << c.right << " " << c.streakBefore;
  }
}

class Compare : public gametest::GameTest {
 protected:
  void SetUp() override {
    scenes().add("compare", [] { return std::make_unique<CompareScene>(); });
    setPoints(0);  // no level-up reward between races
  }
  CompareScene* game() { return dynamic_cast<CompareScene*>(scenes().get("compare")); }

  template <class F>
  bool until(F done, eng::Ms ms) {
    // The condition is tested before every frame and once more at the end, so the call returns on
    // the first frame where it holds, and the timing checks rely on that. Each frame counts as 33
    // ms, so a limit of 100 allows four frames.
    for (eng::Ms t = 0; t <= ms; t += 33) {
      if (done()) return true;
      h->frames(1);
    }
    return done();
  }
  bool running() { return !game()->racePaused() && !game()->roundLocked; }
  // The symbols stay on screen for a while after an answer, so their presence alone doesn't mean
  // that a question is open; the lock tells the two apart.
  bool asking() { return !game()->symbols().empty() && !game()->roundLocked; }
  // Opens the game and waits for the first question.
  void toQuestion() {
    open("compare");
    // A failed ASSERT leaves only this helper, and the calling test carries on after it.
    ASSERT_TRUE(until([&] { return asking(); }, 9000));
  }
  // Two of the three symbols are wrong, and false gives the first of them. The reference points
  // into the scene's list, which is emptied when the race resumes, so fetch it again for every
  // question.
  const CompareScene::Symbol& symbol(bool correct) {
    for (const auto& s : game()->symbols())
      if (s.correct == correct) return s;
    ADD_FAILURE() << "no symbol";
    return game()->symbols().front();
  }
  void tapSymbol(const CompareScene::Symbol& s) { h->tap(s.restX, s.restY); }
  eng::Vec2 boxAt() { return {game()->box()->x, game()->box()->y}; }
  // Puts the boats of `lanes` one unit before the finish and the rest far back.
  void nearFinish(std::vector<int> lanes) {
    for (auto& b : game()->boats()) {
      const bool near = std::find(lanes.begin(), lanes.end(), b.lane) != lanes.end();
      // Half a unit short of the line with a speed of 1 means that the very next frame crosses it,
      // whatever speeds earlier answers had left. The other boats are too far back to finish with
      // them.
      b.img->x = near ? screenRight - pg::compare::kFinishInset - 0.5f : screenLeft + 100;
      b.speed = 1;
    }
  }
};

TEST_F(Compare, TheRiverTheTimingsAndTheFirstQuestion) {
  open("compare");
  ASSERT_NE(game(), nullptr);
  const eng::Ms shown = engine().now();
  EXPECT_EQ(rows(), (std::vector<gametest::Row>{{"compare", 0, 0, 1}}));
  EXPECT_EQ(played("voices/compare/instructions."), 1);
  EXPECT_EQ(game()->water(0)->path(), "images/bg/water.jpg");
  EXPECT_FLOAT_EQ(game()->water(1)->x, game()->water(0)->x + bg_sizes.w / 1.25f);
  EXPECT_FALSE(game()->hint()->isVisible);
  EXPECT_FALSE(game()->streakText()->object()->isVisible);
  EXPECT_NE(game()->exitControl(), nullptr);

  ASSERT_TRUE(until([&] { return game()->boats().size() == 4; }, 1500));
  EXPECT_NEAR(double(engine().now() - shown), 1000, 100);  // `open` waits a frame past the show
  const auto& boats = game()->boats();
  std::vector<int> pics;
  for (const auto& b : boats) pics.push_back(b.picture);
  // Sorted first because std::unique only notices equal neighbours. Getting the end back means
  // that no two boats share a picture.
  std::sort(pics.begin(), pics.end());
  EXPECT_EQ(std::unique(pics.begin(), pics.end()), pics.end());
  EXPECT_FLOAT_EQ(boats[0].speed, 1);
  EXPECT_FLOAT_EQ(boats[0].img->xScale, 2);
  // Boat 0 is the child's, with a fixed speed of 1 and shown at double size at first. The other
  // three wait outside the left edge with speeds between 1.05 and 1.45.
  for (size_t k = 1; k < 4; ++k) {
    EXPECT_GT(boats[k].speed, 1.05f);
    EXPECT_LT(boats[k].speed, 1.45f);
    EXPECT_FLOAT_EQ(boats[k].img->x, screenLeft - 200);
    EXPECT_FLOAT_EQ(boats[k].img->y, CompareScene::laneY(int(k) + 1));
  }
  EXPECT_FLOAT_EQ(CompareScene::laneY(1), screenMiddleY - 255);

  // The line-up 2500 ms later, the start 750 ms after that: the river scrolls and the boats move.
  const eng::Ms built = engine().now();
  ASSERT_TRUE(until([&] { return running(); }, 4000));
  // 2500 for the line-up plus 750 to the start; the tolerance of 40 is a little more than one
  // frame.
  EXPECT_NEAR(double(engine().now() - built), 3250, 40);
  EXPECT_NEAR(boats[0].img->xScale, pg::compare::kChildGoalScale, 1e-4);
  EXPECT_NEAR(boats[0].img->y, CompareScene::laneY(1), 1e-3);
  for (const auto& b : boats) EXPECT_NEAR(b.img->x, screenLeft + 100, 1.5);  // at most one step on
  const float w0 = game()->water(0)->x, x0 = boats[0].img->x, x1 = boats[1].img->x;
  // Movement goes by frames: in three of them the river shifts 3 * 4 = 12 to the left, the child's
  // boat advances 3 * 1, and another boat three times its own speed.
  h->frames(3);
  EXPECT_NEAR(game()->water(0)->x, w0 - 12, 1e-3);
  EXPECT_NEAR(boats[0].img->x, x0 + 3, 1e-3);
  EXPECT_NEAR(boats[1].img->x, x1 + 3 * boats[1].speed, 1e-3);

  const eng::Ms started = engine().now();
  ASSERT_TRUE(until([&] { return asking(); }, 4000));
  EXPECT_NEAR(double(engine().now() - started), 3600, 140);
  EXPECT_TRUE(game()->racePaused());
  EXPECT_EQ(played("voices/compare/drag."), 1);
  EXPECT_TRUE(game()->hint()->isVisible);
  EXPECT_EQ(game()->streakText()->text(), "Streak: 0");
  const auto& q = game()->question();
  ASSERT_EQ(game()->symbols().size(), 3u);
  const CompareAnswer order[] = {CompareAnswer::LeftGreater, CompareAnswer::Equal, CompareAnswer::RightGreater};
  // From left to right the symbols stand at -200, 0 and +200 from the middle, in the order of the
  // array above, and only the one matching the answer is marked correct.
  for (int i = 0; i < 3; ++i) {
    const auto& s = game()->symbols()[size_t(i)];
    EXPECT_EQ(s.meaning, order[i]);
    EXPECT_EQ(s.correct, s.meaning == q.answer);
    EXPECT_FLOAT_EQ(s.restX, screenMiddleX + 200.f * float(i - 1));
    EXPECT_FLOAT_EQ(s.img->xScale, pg::compare::kSymbolRest);
  }
  EXPECT_FLOAT_EQ(game()->symbols()[0].img->rotation, 180);
  EXPECT_FLOAT_EQ(game()->symbols()[2].img->rotation, 0);
}

TEST_F(Compare, ARightTapGoesIntoTheBoxAndLocksTouchesUntilTheRaceResumes) {
  toQuestion();
  // Read before the tap, because the new speeds apply at once and not when the race resumes. With
  // no streak yet the step is +0.25 for the child and -0.1 for the others.
  const float child = game()->boats()[0].speed, other = game()->boats()[1].speed;
  tapSymbol(symbol(true));
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_EQ(game()->streak(), 1);
  EXPECT_EQ(game()->streakText()->text(), "Streak: 1");
  EXPECT_NEAR(game()->boats()[0].speed, child + 0.25f, 1e-5);
  EXPECT_NEAR(game()->boats()[1].speed, other - 0.1f, 1e-5);
  const auto& right = symbol(true);
  EXPECT_FLOAT_EQ(right.img->x, boxAt().x);
  EXPECT_EQ(rows().back(), (gametest::Row{"compare", 1, 0, 1}));

  // Touches during the lock do nothing.
  const auto& wrong = symbol(false);
  h->drag(1, {wrong.img->x, wrong.img->y}, boxAt());
  EXPECT_FLOAT_EQ(wrong.img->x, wrong.restX);
  EXPECT_EQ(rows().back(), (gametest::Row{"compare", 1, 0, 1}));

  // Resuming clears the symbols, so the references taken above must not be used from here on.
  ASSERT_TRUE(until([&] { return running(); }, 2100));
  EXPECT_TRUE(game()->symbols().empty());
  EXPECT_FALSE(game()->hint()->isVisible);
  ASSERT_TRUE(until([&] { return asking(); }, 3700));
  EXPECT_EQ(played("voices/compare/drag."), 2);
}

TEST_F(Compare, ASecondFingerHeldOverTheJudgementIsLetGoUnjudged) {
  toQuestion();
  const auto& wrong = symbol(false);
  h->touch(2, eng::Phase::Began, wrong.restX, wrong.restY);
  h->frames(1);
  EXPECT_EQ(engine().input().focusOf(2), wrong.img.get());
  tapSymbol(symbol(true));
  EXPECT_EQ(rows().back(), (gametest::Row{"compare", 1, 0, 1}));
  // A wrong symbol would count as wrong whether tapped or dropped, so an unchanged row proves that
  // this release wasn't judged.
  h->touch(2, eng::Phase::Ended, wrong.restX, wrong.restY + 300);
  h->frames(1);
  EXPECT_EQ(engine().input().focusOf(2), nullptr);
  EXPECT_EQ(rows().back(), (gametest::Row{"compare", 1, 0, 1}));
}

// The limit lies between 94 and 96 from the box's centre, and the diagonal drop is about 85 away.
// A right symbol let go outside the limit counts as a wrong answer.
TEST_F(Compare, DropsAreJudgedByTheBoxAndTheRestPoint) {
  struct Case {
    bool correct;
    float dx, dy;  // the release from the box's centre
    bool right;
  } cases[] = {
      {true, 0, 94, true}, {true, 0, 96, false}, {true, -60, 60, true}, {false, 0, 0, false},
  };
  toQuestion();
  // The row holds running totals for the whole game, so the expected numbers add up over the
  // cases: two right and two wrong, then a third wrong from the tap at the end.
  int rightN = 0, wrongN = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(until([&] { return asking(); }, 6000));
    const auto& s = symbol(c.correct);
    const auto box = boxAt();
    h->drag(1, {s.img->x, s.img->y}, {box.x + c.dx, box.y + c.dy});
    (c.right ? rightN : wrongN)++;
    EXPECT_EQ(rows().back(), (gametest::Row{"compare", rightN, wrongN, 1})) << c.dx << "," << c.dy;
    if (!c.right) {
      // Back to rest, then the right symbol is shown in the box.
      h->advance(500);
      const auto& r = symbol(true);
      EXPECT_NEAR(r.img->x, box.x, 1e-3);
      EXPECT_NEAR(r.img->y, box.y, 1e-3);
      EXPECT_NEAR(r.img->xScale, 1, 1e-4);
      // When the right symbol itself was dropped outside, s is the one now shown in the box, so
      // only a wrong symbol is expected back at its rest point.
      if (!c.correct) {
        EXPECT_NEAR(s.img->x, s.restX, 1e-3);
      }
      EXPECT_EQ(game()->streak(), 0);
    }
  }
  // A plain tap on a wrong symbol is wrong as well.
  ASSERT_TRUE(until([&] { return asking(); }, 6000));
  tapSymbol(symbol(false));
  EXPECT_EQ(rows().back(), (gametest::Row{"compare", rightN, wrongN + 1, 1}));
}

TEST_F(Compare, AWrongAnswerAfterALongStreakSlowsMoreButNeverBelowTheFloor) {
  toQuestion();
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(until([&] { return asking(); }, 6000));
    tapSymbol(symbol(true));
  }
  EXPECT_EQ(game()->streak(), 4);
  // The streaks before the four answers are 0, 1, 2 and 3, so the last one adds only 0.1 and the
  // speed comes to 1.85. The wrong answer after them finds a streak of 4 and takes 0.4.
  EXPECT_NEAR(game()->boats()[0].speed, 1 + 3 * 0.25f + 0.1f, 1e-4);
  ASSERT_TRUE(until([&] { return asking(); }, 6000));
  tapSymbol(symbol(false));
  EXPECT_NEAR(game()->boats()[0].speed, 1.85f - 0.4f, 1e-4);
  ASSERT_TRUE(until([&] { return asking(); }, 6000));
  // Set by hand because 1.45 - 0.3 = 1.15 wouldn't reach the floor. From 1.0 the result would be
  // 0.7, which is held at 0.9.
  game()->boats()[0].speed = 1.0f;
  tapSymbol(symbol(false));
  EXPECT_NEAR(game()->boats()[0].speed, 0.9f, 1e-5);
}

TEST_F(Compare, ASameFrameFinishGoesToTheChildAndTheStreakCarriesOver) {
  toQuestion();
  tapSymbol(symbol(true));
  ASSERT_TRUE(until([&] { return running(); }, 2100));
  const int before = points();
  // Lane 1 is the child's. Both boats cross in the same frame, and the 3 points show that the
  // child is taken as the winner.
  nearFinish({1, 2});
  h->frames(1);
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_TRUE(game()->racePaused());
  EXPECT_EQ(points(), before + 3);
  const eng::Ms ended = engine().now();
  // The race end cancelled the question.
  const int asked = played("voices/compare/drag.");
  // The next question was due about 3600 ms after the race resumed, which falls inside this 4000
  // ms wait. An unchanged count of the spoken prompt therefore shows that its timer is gone.
  ASSERT_TRUE(until([&] { return !game()->roundLocked; }, 4100));
  EXPECT_NEAR(double(engine().now() - ended), 4000, 40);
  EXPECT_EQ(played("voices/compare/drag."), asked);
  EXPECT_EQ(game()->streak(), 1);
  EXPECT_FLOAT_EQ(game()->boats()[0].img->xScale, 2);  // the next race's set-up
  EXPECT_EQ(h->find("raceCaption"), nullptr);
}

TEST_F(Compare, ALostRaceGivesNoPoints) {
  open("compare");
  ASSERT_TRUE(until([&] { return running(); }, 6000));
  const int before = points();
  nearFinish({3});
  h->frames(1);
  EXPECT_TRUE(game()->roundLocked);
  EXPECT_NE(h->find("raceCaption"), nullptr);
  // Just past the 4000 ms pause, so points given late, at the end of it, would be noticed too.
  h->advance(4100);
  EXPECT_EQ(points(), before);
  EXPECT_FALSE(game()->roundLocked);
}

TEST_F(Compare, ALessonPlanOfOneRaceEndsAfterIt) {
  core::lesson::plan = {{"compare", 1, 0}};
  core::lesson::idx = 1;
  open("compare");
  ASSERT_TRUE(until([&] { return running(); }, 6000));
  nearFinish({1});
  h->frames(1);
  // Still within the 4000 ms pause, so the scene must not have changed yet; the next 1500 ms carry
  // it over the end.
  h->advance(3900);
  EXPECT_EQ(scenes().current(), "compare");
  h->advance(1500);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_TRUE(core::lesson::plan.empty());
}

TEST_F(Compare, LeavingDuringAQuestionStartsNothingMore) {
  toQuestion();
  const auto row = rows().back();
  const int before = points();
  const size_t logAt = h->audio().log.size();
  leave();
  EXPECT_FALSE(scenes().exists("compare"));
  // Longer than every wait in the game tested above, so a leftover timer for a question, a resume
  // or a new race would show in the sounds, the row or the points.
  h->advance(30000);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
  EXPECT_EQ(rows().back(), row);
  EXPECT_EQ(points(), before);
}

}  // namespace

namespace {

// A 4:3 screen: the lanes keep to the middle, and so does the question.
class Compare4x3 : public gametest::GameTest {
 protected:
  // The metrics are refreshed once the base has set up the 1200 by 900 screen and before SetUp
  // registers the scene, so the lanes are laid out from the new values.
  Compare4x3() : GameTest(7, 1200, 900) { screens::updateScreenMetrics(); }
  // The screen metrics are global and outlive the fixture, so the vertical values are put back to
  // those of an 800 high screen for the tests that run afterwards.
  ~Compare4x3() override {
    core::ScreenMetrics m = screentest::current();
    m.screenTop = 0;
    m.screenBottom = m.screenHeight = 800;
    m.screenMiddleY = 400;
    core::setScreenMetrics(m);
  }
  void SetUp() override { scenes().add("compare", [] { return std::make_unique<CompareScene>(); }); }
};

TEST_F(Compare4x3, TheNumbersStandBetweenTheFirstTwoLanesNotOnLaneTwo) {
  // Without this check the test could pass on an ordinary 800 high screen and prove nothing about
  // the taller one.
  ASSERT_FLOAT_EQ(screenBottom - screenTop, 900);
  open("compare");
  auto* g = dynamic_cast<CompareScene*>(scenes().get("compare"));
  // The first question comes roughly 1000 + 3250 + 3600 = 7850 ms after opening, about 238 frames
  // of 33 ms, so 300 frames leave some room without looping forever.
  for (int i = 0; i < 300 && g->symbols().empty(); ++i) h->frames(1);
  ASSERT_FALSE(g->symbols().empty());
  const auto* left = h->find("left");
  ASSERT_NE(left, nullptr);
  // Lane 1 is 255 above the middle, so the number has to stand 130 above it, whatever the screen's
  // height. The next check keeps it at least 40 clear of lane 2.
  EXPECT_NEAR(left->y - CompareScene::laneY(1), 125, 0.01);  // as on a 3:2 screen
  EXPECT_LE(left->y, CompareScene::laneY(2) - 40);
}

}  // namespace
