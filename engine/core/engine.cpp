#include "engine/core/engine.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cmath>
#include <ctime>
#include <map>

#include "engine/anim/scope.h"
#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/widgets/text_field.h"
#include "engine/audio/fake_audio.h"
#include "engine/device/files.h"
#include "engine/display/fonts.h"
#include "engine/display/renderer.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/scenes.h"

namespace eng {

// ---- metrics ----------------------------------------------------------------------------

Metrics letterbox(float contentW, float contentH, int winW, int winH) {
  Metrics m;
  m.contentW = contentW;
  m.contentH = contentH;
  m.pixelW = std::max(winW, 1);
  m.pixelH = std::max(winH, 1);
  m.pxPerUnit = std::min(float(m.pixelW) / contentW, float(m.pixelH) / contentH);
  m.visibleW = float(m.pixelW) / m.pxPerUnit;
  m.visibleH = float(m.pixelH) / m.pxPerUnit;
  m.originX = -(m.visibleW - contentW) / 2;
  m.originY = -(m.visibleH - contentH) / 2;
  if (m.originX > 0) m.originX = 0;  // rounding only: the content always fits
  if (m.originY > 0) m.originY = 0;
  return m;
}

Metrics computeContentArea(int pxW, int pxH) {
  // Whole numbers throughout, so that 3:2 and 4:3 screens land exactly on 1200x800 and 1200x900.
  int64_t lng = std::max(std::max(pxW, pxH), 1), shrt = std::max(std::min(pxW, pxH), 1);
  int64_t w = 2 * lng < 3 * shrt ? 1200 : (800 * lng) / shrt;   // r < 1.5: 1200, else floor(800 r)
  int64_t h = 2 * lng > 3 * shrt ? 800 : (1200 * shrt) / lng;   // r > 1.5: 800, else floor(1200 / r)
  return letterbox(float(w), float(h), pxW, pxH);
}

// ---- engine -----------------------------------------------------------------------------

namespace {
Engine* gCurrent = nullptr;

std::string keyName(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "back";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "return";
    case SDLK_BACKSPACE: return "backspace";
    default: break;
  }
  std::string n = SDL_GetKeyName(k);
  for (auto& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
  return n;
}
}  // namespace

struct Engine::Impl {
  EngineConfig cfg;
  Engine* prev = nullptr;
  Group* prevDefaultParent = nullptr;
  bool headless = false;
  int fps = 30;
  int64_t frame = 0;
  bool quit = false, quitAfterStep = false;
  Metrics metrics;
  std::string resources;

  bool videoOk = false, audioInit = false, imgOk = false;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // headless target
  SDL_Renderer* sdlRenderer = nullptr;

  std::unique_ptr<WallClock> clock;
  std::unique_ptr<Random> random;
  std::unique_ptr<Files> files;
  std::unique_ptr<Device> device;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<Input> input;
  std::unique_ptr<Timers> timers;
  std::unique_ptr<Tweens> tweens;
  std::unique_ptr<Physics> physics;
  Ref<Stage> stage;
  std::unique_ptr<Scenes> scenes;
  std::unique_ptr<Fonts> fonts;
  std::unique_ptr<Renderer> renderer;

  struct FrameListener {
    uint64_t id;
    std::function<void()> fn;
    ScopeRef owner;
  };
  std::vector<FrameListener> frameListeners;
  uint64_t nextFrameListener = 1;

  bool mouseDown = false;
  std::map<SDL_FingerID, int> fingers;
  int nextFinger = 2;  // touch 1 is the mouse

  Vec2 pixelToContent(float px, float py) const {
    return {px / metrics.pxPerUnit + metrics.originX, py / metrics.pxPerUnit + metrics.originY};
  }
  Vec2 windowToContent(int wx, int wy) const {
    float sx = 1, sy = 1;
    if (window) {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window, &ww, &wh);
      if (ww > 0 && wh > 0) {
        sx = float(metrics.pixelW) / float(ww);
        sy = float(metrics.pixelH) / float(wh);
      }
    }
    return pixelToContent(float(wx) * sx, float(wy) * sy);
  }
  void pumpEvents(Engine& self);
  void stepLogic(Engine& self);  // steps 1-6 of a frame
};

