/*
 * Runs an engine under test control: build() wires in the fakes, and the gesture helpers queue
 * input and then step frames so that it is dispatched. The documents folder is made once and
 * outlives each engine, which is what lets restart() show what was saved. The destructor deletes
 * it unless the options say to keep it.
 */
#include "engine/testing/harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/display/dump_tree.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"

namespace eng::testing {

namespace {

std::string makeTempDir() {
  std::error_code ec;
  auto base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // mkdtemp writes the unique name over the X's in this string's own buffer and creates the
  // folder, so tmpl is the real path afterwards.
  std::string tmpl = (base / "pellux-docs-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary documents folder");
  return tmpl;
}

// A node is tested before its children, so a group that matches hides a namesake inside it.
DisplayObject* findIn(DisplayObject& o, const std::string& name) {
  if (o.name == name) return &o;
  if (auto* g = dynamic_cast<Group*>(&o))
    for (auto& c : g->children())
      if (auto* f = findIn(*c, name)) return f;
  return nullptr;
}

}  // namespace

Harness::Harness(HarnessOpts opts) : opts_(std::move(opts)) {
  if (opts_.resourcesDir.empty())
    if (const char* a = std::getenv("PELLUX_ASSETS")) opts_.resourcesDir = a;
  docs_ = makeTempDir();
  build();
}

Harness::~Harness() {
  // The engine goes first, as the folder was given to it as its documents directory.
  engine_.reset();
  if (!opts_.keepDocuments) {
    std::error_code ec;
    std::filesystem::remove_all(docs_, ec);
  }
}

void Harness::build() {
  std::time_t t = 0;
  if (!FixedClock::parse(opts_.now, &t)) throw std::invalid_argument("bad time: " + opts_.now);
  auto clock = std::make_unique<FixedClock>(t);
  auto audio = std::make_unique<FakeAudio>(opts_.resourcesDir);
  auto device = std::make_unique<FakeDevice>();
  // The objects are moved into cfg below, so these pointers own nothing. After restart() they
  // point to new fakes, and references fetched earlier must be fetched again.
  clock_ = clock.get();
  audio_ = audio.get();
  device_ = device.get();
  EngineConfig cfg;
  cfg.headless = true;
  cfg.windowW = opts_.pixelW;
  cfg.windowH = opts_.pixelH;
  cfg.seed = opts_.seed;
  cfg.documentsDir = docs_;
  cfg.resourcesDir = opts_.resourcesDir.empty() ? docs_ + "/no-resources" : opts_.resourcesDir;
  cfg.wallClock = std::move(clock);
  cfg.audio = std::move(audio);
  cfg.device = std::move(device);
  engine_ = std::make_unique<Engine>(std::move(cfg));
}

// Only the documents carry over. The wall clock starts again at opts_.now and the fakes are new.
void Harness::restart() {
  engine_.reset();
  build();
}

void Harness::frames(int n) {
  for (int i = 0; i < n; ++i) engine_->step();
}

void Harness::advance(Ms ms) {
  if (ms <= 0) return;
  // At 60 fps, 50 ms is exactly 3 frames and 51 ms is 3.06, so 4. The tiny subtraction stops a
  // rounding error just above a whole number from adding a frame.
  frames(int(std::ceil(ms * engine_->fps() / 1000.0 - 1e-9)));
}

void Harness::touch(int id, Phase phase, float x, float y) { engine_->input().queueTouch(id, phase, x, y); }

void Harness::tap(float x, float y, int id) {
  touch(id, Phase::Began, x, y);
  frames(1);
  touch(id, Phase::Ended, x, y);
  frames(1);
}

void Harness::hold(float x, float y, Ms ms, int id) {
  touch(id, Phase::Began, x, y);
  frames(1);
  advance(ms);
  touch(id, Phase::Ended, x, y);
  frames(1);
}

void Harness::drag(int id, Vec2 from, Vec2 to, int steps) {
  touch(id, Phase::Began, from.x, from.y);
  frames(1);
  // At least one step, which also avoids dividing by zero. From x 0 to 60 in 6 steps the moves
  // land on 10, 20 and so on to 60, so "ended" adds no motion.
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    float t = float(i) / float(steps);
    touch(id, Phase::Moved, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    frames(1);
  }
  touch(id, Phase::Ended, to.x, to.y);
  frames(1);
}

bool Harness::key(const std::string& name) {
  bool consumed = false;
  // The result is read after the frame below has dispatched the key, and stays false if the
  // callback is not run by then.
  engine_->input().queueKey({name, true}, [&consumed](bool c) { consumed = c; });
  engine_->input().queueKey({name, false});
  frames(1);
  return consumed;
}

std::string Harness::dumpTree(const DisplayObject* root) const {
  return eng::dumpTree(root ? *root : static_cast<const DisplayObject&>(engine_->stage()));
}

DisplayObject* Harness::find(const std::string& name) const { return findIn(engine_->stage(), name); }

DisplayObject* Harness::topmostAt(float x, float y) const {
  return engine_->input().topmostAt(engine_->stage(), x, y);
}

bool Harness::snapshot(const std::string& pngFile) { return engine_->snapshot(pngFile); }

}  // namespace eng::testing
