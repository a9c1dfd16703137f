#pragma once
// The desktop school build's exit question on the main menu: "Exit This App?" with a green check
// that ends the app and a red one that closes the question. Not on the back stack.
#include "engine/core/types.h"

namespace eng {
class Group;
class Scope;
}  // namespace eng

namespace screens {

// Opens the question on the stage, above every scene; its buttons live as long as `scope`.
// Returns the question's group (removed by the red check).
eng::Ref<eng::Group> openExitQuestion(const eng::Scope* scope);

}  // namespace screens
