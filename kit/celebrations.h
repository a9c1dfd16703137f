#pragma once
// Win celebrations and owl flights, drawn into the group a game passes (its scene's view) and
// tied to the scope it passes (its scene's): once the scope has died no timer, tween or touch of
// a show runs, and once the group is gone every object goes with it. Every show object also
// removes itself after a fixed time (its checkDelete): risers 8000 ms, fallers 5000 ms, rockets
// 8500 ms after the show began.
//
// Fields on show objects: color (the colour word of its dots and splash), launched and
// leftOrRight (rockets), origX and origY (the owl).
#include "engine/anim/scope.h"
#include "engine/core/types.h"

namespace eng {
class Group;
class DisplayObject;
}  // namespace eng

namespace zarn {

// The shows in the order of the random choice 1 to 7.
enum class WinShow { Rockets = 1, Bubbles, Balloons, Butterflies, Candies, HotAir, Stars };
inline constexpr int kWinShowCount = 7;
// The flights in the order of the random choice 1 to 4.
enum class OwlFlight { HighHop = 1, RiseAndFall, Loop, Hop };
inline constexpr int kOwlFlightCount = 4;

// One of the seven shows, each with the same chance, and sounds.cheer. Returns at once.
void doWinEffects(eng::Group* group, const eng::Scope* scope);
// The owl across the screen in one of four flights, each with the same chance, and sounds.owl1 or
// sounds.owl2. Returns at once.
void doOwlEffects(eng::Group* group, const eng::Scope* scope);

// The shows by name (no sound of their own beyond their taps').
void rocketShow(eng::Group* group, const eng::Scope* scope);
void bubbleShow(eng::Group* group, const eng::Scope* scope);
void balloonShow(eng::Group* group, const eng::Scope* scope);
void butterflyShow(eng::Group* group, const eng::Scope* scope);
void candyShower(eng::Group* group, const eng::Scope* scope);
void hotAirShow(eng::Group* group, const eng::Scope* scope);
void starShower(eng::Group* group, const eng::Scope* scope);
void runWinShow(WinShow show, eng::Group* group, const eng::Scope* scope);

// Makes the owl below the screen and sends it on that flight; the flight ends by removing it.
// Returns the owl (null without a group).
eng::Ref<eng::DisplayObject> runOwlFlight(OwlFlight flight, eng::Group* group, const eng::Scope* scope);

}  // namespace zarn
