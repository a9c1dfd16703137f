#pragma once
// The app's real-time runs leave out of a frame what is still decoding and keep the disk's waits
// off the main thread; the benches that play the app headless switch the same on after
// app::start, so that they time what a child's machine does.
#include "core/file_handler.h"
#include "core/stats.h"
#include "engine/core/engine.h"
#include "engine/display/renderer.h"

namespace bench {

inline void asInRealTime(eng::Engine& e) {
  e.renderer().setDrawWhenDecoded(true);
  if (auto* db = core::stats::installed()) db->setBackgroundCheckpoints(true);
  if (auto* store = core::fileHandler::installed()) store->setBackgroundWrites(true);
}

}  // namespace bench
