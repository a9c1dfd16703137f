// Drawing cost of the display tree against a bare SDL_RenderGeometry loop, on the software
// renderer (headless). The "ratio" counter of BM_EngineTree is engine time over bare time; goal <= 1.5.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/renderer.h"
#include "engine/display/stage.h"

namespace {

constexpr int kGroups = 20, kPerGroup = 100, kQuads = kGroups * kPerGroup;
constexpr float kSize = 24;
double gBareNsPerIter = 0;

// A 32x32 picture written once into a temporary resources folder.
std::string resources() {
  static std::string dir;
  if (!dir.empty()) return dir;
  dir = (std::filesystem::temp_directory_path() / "pellux-bench-render").string();
  std::filesystem::create_directories(dir);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
  IMG_SavePNG(s, (dir + "/quad.png").c_str());
  SDL_FreeSurface(s);
  return dir;
}

// Where quad i of group g sits in content units (the same layout for both benchmarks).
float qx(int g, int i) { return float((g % 5) * 240 + (i % 10) * 22 + 12); }
float qy(int g, int i) { return float((g / 5) * 200 + (i / 10) * 18 + 12); }

void BM_BareGeometry(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1200, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SDL_Texture* tex = IMG_LoadTexture(r, (resources() + "/quad.png").c_str());
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);  // as the engine loads pictures
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  auto t0 = std::chrono::steady_clock::now();
  int64_t n = 0;
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    v.clear();
    idx.clear();
    for (int g = 0; g < kGroups; ++g)
      for (int i = 0; i < kPerGroup; ++i) {
        float x = qx(g, i) - kSize / 2, y = qy(g, i) - kSize / 2;
        int b = int(v.size());
        SDL_Color c{255, 255, 255, 255};
        v.push_back({{x, y}, c, {0, 0}});
        v.push_back({{x + kSize, y}, c, {1, 0}});
        v.push_back({{x + kSize, y + kSize}, c, {1, 1}});
        v.push_back({{x, y + kSize}, c, {0, 1}});
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
      }
    SDL_RenderGeometry(r, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
    ++n;
  }
  gBareNsPerIter = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / double(n);
  state.counters["quads"] = kQuads;
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_BareGeometry)->Unit(benchmark::kMicrosecond);

void BM_EngineTree(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 1;
  cfg.resourcesDir = resources();
  cfg.documentsDir = resources();
  eng::Engine e(std::move(cfg));
  for (int g = 0; g < kGroups; ++g) {
    auto grp = eng::newGroup(nullptr);
    grp->x = 1;  // groups carry a transform of their own
    for (int i = 0; i < kPerGroup; ++i) {
      auto img = eng::newImage(grp.get(), "quad.png", kSize, kSize);
      img->x = qx(g, i) - 1;
      img->y = qy(g, i);
    }
  }
  e.render();  // loads the texture
  auto t0 = std::chrono::steady_clock::now();
  int64_t n = 0;
  for (auto _ : state) {
    e.render();
    ++n;
  }
  double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / double(n);
  state.counters["quads"] = kQuads;
  state.counters["drawCalls"] = e.renderer().drawCalls();
  if (gBareNsPerIter > 0) state.counters["ratio"] = ns / gBareNsPerIter;
}
BENCHMARK(BM_EngineTree)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SDL_Init(SDL_INIT_EVENTS);
  IMG_Init(IMG_INIT_PNG);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
