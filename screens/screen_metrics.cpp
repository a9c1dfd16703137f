/*
 * Passes screen metrics on to core, either the caller's or the running engine's current ones.
 */
#include "screens/screen_metrics.h"

#include "core/screen_metrics.h"
#include "engine/core/engine.h"

namespace screens {

void updateScreenMetrics(const eng::Metrics& m) { core::updateScreenMetrics(m); }

void updateScreenMetrics() { updateScreenMetrics(eng::Engine::current().metrics()); }

}  // namespace screens
