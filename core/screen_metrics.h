#pragma once
// The screen metrics every screen lays itself out by, in content units (the visible part of the
// content area), and the wide-screen sizes of full-screen art. Read them by their names; only
// the functions below write them.
namespace eng {
struct Metrics;
}

struct BgSizes {
  float splash_w = 2134, splash_h = 1352, w = 1800, h = 1200;
};

namespace core {

struct ScreenMetrics {
  float screenLeft = 0, screenTop = 0, screenRight = 1200, screenBottom = 800;
  float screenMiddleX = 600, screenMiddleY = 400, screenWidth = 1200, screenHeight = 800;
};

// The eight metrics from the engine's metrics: at start-up, on a resize, when the splash is
// created and whenever the main menu shows.
void updateScreenMetrics(const eng::Metrics& m);
// `extraWideScreen` and `bg_sizes` from the current metrics; start-up only, they hold for the run.
void computeWideScreen();

// Direct set-up for tests that lay a screen out at a given size.
void setScreenMetrics(const ScreenMetrics& m);
void setWideScreen(bool extraWide, const BgSizes& sizes);
void setWideScreen(bool extraWide);  // keeps `bg_sizes`

}  // namespace core

extern const float& screenLeft;
extern const float& screenTop;
extern const float& screenRight;
extern const float& screenBottom;
extern const float& screenMiddleX;
extern const float& screenMiddleY;
extern const float& screenWidth;
extern const float& screenHeight;
extern const bool& extraWideScreen;
extern const BgSizes& bg_sizes;
