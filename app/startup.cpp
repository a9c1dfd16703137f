#include "app/startup.h"

#include "app/build_settings.h"
#include "app/config.h"
#include "app/scenes.h"
#include "core/build_settings.h"
#include "core/classroom.h"
#include "core/core.h"
#include "core/hooks.h"
#include "core/screen_metrics.h"
#include "core/services.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/device/classkit.h"
#include "engine/device/clock.h"
#include "engine/device/device.h"
#include "engine/device/files.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "kit/media.h"
#include "screens/gate/gate.h"
#include "screens/moregames/moregames.h"
#include "screens/parents/pin.h"
#include "screens/select_level.h"

namespace app {

namespace {

constexpr double kStandInVersion = 12.2;

// One launch per process in the app; tests start many engines in one process, so nothing made
// for an earlier engine may survive.
void resetGlobals() {
  sounds.clear();
  music = {};
  imgCache.clear();
  xpbar = {};
  games.clear();
  needStarUpdate = false;
  core::loaded = false;
  core::clearBackHistory();
  core::classroom::setClassKit(nullptr);
  moregames::reset();
}

}  // namespace

Session::Session(eng::Engine& engine, const StartOptions& opts) {
  resetGlobals();
  // Random numbers: seeded from the time in seconds unless a seed was given.
  if (!opts.seeded) engine.random().seed(uint64_t(engine.wallClock().now()));

  // The key store, the current learner and data.db, in that order.
  services_ = std::make_unique<core::Services>(engine.files().documents(), engine.wallClock());
  services_->attach(engine, &scope_);
  // Real-time runs fold the database's log and write the lazy keys without waiting; headless ones
  // wait, as they do for pictures.
  services_->stats().setBackgroundCheckpoints(!engine.headless());
  services_->store().setBackgroundWrites(!engine.headless());
  registerScenes(engine.scenes());
  fillCoreSlots();
  screens::installGate();

  // Build settings and their rules (win32 -> school version -> no outgoing links).
  bool fullscreen = applyBuildSettings(opts.build);
  applyLinkSettings();
  // An older plain-text PIN becomes its hash now, not only when the gate is first used.
  screens::pin::migrateLegacy();
  if (fullscreen) engine.device().setFullscreen(true);

  updateScreenMetrics(engine.metrics());
  computeWideScreen();
  moregames::configure(moreGamesSettings());

  // Classroom activities. No device here has the service (`opts.deviceClassKit` is only ever a
  // test's), so `classKit` stays unset unless a recording one stands in for a tablet with it.
  const auto ckSettings = classroomSettings();
  if (!opts.classroomLog.empty()) {
    fakeClassKit_ = std::make_unique<eng::FakeClassKit>();
    if (!fakeClassKit_->openLog(opts.classroomLog))
      throw std::runtime_error("cannot write the classroom log " + opts.classroomLog);
    core::classroom::setClassKit(fakeClassKit_.get());
  } else if (opts.classKit) {
    core::classroom::setClassKit(opts.classKit);
  }
  // A stand-in answers for the newest platform, so completion marks are on.
  if (classKit) {
    core::classroom::setUp(*classKit, ckSettings, kStandInVersion);
  } else if (opts.deviceClassKit) {
    const double version = platformVersionNumber(engine.device().versionText());
    if (core::classroom::serviceWanted(deviceBuild, screenWidth, screenHeight, version)) {
      core::classroom::setClassKit(opts.deviceClassKit);
      core::classroom::setUp(*classKit, ckSettings, version);
    }
  }

  music = {};
  engine.audio().reserveChannels(3);
  imgCache.clear();
  engine.input().setMultitouch(true);

  onSelectLevel = false;
  if (core::hasKeyListener(deviceBuild)) installBackKey(engine, &scope_);
  // The desktop has no immersive mode to ask for again: a resize only moves the metrics.
  engine.input().onResize([&engine] { updateScreenMetrics(engine.metrics()); }, &scope_);
  nextGame = [](bool) {};

  if (classKit) {
    classroom_ = std::make_unique<core::classroom::Runtime>(engine, *classKit, ckSettings, &services_->stats());
    if (!opts.link.empty()) classroom_->offerLink(opts.link);
  }

  engine.scenes().go("splash");
}

Session::~Session() {
  classroom_.reset();
  core::classroom::setClassKit(nullptr);
  core::slots() = {};
  nextGame = [](bool) {};
}

std::unique_ptr<Session> start(eng::Engine& engine, const StartOptions& opts) {
  return std::make_unique<Session>(engine, opts);
}

}  // namespace app
