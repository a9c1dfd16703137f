#include "app/scenes.h"

#include "app/globals.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "screens/select_level.h"
#include "screens/splash.h"

namespace app {

void registerScenes(eng::Scenes& scenes) {
  scenes.add("splash", screens::makeSplash);
  scenes.add("selectLevel", screens::makeSelectLevel);
}

void startServices(eng::Engine& engine) {}

void installBackKey(eng::Engine& engine) {
  engine.input().onKey([](const eng::KeyEvent& k) {
    if (k.name != "back" || !k.down) return false;
    return !onSelectLevel;  // replaced by the back stack's routing
  });
  engine.input().onUnconsumedKey = [&engine](const eng::KeyEvent& k) {
    if (k.name == "back" && k.down) engine.quit();
  };
}

}  // namespace app
