#pragma once
// Wiring of the app's scenes and services; the one place that knows every screen and game.
namespace eng {
class Engine;
class Scenes;
}

namespace app {

// Every scene the app can go to, by name.
void registerScenes(eng::Scenes& scenes);
// Opens the store, the learners and the database, and fills the core's upward slots.
void startServices(eng::Engine& engine);
// The back key (Escape on the desktop): routed to the core's back stack; an unconsumed back key
// leaves the app.
void installBackKey(eng::Engine& engine);

}  // namespace app
