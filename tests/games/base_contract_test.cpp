// The game-scene contract on a minimal game: visits and answers in the statistics, the round hook
// and its order (level-up, lesson plan, round), silence on leaving, exit control and background.
#include <gtest/gtest.h>

#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "games/base/game_scene.h"
#include "kit/media.h"
#include "kit/stickers.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::ExitAt;
using pellux::games::GameConfig;
using pellux::games::GameScene;

// A game whose rounds only count themselves; what it does is driven from the test.
class ProbeGame : public GameScene {
 public:
  // rounds points to a counter in the fixture, so the count can still be read after the scene has
  // been removed.
  explicit ProbeGame(GameConfig cfg, int* rounds) : GameScene(std::move(cfg)), rounds_(rounds) {}
  using GameScene::after;
  using GameScene::recordAnswer;
  using GameScene::say;

 protected:
  void startRound() override { ++*rounds_; }

 private:
  // Not owned. The fixture that holds the number must outlive the scene.
  int* rounds_;
};

class Contract : public gametest::GameTest {
 protected:
  // The factory runs later, when the scene is opened, so it captures cfg by value. Games added in
  // one test share the same round counter.
  void add(GameConfig cfg) {
    scenes().add(cfg.id, [this, cfg] { return std::make_unique<ProbeGame>(cfg, &rounds); });
  }
  // Null once the scene has been removed, so tests check for that before using the result.
  ProbeGame* game(const std::string& id = "sight") { return dynamic_cast<ProbeGame*>(scenes().get(id)); }
  void SetUp() override { add({"sight", ExitAt::Did, ""}); }
  int rounds = 0;
};

TEST_F(Contract, AVisitAddsOneRowAndTheAnswersAndMinutesGoToIt) {
  open("sight");
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(rows(), (std::vector<gametest::Row>{{"sight", 0, 0, 1}}));
  game()->recordAnswer(true);
  game()->recordAnswer(true);
  game()->recordAnswer(false);
  // A row starts at 1 minute and grows by one per full minute: ticks at 60 and 120 s make 3, and
  // the next would come only at 180 s.
  h->advance(130000);  // two minute ticks
  EXPECT_EQ(rows(), (std::vector<gametest::Row>{{"sight", 2, 1, 3}}));
  leave();
  h->advance(180000);  // no more minutes once the visit is over
  EXPECT_EQ(rows(), (std::vector<gametest::Row>{{"sight", 2, 1, 3}}));
  // A second visit is a fresh scene with its own row.
  open("sight");
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_EQ(rows().back(), (gametest::Row{"sight", 0, 0, 1}));
}

TEST_F(Contract, TheFirstRoundStartsAtShowDidThroughTheHook) {
  // The fade takes 500 ms. At 300 the scene is not yet active and no round exists; at 600 it is
  // active and has one. A round built at show "will" would fail the first check.
  scenes().go("sight", eng::Effect::CrossFade, 500);
  h->advance(300);
  EXPECT_EQ(rounds, 0);
  EXPECT_FALSE(game()->sceneActive());
  h->advance(300);
  EXPECT_TRUE(game()->sceneActive());
  EXPECT_EQ(rounds, 1);
  nextGame(false);
  EXPECT_EQ(rounds, 2);
  EXPECT_FALSE(game()->roundLocked);
}

TEST_F(Contract, LeavingStopsEffectsAndVoicesButNotTheMusic) {
  open("sight");
  auto& audio = engine().audio();
  const auto musicId = audio.loadSound("sounds/music.mp3");
  eng::PlayOpts onOne;
  onOne.channel = 1;
  // Both sounds loop without end, so one that falls silent was stopped by the leaving and did not
  // just run out.
  onOne.loops = -1;
  audio.play(musicId, onOne);
  eng::PlayOpts forever;
  forever.loops = -1;
  const int ch = audio.play(sounds.at("cheer"), forever);
  // Channel 1 holds the music, so an effect placed there would make the two checks below
  // contradict each other.
  ASSERT_GE(ch, 2);
  h->frames(1);
  scenes().go("selectLevel", eng::Effect::CrossFade, 500);
  h->frames(1);  // hide "will"
  EXPECT_FALSE(audio.playing(ch));
  EXPECT_TRUE(audio.playing(1));
  EXPECT_TRUE(game()->leaving());
  EXPECT_TRUE(game()->sceneActive());  // until hide "did"
}

