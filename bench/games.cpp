// Every game opened from its menu tile at 1422x800 and run for 10 virtual seconds, each frame a
// full engine step and a render on SDL's software renderer (headless): wall time per virtual
// second (goal: faster than real time, with 3x headroom in the heaviest) and the longest frame,
// the game's own building included (goal < 50 ms).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "app/startup.h"
#include "bench/real_time.h"
#include "bench/results.h"
#include "engine/display/display_object.h"
#include "engine/display/renderer.h"
#include "engine/scene/scenes.h"
#include "engine/testing/harness.h"
#include "engine/widgets/scroll_view.h"

namespace {

const char* const kGames[] = {"senses", "addsub", "animals", "body", "compare", "compound",
                              "contractions", "dinosaurs", "fractions", "geography", "ordering", "patterns",
                              "photosynth", "sight", "counting", "spelling", "verbnoun", "bingo"};

struct GameRun {
  bool known = true;  // the build has the game
  std::string scene;
  double wallPerVirtualS = -1, longestMs = -1;
  double longestStepMs = 0, longestRenderMs = 0;  // the longest frame's logic and drawing
  int longestLoads = 0, longestRasters = 0;       // pictures decoded and texts rastered in it
};

GameRun run(const std::string& game, int seconds) {
  GameRun out;
  eng::testing::HarnessOpts o;
  o.pixelW = 1422;
  o.pixelH = 800;
  o.resourcesDir = PELLUX_ASSETS;
  eng::testing::Harness h(o);
  auto session = app::start(h.engine(), {});
  bench::asInRealTime(h.engine());
  h.advance(5000);  // splash, then the strip slides in
  if (!h.engine().scenes().has(game)) {
    out.known = false;
    return out;
  }
  auto* strip = dynamic_cast<eng::ScrollView*>(h.find("tileStrip"));
  auto* tile = h.find("tile_" + game);
  if (!strip || !tile) return out;
  eng::Vec2 p = tile->toContent({0, 0});
  if (p.x < screenLeft + 100 || p.x > screenRight - 100) {
    strip->scrollTo(strip->scrollX() + (p.x - screenMiddleX), std::nullopt, 0);
    h.frames(1);
    p = tile->toContent({0, 0});
  }
  auto& e = h.engine();
  e.render();  // the menu as it stands, so that only the game's own pictures load below
  h.touch(1, eng::Phase::Began, p.x, p.y);
  h.touch(1, eng::Phase::Ended, p.x, p.y);
  const int frames = seconds * e.fps();
  double total = 0, longest = 0;
  auto& r = e.renderer();
  for (int i = 0; i < frames; ++i) {
    int loads = r.pictureLoads(), rasters = r.textRasters();
    auto t0 = std::chrono::steady_clock::now();
    e.step();
    auto t1 = std::chrono::steady_clock::now();
    e.render();
    auto t2 = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(t2 - t0).count();
    total += ms;
    if (ms > longest) {
      longest = ms;
      out.longestStepMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
      out.longestRenderMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
      out.longestLoads = r.pictureLoads() - loads;
      out.longestRasters = r.textRasters() - rasters;
    }
  }
  out.scene = e.scenes().current();
  out.wallPerVirtualS = total / seconds;
  out.longestMs = longest;
  session.reset();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  bench::startSdl();
  if (!bench::haveAssets("games")) return 0;
  int seconds = 10;
  if (const char* s = std::getenv("PELLUX_BENCH_GAME_SECONDS")) seconds = std::max(1, std::atoi(s));
  double heaviest = 0, longest = 0;
  std::string heaviestGame, longestGame;
  const char* only = std::getenv("PELLUX_BENCH_GAME");  // one game, for profiling
  for (const char* g : kGames) {
    if (only && std::string(only) != g) continue;
    GameRun r = run(g, seconds);
    if (!r.known) {
      std::printf("%-13s not in this build\n", g);
      continue;
    }
    std::printf("%-13s scene %-13s %7.1f ms per virtual s, longest frame %6.1f ms (logic %.1f, drawing %.1f with "
                "%d pictures decoded, %d texts rastered)\n",
                g, r.scene.c_str(), r.wallPerVirtualS, r.longestMs, r.longestStepMs, r.longestRenderMs,
                r.longestLoads, r.longestRasters);
    std::fflush(stdout);
    bool entered = r.scene == g;
    bench::result(std::string("game ") + g + ", wall time per virtual second at 1422x800",
                  "< 1000 ms (real time)", entered ? bench::fmt("%.0f ms", r.wallPerVirtualS) : "did not open",
                  entered && r.wallPerVirtualS < 1000);
    if (r.wallPerVirtualS > heaviest) heaviest = r.wallPerVirtualS, heaviestGame = g;
    if (r.longestMs > longest) longest = r.longestMs, longestGame = g;
  }
  bench::result("heaviest game (" + heaviestGame + "), wall per virtual second", "< 333 ms (3x headroom)",
                bench::fmt("%.0f ms", heaviest), heaviest < 1000.0 / 3);
  bench::result("longest frame in a game, opening included (" + longestGame + ")", "< 50 ms",
                bench::fmt("%.0f ms", longest), longest < 50);
  IMG_Quit();
  SDL_Quit();
  return 0;
}
