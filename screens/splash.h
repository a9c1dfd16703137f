#pragma once
// The first screen: logo, title, the shared media tables, then the main menu.
#include <functional>
#include <memory>

namespace eng {
class Scene;
}

namespace screens {

std::unique_ptr<eng::Scene> makeSplash();

// Builds `bgList` and the experience bar on the stage (once per run).
void initSplashModule();

// The fill level for `points` experience points (first matching row: r = points / 13).
struct XpFill {
  float scale;
  double amt;
};
XpFill xpFillFor(double points);

// Redraws the bar's fill for the current learner, without animation. `points` reads the
// current learner's experience points (the core sets it).
void resizeXP();
inline std::function<double()> currentXpPoints = [] { return 10.0; };

}  // namespace screens