TEST_F(Contract, NothingStartsAfterHideWillNorAfterTheSceneIsGone) {
  open("sight");
  int fired = 0;
  game()->after(300, [&] {
    ++fired;
    game()->say({"numbers/3"});
  });
  // Due long after the scene has been removed, while the 300 ms step is due during the fade.
  // Together they cover both times at which a timer must stay silent.
  game()->after(2000, [&] { ++fired; });
  const size_t logAt = h->audio().log.size();
  scenes().go("selectLevel", eng::Effect::CrossFade, 500);
  h->advance(400);  // the 300 ms step falls inside the cross-fade
  EXPECT_EQ(fired, 0);
  const int before = rounds;
  nextGame(false);  // leaving: the hook does nothing
  EXPECT_EQ(rounds, before);
  h->advance(200);
  EXPECT_FALSE(scenes().exists("sight"));  // the menu removed it
  nextGame(false);                         // the hook went with the scene
  h->advance(5000);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(rounds, before);
  EXPECT_EQ(effectPlaysSince(logAt), 0);
}

TEST_F(Contract, AHookKeptByARewardIsHarmlessOnceTheSceneIsRemoved) {
  open("sight");
  // A copy is needed because nextGame itself is cleared with the scene. The copy still reaches the
  // old hook, which must notice that its scene is gone.
  auto kept = nextGame;  // what a reward or an old timer holds
  leave();
  ASSERT_FALSE(scenes().exists("sight"));
  const int before = rounds;
  kept(false);
  EXPECT_EQ(rounds, before);
}

TEST_F(Contract, HiddenButNotRemovedTheHookDoesNothing) {
  // Replaces the usual menu, which removes the game when it is shown. The scene then stays in
  // existence but is not active, a case the hook has to tell apart from a removed one.
  scenes().add("selectLevel", [] { return std::make_unique<eng::Scene>(); });  // a menu that keeps the game
  open("sight");
  leave();
  ASSERT_TRUE(scenes().exists("sight"));
  EXPECT_FALSE(game()->sceneActive());
  const int before = rounds;
  nextGame(false);
  EXPECT_EQ(rounds, before);
}

// rounds includes the one built on opening. An argument of true asks for a rebuild, which makes a
// round without counting it for the plan.
struct PlanCase {
  const char* title;
  int wanted;
  std::vector<bool> calls;  // after the first round: the hook's argument for each further call
  int rounds;               // rounds built in all
  bool backInMenu;
};

class Plan : public Contract, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(Plan, TheHookCountsRoundsForARunningPlan) {
  const auto& c = GetParam();
  core::lesson::plan = {{"sight", c.wanted, 0}};
  core::lesson::idx = 1;
  open("sight");
  for (bool skip : c.calls) {
    nextGame(skip);
    h->frames(1);
  }
  EXPECT_EQ(rounds, c.rounds);
  // Leaves time for the change to the menu, so that current() shows where the plan has led.
  h->advance(700);
  EXPECT_EQ(scenes().current() == "selectLevel", c.backInMenu);
}

