#include "engine/display/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/display/display_object.h"
#include "engine/display/fonts.h"
#include "engine/display/shapes.h"

namespace eng {

namespace {

constexpr size_t kTextCacheMax = 600;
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

Renderer::Renderer(SDL_Renderer* r, Fonts& fonts, std::string resourcesDir)
    : r_(r), fonts_(fonts), res_(std::move(resourcesDir)) {
  verts_.reserve(4096);
  idx_.reserve(6144);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  targetWindow();
}

Renderer::~Renderer() { dropTextures(); }

void Renderer::dropTextures() {
  verts_.clear();
  idx_.clear();
  batchTex_ = nullptr;
  batchTexSize_ = 0;
  for (auto& cache : pictures_) {
    for (auto& [k, p] : cache)
      if (p.tex) SDL_DestroyTexture(p.tex);
    cache.clear();
  }
  for (auto& [k, t] : texts_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  texts_.clear();
  textLru_.clear();
}

void Renderer::renderTree(const DisplayObject& root, Color clear) {
  clips_.clear();
  SDL_RenderSetClipRect(r_, nullptr);
  targetWindow();
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r_, byte(clear.r), byte(clear.g), byte(clear.b), byte(clear.a));
  SDL_RenderClear(r_);
  drawCalls_ = 0;
  root.draw(*this, Affine{}, 1.f);
  flush();
  clips_.clear();
  SDL_RenderSetClipRect(r_, nullptr);
}

void Renderer::targetWindow() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0) w = m_.pixelW, h = m_.pixelH;
  target_ = {0, 0, float(w), float(h)};
  window_ = target_;
}

void Renderer::flush() {
  if (!idx_.empty())
    if (SDL_RenderGeometry(r_, batchTex_, verts_.data(), int(verts_.size()), idx_.data(), int(idx_.size())) == 0)
      ++drawCalls_;
  verts_.clear();
  idx_.clear();
}

void Renderer::use(SDL_Texture* tex) {
  if (tex != batchTex_) {
    flush();
    batchTex_ = tex;
    int w = 0, h = 0;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    batchTexSize_ = float(std::max(w, h));
  }
}

const Renderer::Picture* Renderer::picture(const std::string& path) {
  bool wantHi = m_.hiRes();
  auto& cache = pictures_[wantHi ? 1 : 0];
  auto it = cache.find(path);
  if (it != cache.end()) return it->second.tex ? &it->second : nullptr;
  Picture p;
  bool hi = false;
  std::string file = resolvePicture(res_, path, wantHi, &hi);
  if (!file.empty()) {
    p.tex = IMG_LoadTexture(r_, file.c_str());
    ++pictureLoads_;
    if (p.tex) {
      int w = 0, h = 0;
      SDL_QueryTexture(p.tex, nullptr, nullptr, &w, &h);
      SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(p.tex, SDL_ScaleModeLinear);
      p.w1x = hi ? float(w) / 2 : float(w);
      p.h1x = hi ? float(h) / 2 : float(h);
    } else {
      SDL_Log("picture %s cannot be read: %s", file.c_str(), IMG_GetError());
    }
  }
  auto& slot = cache[path];  // a missing picture is remembered, so it is looked for once
  slot = p;
  return slot.tex ? &slot : nullptr;
}

void Renderer::quad(SDL_Texture* tex, const Affine& world, const Box& b, float u0, float v0, float u1, float v1,
                    Color tint) {
  if (!clips_.empty() && (clips_.back().width() <= 0 || clips_.back().height() <= 0)) return;
  use(tex);
  SDL_Color col = toSdl(tint);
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
  int base = int(verts_.size());
  for (int i = 0; i < count; ++i) vertex(poly[i]);
  for (int i = 1; i + 1 < count; ++i) idx_.insert(idx_.end(), {base, base + i, base + i + 1});
}

void Renderer::vertex(const PolyVertex& p) {
  SDL_Color c{byte(p.r / 255.f), byte(p.g / 255.f), byte(p.b / 255.f), byte(p.a / 255.f)};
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
  int base = int(verts_.size());
  vertex(a);
  vertex(b);
  vertex(c);
  idx_.insert(idx_.end(), {base, base + 1, base + 2});
}

void Renderer::image(const std::string& path, const Affine& world, const Box& local, Color tint, const Box* srcPx) {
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
  quad(p->tex, world, local, u0, v0, u1, v1, tint);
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
      t.tex = SDL_CreateTextureFromSurface(r_, s);
      t.w = s->w;
      t.h = s->h;
      SDL_FreeSurface(s);
      if (t.tex) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
      ++textRasters_;
    }
    textLru_.push_front(key);
    t.lru = textLru_.begin();
    it = texts_.emplace(key, t).first;
    while (texts_.size() > kTextCacheMax) {
      auto old = texts_.find(textLru_.back());
      if (old->second.tex == batchTex_) flush();
      if (old->second.tex) SDL_DestroyTexture(old->second.tex);
      texts_.erase(old);
      textLru_.pop_back();
    }
  } else if (it->second.lru != textLru_.begin()) {
    textLru_.splice(textLru_.begin(), textLru_, it->second.lru);
  }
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
  if (clips_.empty()) {
    SDL_RenderSetClipRect(r_, nullptr);
    return;
  }
  const Box& b = clips_.back();
  if (b.width() <= 0 || b.height() <= 0) return;  // nothing is drawn while it is empty
  Vec2 p0 = toPx({b.xMin, b.yMin}), p1 = toPx({b.xMax, b.yMax});
  SDL_Rect r{int(std::floor(p0.x)), int(std::floor(p0.y)), 0, 0};
  r.w = std::max(1, int(std::ceil(p1.x)) - r.x);
  r.h = std::max(1, int(std::ceil(p1.y)) - r.y);
  SDL_RenderSetClipRect(r_, &r);
  window_ = {std::max(target_.xMin, float(r.x)), std::max(target_.yMin, float(r.y)),
             std::min(target_.xMax, float(r.x + r.w)), std::min(target_.yMax, float(r.y + r.h))};
}

}  // namespace eng
