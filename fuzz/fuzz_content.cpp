// The content loader on arbitrary JSON: the first byte picks the game file, the rest is its text.
// A load either gives a table or throws ContentError naming that file; nothing else escapes.
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "core/content.h"
#include "fuzz/fuzz_check.h"

namespace {
using namespace core::content;
// Pairs a game file's base name, without ".json", with a call that takes the folder and drops the
// table, so loaders with different return types fit in one array.
struct Loader {
  const char* file;
  std::function<void(const std::string&)> load;
};
// The order decides which loader a first byte picks. With 19 entries, byte 20 gives 20 % 19 = 1,
// "ordering"; adding or moving an entry sends saved inputs to other loaders.
const Loader kLoaders[] = {
    {"patterns", [](const std::string& f) { loadPatterns(f); }},
    {"ordering", [](const std::string& f) { loadOrdering(f); }},
    {"compare", [](const std::string& f) { loadCompare(f); }},
    {"addsub", [](const std::string& f) { loadAddSub(f); }},
    {"counting", [](const std::string& f) { loadCounting(f); }},
    {"fractions", [](const std::string& f) { loadFractions(f); }},
    {"bingo", [](const std::string& f) { loadBingo(f); }},
    {"compound", [](const std::string& f) { loadCompound(f); }},
    {"contractions", [](const std::string& f) { loadContractions(f); }},
    {"spelling", [](const std::string& f) { loadSpelling(f); }},
    {"verbnoun", [](const std::string& f) { loadVerbNoun(f); }},
    {"sight", [](const std::string& f) { loadSight(f); }},
    {"body", [](const std::string& f) { loadBody(f); }},
    {"dinos", [](const std::string& f) { loadDinos(f); }},
    {"geography", [](const std::string& f) { loadGeography(f); }},
    {"animals", [](const std::string& f) { loadAnimals(f); }},
    {"photo", [](const std::string& f) { loadPhoto(f); }},
    {"senses", [](const std::string& f) { loadSenses(f); }},
    {"stickers", [](const std::string& f) { Stickers s = loadStickers(f); (void)s.offerList(); }},
};
constexpr size_t kCount = sizeof kLoaders / sizeof kLoaders[0];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const Loader& l = kLoaders[data[0] % kCount];
  const std::string dir = fuzz::scratch();
  const std::string file = std::string(l.file) + ".json";
  // The unnamed stream closes at the end of this statement, so the text is written out before the
  // loader opens the file. A one-byte input writes an empty file.
  std::ofstream(dir + "/" + file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data) + 1, std::streamsize(size - 1));
  try {
    // Only ContentError is caught, so an exception of another type leaves the function and ends
    // the run.
    l.load(dir);
  } catch (const ContentError& e) {
    FUZZ_CHECK(e.file() == file);
    // Searching back from position 0 can match only at the start, so this is a prefix test.
    FUZZ_CHECK(std::string(e.what()).rfind(file + ": ", 0) == 0);
  }
  return 0;
}
