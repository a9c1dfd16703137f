#pragma once
// The first screen: logo, title, the shared media tables, then the main menu.
#include <memory>

namespace eng {
class Scene;
}

namespace screens {

std::unique_ptr<eng::Scene> makeSplash();

// Builds `bgList` and the experience bar on the stage (once per run).
void initSplashModule();

// Redraws the bar's fill for the current learner, without animation.
void resizeXP();

}  // namespace screens
