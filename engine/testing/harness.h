#pragma once
// A headless engine for tests: fake audio and device, a fixed wall clock, a fresh documents
// folder, virtual time run as fast as the CPU allows, touches injected in content coordinates.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/fake_audio.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/device/device.h"
#include "engine/display/display_object.h"

namespace eng::testing {

struct HarnessOpts {
  int pixelW = 1200, pixelH = 800;
  uint64_t seed = 1;
  std::string now = "2026-06-01 10:00:00";  // UTC
  std::string resourcesDir;                 // empty: $PELLUX_ASSETS, else none
  bool keepDocuments = false;               // leave the documents folder behind (to look at it afterwards)
};

class Harness {
 public:
  explicit Harness(HarnessOpts opts = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Engine& engine() { return *engine_; }
  FakeAudio& audio() { return *audio_; }
  FakeDevice& device() { return *device_; }
  FixedClock& clock() { return *clock_; }
  const std::string& documents() const { return docs_; }
  const HarnessOpts& opts() const { return opts_; }

  void frames(int n);
  void advance(Ms ms);  // whole frames, rounded up

  // Queued; dispatched by the next frame.
  void touch(int id, Phase phase, float x, float y);
  // Began, one frame, ended, one frame.
  void tap(float x, float y, int id = 1);
  // Began, `ms` of frames, ended, one frame.
  void hold(float x, float y, Ms ms, int id = 1);
  // Began at `from`, `steps` moves one frame apart, ended at `to`, one frame each.
  void drag(int id, Vec2 from, Vec2 to, int steps = 6);
  // Key down and up through one frame; true when the down was consumed.
  bool key(const std::string& name);

  std::string dumpTree(const DisplayObject* root = nullptr) const;
  DisplayObject* find(const std::string& name) const;  // first by name, depth first
  DisplayObject* topmostAt(float x, float y) const;
  bool snapshot(const std::string& pngFile);

  // A simulated restart: the engine is destroyed and a new one built on the same documents.
  void restart();

 private:
  void build();
  HarnessOpts opts_;
  std::string docs_;
  std::unique_ptr<Engine> engine_;
  FakeAudio* audio_ = nullptr;
  FakeDevice* device_ = nullptr;
  FixedClock* clock_ = nullptr;
};

}  // namespace eng::testing
