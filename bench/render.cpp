// Drawing cost of the display tree against a bare SDL_RenderGeometry loop, on the software
// renderer (headless), over four pictures: two PNGs with alpha and two JPEGs, a group each.
// The "ratio" counter of BM_EngineTree is engine time over bare time; goal <= 1.5.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/results.h"
#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/renderer.h"
#include "engine/display/stage.h"

namespace {

constexpr int kGroups = 20, kPerGroup = 100, kQuads = kGroups * kPerGroup;
constexpr float kSize = 24;
double gBareNsPerIter = 0;

// Four 64x64 pictures written once into a temporary resources folder: PNG and JPEG mixed.
const char* const kPictures[] = {"a.png", "b.jpg", "c.png", "d.jpg"};
std::string resources() {
  static std::string dir;
  if (!dir.empty()) return dir;
  dir = (std::filesystem::temp_directory_path() / "pellux-bench-render").string();
  std::filesystem::create_directories(dir);
  for (int i = 0; i < 4; ++i) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, Uint8(200 - 40 * i), Uint8(60 + 40 * i), 40, i % 2 ? 255 : 160));
    std::string path = dir + "/" + kPictures[i];
    if (i % 2) IMG_SaveJPG(s, path.c_str(), 90);
    else IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
  }
  return dir;
}
const char* pictureOf(int g) { return kPictures[g % 4]; }

// Where quad i of group g sits in content units (the same layout for both benchmarks).
float qx(int g, int i) { return float((g % 5) * 240 + (i % 10) * 22 + 12); }
float qy(int g, int i) { return float((g / 5) * 200 + (i / 10) * 18 + 12); }

void BM_BareGeometry(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1200, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  SDL_Texture* texs[4];
  for (int i = 0; i < 4; ++i) {
    texs[i] = IMG_LoadTexture(r, (resources() + "/" + kPictures[i]).c_str());
    SDL_SetTextureBlendMode(texs[i], SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texs[i], SDL_ScaleModeLinear);  // as the engine loads pictures
  }
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  auto t0 = std::chrono::steady_clock::now();
  int64_t n = 0;
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (int g = 0; g < kGroups; ++g) {
      v.clear();
      idx.clear();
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
      SDL_RenderGeometry(r, texs[g % 4], v.data(), int(v.size()), idx.data(), int(idx.size()));
    }
    ++n;
  }
  gBareNsPerIter = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / double(n);
  state.counters["quads"] = kQuads;
  for (auto* t : texs) SDL_DestroyTexture(t);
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
      auto img = eng::newImage(grp.get(), pictureOf(g), kSize, kSize);
      img->x = qx(g, i) - 1;
      img->y = qy(g, i);
    }
  }
  e.render();  // loads the textures
  auto t0 = std::chrono::steady_clock::now();
  int64_t n = 0;
  for (auto _ : state) {
    e.renderer().invalidate();  // the whole tree every time: an unchanged frame would not be drawn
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
  bench::startSdl();
  benchmark::Initialize(&argc, argv);
  bench::Collect collect;
  benchmark::RunSpecifiedBenchmarks(&collect);
  benchmark::Shutdown();
  for (const auto& [name, c] : collect.counters)
    if (name.rfind("BM_EngineTree", 0) == 0 && c.count("ratio"))
      bench::result("display tree draw over a bare loop, PNG and JPEG mixed", "<= 1.5x",
                    bench::fmt("%.2fx", c.at("ratio")), c.at("ratio") <= 1.5);
  IMG_Quit();
  SDL_Quit();
  return 0;
}
