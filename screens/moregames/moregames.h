#pragma once
// The more-games panel: a pull-down panel above the screen with a grid of twelve of the studio's
// other apps, each opening its store page for the build (behind a grown-ups' year-of-birth gate on
// the "ios", "mac" and "android" builds). It can be built into any group; no screen of the app
// builds it, a session script's `open moregames` does.
#include <map>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "screens/overlay.h"

namespace eng {
class Group;
class Image;
class Text;
}  // namespace eng

namespace moregames {

struct Entry {
  std::string name;
  std::string android, kindle, ios, mac;  // store links; `mac` may be empty
};

// Settings of the build (app/build_settings.cpp): the catalogue, the grid of the "mac" build and
// the grid of every other build (12 keys each, left to right, top to bottom) and the gate's ages.
struct Settings {
  std::map<std::string, Entry> gameCatalogue;
  std::vector<std::string> macGrid, otherGrid;
  int minAge = 18, maxAge = 100;
};
void configure(Settings s);
const Settings& settings();

inline constexpr int kGridSize = 12;
inline constexpr float kSlideMs = 300;

// The build's link of an entry: "android", "kindle", "ios" or "mac"; empty for any other build.
std::string linkFor(const Entry& e, const std::string& build);
// The caption's ending for the build.
std::string captionFor(const std::string& build);
// Whether an age (whole years) passes the gate.
bool ageAccepted(int age, const Settings& s);

// Builds the panel into a new group inside `parent` (a panel built earlier goes first).
void build(eng::Group& parent);
// Puts the pull tab above the screen, shows the group and slides the tab in (1800 ms later).
void show();
// Hides the whole group.
void hide();
bool isBuilt();
eng::Group* group();
eng::Image* handleShow();
// True while the panel slides (taps on the tabs are ignored then).
bool sliding();
// Toggles the panel as a tap on either tab does; false when the slide lock refused it.
bool toggle();
// What an app button's release does.
void press(const std::string& key);
// Forgets the panel and drops its timers and tweens (start-up, tests).
void reset();

// The "PARENTS ONLY" year-of-birth gate before a store page; not on the back stack.
class YearGate : public screens::Overlay {
 public:
  explicit YearGate(std::string link);
  // A key of the pad; after the fourth digit the gate decides and closes.
  void digit(int d);
  const std::string& typed() const { return typed_; }

 private:
  std::string link_;
  std::string typed_;
  std::vector<eng::Ref<eng::Text>> places_;
};

}  // namespace moregames
