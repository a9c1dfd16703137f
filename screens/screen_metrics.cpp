#include "screens/screen_metrics.h"

#include "app/globals.h"
#include "engine/core/engine.h"

namespace screens {

void updateScreenMetrics(const eng::Metrics& m) {
  screenLeft = m.originX;
  screenTop = m.originY;
  screenRight = m.contentW - m.originX;
  screenBottom = m.contentH - m.originY;
  screenMiddleX = m.contentW / 2;
  screenMiddleY = m.contentH / 2;
  screenWidth = screenRight - screenLeft;
  screenHeight = screenBottom - screenTop;
}

void updateScreenMetrics() { updateScreenMetrics(eng::Engine::current().metrics()); }

}  // namespace screens
