#pragma once
// The main menu scene "selectLevel".
#include <memory>

namespace eng {
class Scene;
}

namespace screens {

std::unique_ptr<eng::Scene> makeSelectLevel();

}  // namespace screens
