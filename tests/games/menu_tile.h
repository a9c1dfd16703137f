#pragma once
// What the menu-tile tests do around their checks: leave a game with two taps on its exit control
// (the second one confirms; the menu shows 700 ms later), and count the clips the game loaded and
// unloaded.
#include <string>

#include "engine/audio/fake_audio.h"
#include "tests/screens/menu_fixture.h"

namespace menutest {

inline void leaveByExit(Menu& m, eng::Vec2 exitAt) {
  m.h().tap(exitAt.x, exitAt.y);
  m.h().advance(100);
  m.h().tap(exitAt.x, exitAt.y);
  m.h().advance(700);
}

struct ClipCount {
  int loads = 0, unloads = 0;
};

// The loads and unloads of the paths `match(path)` accepts.
template <class Match>
ClipCount countClips(const std::vector<eng::AudioLogEntry>& log, Match match) {
  ClipCount n;
  for (const auto& e : log)
    if (match(e.path)) {
      n.loads += e.op == "load";
      n.unloads += e.op == "unload";
    }
  return n;
}

}  // namespace menutest
