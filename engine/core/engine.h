#pragma once
// The engine: owns every subsystem and runs the fixed-step frame loop on an integer frame clock.
//
// One frame (step()):
//   1. dispatch queued input and system events (touch, key, resize, audio completions, alerts);
//   2. frame += 1; now = frame * 1000 / fps;
//   3. timers.update(now)   - due timers fire; timers armed meanwhile wait for the next frame;
//   4. tweens.update(now)   - in creation order, then completions;
//   5. physics.step(1/fps)  - and bodies are written back to their objects;
//   6. per-frame listeners;
//   7. render (headless: only when a snapshot is asked for).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/types.h"
#include "engine/device/clock.h"
#include "engine/device/device.h"

namespace eng {

class Stage;
class Input;
class Tweens;
class Timers;
class Scenes;
class Audio;
class AudioBackend;
class Physics;
class Device;
class Files;
class Random;
class WallClock;
class Renderer;
class Fonts;

struct Metrics {
  float contentW = 1200, contentH = 800;  // the logical content area
  float originX = 0, originY = 0;         // screen origin in content units (<= 0 where bars show)
  float visibleW = 1200, visibleH = 800;  // visible area in content units
  float pxPerUnit = 1;                    // device pixels per content unit
  int pixelW = 1200, pixelH = 800;        // the window's drawable size
  bool hiRes() const { return pxPerUnit >= 1.3f; }
};

// Content area for a screen of pxW x pxH device pixels (landscape: the long side is the width),
// then the letterbox of a window of winW x winH pixels onto that content area.
Metrics computeContentArea(int pxW, int pxH);
Metrics letterbox(float contentW, float contentH, int winW, int winH);

struct EngineConfig {
  int fps = 30;
  std::string windowTitle = "Pellux";
  int windowW = 1200, windowH = 800;  // device pixels; the content area is computed from them
  bool headless = false;              // offscreen video, dummy audio, virtual time as fast as possible
  bool fullscreen = false;
  std::unique_ptr<AudioBackend> audio;   // null: SDL_mixer (or the fake when headless)
  std::unique_ptr<Device> device;        // null: the SDL desktop device (or the fake when headless)
  std::unique_ptr<WallClock> wallClock;  // null: the system clock
  uint64_t seed = 0;                     // 0: seed from the wall clock
  std::string documentsDir;              // empty: the platform's per-user data folder
  std::string resourcesDir;              // empty: "assets" next to the binary
};

class Engine {
 public:
  explicit Engine(EngineConfig cfg);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running (the last one constructed and not yet destroyed).
  static Engine& current();
  static Engine* currentOrNull();

  void run();   // real time: fixed steps at fps against the wall clock, until quit()
  void step();  // exactly one frame
  void quit();
  bool quitting() const;

  const Metrics& metrics() const;
  int64_t frame() const;
  Ms now() const;  // frame * 1000 / fps
  int fps() const;
  bool headless() const;

  // Per-frame listeners (step 6); dropped when their scope dies.
  uint64_t onFrame(std::function<void()> fn, const class Scope* scope = nullptr);
  void removeFrameListener(uint64_t id);

  // Renders the current frame and writes it as PNG. False when it could not.
  bool snapshot(const std::string& pngPath);
  // Renders the current frame now (windowed: and shows it).
  void render();
  // The window was resized to w x h device pixels: the content area stays, the bars change;
  // resize listeners run at the next frame.
  void resized(int w, int h);
  const std::string& resourcesDir() const;

  Stage& stage();
  Input& input();
  Tweens& tweens();
  Timers& timers();
  Scenes& scenes();
  Audio& audio();
  Physics& physics();
  Device& device();
  Files& files();
  Random& random();
  WallClock& wallClock();
  Renderer& renderer();
  bool hasRenderer() const;
  Fonts& fonts();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
