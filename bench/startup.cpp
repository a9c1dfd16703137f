// Time from the start of main to the first rendered frame of an engine showing one picture.
// Goal: under 150 ms. Runs windowed (dummy video driver when there is no display) and headless.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"

namespace {

double sinceMs(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  auto t0 = std::chrono::steady_clock::now();
  bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string assets = PELLUX_ASSETS;
  std::string picture = "images/splash/logo.png";
  auto tmp = std::filesystem::temp_directory_path() / "pellux-bench-startup";
  std::filesystem::create_directories(tmp);
  if (!std::filesystem::exists(assets + "/" + picture)) {  // no generated assets: a picture of our own
    assets = tmp.string();
    picture = "one.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 30, 140, 220, 255));
    IMG_SavePNG(s, (assets + "/" + picture).c_str());
    SDL_FreeSurface(s);
  }
  auto t1 = std::chrono::steady_clock::now();  // preparing the picture does not count
  eng::EngineConfig cfg;
  cfg.headless = headless;
  cfg.resourcesDir = assets;
  cfg.documentsDir = tmp.string();
  cfg.seed = 1;
  {
    eng::Engine e(std::move(cfg));
    auto img = eng::newImage(nullptr, picture, 400, 400);
    img->x = 600;
    img->y = 400;
    e.step();
    if (headless) e.render();
    double ms = sinceMs(t0) - std::chrono::duration<double, std::milli>(t1 - t0).count();
    std::printf("startup to first frame (%s): %.1f ms (goal < 150 ms)\n", headless ? "headless" : "windowed", ms);
  }
  SDL_Quit();
  return 0;
}
