#pragma once
// Spray effects: physics particles that fly apart and fade, and paint splatters. Both remove
// themselves; callers keep no handles. Pass the owner's scope so that no fade outlives it.
#include <string>

#include "engine/anim/scope.h"

namespace eng {
class Group;
}

namespace zarn {

// Collision filter of every particle: it collides with nothing in the app.
inline constexpr unsigned kParticleCategory = 4, kParticleMask = 8;

// n + 1 particles of the kind at (x, y), in `group` (null: on the stage). Kinds: "dots",
// "bubble", "star"/"stars", "leaf"/"leafs", "butterfly", "feathers"; any other word gives a
// feather picture (tinted, except for "feather"). An unknown colour word gives each particle a
// random colour. The scope applies to particles in a group; particles on the stage always fade
// and go on their own.
void createParticles(eng::Group* group, const std::string& kind, const std::string& color, int n, float x,
                     float y, const eng::Scope* scope = nullptr);

// One paint splash in `group` (required; null does nothing), tinted with the colour word (an
// unknown word leaves the picture untinted).
void createSplatter(eng::Group* group, const std::string& color, float x, float y,
                    const eng::Scope* scope = nullptr);

}  // namespace zarn
