#pragma once
// Wiring of the app's scenes and services; the one place that knows every screen and game.
namespace eng {
class Engine;
class Scenes;
class Scope;
}

namespace app {

// Every scene the app can go to, by name.
void registerScenes(eng::Scenes& scenes);
// The core's upward calls (kids' page, parents' area, menu hooks, experience bar).
void fillCoreSlots();
// The back key (Escape on the desktop) goes to the core's back stack; a back key that nothing
// consumed leaves the app.
void installBackKey(eng::Engine& engine, const eng::Scope* scope);

}  // namespace app
