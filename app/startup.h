#pragma once
// The start-up sequence: runs once per launch, after the engine is up, and ends by going to the
// splash scene.
#include <string>

namespace eng {
class Engine;
}

namespace app {

struct StartOptions {
  std::string build = "generic";
  bool seeded = false;  // the random generator was seeded from --seed: keep it
};

// Installs the app on `engine` (modules, build settings, metrics, audio channels, hooks) and
// goes to "splash". Scenes are registered first so that any later go() finds them.
void start(eng::Engine& engine, const StartOptions& opts);

// Called when the window size changes: the metrics the engine recomputed reach the globals.
void onResize(eng::Engine& engine);

}  // namespace app
