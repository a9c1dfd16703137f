// Pictures of Dinosaurs & Fossils at the four window sizes, for a person to look at: two slides,
// every mode of play and the won rounds. They go next to the build's binary (shots/), never into
// the source tree; without the generated pictures the test is skipped.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/config.h"
#include "core/screen_metrics.h"
#include "games/base/registry.h"
#include "games/science/dinosaurs.h"
#include "screens/screen_metrics.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::DinosaursScene;

struct Size {
  int w, h;
};

class DinosShots : public gametest::GameTest, public ::testing::WithParamInterface<Size> {
 protected:
  DinosShots() : GameTest(21, GetParam().w, GetParam().h) {
    // The order matters: the metrics are taken from the window the base class has just opened, and
    // the wide-screen values are worked out from them before a scene is built.
    screens::updateScreenMetrics();
    app::computeWideScreen();
    pellux::games::registerAll(scenes());
  }
  // Metrics and wide-screen settings are global, so they are put back for the tests that run after
  // this one in the same process.
  ~DinosShots() override {
    app::updateScreenMetrics(eng::Metrics{});
    core::setWideScreen(false, BgSizes{});
  }
  DinosaursScene* game() { return dynamic_cast<DinosaursScene*>(scenes().get("dinosaurs")); }
  void tapAt(const eng::DisplayObject& o) {
    const auto p = o.toContent({0, 0});
    h->tap(p.x, p.y);
  }
  // The first right choice still visible, or null. The pointer leads into the game's list of
  // choices, so fetch it again for each round.
  const DinosaursScene::Choice* right() {
    for (const auto& c : game()->choices())
      if (c.correct && c.button->isVisible) return &c;
    return nullptr;
  }
  void winRound() {
    h->advance(700);
    // Starting each round from zero points keeps the level-up reward from covering the next
    // picture.
    setPoints(0);
    if (game()->lastMode() == 3) {
      // Only the first three labels have a picture to go to; the fourth is left where it stands.
      for (size_t k = 0; k < 3; ++k) {
        const auto& l = game()->labels()[k];
        h->drag(1, {l.label->x, l.label->y}, {l.goal->x, l.goal->y});
        h->frames(2);
      }
    } else {
      // A diet round needs two right answers, with a lock of 1500 ms after the first, hence the
      // wait of 1600. In the other rounds the first right tap has already decided the round.
      for (int i = 0; i < 2; ++i) {
        if (const auto* c = right()) tapAt(*c->button);
        h->advance(1600);
      }
    }
    h->advance(9000);
  }
  void shot(const std::string& what) {
    const auto out = std::filesystem::path(PELLUX_BINARY).parent_path() / "shots";
    std::filesystem::create_directories(out);
    const auto& s = GetParam();
    EXPECT_TRUE(h->snapshot((out / ("dinos_" + std::to_string(s.w) + "x" + std::to_string(s.h) + "_" + what + ".png"))
                                .string()));
  }
};

TEST_P(DinosShots, SlidesModesAndWins) {
  if (!std::filesystem::exists(std::string(PELLUX_ASSETS) + "/images/dino/slide1.jpg"))
    GTEST_SKIP() << "no generated pictures in " << PELLUX_ASSETS;
  open("dinosaurs");
  h->advance(700);
  shot("slide1");
  h->advance(8000);
  shot("slide2");
  // The advances so far add up to 8700 ms, so this brings the total to 53000, when the fifth slide
  // comes.
  h->advance(53000 - 8700);
  shot("slide5");
  tapAt(*game()->skipButton());
  h->advance(700);
  shot("mode1");
  tapAt(*right()->button);
  h->advance(400);
  shot("mode1_right");
  h->advance(6000);
  // Indexed by mode, 1 to 4; index 0 stands for no round yet.
  bool seen[5] = {};
  for (int i = 0; i < 40; ++i) {
    const int m = game()->lastMode();
    if (!seen[m]) {
      seen[m] = true;
      h->advance(700);
      shot("mode" + std::to_string(m));
      if (m == 2) {
        tapAt(*right()->button);
        h->advance(400);
        shot("mode2_first");
      }
      if (m == 3) {
        const auto& l = game()->labels()[0];
        h->drag(1, {l.label->x, l.label->y}, {l.goal->x, l.goal->y});
        const auto& d = game()->labels()[3];
        // A second finger holds the fourth label in mid-drag while the picture is taken, and lets
        // go only afterwards.
        h->touch(2, eng::Phase::Began, d.label->x, d.label->y);
        h->frames(1);
        h->touch(2, eng::Phase::Moved, screenRight - 80, screenTop + 80);
        h->frames(1);
        shot("mode3_dragging");  // the exit control stays above a dragged label
        h->touch(2, eng::Phase::Ended, screenRight - 80, screenTop + 80);
        h->advance(500);
        for (size_t k = 1; k < 3; ++k) {
          const auto& o = game()->labels()[k];
          h->drag(1, {o.label->x, o.label->y}, {o.goal->x, o.goal->y});
          h->frames(2);
        }
        h->advance(1000);
        shot("mode3_won");
        h->advance(9000);
        // This round is already won and the next one is showing. Going on to winRound() would play
        // that one without taking its picture.
        continue;
      }
      if (m == 4) {
        tapAt(*right()->button);
        h->advance(400);
        shot("mode4_right");
        h->advance(9000);
        continue;
      }
    }
    if (seen[2] && seen[3] && seen[4]) break;
    winRound();
  }
  EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[4]);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DinosShots,
                         ::testing::Values(Size{1200, 800}, Size{1422, 800}, Size{1200, 900}, Size{1732, 800}),
                         [](const auto& info) {
                           // Names each run after its window, such as 1200x800, in place of a bare
                           // index.
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
