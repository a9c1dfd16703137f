#pragma once
// The core services of one run, made at start-up in this order: the key/value store, the current
// learner, the statistics database. Constructing installs them for `core::fileHandler`,
// `core::profile`, `core::stats` and `core::init`; destroying uninstalls them and closes data.db.
#include <functional>
#include <memory>
#include <string>

#include "core/file_handler.h"
#include "core/stats.h"
#include "engine/device/clock.h"

namespace eng {
class Engine;
class Scope;
}

namespace core {

class Services {
 public:
  Services(const std::string& documentsDir, const eng::WallClock& clock);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  KeyStore& store() { return store_; }
  StatsDb& stats() { return *stats_; }
  const eng::WallClock& clock() const { return clock_; }

  // The running engine's timers, scene names and exit event (registered with `scope`).
  void attach(eng::Engine& engine, const eng::Scope* scope);

 private:
  const eng::WallClock& clock_;
  KeyStore store_;
  std::unique_ptr<StatsDb> stats_;
};

}  // namespace core
