#include "app/startup.h"

#include "app/config.h"
#include "app/globals.h"
#include "app/scenes.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"

namespace app {

void onResize(eng::Engine& engine) {
  updateScreenMetrics(engine.metrics());
}

void start(eng::Engine& engine, const StartOptions& opts) {
  // One launch per process in the app; tests start many engines in one process, so nothing
  // made for an earlier engine may survive.
  sounds.clear();
  music = {};
  imgCache.clear();
  xpbar = {};
  games.clear();
  needStarUpdate = false;

  // Random numbers: seeded from the time in seconds unless a seed was given.
  if (!opts.seeded) engine.random().seed(uint64_t(engine.wallClock().now()));

  registerScenes(engine.scenes());
  startServices(engine);

  // Build settings and their rules (win32 -> school version -> no outgoing links).
  bool fullscreen = applyBuildSettings(opts.build);
  if (fullscreen) engine.device().setFullscreen(true);

  updateScreenMetrics(engine.metrics());
  computeWideScreen();

  music = {};
  engine.audio().reserveChannels(3);
  imgCache.clear();
  engine.input().setMultitouch(true);

  onSelectLevel = false;
  if (buildHasBackKey(deviceBuild)) installBackKey(engine);
  engine.input().onResize([&engine] { onResize(engine); });
  nextGame = [](bool) {};

  engine.scenes().go("splash");
}

}  // namespace app
