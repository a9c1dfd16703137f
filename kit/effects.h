#pragma once
// Motion effects: chains of tweens on one display object. Every step first checks that the object
// has not been removed; a removed object ends the effect with no further step. Pass the owner's
// scope (a scene's or an overlay's) so that no step outlives it; the effects also end when the
// object is removed, scope or not.
//
// Fields read or set on the object: origX, origY (resting position; the dances end there) and
// dancing (true while jump, sideside or owlDance runs; a dance asked for meanwhile is ignored).
#include <optional>
#include <string>

#include "engine/anim/scope.h"
#include "engine/core/types.h"

namespace eng {
class DisplayObject;
}

namespace zarn {

using Obj = eng::Ref<eng::DisplayObject>;

// Endless effects.
void spinWheel(const Obj& obj, double period = 1000, const eng::Scope* scope = nullptr);
void pulse(const Obj& obj, float amount, double ms, const eng::Scope* scope = nullptr);
void rock(const Obj& obj, float angle = 5, double ms = 1000, const eng::Scope* scope = nullptr);
// side 1 starts towards -angle, any other side towards +angle; no side: 1 or 2 at random.
void rock2(const Obj& obj, float angle = 5, double ms = 1000, std::optional<int> side = std::nullopt,
           int jitter = 0, const eng::Scope* scope = nullptr);
void keepSpinning(const Obj& obj, const eng::Scope* scope = nullptr);

// Short effects.
void spin(const Obj& obj, const std::string& direction = "", bool force = false, const eng::Scope* scope = nullptr);
void shake(const Obj& obj, bool force = false, const eng::Scope* scope = nullptr);
void quickPulse(const Obj& obj, const eng::Scope* scope = nullptr);
void jump(const Obj& obj, const eng::Scope* scope = nullptr);
void sideside(const Obj& obj, const eng::Scope* scope = nullptr);
// Ends rocking for ever (rock 5 degrees, 1000 ms).
void owlDance(const Obj& obj, const eng::Scope* scope = nullptr);

}  // namespace zarn

namespace kit {

// The sticker effect; not part of the zarn surface.
void wobble(const zarn::Obj& obj, const eng::Scope* scope = nullptr);

}  // namespace kit
