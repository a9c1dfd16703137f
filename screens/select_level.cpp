#include "screens/select_level.h"

#include "app/globals.h"
#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/scene/scenes.h"
#include "screens/screen_metrics.h"

namespace screens {

namespace {

// The menu until its full layout lands: the backdrop and the title.
class SelectLevel : public eng::Scene {
 public:
  void create() override {
    updateScreenMetrics();
    auto bg = eng::newImage(&view(), "images/bg/summer.jpg", bg_sizes.splash_w / 1.5f, bg_sizes.splash_h / 1.5f);
    bg->x = screenMiddleX;
    bg->y = screenMiddleY;
    auto title = eng::newImage(&view(), "images/splash.png", 480, 155);
    title->x = screenMiddleX;
    title->y = screenTop + 110;
  }
  void show(eng::ScenePhase phase) override {
    if (phase == eng::ScenePhase::Will) {
      updateScreenMetrics();
      onSelectLevel = true;
    }
  }
  void hide(eng::ScenePhase phase) override {
    if (phase == eng::ScenePhase::Will) onSelectLevel = false;
  }
};

}  // namespace

std::unique_ptr<eng::Scene> makeSelectLevel() { return std::make_unique<SelectLevel>(); }

}  // namespace screens
