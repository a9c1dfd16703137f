#pragma once
// The grown-ups' panels of the app's earlier layout, kept as kit components that no screen opens:
// the settings grid (the only writer of `stickersOn` and `starsOn`) and the per-game table of the
// older counters (`<game>_played`, `_correct`, `_wrong`). Neither is on the back stack. A session
// script reaches them with `open parentsMenu` and `open showProgress`.
#include <string>
#include <vector>

#include "screens/overlay.h"

namespace zarn {

void parentsMenu();
void showProgress();

// "% Correct" of the table: the share of right answers, one decimal, "%"; "0%" with none.
std::string percentCorrect(long long right, long long wrong);

class ParentsMenu : public screens::Overlay {
 public:
  ParentsMenu();
  // The action of a grid button by key ("mail", "rate", "progress", "facebook", "music",
  // "stickers", "credits", "privacy", "stars"), then its pop.
  void press(const std::string& key);
};

class ProgressTable : public screens::Overlay {
 public:
  ProgressTable();
  // The games the table lists, in order, and their titles.
  static const std::vector<std::string>& gameIds();
  // The reset button's "Yes": every listed game's three counters to 0, then the table closes.
  void resetCounters();
};

}  // namespace zarn
