// Pictures of Geography for a person to look at: every mode at the four screen shapes, and a
// continent label on its way. They go next to the build's binary (shots/), never into the source
// tree; without the generated pictures the test is skipped.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/config.h"
#include "games/base/registry.h"
#include "games/science/geography.h"
#include "kit/media.h"
#include "tests/games/game_fixture.h"

namespace {

using pellux::games::GeographyScene;

struct Size {
  int w, h;
};
class GeographyShots : public gametest::GameTest, public ::testing::WithParamInterface<Size> {
 protected:
  GeographyShots() : GameTest(7, GetParam().w, GetParam().h) {
    // The screen's edges as the app sets them at start-up; put back for the tests that follow.
    app::updateScreenMetrics(engine().metrics());
    app::computeWideScreen();
  }
  ~GeographyShots() override {
    app::updateScreenMetrics(eng::Metrics{});
    app::computeWideScreen();
  }
  GeographyScene* game() { return dynamic_cast<GeographyScene*>(scenes().get("geography")); }
};

TEST_P(GeographyShots, EveryMode) {
  const std::string assets = PELLUX_ASSETS;
  if (assets.empty() || !std::filesystem::exists(assets + "/images/geography/world.png"))
    GTEST_SKIP() << "no generated pictures in " << assets;
  const auto out = std::filesystem::path(PELLUX_BINARY).parent_path() / "shots";
  std::filesystem::create_directories(out);
  pellux::games::registerAll(scenes());
  bgList["geography"] = "ocean";
  open("geography");
  const std::string size = std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
  for (int m = 1; m <= 5; ++m) {
    game()->buildMode(m);
    h->advance(700);
    EXPECT_TRUE(h->snapshot((out / ("geography_m" + std::to_string(m) + "_" + size + ".png")).string()));
  }
  // The last mode won: the praise caption stands over the board.
  for (const auto& c : game()->choices())
    if (c.correct) h->tap(c.obj->x, c.obj->y);
  h->advance(1000);
  EXPECT_TRUE(h->snapshot((out / ("geography_win_" + size + ".png")).string()));
  // Labels on their goals, the exit control grown.
  game()->buildMode(1);
  h->advance(700);
  for (size_t k = 0; k + 1 < game()->labels().size(); ++k) {
    const auto& l = game()->labels()[k];
    h->drag(1, {l.label->x, l.label->y}, {l.goals[0]->x, l.goals[0]->y});
    h->frames(2);
  }
  const auto xp = game()->exitControl()->toContent({0, 0});
  h->tap(xp.x, xp.y);
  h->advance(350);
  EXPECT_TRUE(h->snapshot((out / ("geography_placed_" + size + ".png")).string()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeographyShots,
                         ::testing::Values(Size{1200, 800}, Size{1422, 800}, Size{1200, 900}, Size{1732, 800}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