// Traced for ARebuildIsNotCounted: opening builds round 1, two rebuilds make 3, and the false call
// counts the second wanted round and builds the 4th. One more false call would end the plan.
INSTANTIATE_TEST_SUITE_P(
    Rounds, Plan,
    ::testing::Values(PlanCase{"OneRoundEntryEndsAtTheFirstRoundEnd", 1, {false}, 1, true},
                      PlanCase{"TwoRoundsThenTheMenu", 2, {false, false}, 2, true},
                      PlanCase{"TwoRoundsStillPlaying", 2, {false}, 2, false},
                      PlanCase{"ARebuildIsNotCounted", 2, {true, true, false}, 4, false},
                      PlanCase{"ARebuildThenTheLastRound", 1, {true, false}, 2, true}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(Contract, WithoutAPlanEveryCallBuildsARound) {
  open("sight");
  for (int i = 0; i < 5; ++i) nextGame(false);
  EXPECT_EQ(rounds, 6);
  EXPECT_EQ(scenes().current(), "sight");
}

TEST_F(Contract, AFullBarAtTheStartGivesTheRewardFirstAndTheRoundAfterIt) {
  // 13 points fill the bar before the game opens, so the first call of the hook meets the reward
  // before it can build a round.
  setPoints(13);
  open("sight");
  EXPECT_EQ(rounds, 0);
  EXPECT_TRUE(zarn::rewardShowing());
  EXPECT_EQ(points(), 0);
  ASSERT_TRUE(dropOfferedSticker());
  EXPECT_EQ(services->stats().getStickers(1).size(), 1u);
  // The drop alone builds nothing; the round follows when the reward has closed, within 2300 ms.
  EXPECT_EQ(rounds, 0);
  h->advance(2300);
  EXPECT_FALSE(zarn::rewardShowing());
  EXPECT_EQ(rounds, 1);
}

TEST_F(Contract, ARewardDuringAPlanIsFollowedByThePlanStep) {
  core::lesson::plan = {{"sight", 1, 0}};
  core::lesson::idx = 1;
  open("sight");
  EXPECT_EQ(rounds, 1);
  // Set only after opening, or the reward would already have come before the first round.
  setPoints(13);
  nextGame(false);  // the round's end: the reward first, the plan step not yet
  EXPECT_TRUE(zarn::rewardShowing());
  // Opening counted the first round, so the entry stands at 1, and the pending reward must not
  // change it. The plan step is taken once the reward has closed.
  EXPECT_EQ(core::lesson::plan.front().roundsDone, 1);
  ASSERT_TRUE(dropOfferedSticker());
  // 2300 ms for the reward to close and 700 for the change to the menu.
  h->advance(2300 + 700);
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(scenes().current(), "selectLevel");
}

// The two flags tell whether the control must exist during the cross-fade and after it.
struct ExitCase {
  ExitAt at;
  bool atWill, afterDid;
};

class ExitPlacement : public Contract, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitPlacement, TheExitControlComesAtItsPhase) {
  add({"spelling", GetParam().at, ""});
  scenes().go("spelling", eng::Effect::CrossFade, 500);
  h->advance(100);  // during the cross-fade: after show "will", before show "did"
  ASSERT_FALSE(game("spelling")->sceneActive());
  EXPECT_EQ(game("spelling")->exitControl() != nullptr, GetParam().atWill);
  h->advance(500);
  EXPECT_EQ(game("spelling")->exitControl() != nullptr, GetParam().afterDid);
  if (GetParam().afterDid) EXPECT_EQ(game("spelling")->exitControl()->parent(), &game("spelling")->view());
}

INSTANTIATE_TEST_SUITE_P(Phases, ExitPlacement,
                         ::testing::Values(ExitCase{ExitAt::Did, false, true}, ExitCase{ExitAt::Will, true, true},
                                           ExitCase{ExitAt::None, false, false}));

TEST_F(Contract, TwoTapsOnTheExitControlLeaveForTheMenu) {
  open("sight");
  auto* x = game()->exitControl().get();
  ASSERT_NE(x, nullptr);
  // Taps need content coordinates, so the control's own origin is converted first.
  const auto p = x->toContent({0, 0});
  h->tap(p.x, p.y);
  // Leaving takes two separate taps, and the pause keeps them apart.
  h->advance(100);
  h->tap(p.x, p.y);
  h->advance(600);
  EXPECT_EQ(scenes().current(), "selectLevel");
  EXPECT_FALSE(scenes().exists("sight"));
}

struct BgCase {
  const char* id;
  const char* own;
  const char* want;  // "" for none
};

class Background : public Contract, public ::testing::WithParamInterface<BgCase> {};

TEST_P(Background, FromBgListOrTheGamesOwn) {
  const auto& c = GetParam();
  // Only counting gets an entry. The other cases have none, so they show the game's own picture or
  // no background at all.
  bgList["counting"] = "trees";
  add({c.id, ExitAt::Did, c.own});
  open(c.id);
  auto* g = game(c.id);
  ASSERT_NE(g, nullptr);
  if (std::string(c.want).empty()) {
    EXPECT_EQ(g->background(), nullptr);
    // Without a background the checks below would follow a null pointer.
    return;
  }
  ASSERT_NE(g->background(), nullptr);
  EXPECT_EQ(g->background()->path(), c.want);
  // Child 0 is drawn first, so whatever the game adds later lies over the background.
  EXPECT_EQ(g->view().child(0), g->background());  // under everything
  EXPECT_FLOAT_EQ(g->background()->width(), bg_sizes.w / 1.25f);
  EXPECT_FLOAT_EQ(g->background()->height(), bg_sizes.h / 1.25f);
  EXPECT_FLOAT_EQ(g->background()->x, screenMiddleX);
  EXPECT_FLOAT_EQ(g->background()->y, screenMiddleY);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Background,
                         ::testing::Values(BgCase{"counting", "", "images/bg/trees.jpg"},
                                           BgCase{"compound_old", "", ""},
                                           BgCase{"compound_old", "images/bg/chalkboard.jpg", "images/bg/chalkboard.jpg"}));

}  // namespace
