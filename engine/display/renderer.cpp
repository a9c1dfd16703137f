#include "engine/display/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <climits>
#include <filesystem>
#include <unordered_set>

#include "engine/display/display_object.h"
#include "engine/display/fonts.h"
#include "engine/display/shapes.h"
#include "engine/display/soft_raster.h"

namespace eng {

namespace {

constexpr size_t kTextCacheMax = 600;
constexpr int64_t kPrescaleMaxPixels = 4096 * 2160;  // about 35 MB of scaled copies at most
constexpr int kPrescaleSteadyFrames = 8;
constexpr int64_t kPrescalePerFrame = 1 << 19;  // pixels scaled once in a frame, about 2 ms
constexpr double kPictureWaitMs = 6;  // a frame's wait for pictures decoding, when it may draw without them
constexpr size_t kMaxDamageRects = 6;
constexpr float kStillPx = 1.0f;  // what moved less than a pixel is not drawn again
constexpr int kPrescaleKeepFrames = 90;  // a scaled copy nobody drew for this long is let go
// SDL 2.26's software rasteriser interpolates texture coordinates in 32-bit integers: twice a
// triangle's area in pixels times the texture's size overflows them past about 7e8 (found by
// trial: a picture larger than the target drawn over all of it), and it then reads far out of
// the texture. Textured triangles are kept well below that.
constexpr float kMaxAreaTexels = float(1 << 28);

bool plainRelative(const std::string& p) {
  if (p.empty() || p[0] == '/' || p[0] == '\\' || p.find(':') != std::string::npos) return false;
  for (auto& part : std::filesystem::path(p))
    if (part == "..") return false;
  return true;
}

bool isFile(const std::string& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

Uint8 byte(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
SDL_Color toSdl(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

float worldScale(const Affine& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

}  // namespace

std::string resolvePicture(const std::string& resourcesDir, const std::string& path, bool hiRes, bool* isHi) {
  if (isHi) *isHi = false;
  if (!plainRelative(path)) return {};
  std::string base = resourcesDir.empty() ? path : resourcesDir + "/" + path;
  if (hiRes) {
    size_t slash = base.find_last_of('/');
    size_t dot = base.find_last_of('.');
    std::string hi = (dot == std::string::npos || (slash != std::string::npos && dot < slash))
                         ? base + "@2x"
                         : base.substr(0, dot) + "@2x" + base.substr(dot);
    if (isFile(hi)) {
      if (isHi) *isHi = true;
      return hi;
    }
  }
  return isFile(base) ? base : std::string();
}

Renderer::Renderer(SDL_Renderer* r, Fonts& fonts, std::string resourcesDir, SDL_Surface* target)
    : r_(r), fonts_(fonts), res_(std::move(resourcesDir)), headlessTarget_(target) {
  verts_.reserve(4096);
  idx_.reserve(6144);
  SDL_RendererInfo info;
  keepsPixels_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  targetWindow();
}

Renderer::~Renderer() { dropTextures(); }

void Renderer::dropTextures() {
  releaseDoomed();
  lastValid_ = false;
  cmds_.clear();
  verts_.clear();
  idx_.clear();
  src_.clear();
  batchV0_ = batchI0_ = batchS0_ = 0;
  batchTex_ = nullptr;
  batchTexSize_ = 0;
  for (auto& cache : pictures_) {
    for (auto& [k, p] : cache) destroy(p.tex);
    cache.clear();
  }
  for (auto& [k, t] : texts_) destroy(t.tex);
  texts_.clear();
  textLru_.clear();
}

void Renderer::destroy(SDL_Texture* tex) {
  if (!tex) return;
  texInfo_.erase(tex);
  for (auto it = prescaled_.begin(); it != prescaled_.end();) {
    if (it->first.tex == tex) {
      dropPrescaled(it->first, it->second);
      it = prescaled_.erase(it);
    } else {
      ++it;
    }
  }
  SDL_DestroyTexture(tex);
  ++texEpoch_;  // a new texture may come at the same address: the last frame is no guide
}

int Renderer::picturesHeld() const {
  int n = 0;
  for (const auto& cache : pictures_)
    for (const auto& [k, p] : cache) n += p.tex != nullptr;
  return n;
}

int64_t Renderer::pictureTexels() const {
  int64_t n = 0;
  for (const auto& cache : pictures_)
    for (const auto& [k, p] : cache) {
      int w = 0, h = 0;
      if (p.tex && SDL_QueryTexture(p.tex, nullptr, nullptr, &w, &h) == 0) n += int64_t(w) * h;
    }
  return n;
}

void Renderer::prefetch(const std::string& path) {
  if (pictures_[m_.hiRes() ? 1 : 0].count(path)) return;
  loader_.request(request(path));
}

void Renderer::releaseUnused(const DisplayObject& root) {
  releaseSoon_ = false;
  // What the tree still holds stays, drawn or not: a hidden loading screen, a popup to come.
  std::vector<std::string> list;
  root.listPictures(list);
  const std::unordered_set<std::string> held(list.begin(), list.end());
  loader_.dropUntaken([&](const PictureRequest& r) { return held.count(r.path) > 0; });
  for (auto& cache : pictures_)
    for (auto it = cache.begin(); it != cache.end();) {
      if (it->second.tex && it->second.used != frameSerial_ && !held.count(it->first)) {
        destroy(it->second.tex);
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.used != frameSerial_) {
      destroy(it->second.tex);
      textLru_.erase(it->second.lru);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::releaseDoomed() {
  for (SDL_Texture* t : doomed_) destroy(t);
  doomed_.clear();
}

SDL_Texture* Renderer::prescaled(const Cmd& c) {
  // Software only: SDL's blitter scales a blended picture by copying the whole of it into a
  // temporary surface, stretching that into another and blending the result, every time, whatever
  // the clip. A picture shown at one size draw after draw (a backdrop, a tile, a star) is scaled
  // once instead and then copied as it is.
  if (!keepsPixels_) return nullptr;
  int w = int(c.dst.w), h = int(c.dst.h);  // as the blitter truncates them
  if ((w == c.src.w && h == c.src.h) || w < 4 || h < 4 || int64_t(w) * h > kPrescaleMaxPixels) return nullptr;
  PrescaleKey key{c.tex, w, h, c.src.x, c.src.y, c.src.w, c.src.h};
  auto [it, fresh] = prescaled_.try_emplace(key, Prescaled{nullptr, framesDrawn_, 0});
  Prescaled& p = it->second;
  if (fresh || p.lastFrame != framesDrawn_) ++p.steady;  // frames it was drawn at this size
  p.lastFrame = framesDrawn_;
  if (p.tex || p.steady < kPrescaleSteadyFrames || prescaledPixels_ + int64_t(w) * h > kPrescaleMaxPixels)
    return p.tex;
  // A picture whose size keeps changing (a pulse) passes through many sizes: not worth it.
  int sizes = 0;
  for (auto s = prescaled_.lower_bound({c.tex, INT_MIN, INT_MIN, 0, 0, 0, 0}); s != prescaled_.end() && s->first.tex == c.tex;
       ++s)
    sizes += s->second.lastFrame >= framesDrawn_ - kPrescaleKeepFrames;
  if (sizes > 2) return nullptr;
  // A scene's pictures come steady all in the same frame: a few of them each frame, not all.
  if (prescaleBudget_ < int64_t(w) * h && prescaleBudget_ < kPrescalePerFrame) return nullptr;
  prescaleBudget_ -= int64_t(w) * h;
  p.tex = scaledCopy(c.tex, c.src, w, h);
  if (!p.tex) return nullptr;
  prescaledPixels_ += int64_t(w) * h;
  SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeNearest);  // drawn at its own size
  return p.tex;
}

SDL_Texture* Renderer::scaledCopy(SDL_Texture* tex, const SDL_Rect& src, int w, int h) {
  // From texels we can read: stretched by hand into a texture that our rasteriser can read too.
  void* px = nullptr;
  int pitch = 0, tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  if (readable(tex) && SDL_LockTexture(tex, nullptr, &px, &pitch) == 0) {
    SDL_Texture* out = nullptr;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(px, tw, th, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (from && to && SDL_SoftStretchLinear(from, &src, to, nullptr) == 0) out = makeTexture(to);
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    SDL_UnlockTexture(tex);
    if (out) texInfo_[out].opaque = opaque(tex);
    return out;
  }
  SDL_Texture* out = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!out) return nullptr;
  SDL_Texture* before = SDL_GetRenderTarget(r_);
  SDL_Rect clip;
  SDL_RenderGetClipRect(r_, &clip);
  SDL_SetRenderTarget(r_, out);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderCopy(r_, tex, &src, nullptr);
  SDL_SetRenderTarget(r_, before);
  SDL_RenderSetClipRect(r_, SDL_RectEmpty(&clip) ? nullptr : &clip);
  return out;
}

void Renderer::dropPrescaled(const PrescaleKey& k, Prescaled& p) {
  if (!p.tex) return;
  texInfo_.erase(p.tex);
  SDL_DestroyTexture(p.tex);
  p.tex = nullptr;
  prescaledPixels_ -= int64_t(k.w) * k.h;
}

void Renderer::trimPrescaled() {
  for (auto it = prescaled_.begin(); it != prescaled_.end();) {
    if (it->second.lastFrame < framesDrawn_ - kPrescaleKeepFrames) {
      dropPrescaled(it->first, it->second);
      it = prescaled_.erase(it);
    } else {
      ++it;
    }
  }
}

bool Renderer::renderTree(const DisplayObject& root, Color clear, bool force) {
  cmds_.clear();
  verts_.clear();
  idx_.clear();
  src_.clear();
  batchV0_ = batchI0_ = batchS0_ = 0;
  batchTex_ = nullptr;
  clips_.clear();
  clipPx_ = {0, 0, -1, -1};
  targetWindow();
  softOk_ = softTarget() != nullptr;
  prescaleBudget_ = kPrescalePerFrame;
  pictureWaitLeft_ = kPictureWaitMs;
  ++frameSerial_;
  inFrame_ = true;
  root.draw(*this, Affine{}, 1.f);
  flush();
  inFrame_ = false;
  if (releaseSoon_) releaseUnused(root);
  clips_.clear();
  window_ = target_;

  bounds_.resize(cmds_.size());
  for (size_t k = 0; k < cmds_.size(); ++k) bounds_[k] = footprint(cmds_[k], verts_, src_);
  bool whole = force || !damage(clear);
  bool partial = false;
  if (!whole) {
    if (dmg_.empty()) {  // nothing moved
      releaseDoomed();
      return false;
    }
    // Where the target keeps its pixels (software), only the changed areas are drawn again.
    float area = 0;
    for (const Box& b : dmg_) area += b.width() * b.height();
    partial = keepsPixels_ && area < 0.6f * target_.width() * target_.height();
    whole = !partial;
  }
  damageRects_.clear();
  if (partial)
    for (const Box& b : dmg_) {
      SDL_Rect r{int(std::floor(b.xMin)), int(std::floor(b.yMin)), 0, 0};
      r.w = int(std::ceil(b.xMax)) - r.x;
      r.h = int(std::ceil(b.yMax)) - r.y;
      damageRects_.push_back(r);
    }
  SDL_SetRenderDrawColor(r_, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
  drawCalls_ = 0;
  if (partial) {
    // The changed areas show the frame as the window will then hold it: what changed as it is
    // now, and what moved less than half a pixel where it was drawn, as it still stands around
    // the areas.
    keepDrawn(false);
    for (const SDL_Rect& r : damageRects_) {
      SDL_RenderSetClipRect(r_, &r);
      SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(r_, &r);
      SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
      execute(lastCmds_, lastVerts_, lastIdx_, lastSrc_, lastBounds_, &r);
    }
  } else {
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_RenderClear(r_);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    execute(cmds_, verts_, idx_, src_, bounds_, nullptr);
    keepDrawn(true);
  }
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_RenderFlush(r_);
  ++framesDrawn_;
  trimPrescaled();
  lastClear_ = clear;
  lastEpoch_ = texEpoch_;
  lastValid_ = true;
  releaseDoomed();
  return true;
}

Box Renderer::footprint(const Cmd& c, const std::vector<SDL_Vertex>& verts, const std::vector<PolyVertex>& src) const {
  Box b;
  if (c.isCopy) {
    b = {c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h};
  } else if (c.isAffine) {
    b = {1e30f, 1e30f, -1e30f, -1e30f};
    for (int i = c.s0; i < c.s1; ++i) {
      const PolyVertex& p = src[size_t(i)];
      b = {std::min(b.xMin, p.x), std::min(b.yMin, p.y), std::max(b.xMax, p.x), std::max(b.yMax, p.y)};
    }
  } else {
    b = {1e30f, 1e30f, -1e30f, -1e30f};
    for (int i = c.v0; i < c.v1; ++i) {
      const SDL_FPoint& p = verts[size_t(i)].position;
      b = {std::min(b.xMin, p.x), std::min(b.yMin, p.y), std::max(b.xMax, p.x), std::max(b.yMax, p.y)};
    }
  }
  // A pixel more on each side for the rasteriser's rounding.
  b = {b.xMin - 1, b.yMin - 1, b.xMax + 1, b.yMax + 1};
  Box lim = target_;
  if (c.clip.w >= 0) lim = {float(c.clip.x), float(c.clip.y), float(c.clip.x + c.clip.w), float(c.clip.y + c.clip.h)};
  return {std::max(b.xMin, lim.xMin), std::max(b.yMin, lim.yMin), std::min(b.xMax, lim.xMax),
          std::min(b.yMax, lim.yMax)};
}

bool Renderer::same(const Cmd& a, const Cmd& b, float tol) const {
  auto near = [tol](float x, float y) { return std::fabs(x - y) <= tol; };
  auto sameCol = [](const SDL_Color& x, const SDL_Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  };
  if (a.tex != b.tex || a.isCopy != b.isCopy || a.opaque != b.opaque || a.flip != b.flip ||
      !SDL_RectEquals(&a.clip, &b.clip) || !sameCol(a.col, b.col))
    return false;
  if (a.isCopy)
    return SDL_RectEquals(&a.src, &b.src) && near(a.dst.x, b.dst.x) && near(a.dst.y, b.dst.y) &&
           near(a.dst.x + a.dst.w, b.dst.x + b.dst.w) && near(a.dst.y + a.dst.h, b.dst.y + b.dst.h);
  // Shapes are compared as they were given, before clipping: where a turning picture crosses
  // the screen's edge, the cut slides along the edge far faster than the picture moves.
  if (a.s1 - a.s0 != b.s1 - b.s0) return false;
  float uvTol = tol > 0 ? 1.f / std::max(a.texSize, 1.f) : 0.f;  // a texel; a new sprite frame is more
  for (int i = 0; i < a.s1 - a.s0; ++i) {
    const PolyVertex& p = src_[size_t(a.s0 + i)];
    const PolyVertex& q = lastSrc_[size_t(b.s0 + i)];
    if (!near(p.x, q.x) || !near(p.y, q.y) || p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a ||
        std::fabs(p.u - q.u) > uvTol || std::fabs(p.v - q.v) > uvTol)
      return false;
  }
  return true;
}

bool Renderer::damage(const Color& clear) {
  dmg_.clear();
  if (!lastValid_ || texEpoch_ != lastEpoch_ || !(clear == lastClear_) || cmds_.size() != lastCmds_.size())
    return false;
  size_t n = cmds_.size();
  auto join = [](const Box& a, const Box& b) {
    return Box{std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax), std::max(a.yMax, b.yMax)};
  };
  auto area = [](const Box& a) { return a.width() * a.height(); };
  // A few separate areas (a cloud along the top, a bush in each corner). Two are joined when the
  // box around both is not much larger than they are; else each is drawn on its own, and where
  // they overlap it is drawn twice, the same both times.
  auto add = [&](Box b) {
    if (b.width() <= 0 || b.height() <= 0) return;
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t i = 0; i < dmg_.size(); ++i)
        if (area(join(dmg_[i], b)) <= 1.25f * (area(dmg_[i]) + area(b))) {
          b = join(b, dmg_[i]);
          dmg_.erase(dmg_.begin() + long(i));
          merged = true;
          break;
        }
    }
    dmg_.push_back(b);
    while (dmg_.size() > kMaxDamageRects) {  // too many: the two last become one
      Box last = dmg_.back();
      dmg_.pop_back();
      dmg_.back() = join(dmg_.back(), last);
    }
  };
  // What moved by half a pixel or more, or changed in any other way, is drawn again where it is
  // and where it was.
  redraw_.assign(n, false);
  for (size_t k = 0; k < n; ++k) {
    if (same(cmds_[k], lastCmds_[k], kStillPx)) continue;
    redraw_[k] = true;
    add(bounds_[k]);
    add(lastBounds_[k]);
  }
  return true;
}

void Renderer::keepDrawn(bool whole) {
  if (whole) {
    std::swap(cmds_, lastCmds_);
    std::swap(verts_, lastVerts_);
    std::swap(idx_, lastIdx_);
    std::swap(src_, lastSrc_);
    std::swap(bounds_, lastBounds_);
    return;
  }
  // The last frame as the window now shows it: what was drawn again, and the rest as it was.
  std::vector<Cmd> c;
  std::vector<SDL_Vertex> v;
  std::vector<int> i;
  std::vector<PolyVertex> sv;
  std::vector<Box> b;
  c.reserve(cmds_.size());
  b.reserve(cmds_.size());
  for (size_t k = 0; k < cmds_.size(); ++k) {
    bool now = redraw_[k];
    Cmd cmd = now ? cmds_[k] : lastCmds_[k];
    const auto& vs = now ? verts_ : lastVerts_;
    const auto& is = now ? idx_ : lastIdx_;
    const auto& ss = now ? src_ : lastSrc_;
    int v0 = int(v.size()), i0 = int(i.size()), s0 = int(sv.size());
    v.insert(v.end(), vs.begin() + cmd.v0, vs.begin() + cmd.v1);
    i.insert(i.end(), is.begin() + cmd.i0, is.begin() + cmd.i1);
    sv.insert(sv.end(), ss.begin() + cmd.s0, ss.begin() + cmd.s1);
    cmd.s1 = s0 + (cmd.s1 - cmd.s0);
    cmd.s0 = s0;
    cmd.v1 = v0 + (cmd.v1 - cmd.v0);
    cmd.v0 = v0;
    cmd.i1 = i0 + (cmd.i1 - cmd.i0);
    cmd.i0 = i0;
    c.push_back(cmd);
    b.push_back(now ? bounds_[k] : lastBounds_[k]);
  }
  lastCmds_ = std::move(c);
  lastVerts_ = std::move(v);
  lastIdx_ = std::move(i);
  lastSrc_ = std::move(sv);
  lastBounds_ = std::move(b);
}

void Renderer::execute(const std::vector<Cmd>& cmds, const std::vector<SDL_Vertex>& verts,
                       const std::vector<int>& idx, const std::vector<PolyVertex>& src,
                       const std::vector<Box>& bounds, const SDL_Rect* only) {
  SDL_Rect clip{0, 0, -1, -1};
  bool first = true;
  for (size_t k = 0; k < cmds.size(); ++k) {
    const Cmd& c = cmds[k];
    SDL_Rect want = c.clip;
    if (only) {
      const Box& b = bounds[k];
      if (b.xMax <= float(only->x) || b.yMax <= float(only->y) || b.xMin >= float(only->x + only->w) ||
          b.yMin >= float(only->y + only->h))
        continue;  // outside the changed area
      if (want.w < 0 ? true : !SDL_IntersectRect(&want, only, &want)) want = *only;
    }
    if (first || !SDL_RectEquals(&clip, &want)) {
      SDL_RenderSetClipRect(r_, want.w < 0 ? nullptr : &want);
      clip = want;
      first = false;
    }
    if (c.isAffine) {
      drawCalls_ += drawAffine(c, src, want);
      continue;
    }
    int rc;
    if (c.isCopy) {
      SDL_Texture* tex = c.tex;
      const SDL_Rect* src = &c.src;
      SDL_Texture* pre = prescaled(c);
      if (pre) {
        tex = pre;
        src = nullptr;
      }
      // Blended pictures that SDL would scale (a pulse) or tint (a fade) take its slowest paths.
      bool tinted = c.col.r != 255 || c.col.g != 255 || c.col.b != 255 || c.col.a != 255;
      if (!c.opaque && (tinted || (!pre && scaled(c))) && drawCopy(c, tex, src, want)) {
        ++drawCalls_;
        continue;
      }
      SDL_SetTextureBlendMode(tex, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(tex, c.col.r, c.col.g, c.col.b);
      SDL_SetTextureAlphaMod(tex, c.col.a);
      rc = SDL_RenderCopyExF(r_, tex, src, &c.dst, 0, nullptr, SDL_RendererFlip(c.flip));
    } else {
      if (c.tex) SDL_SetTextureBlendMode(c.tex, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      if (c.tex) {  // triangles carry their own colours
        SDL_SetTextureColorMod(c.tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.tex, 255);
      }
      rc = SDL_RenderGeometry(r_, c.tex, verts.data() + c.v0, c.v1 - c.v0, idx.data() + c.i0, c.i1 - c.i0);
    }
    if (rc == 0) ++drawCalls_;
  }
}

void Renderer::targetWindow() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0) w = m_.pixelW, h = m_.pixelH;
  target_ = {0, 0, float(w), float(h)};
  window_ = target_;
}

bool Renderer::opaque(SDL_Texture* tex) const {
  auto it = texInfo_.find(tex);
  return it != texInfo_.end() && it->second.opaque;
}

Renderer::Cmd Renderer::pictureCmd(SDL_Texture* tex, SDL_Color col) const {
  Cmd c;
  c.tex = tex;
  c.clip = clipPx_;
  c.opaque = opaque(tex) && col.a == 255;
  c.col = col;
  return c;
}

bool Renderer::readable(SDL_Texture* tex) const {
  auto it = texInfo_.find(tex);
  return it != texInfo_.end() && it->second.readable;
}

SDL_Surface* Renderer::softTarget() const {
  if (!keepsPixels_ || SDL_GetRenderTarget(r_)) return nullptr;
  SDL_Surface* s = headlessTarget_;
  if (!s)
    if (SDL_Window* w = SDL_RenderGetWindow(r_)) s = SDL_GetWindowSurface(w);
  // 0x?RGB in 32 bits: what our rasteriser writes.
  if (!s || !s->format || s->format->BytesPerPixel != 4 || s->format->Rmask != 0x00FF0000u ||
      s->format->Gmask != 0x0000FF00u || s->format->Bmask != 0x000000FFu || (s->pitch % 4) != 0)
    return nullptr;
  return s;
}

SDL_Texture* Renderer::makeTexture(SDL_Surface* s) {
  if (!keepsPixels_) return SDL_CreateTextureFromSurface(r_, s);
  // Streaming, so that SDL_LockTexture hands over the texels (the software renderer keeps them
  // in a plain surface and copies nothing).
  SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return SDL_CreateTextureFromSurface(r_, s);
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
  if (t && SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch) != 0) {
    SDL_DestroyTexture(t);
    t = nullptr;
  }
  if (argb != s) SDL_FreeSurface(argb);
  if (!t) return SDL_CreateTextureFromSurface(r_, s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  texInfo_[t].readable = true;
  return t;
}

bool Renderer::affine(SDL_Texture* tex, const Affine& world, const Box& b, float u0, float v0, float u1, float v1,
                      SDL_Color col) {
  if (!tex || !readable(tex) || !(inFrame_ ? softOk_ : softTarget() != nullptr)) return false;
  const Vec2 corners[4] = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  PolyVertex q[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = toPx(world.apply(corners[i]));
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return true;  // nothing to see
    q[i] = {p.x, p.y, us[i], vs[i], float(col.r), float(col.g), float(col.b), float(col.a)};
  }
  use(nullptr);  // ends the running batch: the quad keeps its place in the drawing order
  flush();
  auto sameCol = [](const SDL_Color& x, const SDL_Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  };
  if (!cmds_.empty()) {  // the quads of one texture in a row are one command, as triangles are
    Cmd& last = cmds_.back();
    if (last.isAffine && last.tex == tex && SDL_RectEquals(&last.clip, &clipPx_) && sameCol(last.col, col) &&
        last.s1 == int(src_.size())) {
      src_.insert(src_.end(), q, q + 4);
      last.s1 = int(src_.size());
      batchS0_ = last.s1;
      return true;
    }
  }
  Cmd c = pictureCmd(tex, col);
  c.isAffine = true;
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  c.texSize = float(std::max(tw, th));
  c.s0 = int(src_.size());
  src_.insert(src_.end(), q, q + 4);
  c.s1 = int(src_.size());
  batchS0_ = c.s1;
  cmds_.push_back(c);
  if (!inFrame_) flush();
  return true;
}

bool Renderer::scaled(const Cmd& c) {
  return int(c.dst.w) != c.src.w || int(c.dst.h) != c.src.h;
}

bool Renderer::drawCopy(const Cmd& c, SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& clip) {
  // SDL scales a blended picture through two temporary surfaces of its whole size; ours samples
  // the nearest texel of the clipped area only, which a moving picture does not show. A tinted
  // one SDL blends with a generic per-pixel loop, several times slower than ours.
  if (!readable(tex)) return false;
  SDL_Rect whole{0, 0, 0, 0};
  SDL_QueryTexture(tex, nullptr, nullptr, &whole.w, &whole.h);
  const SDL_Rect& s = src ? *src : whole;
  // The pixels SDL's own copy covers (it truncates the rectangle), so that nothing jumps when a
  // picture moves between the two (a fade ends).
  float x0 = float(int(c.dst.x)), y0 = float(int(c.dst.y));
  float x1 = x0 + float(std::max(int(c.dst.w), 1)), y1 = y0 + float(std::max(int(c.dst.h), 1));
  if (c.flip & SDL_FLIP_HORIZONTAL) std::swap(x0, x1);
  if (c.flip & SDL_FLIP_VERTICAL) std::swap(y0, y1);
  texQuads_.clear();
  texQuads_.push_back({{{x0, y0}, {x1, y0}, {x0, y1}}, {float(s.x), float(s.y), float(s.x + s.w), float(s.y + s.h)}});
  return drawTexels(c, tex, clip);
}

bool Renderer::drawAffine(const Cmd& c, const std::vector<PolyVertex>& src, const SDL_Rect& clip) {
  int tw = 0, th = 0;
  SDL_QueryTexture(c.tex, nullptr, nullptr, &tw, &th);
  texQuads_.clear();
  for (int i = c.s0; i + 4 <= c.s1; i += 4) {
    const PolyVertex* q = &src[size_t(i)];
    texQuads_.push_back({{{q[0].x, q[0].y}, {q[1].x, q[1].y}, {q[3].x, q[3].y}},
                         {q[0].u * float(tw), q[0].v * float(th), q[2].u * float(tw), q[2].v * float(th)}});
  }
  return drawTexels(c, c.tex, clip);
}

bool Renderer::drawTexels(const Cmd& c, SDL_Texture* tex, const SDL_Rect& clip) {
  SDL_Surface* t = softTarget();
  if (!t) return false;
  void* texels = nullptr;
  int pitch = 0, tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  SDL_RenderFlush(r_);  // what SDL still holds is drawn first
  if (SDL_LockTexture(tex, nullptr, &texels, &pitch) != 0) return false;
  bool locked = SDL_MUSTLOCK(t) && SDL_LockSurface(t) == 0;
  if (!SDL_MUSTLOCK(t) || locked) {
    soft::Rect r{0, 0, t->w, t->h};
    if (clip.w >= 0) r = {clip.x, clip.y, clip.x + clip.w, clip.y + clip.h};
    uint32_t mod = uint32_t(c.col.a) << 24 | uint32_t(c.col.r) << 16 | uint32_t(c.col.g) << 8 | c.col.b;
    for (const TexQuad& q : texQuads_)
      soft::drawParallelogram({static_cast<uint32_t*>(t->pixels), t->pitch / 4, t->w, t->h}, r,
                              {static_cast<uint32_t*>(texels), pitch / 4, tw, th}, q.p, q.uv, mod, !c.opaque);
  }
  if (locked) SDL_UnlockSurface(t);
  SDL_UnlockTexture(tex);
  return true;
}

void Renderer::flush() {
  if (int(idx_.size()) > batchI0_) {
    Cmd c;
    c.tex = batchTex_;
    c.clip = clipPx_;
    c.opaque = batchTex_ && batchOpaque_;
    c.v0 = batchV0_;
    c.v1 = int(verts_.size());
    c.i0 = batchI0_;
    c.i1 = int(idx_.size());
    c.s0 = batchS0_;
    c.s1 = int(src_.size());
    c.texSize = batchTexSize_;
    cmds_.push_back(c);
  }
  batchV0_ = int(verts_.size());
  batchI0_ = int(idx_.size());
  batchS0_ = int(src_.size());
  batchOpaque_ = opaque(batchTex_);
  if (!inFrame_ && !cmds_.empty()) {  // drawing outside a frame: at once
    bounds_.resize(cmds_.size());
    execute(cmds_, verts_, idx_, src_, bounds_, nullptr);
    cmds_.clear();
    verts_.clear();
    idx_.clear();
    src_.clear();
    batchV0_ = batchI0_ = batchS0_ = 0;
    releaseDoomed();
    lastValid_ = false;
  }
}

void Renderer::use(SDL_Texture* tex) {
  if (tex != batchTex_) {
    flush();
    batchTex_ = tex;
    int w = 0, h = 0;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    batchTexSize_ = float(std::max(w, h));
    batchOpaque_ = opaque(tex);
  }
}

bool Renderer::copy(SDL_Texture* tex, const Affine& world, const Box& b, float u0, float v0, float u1, float v1,
                    SDL_Color col) {
  if (!tex || world.b != 0 || world.c != 0) return false;
  Vec2 p0 = toPx(world.apply({b.xMin, b.yMin})), p1 = toPx(world.apply({b.xMax, b.yMax}));
  constexpr float kFar = 1e6f;  // beyond this the blitter's integer rectangles are not trusted
  for (float v : {p0.x, p0.y, p1.x, p1.y})
    if (!std::isfinite(v) || std::fabs(v) > kFar) return false;
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  float s[4] = {u0 * float(tw), v0 * float(th), u1 * float(tw), v1 * float(th)};
  for (float v : s)
    if (std::fabs(v - std::round(v)) > 0.01f) return false;  // between texels: triangles sample it
  SDL_Rect src{int(std::lround(std::min(s[0], s[2]))), int(std::lround(std::min(s[1], s[3]))),
               int(std::lround(std::fabs(s[2] - s[0]))), int(std::lround(std::fabs(s[3] - s[1])))};
  SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
  if (src.w <= 0 || src.h <= 0 || !(dst.w > 0 && dst.h > 0)) return true;  // nothing to see
  // Software: a picture one pixel larger than it is shown (a backdrop sized over the screen) loses
  // that pixel instead of being scaled: a full-screen copy with the filter costs 10 ms of a frame.
  if (keepsPixels_) {
    const int w = int(dst.w), h = int(dst.h);  // as the blitter truncates them
    if (w <= src.w && h <= src.h && src.w - w <= 1 && src.h - h <= 1) src.w = w, src.h = h;
  }
  int flip = 0;
  if ((p1.x < p0.x) != (s[2] < s[0])) flip |= SDL_FLIP_HORIZONTAL;
  if ((p1.y < p0.y) != (s[3] < s[1])) flip |= SDL_FLIP_VERTICAL;
  use(nullptr);  // ends the running batch, so that the copy keeps its place in the drawing order
  flush();
  Cmd c = pictureCmd(tex, col);
  c.isCopy = true;
  c.src = src;
  c.dst = dst;
  c.flip = flip;
  cmds_.push_back(c);
  if (!inFrame_) flush();
  return true;
}

const Renderer::Picture* Renderer::picture(const std::string& path) {
  bool wantHi = m_.hiRes();
  auto& cache = pictures_[wantHi ? 1 : 0];
  auto it = cache.find(path);
  if (it != cache.end()) {
    it->second.used = frameSerial_;
    return it->second.tex ? &it->second : nullptr;
  }
  Picture p;
  PictureRequest req = request(path);
  DecodedPicture d;
  if (!loader_.take(req, &d)) d = decodePicture(req);
  if (!d.file.empty()) {
    ++pictureLoads_;
    if (d.surface) p.tex = makeTexture(d.surface);
    SDL_FreeSurface(d.surface);
    if (p.tex) {
      p.opaque = d.opaque;
      p.alpha = d.alpha;
      texInfo_[p.tex].opaque = p.opaque;
      SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
      p.w1x = d.hi ? float(d.fileW) / 2 : float(d.fileW);
      p.h1x = d.hi ? float(d.fileH) / 2 : float(d.fileH);
    }
  }
  auto& slot = cache[path];  // a missing picture is remembered, so it is looked for once
  slot = p;
  slot.used = frameSerial_;
  return slot.tex ? &slot : nullptr;
}

void Renderer::quad(SDL_Texture* tex, const Affine& world, const Box& b, float u0, float v0, float u1, float v1,
                    Color tint) {
  if (!clips_.empty() && (clips_.back().width() <= 0 || clips_.back().height() <= 0)) return;
  SDL_Color col = toSdl(tint);
  if (copy(tex, world, b, u0, v0, u1, v1, col)) return;
  if (affine(tex, world, b, u0, v0, u1, v1, col)) return;
  use(tex);
  const Vec2 corners[4] = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  PolyVertex q[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = toPx(world.apply(corners[i]));
    q[i] = {p.x, p.y, us[i], vs[i], float(col.r), float(col.g), float(col.b), float(col.a)};
  }
  polygon(q, 4);
}

void Renderer::polygon(const PolyVertex* in, int n) {
  src_.insert(src_.end(), in, in + n);
  const Box& w = window_;
  bool inside = true;
  for (int i = 0; i < n; ++i) {
    // Written so that NaN counts as outside.
    if (!(in[i].x >= w.xMin && in[i].x <= w.xMax && in[i].y >= w.yMin && in[i].y <= w.yMax)) inside = false;
    if (!std::isfinite(in[i].x) || !std::isfinite(in[i].y)) return;
  }
  // Each of the four edges adds at most one vertex.
  PolyVertex bufA[8], bufB[8];
  const PolyVertex* poly = in;
  int count = n;
  if (!inside) {
    PolyVertex* src = bufA;
    PolyVertex* dst = bufB;
    std::copy(in, in + n, src);
    // Edge k keeps points with sign * (coordinate - bound) >= 0.
    struct Edge {
      bool vertical;
      float bound, sign;
    };
    const Edge edges[4] = {{true, w.xMin, 1}, {true, w.xMax, -1}, {false, w.yMin, 1}, {false, w.yMax, -1}};
    for (const Edge& e : edges) {
      int out = 0;
      auto dist = [&](const PolyVertex& p) { return e.sign * ((e.vertical ? p.x : p.y) - e.bound); };
      for (int i = 0; i < count; ++i) {
        const PolyVertex& p = src[i];
        const PolyVertex& q = src[(i + 1) % count];
        float dp = dist(p), dq = dist(q);
        if (dp >= 0) dst[out++] = p;
        if ((dp >= 0) != (dq >= 0)) {
          float t = dp / (dp - dq);
          PolyVertex m{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t,
                       p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
          // The cut lies on the edge exactly, whatever the rounding of t.
          (e.vertical ? m.x : m.y) = e.bound;
          dst[out++] = m;
        }
      }
      count = out;
      if (count < 3) return;
      std::swap(src, dst);
    }
    poly = src;
  }
  // Twice the signed area; nothing to draw for a degenerate polygon.
  float area = 0;
  for (int i = 0; i < count; ++i) {
    const PolyVertex& p = poly[i];
    const PolyVertex& q = poly[(i + 1) % count];
    area += p.x * q.y - q.x * p.y;
  }
  if (!(std::fabs(area) > 1e-6f)) return;
  // Textured triangles larger than the rasteriser's integer arithmetic allows are split.
  if (batchTex_ && std::fabs(area) * batchTexSize_ > kMaxAreaTexels) {
    for (int i = 1; i + 1 < count; ++i) triangle(poly[0], poly[i], poly[i + 1]);
    return;
  }
  int base = int(verts_.size()) - batchV0_;
  for (int i = 0; i < count; ++i) vertex(poly[i]);
  for (int i = 1; i + 1 < count; ++i) idx_.insert(idx_.end(), {base, base + i, base + i + 1});
}

void Renderer::vertex(const PolyVertex& p) {
  SDL_Color c{byte(p.r / 255.f), byte(p.g / 255.f), byte(p.b / 255.f), byte(p.a / 255.f)};
  if (c.a != 255) batchOpaque_ = false;
  verts_.push_back(SDL_Vertex{{p.x, p.y}, c, {p.u, p.v}});
}

void Renderer::triangle(const PolyVertex& a, const PolyVertex& b, const PolyVertex& c) {
  float area2 = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  if (area2 * batchTexSize_ > kMaxAreaTexels) {
    // Halve at the midpoint of the longest edge.
    auto len = [](const PolyVertex& p, const PolyVertex& q) { return std::hypot(q.x - p.x, q.y - p.y); };
    auto mid = [](const PolyVertex& p, const PolyVertex& q) {
      return PolyVertex{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.u + q.u) / 2, (p.v + q.v) / 2,
                        (p.r + q.r) / 2, (p.g + q.g) / 2, (p.b + q.b) / 2, (p.a + q.a) / 2};
    };
    float ab = len(a, b), bc = len(b, c), ca = len(c, a);
    if (ab >= bc && ab >= ca) {
      PolyVertex m = mid(a, b);
      triangle(a, m, c);
      triangle(m, b, c);
    } else if (bc >= ca) {
      PolyVertex m = mid(b, c);
      triangle(a, b, m);
      triangle(a, m, c);
    } else {
      PolyVertex m = mid(c, a);
      triangle(a, b, m);
      triangle(m, b, c);
    }
    return;
  }
  int base = int(verts_.size()) - batchV0_;
  vertex(a);
  vertex(b);
  vertex(c);
  idx_.insert(idx_.end(), {base, base + 1, base + 2});
}

void Renderer::image(const std::string& path, const Affine& world, const Box& local, Color tint, const Box* srcPx) {
  if (drawWhenDecoded_ && !pictures_[m_.hiRes() ? 1 : 0].count(path)) {
    // However the picture came into the tree (a new path, a sprite's sheet), it decodes on a
    // loader thread; asking again changes nothing.
    const PictureRequest req = request(path);
    loader_.request(req);
    const double wait = tint.a < 0.25f ? 0 : pictureWaitLeft_;
    const auto t0 = std::chrono::steady_clock::now();
    const bool ready = loader_.ready(req, wait);
    if (wait > 0) pictureWaitLeft_ -= std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!ready) return;  // nothing of it is drawn, so the frame that draws it redraws its place
  }
  const Picture* p = picture(path);
  if (!p) {
    missing(path, world, local, tint.a);
    return;
  }
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (srcPx && p->w1x > 0 && p->h1x > 0) {
    u0 = srcPx->xMin / p->w1x;
    v0 = srcPx->yMin / p->h1x;
    u1 = srcPx->xMax / p->w1x;
    v1 = srcPx->yMax / p->h1x;
  }
  // Fully transparent margins are left out: nothing to draw there, and nothing to redraw when
  // the picture moves (the clouds are mostly sky).
  Box b = local;
  const Box& k = p->alpha;
  if (k.width() <= 0 || k.height() <= 0) return;
  if (u1 > u0 && v1 > v0 && (k.xMin > u0 || k.yMin > v0 || k.xMax < u1 || k.yMax < v1)) {
    float a0 = std::max(u0, k.xMin), a1 = std::min(u1, k.xMax), c0 = std::max(v0, k.yMin), c1 = std::min(v1, k.yMax);
    if (a1 <= a0 || c1 <= c0) return;
    float sx = local.width() / (u1 - u0), sy = local.height() / (v1 - v0);
    b = {local.xMin + (a0 - u0) * sx, local.yMin + (c0 - v0) * sy, local.xMin + (a1 - u0) * sx, local.yMin + (c1 - v0) * sy};
    u0 = a0, u1 = a1, v0 = c0, v1 = c1;
  }
  quad(p->tex, world, b, u0, v0, u1, v1, tint);
}

void Renderer::missing(const std::string& path, const Affine& world, const Box& local, float alpha) {
  if (missingLogged_.insert(path).second) SDL_Log("picture missing: %s", path.c_str());
  triangles(world, fillPolygon(roundedOutline(local, 0, 0)), {0.92f, 0.92f, 0.92f, alpha});
  float line = std::max(1.f, std::min(local.width(), local.height()) * 0.03f);
  triangles(world, rectRing(local, line), {0.45f, 0.45f, 0.45f, alpha});
  float size = std::clamp(local.height() * 0.12f, 6.f, 18.f);
  TextRun run{"", size, path, std::max(local.width() - 2 * line, 1.f), 1};
  text(run, world, local, {0.25f, 0.25f, 0.25f, alpha});
}

void Renderer::triangles(const Affine& world, const std::vector<Vec2>& pts, Color fill) {
  if (pts.size() < 3) return;
  if (!clips_.empty() && (clips_.back().width() <= 0 || clips_.back().height() <= 0)) return;
  use(nullptr);
  SDL_Color col = toSdl(fill);
  size_t n = pts.size() - pts.size() % 3;
  for (size_t i = 0; i < n; i += 3) {
    PolyVertex t[3];
    for (size_t k = 0; k < 3; ++k) {
      Vec2 p = toPx(world.apply(pts[i + k]));
      t[k] = {p.x, p.y, 0, 0, float(col.r), float(col.g), float(col.b), float(col.a)};
    }
    polygon(t, 3);
  }
}

void Renderer::text(const TextRun& run, const Affine& world, const Box& local, Color tint) {
  if (run.text.empty() || !(run.size > 0)) return;
  // Raster at the size the text shows on screen, in steps so that a scale tween makes few rasters.
  float q = std::clamp(std::round(worldScale(world) * 4) / 4, 0.25f, 4.f);
  int px = std::max(1, int(std::lround(run.size * m_.pxPerUnit * q)));
  float k = run.size / float(px);  // local units per texel
  int wrapPx = run.wrapWidth > 0 ? std::max(1, int(run.wrapWidth / k)) : 0;
  std::string key = run.font + '\n' + std::to_string(px) + '\n' + std::to_string(wrapPx) + '\n' +
                    std::to_string(run.align) + '\n' + run.text;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextTex t;
    if (SDL_Surface* s = fonts_.renderWhite(run.font, px, run.text, wrapPx, run.align)) {
      t.tex = makeTexture(s);
      t.w = s->w;
      t.h = s->h;
      SDL_FreeSurface(s);
      if (t.tex) texInfo_[t.tex].opaque = false;
      ++textRasters_;
    }
    textLru_.push_front(key);
    t.lru = textLru_.begin();
    it = texts_.emplace(key, t).first;
    while (texts_.size() > kTextCacheMax) {
      auto old = texts_.find(textLru_.back());
      if (old->second.tex) doomed_.push_back(old->second.tex);  // this frame's commands may still use it
      texts_.erase(old);
      textLru_.pop_back();
    }
  } else if (it->second.lru != textLru_.begin()) {
    textLru_.splice(textLru_.begin(), textLru_, it->second.lru);
  }
  it->second.used = frameSerial_;
  const TextTex& t = it->second;
  if (!t.tex) return;
  float w = float(t.w) * k, h = float(t.h) * k;
  float cx = (local.xMin + local.xMax) / 2, cy = (local.yMin + local.yMax) / 2;
  float x0 = cx - w / 2;
  if (run.wrapWidth > 0 && run.align == 0) x0 = local.xMin;
  if (run.wrapWidth > 0 && run.align == 2) x0 = local.xMax - w;
  quad(t.tex, world, {x0, cy - h / 2, x0 + w, cy + h / 2}, 0, 0, 1, 1, tint);
}

void Renderer::pushClip(const Box& c) {
  Box b = c;
  if (!clips_.empty()) {
    const Box& t = clips_.back();
    b = {std::max(b.xMin, t.xMin), std::max(b.yMin, t.yMin), std::min(b.xMax, t.xMax), std::min(b.yMax, t.yMax)};
  }
  flush();
  clips_.push_back(b);
  applyClip();
}

void Renderer::popClip() {
  if (clips_.empty()) return;
  flush();
  clips_.pop_back();
  applyClip();
}

void Renderer::applyClip() {
  window_ = target_;
  clipPx_ = {0, 0, -1, -1};
  if (clips_.empty()) return;
  const Box& b = clips_.back();
  if (b.width() <= 0 || b.height() <= 0) return;  // nothing is drawn while it is empty
  Vec2 p0 = toPx({b.xMin, b.yMin}), p1 = toPx({b.xMax, b.yMax});
  SDL_Rect r{int(std::floor(p0.x)), int(std::floor(p0.y)), 0, 0};
  r.w = std::max(1, int(std::ceil(p1.x)) - r.x);
  r.h = std::max(1, int(std::ceil(p1.y)) - r.y);
  clipPx_ = r;
  window_ = {std::max(target_.xMin, float(r.x)), std::max(target_.yMin, float(r.y)),
             std::min(target_.xMax, float(r.x + r.w)), std::min(target_.yMax, float(r.y + r.h))};
}

}  // namespace eng