Engine::Engine(EngineConfig cfg) : impl_(std::make_unique<Impl>()) {
  auto& I = *impl_;
  I.headless = cfg.headless;
  I.fps = std::max(cfg.fps, 1);
  I.cfg = std::move(cfg);
  if (I.cfg.resourcesDir.empty()) {
    char* base = SDL_GetBasePath();
    I.resources = std::string(base ? base : "./") + "assets";
    SDL_free(base);
  } else {
    I.resources = I.cfg.resourcesDir;
  }

  if (I.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
#if defined(__GLIBC__)
  // Pictures and sounds decode into large buffers that live as long as a scene. After the first
  // of them is freed glibc would raise its mmap threshold and take the rest from the heap, which
  // then holds their pages long after (about 90 MiB over a session at 1920x1080). Kept at a fixed
  // threshold they are mapped on their own and go back to the system when freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as fingers
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // the loop paces itself
  I.videoOk = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!I.videoOk) {
    SDL_Log("engine: no video (%s); running without a window", SDL_GetError());
    SDL_InitSubSystem(SDL_INIT_EVENTS);
  }
  if (!I.headless) I.audioInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  I.imgOk = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;

  // Display and renderer.
  if (!I.headless && I.videoOk) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (I.cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    I.window = SDL_CreateWindow(I.cfg.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(I.cfg.windowW, 1), std::max(I.cfg.windowH, 1), flags);
    if (I.window) {
      // SDL would present a software renderer's frames through an OpenGL texture, loading the GL
      // driver (tens of MB) for nothing; it blits them to the window instead.
      const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
      if (driver && SDL_strcasecmp(driver, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      I.sdlRenderer = SDL_CreateRenderer(I.window, -1, SDL_RENDERER_ACCELERATED);
      if (!I.sdlRenderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        I.sdlRenderer = SDL_CreateRenderer(I.window, -1, 0);
      }
    }
    if (!I.sdlRenderer) SDL_Log("engine: no window renderer (%s); drawing offscreen", SDL_GetError());
  }
  int pw = std::max(I.cfg.windowW, 1), ph = std::max(I.cfg.windowH, 1);
  if (I.sdlRenderer) {
    SDL_GetRendererOutputSize(I.sdlRenderer, &pw, &ph);
  } else {
    I.surface = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
    if (I.surface) I.sdlRenderer = SDL_CreateSoftwareRenderer(I.surface);
    if (!I.sdlRenderer) SDL_Log("engine: no software renderer: %s", SDL_GetError());
  }
  I.metrics = computeContentArea(pw, ph);

  // Services.
  I.clock = I.cfg.wallClock ? std::move(I.cfg.wallClock)
                            : I.headless ? std::unique_ptr<WallClock>(std::make_unique<FixedClock>(std::time(nullptr)))
                                         : std::unique_ptr<WallClock>(std::make_unique<SystemClock>());
  I.random = std::make_unique<Random>(I.cfg.seed ? I.cfg.seed : uint64_t(I.clock->now()));
  I.files = std::make_unique<Files>(I.cfg.documentsDir.empty() ? Files::defaultDocuments() : I.cfg.documentsDir,
                                    I.resources);
  I.device = I.cfg.device ? std::move(I.cfg.device)
                          : I.headless ? std::unique_ptr<Device>(std::make_unique<FakeDevice>()) : makeDesktopDevice();
  std::unique_ptr<AudioBackend> backend = I.cfg.audio ? std::move(I.cfg.audio)
                                          : I.headless ? std::make_unique<FakeAudio>(I.resources)
                                                       : makeMixerBackend(I.resources);
  I.audio = std::make_unique<Audio>(std::move(backend));
  I.input = std::make_unique<Input>();
  I.timers = std::make_unique<Timers>();
  I.tweens = std::make_unique<Tweens>();
  // A tween started from a timer (step 3) starts at this frame's time, not the last update's.
  I.tweens->setClock([this] { return now(); });
  I.physics = std::make_unique<Physics>();
  I.stage = std::make_shared<Stage>();
  I.fonts = std::make_unique<Fonts>(I.resources);
  if (I.sdlRenderer) {
    I.renderer = std::make_unique<Renderer>(I.sdlRenderer, *I.fonts, I.resources, I.surface);
    I.renderer->setMetrics(I.metrics);
  }

  I.prev = gCurrent;
  gCurrent = this;
  I.prevDefaultParent = defaultParent();
  setDefaultParent(I.stage.get());
  I.scenes = std::make_unique<Scenes>(*I.stage, *I.tweens, *I.timers, *I.input);
  // Pictures belong to the scenes that show them: they go when their scene goes.
  I.scenes->onRemoved([this] {
    if (impl_->renderer) impl_->renderer->releaseUnusedSoon();
  });
}

Engine::~Engine() {
  auto& I = *impl_;
  I.scenes.reset();  // scene destroy handlers may still use the services
  I.frameListeners.clear();
  if (I.stage) {
    // Detach everything first so that objects held elsewhere no longer point into this tree.
    while (I.stage->numChildren() > 0) I.stage->child(I.stage->numChildren() - 1)->removeSelf();
  }
  I.physics.reset();
  I.tweens.reset();
  I.timers.reset();
  I.input.reset();
  I.audio.reset();
  I.renderer.reset();
  I.fonts.reset();
  if (I.sdlRenderer) SDL_DestroyRenderer(I.sdlRenderer);
  if (I.surface) SDL_FreeSurface(I.surface);
  if (I.window) SDL_DestroyWindow(I.window);
  if (I.imgOk) IMG_Quit();
  if (I.audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_QuitSubSystem(I.videoOk ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : SDL_INIT_EVENTS);
  if (gCurrent == this) {
    gCurrent = I.prev;
    setDefaultParent(I.prev ? I.prevDefaultParent : nullptr);
  }
  I.stage.reset();
}

Engine& Engine::current() {
  SDL_assert_release(gCurrent != nullptr);
  return *gCurrent;
}
Engine* Engine::currentOrNull() { return gCurrent; }

void Engine::step() {
  impl_->stepLogic(*this);
  if (!impl_->headless) render();
  if (impl_->quitAfterStep) impl_->quit = true;
}

void Engine::Impl::stepLogic(Engine& self) {
  auto& I = *this;
  auto now = [&] { return self.now(); };
  // 1. queued events, audio completions first among them
  I.audio->update(now());
  I.input->dispatch(*I.stage);
  // 2. the clock
  ++I.frame;
  Ms t = now();
  // 3.-5.
  I.timers->update(t);
  I.tweens->update(t);
  I.physics->step(1.f / float(I.fps));
  // 6. per-frame listeners; those added now run from the next frame on
  std::erase_if(I.frameListeners, [](const Impl::FrameListener& l) { return !l.owner.alive(); });
  std::vector<uint64_t> ids;
  ids.reserve(I.frameListeners.size());
  for (auto& l : I.frameListeners) ids.push_back(l.id);
  for (uint64_t id : ids) {
    auto it = std::find_if(I.frameListeners.begin(), I.frameListeners.end(),
                           [id](const Impl::FrameListener& l) { return l.id == id; });
    if (it == I.frameListeners.end() || !it->owner.alive()) continue;
    auto fn = it->fn;  // the listener may remove itself
    fn();
  }
}

void Engine::render() {
  auto& I = *impl_;
  if (!I.renderer) return;
  // A frame like the last one shown is neither drawn nor presented; on the software renderer only
  // the changed pixels go to the window.
  if (!I.renderer->renderTree(*I.stage) || !I.window) return;
  const auto& dmg = I.renderer->damage();
  if (!dmg.empty() && SDL_RenderFlush(I.sdlRenderer) == 0 &&
      SDL_UpdateWindowSurfaceRects(I.window, dmg.data(), int(dmg.size())) == 0)
    return;
  SDL_RenderPresent(I.sdlRenderer);
}

bool Engine::snapshot(const std::string& pngPath) {
  auto& I = *impl_;
  if (!I.renderer) return false;
  I.renderer->renderTree(*I.stage, {0, 0, 0, 1}, true);
  bool ok = false;
  if (I.surface) {
    ok = IMG_SavePNG(I.surface, pngPath.c_str()) == 0;
  } else {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, I.metrics.pixelW, I.metrics.pixelH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s && SDL_RenderReadPixels(I.sdlRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0)
      ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    SDL_RenderPresent(I.sdlRenderer);
  }
  if (!ok) SDL_Log("snapshot %s failed: %s", pngPath.c_str(), SDL_GetError());
  return ok;
}

void Engine::resized(int w, int h) {
  auto& I = *impl_;
  w = std::max(w, 1);
  h = std::max(h, 1);
  I.metrics = letterbox(I.metrics.contentW, I.metrics.contentH, w, h);
  if (I.surface && (I.surface->w != w || I.surface->h != h)) {
    // Headless: a new target of the new size.
    I.renderer.reset();
    SDL_DestroyRenderer(I.sdlRenderer);
    SDL_FreeSurface(I.surface);
    I.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    I.sdlRenderer = I.surface ? SDL_CreateSoftwareRenderer(I.surface) : nullptr;
    if (I.sdlRenderer) I.renderer = std::make_unique<Renderer>(I.sdlRenderer, *I.fonts, I.resources, I.surface);
  }
  if (I.renderer) I.renderer->setMetrics(I.metrics);
  I.input->queueResize();
}

void Engine::Impl::pumpEvents(Engine& self) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        if (!quitAfterStep) input->queueSystem({SystemEvent::Exit, {}});
        quitAfterStep = true;  // the exit event is dispatched by one more frame
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (ev.key.repeat) break;
        input->queueKey({keyName(ev.key.keysym.sym), ev.type == SDL_KEYDOWN});
        break;
      case SDL_TEXTINPUT: {
        // Typed text goes to the field that edits, in order with the keys around it.
        std::string text = ev.text.text;
        input->post([text] { TextField::deliverText(text); });
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        mouseDown = true;
        {
          Vec2 p = windowToContent(ev.button.x, ev.button.y);
          input->queueTouch(1, Phase::Began, p.x, p.y);
        }
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
        {
          Vec2 p = windowToContent(ev.motion.x, ev.motion.y);
          input->queueTouch(1, Phase::Moved, p.x, p.y);
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
        mouseDown = false;
        {
          Vec2 p = windowToContent(ev.button.x, ev.button.y);
          input->queueTouch(1, Phase::Ended, p.x, p.y);
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Vec2 p = pixelToContent(ev.tfinger.x * float(metrics.pixelW), ev.tfinger.y * float(metrics.pixelH));
        auto it = fingers.find(ev.tfinger.fingerId);
        if (ev.type == SDL_FINGERDOWN) {
          if (it == fingers.end()) it = fingers.emplace(ev.tfinger.fingerId, nextFinger++).first;
          input->queueTouch(it->second, Phase::Began, p.x, p.y);
        } else if (it != fingers.end()) {
          bool up = ev.type == SDL_FINGERUP;
          input->queueTouch(it->second, up ? Phase::Ended : Phase::Moved, p.x, p.y);
          if (up) fingers.erase(it);
          if (fingers.empty()) nextFinger = 2;
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (renderer && (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                         ev.window.event == SDL_WINDOWEVENT_RESTORED))
          renderer->invalidate();
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && sdlRenderer && window) {
          int w = 0, h = 0;
          SDL_GetRendererOutputSize(sdlRenderer, &w, &h);
          self.resized(w, h);
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        if (renderer) renderer->dropTextures();
        break;
      default: break;
    }
  }
}

void Engine::run() {
  auto& I = *impl_;
  const double period = 1000.0 / I.fps;
  double next = I.clock->monotonicMs();
  if (I.renderer && !I.headless) I.renderer->setDrawWhenDecoded(true);
  while (!I.quit) {
    I.pumpEvents(*this);
    if (I.headless) {  // virtual time as fast as possible
      step();
      continue;
    }
    double wall = I.clock->monotonicMs();
    if (wall < next) {
      // Asleep until the next frame is due or an event comes: polling the window system every
      // few milliseconds cost the idle menu an eighth of its time.
      SDL_WaitEventTimeout(nullptr, int(std::ceil(next - wall)));
      continue;
    }
    // Late frames keep their virtual time; only their renders are skipped. After a long stall
    // (a blocking alert, a suspended app) the backlog is dropped rather than replayed.
    int n = 0;
    while (wall >= next && n < 8 && !I.quit) {
      I.stepLogic(*this);
      if (I.quitAfterStep) I.quit = true;
      next += period;
      ++n;
    }
    if (wall >= next) next = wall + period;
    if (!I.quit) render();
  }
}

void Engine::quit() { impl_->quit = true; }
bool Engine::quitting() const { return impl_->quit || impl_->quitAfterStep; }

const Metrics& Engine::metrics() const { return impl_->metrics; }
int64_t Engine::frame() const { return impl_->frame; }
Ms Engine::now() const { return Ms(impl_->frame) * 1000.0 / Ms(impl_->fps); }
int Engine::fps() const { return impl_->fps; }
bool Engine::headless() const { return impl_->cfg.headless; }
const std::string& Engine::resourcesDir() const { return impl_->resources; }

uint64_t Engine::onFrame(std::function<void()> fn, const Scope* scope) {
  uint64_t id = impl_->nextFrameListener++;
  impl_->frameListeners.push_back({id, std::move(fn), ScopeRef(scope)});
  return id;
}

void Engine::removeFrameListener(uint64_t id) {
  std::erase_if(impl_->frameListeners, [id](const Impl::FrameListener& l) { return l.id == id; });
}

Stage& Engine::stage() { return *impl_->stage; }
Input& Engine::input() { return *impl_->input; }
Tweens& Engine::tweens() { return *impl_->tweens; }
Timers& Engine::timers() { return *impl_->timers; }
Scenes& Engine::scenes() { return *impl_->scenes; }
Audio& Engine::audio() { return *impl_->audio; }
Physics& Engine::physics() { return *impl_->physics; }
Device& Engine::device() { return *impl_->device; }
Files& Engine::files() { return *impl_->files; }
Random& Engine::random() { return *impl_->random; }
WallClock& Engine::wallClock() { return *impl_->clock; }
bool Engine::hasRenderer() const { return impl_->renderer != nullptr; }

Renderer& Engine::renderer() {
  SDL_assert_release(impl_->renderer != nullptr);
  return *impl_->renderer;
}
Fonts& Engine::fonts() { return *impl_->fonts; }

}  // namespace eng
