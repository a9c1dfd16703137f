#pragma once
// The small services every game screen uses: one call to record a visit or an answer, the
// shuffle of a list, a draw of distinct whole numbers and the distance between two points.
// Random draws come from the running engine's generator (seeded once at start-up), or from the
// generator passed in.
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/device/clock.h"

namespace zarn {

// "played" starts the current learner's visit of the game (its row and minute timer); any other
// word goes to that visit's answers ("correct", "wrong"; the statistics ignore other words).
void statsAdd(const std::string& gameId, const std::string& what);

// The running engine's generator.
eng::Random& defaultRandom();

// In place, by the fixed walk: for i from the length down to 2, swap entry i with entry j, j drawn
// from 1 to i. The same seed gives the same order. Lists of 0 or 1 entries stay as they are.
template <std::ranges::random_access_range List>
void shuffle(List& list, eng::Random& random) {
  auto first = std::ranges::begin(list);
  const auto n = std::ranges::distance(list);
  for (auto i = n; i >= 2; --i) {
    const auto j = random.range(1, int(i));
    if (j != i) std::iter_swap(first + (i - 1), first + (j - 1));
  }
}
template <std::ranges::random_access_range List>
void shuffle(List& list) {
  shuffle(list, defaultRandom());
}
// A missing list is the caller's fault: it raises, as the untyped callers expect.
inline constexpr const char* kShuffleNoList = "shuffleTable() expected a table, got nil";
template <std::ranges::random_access_range List>
void shuffle(List* list) {
  if (!list) throw std::invalid_argument(kShuffleNoList);
  shuffle(*list);
}

// How many times one number may be redrawn before the draw takes the smallest free number instead.
inline constexpr int kMaxRedraws = 1000;

// `count` different whole numbers from min to max (both included), in the order drawn, none of
// them in `exclusions`. A draw that hits an exclusion or a number already taken is drawn again, at
// most kMaxRedraws times. When the range holds fewer free numbers than asked for, the list is
// shorter (every free number, in the order drawn) and a warning is logged. min above max, or a
// count of 0 or less, gives an empty list.
std::vector<int> getUniqueNumbers(int min, int max, int count, const std::vector<int>& exclusions = {});
std::vector<int> getUniqueNumbers(eng::Random& random, int min, int max, int count,
                                  const std::vector<int>& exclusions = {});

// The straight-line distance between (x1, y1) and (x2, y2).
float distanceBetween(float x1, float y1, float x2, float y2);

}  // namespace zarn
