#pragma once
// Every game scene that exists, registered by its game id.
#include <string>
#include <vector>

namespace eng {
class Scenes;
}

namespace pellux::games {

// Adds a factory for each game below under its id.
void registerAll(eng::Scenes& scenes);
// The ids registerAll adds, in the order it adds them.
const std::vector<std::string>& registeredIds();

}  // namespace pellux::games
