// The main menu's frame cost while a finger scrolls its strip: one engine frame (input, timers,
// tweens, physics, listeners) plus a render, headless on the software renderer, against a bare
// SDL_RenderGeometry loop that draws the same pictures at the same places (texts left out).
// The "ratio" counter of BM_MenuScrolling is menu time over bare time.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "bench/results.h"
#include "engine/display/image.h"
#include "engine/display/renderer.h"
#include "engine/display/stage.h"
#include "engine/testing/harness.h"
#include "engine/widgets/scroll_view.h"

namespace {

double gBareNsPerIter = 0;

// One visible picture as the screen shows it: its file and its four corners in pixels.
struct Quad {
  std::string path;
  SDL_FPoint p[4];
  float alpha;
};
std::vector<Quad> gQuads;

std::string assets() {
  std::string a = PELLUX_ASSETS;
  return std::filesystem::exists(a + "/images/ui/patterns.png") ? a : std::string();
}

// The app up to its menu, a finger down on the first tile and dragged far enough to scroll.
struct MenuRun {
  std::unique_ptr<eng::testing::Harness> h;
  std::unique_ptr<app::Session> session;
  eng::Vec2 start{};
  int step = 0;

  MenuRun() {
    eng::testing::HarnessOpts o;
    o.resourcesDir = assets();
    h = std::make_unique<eng::testing::Harness>(o);
    session = app::start(h->engine(), {});
    h->advance(5000);
    auto* tile = h->find("tile_ordering");
    start = tile ? tile->toContent({0, 0}) : eng::Vec2{600, 300};
    h->touch(1, eng::Phase::Began, start.x, start.y);
    h->frames(1);
    h->touch(1, eng::Phase::Moved, start.x - 40, start.y);
    h->frames(1);
  }
  ~MenuRun() {
    session.reset();
    h.reset();
  }
  // The finger sweeps 600 units back and forth, one move a frame.
  void frame() {
    float dx = 300 * std::sin(float(step++) * 0.1f) - 40;
    h->touch(1, eng::Phase::Moved, start.x + dx, start.y);
    h->engine().step();
    h->engine().render();
  }
};

void collect(const eng::DisplayObject& o, const eng::Metrics& m) {
  if (!eng::effectivelyVisible(o)) return;
  if (auto* img = dynamic_cast<const eng::Image*>(&o)) {
    eng::Box b = img->localBox();
    eng::Affine w = img->worldTransform();
    eng::Vec2 c[4] = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
    Quad q{img->path(), {}, 1};
    for (int i = 0; i < 4; ++i) {
      eng::Vec2 p = w.apply(c[i]);
      q.p[i] = {(p.x - m.originX) * m.pxPerUnit, (p.y - m.originY) * m.pxPerUnit};
    }
    for (const eng::DisplayObject* a = &o; a; a = a->parent()) q.alpha *= a->alpha;
    gQuads.push_back(q);
  }
  if (auto* g = dynamic_cast<const eng::Group*>(&o))
    for (auto& c : g->children()) collect(*c, m);
}

void BM_BareGeometry(benchmark::State& state) {
  if (gQuads.empty()) {  // what the menu shows in the middle of a scroll
    MenuRun run;
    for (int i = 0; i < 15; ++i) run.frame();
    collect(run.h->engine().stage(), run.h->engine().metrics());
  }
  const std::string dir = assets();
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1200, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  std::map<std::string, SDL_Texture*> textures;
  for (auto& q : gQuads) {
    if (textures.count(q.path)) continue;
    SDL_Texture* t = dir.empty() ? nullptr : IMG_LoadTexture(r, (dir + "/" + q.path).c_str());
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    textures[q.path] = t;
  }
  std::vector<SDL_Vertex> v;
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  auto t0 = std::chrono::steady_clock::now();
  int64_t n = 0;
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (auto& q : gQuads) {
      SDL_Color c{255, 255, 255, Uint8(255 * q.alpha)};
      SDL_Vertex quad[4] = {{q.p[0], c, {0, 0}}, {q.p[1], c, {1, 0}}, {q.p[2], c, {1, 1}}, {q.p[3], c, {0, 1}}};
      SDL_RenderGeometry(r, textures[q.path], quad, 4, idx, 6);
    }
    ++n;
  }
  gBareNsPerIter = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / double(n);
  state.counters["quads"] = double(gQuads.size());
  for (auto& [p, t] : textures)
    if (t) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_BareGeometry)->Unit(benchmark::kMicrosecond);

void BM_MenuScrolling(benchmark::State& state) {
  MenuRun run;
  run.frame();  // pictures and texts loaded
  auto* strip = dynamic_cast<eng::ScrollView*>(run.h->find("tileStrip"));
  auto t0 = std::chrono::steady_clock::now();
  int64_t n = 0;
  for (auto _ : state) {
    run.frame();
    ++n;
  }
  double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / double(n);
  state.counters["drawCalls"] = run.h->engine().renderer().drawCalls();
  state.counters["scrolling"] = strip && strip->dragging() ? 1 : 0;
  if (gBareNsPerIter > 0) state.counters["ratio"] = ns / gBareNsPerIter;
}
BENCHMARK(BM_MenuScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::startSdl();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
