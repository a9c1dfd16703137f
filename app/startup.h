#pragma once
// The start-up sequence: runs once per launch, after the engine is up, and ends by going to the
// splash scene.
#include <memory>
#include <string>

#include "engine/anim/scope.h"

namespace eng {
class Engine;
}
namespace eng {
class ClassKit;
class FakeClassKit;
}
namespace core {
class Services;
namespace classroom {
class Runtime;
}
}

namespace app {

struct StartOptions {
  std::string build = "generic";
  bool seeded = false;  // the random generator was seeded from --seed: keep it
  // The recording classroom service, its calls written one a line to this file (--classroom-log);
  // it stands in for a tablet that has the service.
  std::string classroomLog;
  // Or a service of the caller's (tests); it too stands in for such a tablet.
  eng::ClassKit* classKit = nullptr;
  // The device's own service, used only where the classroom rules allow it (the "ios" build, a
  // screen narrower than 1.46 : 1, platform version 11.4 or later). No device here has one.
  eng::ClassKit* deviceClassKit = nullptr;
  std::string link;  // the link the app was opened with
};

// What the app keeps for the run: the core services (key store, learners, data.db) and the scope
// of the process-wide listeners. Destroy it before the engine.
class Session {
 public:
  Session(eng::Engine& engine, const StartOptions& opts);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  core::Services& services() { return *services_; }
  // The classroom runtime, or null when no service is set.
  core::classroom::Runtime* classroom() { return classroom_.get(); }

 private:
  eng::Scope scope_;
  std::unique_ptr<core::Services> services_;
  std::unique_ptr<eng::FakeClassKit> fakeClassKit_;
  std::unique_ptr<core::classroom::Runtime> classroom_;
};

// Installs the app on `engine` (modules, build settings, metrics, audio channels, hooks) and
// goes to "splash".
[[nodiscard]] std::unique_ptr<Session> start(eng::Engine& engine, const StartOptions& opts);

}  // namespace app
