#pragma once
// The eight screen metrics of core/screen_metrics.h, recomputed from the engine's metrics at
// start-up, when the splash is created and whenever the main menu shows.
namespace eng {
struct Metrics;
}

namespace screens {

void updateScreenMetrics(const eng::Metrics& m);
void updateScreenMetrics();  // from the running engine

}  // namespace screens
