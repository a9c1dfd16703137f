/*
 * Connects the lower layers to the screens: scene names to their factories, the core's empty slots
 * to screen functions, and the back key to the core and then to quitting. Start-up must register
 * the scenes before it goes to "splash". The slots are process-wide and are emptied again when the
 * session ends.
 */
#include "app/scenes.h"

#include "core/core.h"
#include "core/hooks.h"
#include "core/lesson.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "games/base/registry.h"
#include "screens/kids/kids_view.h"
#include "screens/learners/learner_screens.h"
#include "screens/lessons/lesson_builder.h"
#include "screens/parents/parents_view.h"
#include "screens/report/progress_report.h"
#include "screens/select_level.h"
#include "screens/splash.h"

namespace app {

void registerScenes(eng::Scenes& scenes) {
  scenes.add("splash", screens::makeSplash);
  scenes.add("selectLevel", screens::makeSelectLevel);
  pellux::games::registerAll(scenes);
}

void fillCoreSlots() {
  auto& s = core::slots();
  s.resizeXP = screens::resizeXP;
  core::lesson::showSlot() = screens::showLessonBuilder;
  s.showParentsView = screens::showParentsView;
  s.showParentsViewPIN = screens::showParentsViewPIN;
  s.showKidsView = screens::showKidsView;
  auto& parents = screens::parentsHooks();
  parents.showReport = screens::showProgressReport;
  parents.manageUsers = screens::profile::manage;
  parents.switchUser = screens::profile::switchUsers;
  // The hook is looked up at each call, not copied here, so one that is set or replaced later is
  // used, and an empty one is skipped.
  s.updateSelectLevelAvatarAndName = [] {
    if (updateSelectLevelAvatarAndName) updateSelectLevelAvatarAndName();
  };
}

void installBackKey(eng::Engine& engine, const eng::Scope* scope) {
  engine.input().onKey(core::onKeyEvent, scope);
  // Only the press quits, not the release. The handler holds a reference to the engine and, unlike
  // the one above, is not tied to the scope.
  engine.input().onUnconsumedKey = [&engine](const eng::KeyEvent& k) {
    if (k.name == "back" && k.down) engine.quit();
  };
}

}  // namespace app
