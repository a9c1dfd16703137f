// Binding of the core services to a running engine (kept apart so that the services' tests need
// no engine).
#include "core/services.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"

namespace core {

void Services::attach(eng::Engine& engine, const eng::Scope* scope) {
  eng::Scenes* scenes = &engine.scenes();
  stats_->setTimers(&engine.timers(), [scenes] { return scenes->current(); });
  StatsDb* db = stats_.get();
  engine.input().onSystem(
      [db](const eng::SystemEvent& e) {
        if (e.kind == eng::SystemEvent::Exit) db->close();
      },
      scope);
}

}  // namespace core
