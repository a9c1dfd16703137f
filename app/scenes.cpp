#include "app/scenes.h"

#include "app/globals.h"
#include "core/core.h"
#include "core/lesson.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "screens/lessons/lesson_builder.h"
#include "screens/select_level.h"
#include "screens/splash.h"

namespace app {

void registerScenes(eng::Scenes& scenes) {
  scenes.add("splash", screens::makeSplash);
  scenes.add("selectLevel", screens::makeSelectLevel);
}

void fillCoreSlots() {
  auto& s = core::slots();
  s.resizeXP = screens::resizeXP;
  core::lesson::showSlot() = screens::showLessonBuilder;
  s.updateSelectLevelAvatarAndName = [] {
    if (updateSelectLevelAvatarAndName) updateSelectLevelAvatarAndName();
  };
}

void installBackKey(eng::Engine& engine, const eng::Scope* scope) {
  engine.input().onKey(core::onKeyEvent, scope);
  engine.input().onUnconsumedKey = [&engine](const eng::KeyEvent& k) {
    if (k.name == "back" && k.down) engine.quit();
  };
}

}  // namespace app
