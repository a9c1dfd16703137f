#include "engine/display/picture_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>

#include "engine/display/renderer.h"

namespace eng {

namespace {

constexpr int64_t kHeldMax = int64_t(96) << 20;  // decoded and not yet drawn
constexpr float kKeepAtFull = 0.85f;  // nearer to the file's size than this, it is kept as it is

// The texels with any alpha, and one more on each side so that filtering at the edge still sees
// the transparent neighbour; in texture coordinates.
Box usedPart(const SDL_Surface* s) {
  int x0 = s->w, x1 = -1, y0 = s->h, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
    int a = 0;
    while (a < s->w && (row[a] >> 24) == 0) ++a;
    if (a == s->w) continue;
    int b = s->w - 1;
    while ((row[b] >> 24) == 0) --b;
    x0 = std::min(x0, a);
    x1 = std::max(x1, b);
    y0 = std::min(y0, y);
    y1 = y;
  }
  if (x1 < 0) return {0, 0, 0, 0};
  x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1), x1 = std::min(s->w, x1 + 2), y1 = std::min(s->h, y1 + 2);
  return {float(x0) / float(s->w), float(y0) / float(s->h), float(x1) / float(s->w), float(y1) / float(s->h)};
}

int64_t bytes(const SDL_Surface* s) { return s ? int64_t(s->pitch) * s->h : 0; }

}  // namespace

bool PictureRequest::operator<(const PictureRequest& o) const {
  return std::tie(path, hiRes, pxPerUnit, resources) < std::tie(o.path, o.hiRes, o.pxPerUnit, o.resources);
}

DecodedPicture decodePicture(const PictureRequest& r) {
  DecodedPicture d;
  d.file = resolvePicture(r.resources, r.path, r.hiRes, &d.hi);
  if (d.file.empty()) return d;
  SDL_Surface* s = IMG_Load(d.file.c_str());
  if (!s) {
    SDL_Log("picture %s cannot be read: %s", d.file.c_str(), IMG_GetError());
    return d;
  }
  d.fileW = s->w;
  d.fileH = s->h;
  d.opaque = !SDL_ISPIXELFORMAT_ALPHA(s->format->format) && s->format->palette == nullptr;
  // Pictures without alpha (the JPEG backgrounds) as ARGB8888: SDL's software renderer takes a
  // much slower path for RGB888 sources.
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    s = c;
    if (!s) return d;
  }
  // A high-resolution picture on a screen of fewer pixels than it has is kept at the size it
  // shows at: the same sharpness for a fraction of the memory.
  float keep = d.hi ? std::min(1.f, r.pxPerUnit / 2) : 1.f;
  if (keep < kKeepAtFull) {
    int w = std::max(1, int(std::ceil(float(s->w) * keep))), h = std::max(1, int(std::ceil(float(s->h) * keep)));
    if (SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      if (SDL_SoftStretchLinear(s, nullptr, small, nullptr) == 0) {
        SDL_FreeSurface(s);
        s = small;
      } else {
        SDL_FreeSurface(small);
      }
    }
  }
  d.alpha = d.opaque ? Box{0, 0, 1, 1} : usedPart(s);
  d.surface = s;
  return d;
}

PictureLoader::~PictureLoader() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    quit_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
  for (auto& [k, j] : jobs_) SDL_FreeSurface(j.result.surface);
}

void PictureLoader::request(const PictureRequest& r) {
  std::lock_guard<std::mutex> lock(mu_);
  if (heldBytes_ > kHeldMax || !jobs_.try_emplace(r).second) return;
  queue_.push_back(r);
  if (threads_.empty()) {
    // A scene names its pictures all at once (the menu some forty): spread over the cores, while
    // one is left to the frame.
    int n = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 4);
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { work(); });
  }
  wake_.notify_one();
}

void PictureLoader::work() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || (!queue_.empty() && !held_); });
    if (quit_) return;
    PictureRequest r = queue_.front();
    queue_.erase(queue_.begin());
    auto it = jobs_.find(r);
    if (it == jobs_.end() || it->second.state != State::Queued) continue;
    it->second.state = State::Running;
    lock.unlock();
    DecodedPicture d = decodePicture(r);
    lock.lock();
    it = jobs_.find(r);  // the map may have changed meanwhile; a running job is never erased
    it->second.result = d;
    it->second.state = State::Done;
    heldBytes_ += bytes(d.surface);
    done_.notify_all();
  }
}

bool PictureLoader::take(const PictureRequest& r, DecodedPicture* out) {
  std::unique_lock<std::mutex> lock(mu_);
  auto it = jobs_.find(r);
  if (it == jobs_.end()) return false;
  if (it->second.state == State::Queued) {  // nobody has started on it: sooner done here
    jobs_.erase(it);
    std::erase(queue_, r);
    lock.unlock();
    *out = decodePicture(r);
    return true;
  }
  done_.wait(lock, [&] { return it->second.state == State::Done; });
  *out = it->second.result;
  heldBytes_ -= bytes(out->surface);
  jobs_.erase(it);
  return true;
}

void PictureLoader::dropUntaken(const std::function<bool(const PictureRequest&)>& keep) {
  std::lock_guard<std::mutex> lock(mu_);
  std::erase_if(queue_, [&](const PictureRequest& r) { return !keep(r); });
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (it->second.state == State::Running || keep(it->first)) {
      ++it;
      continue;
    }
    heldBytes_ -= bytes(it->second.result.surface);
    SDL_FreeSurface(it->second.result.surface);
    it = jobs_.erase(it);
  }
}

bool PictureLoader::ready(const PictureRequest& r, double ms) {
  std::unique_lock<std::mutex> lock(mu_);
  auto it = jobs_.find(r);
  if (it == jobs_.end() || it->second.state == State::Done) return true;
  if (it->second.state == State::Queued || ms <= 0) return false;
  return done_.wait_for(lock, std::chrono::duration<double, std::milli>(ms),
                        [&] { return it->second.state == State::Done; });
}

void PictureLoader::hold(bool on) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    held_ = on;
  }
  wake_.notify_all();
}

int PictureLoader::pending() const {
  std::lock_guard<std::mutex> lock(mu_);
  return int(jobs_.size());
}

}  // namespace eng
