// The pellux binary: options, the engine, the start-up sequence, then the real-time loop or a
// replayed session script.
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "app/script_file.h"
#include "app/startup.h"
#include "engine/core/engine.h"
#include "engine/anim/scope.h"
#include "engine/device/files.h"
#include "engine/scene/scenes.h"

namespace {

int fail(const std::string& msg, int code) {
  std::fprintf(stderr, "pellux: %s\n", msg.c_str());
  return code;
}

// Before anything is written: what the app makes is the owner's alone (folders 0700, files
// 0600), and a file-size limit makes a write fail with EFBIG, handled like a full disk, instead of
// killing the process with SIGXFSZ.
void hardenProcess() {
#ifndef _WIN32
  ::umask(077);
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// Makes the missing folders of `dir` (0700 each); true when `dir` is then a folder.
bool makeFolders(const std::string& dir) {
  std::error_code ec;
#ifndef _WIN32
  std::filesystem::path p;
  for (const auto& part : std::filesystem::path(dir)) {
    p /= part;
    if (::mkdir(p.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
#else
  std::filesystem::create_directories(dir, ec);
#endif
  return std::filesystem::is_directory(dir, ec);
}

// --now on a real run: the calendar starts at the given time and then moves on with the real
// one, so the frame loop's pacing (which reads the monotonic clock) still works.
class ShiftedClock : public eng::SystemClock {
 public:
  explicit ShiftedClock(std::time_t start) : start_(start), launch_(std::time(nullptr)) {}
  std::time_t now() const override { return start_ + (std::time(nullptr) - launch_); }
  std::tm local(std::time_t t) const override { return eng::FixedClock(t).local(t); }

 private:
  std::time_t start_, launch_;
};

std::string besideBinary(const char* argv0, const std::string& name) {
  std::string p = argv0 ? argv0 : "";
  size_t slash = p.rfind('/');
  return (slash == std::string::npos ? std::string(".") : p.substr(0, slash)) + "/" + name;
}

// PELLUX_FRAME_LOG=FILE: one line per frame, "frame N MS SCENE" with MS on the monotonic clock,
// for the benches that time the real binary. Written out once a second, off when unset.
void logFrames(eng::Engine& engine, eng::Scope& scope) {
  const char* path = std::getenv("PELLUX_FRAME_LOG");
  if (!path || !*path) return;
  std::FILE* f = std::fopen(path, "w");
  if (!f) return;
  std::shared_ptr<std::FILE> out(f, std::fclose);
  engine.onFrame(
      [&engine, out] {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        std::fprintf(out.get(), "frame %lld %.3f %s\n", (long long)engine.frame(),
                     double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6, engine.scenes().current().c_str());
        if (engine.frame() % engine.fps() == 0) std::fflush(out.get());
      },
      &scope);
}

}  // namespace

int main(int argc, char** argv) {
  hardenProcess();
  app::Options opt;
  try {
    opt = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const app::UsageError& e) {
    std::fprintf(stderr, "pellux: %s\n%s", e.what(), app::usageText());
    return 2;
  }
  if (opt.help) {
    std::fputs(app::usageText(), stdout);
    return 0;
  }

  std::vector<app::ScriptCommand> script;
  if (!opt.script.empty()) {
    std::string text, err;
    if (!app::loadScriptFile(opt.script, &text, &err)) return fail(err, 2);
    try {
      script = app::parseScript(text);
    } catch (const app::ScriptError& e) {
      return fail(opt.script + ": " + e.what(), 2);
    }
  }

  if (!opt.documents.empty()) {
    // A folder named on the command line is made on first use, like the default one.
    if (!makeFolders(opt.documents)) return fail("cannot use the documents folder " + opt.documents, 2);
  }

  eng::EngineConfig cfg;
  cfg.headless = opt.headless;
  cfg.windowW = opt.width;
  cfg.windowH = opt.height;
  cfg.documentsDir = opt.documents;
  cfg.resourcesDir = opt.assets.empty() ? besideBinary(argv[0], "assets") : opt.assets;
  cfg.fullscreen = opt.build == "win32";
  if (opt.seed) cfg.seed = *opt.seed;
  if (opt.now) {
    std::time_t t = 0;
    eng::FixedClock::parse(*opt.now, &t);
    if (opt.headless)
      cfg.wallClock = std::make_unique<eng::FixedClock>(t);
    else
      cfg.wallClock = std::make_unique<ShiftedClock>(t);
  }

  try {
    eng::Engine engine(std::move(cfg));
    app::StartOptions so;
    so.build = opt.build;
    so.seeded = opt.seed.has_value();
    so.classroomLog = opt.classroomLog;
    so.link = opt.link;
    // Only classroom activities take a link, and no device here has the classroom service.
    if (!opt.link.empty() && opt.classroomLog.empty())
      std::fprintf(stderr, "pellux: no classroom service, so the link is not opened (see --classroom-log)\n");
    auto session = app::start(engine, so);
    if (!script.empty()) {
      std::string err;
      if (!app::runScript(engine, script, &err)) return fail(opt.script + ": " + err, 1);
    } else if (opt.headless) {
      return fail("--headless needs a --script to drive it", 2);
    } else {
      eng::Scope frameLog;
      logFrames(engine, frameLog);
      engine.run();
    }
  } catch (const std::exception& e) {
    return fail(e.what(), 1);
  }
  return 0;
}
