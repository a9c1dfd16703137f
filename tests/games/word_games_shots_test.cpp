// Pictures of Verbs, Nouns, Adjs (Endless, a pop, Timed, a Timed round's end) and of the two older
// two-column scenes (board, a right pairing, the won round) at the four screen shapes, for a person
// to look at. They go next to the build's binary (shots/), never into the source tree; without the
// generated pictures the test is skipped.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/config.h"
#include "core/screen_metrics.h"
#include "games/base/registry.h"
#include "games/language/compound.h"
#include "games/language/verbnoun.h"
#include "kit/media.h"
#include "tests/games/game_fixture.h"

namespace {

struct Shape {
  int w, h;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class WordGamesShots : public gametest::GameTest, public ::testing::WithParamInterface<Shape> {
 protected:
  // The screen globals of this shape, as the app sets them at start-up; put back afterwards.
  WordGamesShots() : GameTest(7, GetParam().w, GetParam().h) {
    app::updateScreenMetrics(engine().metrics());
    app::computeWideScreen();
  }
  ~WordGamesShots() override {
    core::setScreenMetrics({0, 0, 1200, 800, 600, 400, 1200, 800});
    core::setWideScreen(false, BgSizes{});
  }
  void SetUp() override {
    if (!std::filesystem::exists(std::string(PELLUX_ASSETS) + "/images/bg/space.jpg"))
      GTEST_SKIP() << "no generated pictures";
    out = std::filesystem::path(PELLUX_BINARY).parent_path() / "shots";
    std::filesystem::create_directories(out);
    pellux::games::registerAll(scenes());
    bgList["verbnoun"] = "space";
  }
  void shot(const std::string& name) {
    const std::string file = name + "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png";
    EXPECT_TRUE(h->snapshot((out / file).string())) << file;
  }
  std::filesystem::path out;
};

TEST_P(WordGamesShots, VerbNounEveryMode) {
  open("verbnoun");
  auto* g = dynamic_cast<pellux::games::VerbNounScene*>(scenes().get("verbnoun"));
  ASSERT_NE(g, nullptr);
  h->advance(1500);
  shot("verbnoun_endless");
  for (const auto& b : g->bubbles())
    if (b.group && b.what == g->target()) {
      const auto p = b.group->toContent({0, 0});
      h->tap(p.x, p.y);
      break;
    }
  h->advance(350);
  shot("verbnoun_pop");
  h->advance(1500);
  g->toggleMode();
  h->advance(2000);
  shot("verbnoun_timed");
  h->advance(29000 + 800);
  shot("verbnoun_timed_end");
}

TEST_P(WordGamesShots, OlderScenesBoardPairingAndWin) {
  for (const char* id : {"compound_old", "contractions_old"}) {
    open(id);
    auto* g = dynamic_cast<pellux::games::CompoundScene*>(scenes().get(id));
    ASSERT_NE(g, nullptr);
    h->advance(700);
    shot(std::string(id) + "_board");
    for (int k = 0; k < 5; ++k) {
      const auto& hs = g->halves();
      for (size_t l = 0; l < hs.size(); ++l) {
        if (!hs[l].left || hs[l].joined) continue;
        size_t r = 0;
        while (r < hs.size() && (hs[r].left || hs[r].joined || hs[r].word != hs[l].partner)) ++r;
        if (r == hs.size()) continue;
        for (size_t i : {l, r}) {
          const auto p = hs[i].text->toContent({0, 0});
          h->tap(p.x, p.y);
        }
        break;
      }
      h->advance(400);
      if (k == 0) shot(std::string(id) + "_pairing");
      h->advance(2200);
    }
    h->advance(700);
    shot(std::string(id) + "_won");
    leave();
  }
}

INSTANTIATE_TEST_SUITE_P(FourShapes, WordGamesShots,
                         ::testing::Values(Shape{1200, 800}, Shape{1422, 800}, Shape{1200, 900}, Shape{1732, 800}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
