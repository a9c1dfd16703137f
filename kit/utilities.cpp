/*
 * Forwards game statistics, supplies the engine's random generator, draws distinct whole numbers
 * and measures distances. The drawing overload without a generator passes the engine's own to the
 * other one, which does the work.
 */
#include "kit/utilities.h"

#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "core/log.h"
#include "core/stats.h"
#include "engine/core/engine.h"

namespace zarn {

void statsAdd(const std::string& gameId, const std::string& what) {
  if (what == "played") core::stats::startLesson(gameId);
  else core::stats::addStat(gameId, what);
}

eng::Random& defaultRandom() { return eng::Engine::current().random(); }

std::vector<int> getUniqueNumbers(int min, int max, int count, const std::vector<int>& exclusions) {
  return getUniqueNumbers(defaultRandom(), min, max, count, exclusions);
}

std::vector<int> getUniqueNumbers(eng::Random& random, int min, int max, int count,
                                  const std::vector<int>& exclusions) {
  if (count <= 0) return {};
  if (min > max) {
    core::logWarning("getUniqueNumbers: empty range " + std::to_string(min) + " to " + std::to_string(max));
    return {};
  }
  std::unordered_set<int> taken;
  // Out-of-range exclusions are dropped and duplicates collapse, so the count of free numbers is
  // exact: 1 to 5 without {2, 2, 9} leaves 4.
  for (int e : exclusions)
    if (e >= min && e <= max) taken.insert(e);
  // Computed in 64 bits because the width of a full int range does not fit in an int.
  const int64_t free = int64_t(max) - int64_t(min) + 1 - int64_t(taken.size());
  int64_t want = count;
  if (want > free) {
    // Asking for more than the range holds would redraw for ever; hand out what there is.
    core::logWarning("getUniqueNumbers: " + std::to_string(count) + " numbers asked for, " + std::to_string(free) +
                     " free from " + std::to_string(min) + " to " + std::to_string(max));
    want = free;
  }

  std::vector<int> out;
  // Ends because `want` never exceeds the free numbers, so the fallback search below always finds
  // one.
  while (int64_t(out.size()) < want) {
    int n = random.range(min, max);
    for (int redraw = 0; taken.count(n) && redraw < kMaxRedraws; ++redraw) n = random.range(min, max);
    if (taken.count(n)) {
      // Unlucky (or nearly full) range: the smallest free number. At most taken.size() steps.
      int64_t v = min;
      while (taken.count(int(v))) ++v;
      n = int(v);
    }
    // Numbers already drawn join the exclusions, which is what keeps the results distinct.
    taken.insert(n);
    out.push_back(n);
  }
  return out;
}

float distanceBetween(float x1, float y1, float x2, float y2) { return std::hypot(x2 - x1, y2 - y1); }

}  // namespace zarn
