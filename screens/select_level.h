#pragma once
// The main menu scene "selectLevel": eighteen game tiles in three subject rows on a sideways
// strip, each with the current learner's stars; the learner's avatar and name; the parents' and
// review buttons of the hold-to-open gate; a few toys; the music.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/core/types.h"

namespace eng {
class Scene;
class DisplayObject;
class Group;
class Image;
class Scope;
}  // namespace eng

// The eighteen game ids in title order (the menu sets them when it loads).
inline std::vector<std::string> games;

namespace screens {

std::unique_ptr<eng::Scene> makeSelectLevel();

// Tile order on the strip, six a row: math, language, science.
const std::array<std::string, 18>& menuTileOrder();

// The pictures the menu draws in its first frame, for warming them up before it is built.
std::vector<std::string> menuPictures();

// Where the tiles go for one screen shape.
struct MenuLayout {
  float px = 350, py = 200;  // column and row pitch
  float oy = 200, ox = 0;    // row and column offset
  float k = 1.55f;           // size divisor: tiles are 460 / k x 280 / k
  float tileW() const { return 460 / k; }
  float tileH() const { return 280 / k; }
  // Centre of tile n (1 to 18) in the strip's content coordinates.
  eng::Vec2 tile(int n) const;
};
// The sign of w / h - num / den, exact up to the rounding of float screen sizes.
int compareRatio(float w, float h, int num, int den);
// By r = screenWidth / screenHeight; an extra-wide screen has layout values of its own.
MenuLayout menuLayout(float screenW, float screenH, bool extraWide);

// What the hold-to-open gate and the menu prompts share with the menu. The menu fills the
// objects when it is built and keeps the flags; the gate's handlers (`threeSecTouch`,
// `threeSecTouchOverride`) and the prompts read and change them.
struct MenuGate {
  bool active = false;   // from the menu's show "did" to its hide "did"
  bool swallow = false;  // set when a hold fires: the next touch that reaches a tile is ignored
  eng::TimerId holdTimer = 0;
  bool systemReview = false;                // the system's review prompt can be shown
  eng::Ref<eng::Image> hint;                // images/ui/threeseconds.png, on the stage
  eng::Ref<eng::DisplayObject> parents;     // what "parents"
  eng::Ref<eng::DisplayObject> review;      // what "review", hidden until the prompts show it
  eng::Ref<eng::DisplayObject> reviewText;  // the review button's label (its `txt`)
  eng::Ref<eng::DisplayObject> reviewGroup; // the review invitation, once shown
  eng::Group* view = nullptr;               // the menu's view
  const eng::Scope* scope = nullptr;        // the menu's scope, for the gate's timers and tweens
  // The review and promotion prompts, run at every show "did" after the game scenes are removed.
  // Empty: nothing runs. Kept when the menu is rebuilt.
  std::function<void()> runPrompts;
};
MenuGate& menuGate();

}  // namespace screens
