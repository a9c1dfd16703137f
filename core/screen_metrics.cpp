/*
 * Holds one set of screen metrics, the wide-screen flag and the art sizes in private variables.
 * The const references at the end show each later write at once. The wide-screen choice reads the
 * stored metrics, so they must be set before it.
 */
#include "core/screen_metrics.h"

#include "engine/core/engine.h"

namespace core {
namespace {
ScreenMetrics metrics;
bool extraWide = false;
BgSizes sizes;
}  // namespace

void updateScreenMetrics(const eng::Metrics& m) {
  ScreenMetrics s;
  s.screenLeft = m.originX;
  s.screenTop = m.originY;
  // With a content width of 1200 and an origin of 100, the visible part runs from 100 to 1100 and
  // is 1000 wide.
  s.screenRight = m.contentW - m.originX;
  s.screenBottom = m.contentH - m.originY;
  s.screenMiddleX = m.contentW / 2;
  s.screenMiddleY = m.contentH / 2;
  s.screenWidth = s.screenRight - s.screenLeft;
  s.screenHeight = s.screenBottom - s.screenTop;
  metrics = s;
}

void computeWideScreen() {
  // A zero height is not divided by and counts as not wide. 1600 by 800 gives exactly 2 and is
  // wide; 1200 by 800 gives 1.5 and is not.
  const bool wide = metrics.screenHeight > 0 && metrics.screenWidth / metrics.screenHeight >= 2;
  setWideScreen(wide, wide ? BgSizes{2604, 1651, 2466, 1644} : BgSizes{2134, 1352, 1800, 1200});
}

void setScreenMetrics(const ScreenMetrics& m) { metrics = m; }

void setWideScreen(bool wide, const BgSizes& s) {
  extraWide = wide;
  sizes = s;
}

void setWideScreen(bool wide) { extraWide = wide; }

}  // namespace core

const float& screenLeft = core::metrics.screenLeft;
const float& screenTop = core::metrics.screenTop;
const float& screenRight = core::metrics.screenRight;
const float& screenBottom = core::metrics.screenBottom;
const float& screenMiddleX = core::metrics.screenMiddleX;
const float& screenMiddleY = core::metrics.screenMiddleY;
const float& screenWidth = core::metrics.screenWidth;
const float& screenHeight = core::metrics.screenHeight;
const bool& extraWideScreen = core::extraWide;
const BgSizes& bg_sizes = core::sizes;
