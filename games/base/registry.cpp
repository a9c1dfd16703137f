/*
 * Binds each game id to a factory for its scene and hands the pairs to the engine's scene manager.
 * One function-local table feeds both public functions, so the ids reported and the ids registered
 * cannot drift apart. Registering builds no scene by itself: the entries hold lambdas, and a scene
 * comes into being when one of them is called.
 */
#include "games/base/registry.h"

#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/scenes.h"
#include "games/language/compound.h"
#include "games/language/contractions.h"
#include "games/language/bingo.h"
#include "games/math/addsub.h"
#include "games/math/compare.h"
#include "games/math/counting.h"
#include "games/math/fractions.h"
#include "games/math/patterns.h"
#include "games/math/ordering.h"
#include "games/language/spelling.h"
#include "games/language/sight.h"
#include "games/language/verbnoun.h"
#include "games/science/animals.h"
#include "games/science/senses.h"
#include "games/science/body.h"
#include "games/science/geography.h"
#include "games/science/photosynth.h"
#include "games/science/dinosaurs.h"

namespace pellux::games {
namespace {

using Maker = std::function<std::unique_ptr<eng::Scene>()>;

// One line per game.
const std::vector<std::pair<std::string, Maker>>& table() {
  // Built on the first call and then kept, so it does not depend on the start-up order of globals
  // in other source files. A vector, not a map, keeps the written order, which both functions
  // below pass on. Nothing here rejects a duplicate id.
  static const std::vector<std::pair<std::string, Maker>> t = {
      {"compound", [] { return std::make_unique<CompoundScene>(); }},
      {"contractions", [] { return std::make_unique<ContractionsScene>(); }},
      // Older scenes that nothing in the app opens.
      {"compound_old", [] { return makeOlderCompoundScene(); }},
      {"contractions_old", [] { return makeOlderContractionsScene(); }},
      {"counting", [] { return std::make_unique<CountingScene>(); }},
      {"fractions", [] { return std::make_unique<FractionsScene>(); }},
      {"addsub", [] { return std::make_unique<AddSubScene>(); }},
      {"compare", [] { return std::make_unique<CompareScene>(); }},
      {"bingo", [] { return std::make_unique<BingoScene>(); }},
      {"patterns", [] { return std::make_unique<PatternsScene>(); }},
      {"spelling", [] { return std::make_unique<SpellingScene>(); }},
      {"sight", [] { return std::make_unique<SightScene>(); }},
      {"verbnoun", [] { return std::make_unique<VerbNounScene>(); }},
      {"animals", [] { return std::make_unique<AnimalsScene>(); }},
      {"senses", [] { return std::make_unique<SensesScene>(); }},
      {"body", [] { return std::make_unique<BodyScene>(); }},
      {"geography", [] { return std::make_unique<GeographyScene>(); }},
      {"photosynth", [] { return std::make_unique<PhotosynthScene>(); }},
      {"dinosaurs", [] { return std::make_unique<DinosaursScene>(); }},
      {"ordering", [] { return std::make_unique<OrderingScene>(); }},
  };
  return t;
}

}  // namespace

void registerAll(eng::Scenes& scenes) {
  // The factory is passed as a const reference to the table's entry, so the table still holds it
  // afterwards.
  for (const auto& [id, make] : table()) scenes.add(id, make);
}

const std::vector<std::string>& registeredIds() {
  // Filled once, by the lambda on the first call. Later calls return the same vector, so a
  // reference to it stays usable while the program runs.
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> v;
    for (const auto& e : table()) v.push_back(e.first);
    return v;
  }();
  return ids;
}

}  // namespace pellux::games
