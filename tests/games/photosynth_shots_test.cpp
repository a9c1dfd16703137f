// Pictures of Photosynthesis for a person to look at: the intro, each round of the cycle and a
// won label round, at the four screen shapes. They go next to the build's binary (shots/), never
// into the source tree; without the generated pictures the test is skipped.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/config.h"
#include "core/screen_metrics.h"
#include "games/base/registry.h"
#include "games/science/photosynth.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::PhotosynthScene;

struct Size {
  int w, h;
};
class PhotoShots : public gametest::GameTest, public ::testing::WithParamInterface<Size> {
 protected:
  PhotoShots() : GameTest(7, GetParam().w, GetParam().h) {
    app::updateScreenMetrics(engine().metrics());
    app::computeWideScreen();
  }
  ~PhotoShots() override {
    app::updateScreenMetrics(eng::Metrics{});
    app::computeWideScreen();
  }
  PhotosynthScene* game() { return dynamic_cast<PhotosynthScene*>(scenes().get("photosynth")); }
  void shot(const std::string& what) {
    const auto out = std::filesystem::path(PELLUX_BINARY).parent_path() / "shots";
    std::filesystem::create_directories(out);
    const std::string size = std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
    EXPECT_TRUE(h->snapshot((out / ("photosynth_" + what + "_" + size + ".png")).string()));
  }
  void rightChoice() {
    for (const auto& c : game()->choices())
      if (c.correct) h->tap(c.button->x, c.button->y);
  }
};

TEST_P(PhotoShots, IntroAndEveryRound) {
  const std::string assets = PELLUX_ASSETS;
  if (assets.empty() || !std::filesystem::exists(assets + "/images/photo/label.png"))
    GTEST_SKIP() << "no generated pictures in " << assets;
  pellux::games::registerAll(scenes());
  open("photosynth");
  shot("intro1");
  h->advance(11700);
  shot("intro3");
  game()->skipIntro();
  h->advance(2000);
  shot("grow");
  // Drag an item halfway to the chloroplast.
  const auto& it = game()->items().front();
  h->touch(3, eng::Phase::Began, it.image->x, it.image->y);
  h->frames(1);
  h->touch(3, eng::Phase::Moved, screenMiddleX - 100, screenMiddleY);
  h->frames(1);
  shot("grow_drag");
  h->touch(3, eng::Phase::Ended, screenMiddleX - 100, screenMiddleY);
  h->frames(1);
  game()->nextGame();
  h->advance(700);
  shot("label");
  for (const auto& l : game()->labels()) {
    h->drag(1, {l.label->x, l.label->y}, {l.goal->x, l.goal->y});
    h->frames(2);
  }
  h->advance(1000);
  shot("label_done");
  game()->nextGame();
  h->advance(700);
  shot("question1");
  game()->nextGame();
  h->advance(700);
  shot("missing");
  rightChoice();
  h->advance(400);
  shot("missing_done");
  game()->nextGame();
  h->advance(700);
  shot("question2");
  rightChoice();
  h->advance(400);
  shot("question2_done");
}

INSTANTIATE_TEST_SUITE_P(Sizes, PhotoShots,
                         ::testing::Values(Size{1200, 800}, Size{1422, 800}, Size{1200, 900}, Size{1732, 800}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
