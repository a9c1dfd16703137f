#pragma once
// Display settings, build settings and the screen metrics every screen lays itself out by.
#include <string>

namespace eng {
struct Metrics;
}

namespace app {

// The eight screen metrics (core/screen_metrics.h) from the engine's metrics.
void updateScreenMetrics(const eng::Metrics& m);
// `extraWideScreen` and `bg_sizes`, from the current screen metrics.
void computeWideScreen();

// The build settings (core/build_settings.h) for `build`: win32 sets schoolVersion (and the full-screen window);
// schoolVersion sets disableExternalLinking; the links come from the build's settings.
// Returns whether the build wants a full-screen window.
bool applyBuildSettings(const std::string& build);

// The platform version number: the first four characters of the version text as a number,
// 0 when there is none or they are no number ("12.2.1" -> 12.2, "9.3.5" -> 0).
double platformVersionNumber(const std::string& versionText);

}  // namespace app
