#include "engine/display/soft_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::soft {

namespace {

constexpr double kOne = 4294967296.0;  // texel coordinates step in 32.32 fixed point
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// x / 255 rounded, for two 16-bit lanes at once (bits 0-15 and 16-31).
inline uint32_t div255x2(uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline uint32_t modulate(uint32_t c, uint32_t mod) {
  uint32_t rb = div255x2((c & 0xFFu) * (mod & 0xFFu) | (((c >> 16) & 0xFFu) * ((mod >> 16) & 0xFFu)) << 16);
  uint32_t ga = div255x2(((c >> 8) & 0xFFu) * ((mod >> 8) & 0xFFu) | ((c >> 24) * (mod >> 24)) << 16);
  return rb | ga << 8;
}

// SDL's "blend": rgb = src * a + dst * (1 - a), alpha = a + dst alpha * (1 - a).
inline uint32_t over(uint32_t s, uint32_t d) {
  uint32_t a = s >> 24, ia = 255 - a;
  uint32_t rb = div255x2((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia);
  uint32_t g = div255x2(((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia);
  uint32_t da = a + div255x2((d >> 24) * ia);
  return da << 24 | g << 8 | rb;
}

// Narrows [lo, hi) to where 0 <= a + b * c < 1.
void within(double a, double b, double& lo, double& hi) {
  if (b > 1e-12) {
    lo = std::max(lo, -a / b);
    hi = std::min(hi, (1 - a) / b);
  } else if (b < -1e-12) {
    lo = std::max(lo, (1 - a) / b);
    hi = std::min(hi, -a / b);
  } else if (!(a >= 0 && a < 1)) {
    hi = lo;
  }
}

struct Span {
  int64_t u, v, du, dv;
  int uMin, uMax, vMin, vMax;
  uint32_t texel(const Pixels& src) const {
    int ui = std::clamp(int(u >> 32), uMin, uMax), vi = std::clamp(int(v >> 32), vMin, vMax);
    return src.px[size_t(vi) * size_t(src.pitch) + size_t(ui)];
  }
  void step() {
    u += du;
    v += dv;
  }
};

template <bool Mod, bool Blend>
void spanScalar(uint32_t* d, int x0, int x1, const Pixels& src, Span& s, uint32_t mod) {
  for (int x = x0; x < x1; ++x, s.step()) {
    uint32_t c = s.texel(src);
    if constexpr (Mod) c = modulate(c, mod);
    if constexpr (Blend) {
      uint32_t a = c >> 24;
      if (a == 255)
        d[x] = c;
      else if (a != 0)
        d[x] = over(c, d[x]);
    } else {
      d[x] = c;
    }
  }
}

#if defined(__SSE2__)
// x / 255 rounded, in 16-bit lanes.
inline __m128i div255(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels in 16-bit lanes (b g r a b g r a), tinted by `mod16`, over `d`.
template <bool Mod>
inline __m128i blend2(__m128i s, __m128i d, __m128i mod16) {
  if constexpr (Mod) s = div255(_mm_mullo_epi16(s, mod16));
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);  // each pixel's alpha in all four
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  // rgb: s * a + d * (255 - a); alpha: s * 255 + d * (255 - a)
  __m128i ka = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, _mm_set1_epi16(255)));
  __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return div255(_mm_add_epi16(_mm_mullo_epi16(s, ka), _mm_mullo_epi16(d, ia)));
}

// Four texels into one register without a trip through memory: four narrow stores read back as one
// wide load stall the pipeline for a dozen cycles.
inline __m128i vector4(const uint32_t t[4]) { return _mm_set_epi32(int(t[3]), int(t[2]), int(t[1]), int(t[0])); }

// `cols` (upright rows): the texel column of each pixel from x0 on, clamped already.
template <bool Mod>
void spanBlend(uint32_t* d, int x0, int x1, const Pixels& src, Span& s, uint32_t mod, const int32_t* cols) {
  const __m128i zero = _mm_setzero_si128();
  __m128i mod16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(mod)), zero);
  // Upright and at its own size (a fading backdrop), a row's texels lie side by side.
  const uint32_t* run = nullptr;
  const uint32_t* row = nullptr;  // upright: one row of texels
  if (s.dv == 0) {
    row = src.px + size_t(std::clamp(int(s.v >> 32), s.vMin, s.vMax)) * size_t(src.pitch);
    int ui = int(s.u >> 32);
    if (s.du == (int64_t(1) << 32) && ui >= s.uMin && ui + (x1 - x0) - 1 <= s.uMax) run = row + ui - x0;
  }
  int x = x0;
  for (; x + 4 <= x1; x += 4) {
    __m128i sv;
    if (run) {
      sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + x));
    } else if (cols) {
      const int32_t* k = cols + (x - x0);
      sv = _mm_set_epi32(int(row[k[3]]), int(row[k[2]]), int(row[k[1]]), int(row[k[0]]));
    } else {
      // Turned: texels move along a line, so the four lie inside the texture when the first and the
      // last do, and need no clamping one by one.
      const int64_t u3 = s.u + 3 * s.du, v3 = s.v + 3 * s.dv;
      const int ua = int(s.u >> 32), ub = int(u3 >> 32), va = int(s.v >> 32), vb = int(v3 >> 32);
      if (std::min(ua, ub) >= s.uMin && std::max(ua, ub) <= s.uMax && std::min(va, vb) >= s.vMin &&
          std::max(va, vb) <= s.vMax) {
        const uint32_t* px = src.px;
        const size_t pitch = size_t(src.pitch);
        auto at = [&](int k) { return int(px[size_t((s.v + k * s.dv) >> 32) * pitch + size_t((s.u + k * s.du) >> 32)]); };
        sv = _mm_set_epi32(at(3), at(2), at(1), at(0));
        s.u += 4 * s.du;
        s.v += 4 * s.dv;
      } else {
        uint32_t t[4];
        for (uint32_t& c : t) {
          c = s.texel(src);
          s.step();
        }
        sv = vector4(t);
      }
    }
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi32(sv, 24), zero)) & 0x1111) == 0x1111) continue;  // all clear
    if (!Mod) {
      if ((_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi32(sv, 24), _mm_set1_epi32(255))) & 0x1111) == 0x1111) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sv);
        continue;
      }
    }
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    __m128i lo = blend2<Mod>(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), mod16);
    __m128i hi = blend2<Mod>(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), mod16);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
  }
  if (run) s.u += int64_t(x - x0) << 32;
  if (cols && !run) s.u += int64_t(x - x0) * s.du;
  spanScalar<Mod, true>(d, x, x1, src, s, mod);
}
#endif

template <bool Mod, bool Blend>
void span(uint32_t* d, int x0, int x1, const Pixels& src, Span& s, uint32_t mod, const int32_t* cols) {
#if defined(__SSE2__)
  if constexpr (Blend) {
    spanBlend<Mod>(d, x0, x1, src, s, mod, cols);
    return;
  }
#endif
  (void)cols;
  spanScalar<Mod, Blend>(d, x0, x1, src, s, mod);
}

}  // namespace

void drawParallelogram(const Pixels& dst, Rect clip, const Pixels& src, const float p[3][2], const float uv[4],
                       uint32_t mod, bool blend) {
  if (!dst.px || !src.px || src.w <= 0 || src.h <= 0) return;
  clip = {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, dst.w), std::min(clip.y1, dst.h)};
  if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
  double ox = p[0][0], oy = p[0][1];
  double ax = double(p[1][0]) - ox, ay = double(p[1][1]) - oy;
  double bx = double(p[2][0]) - ox, by = double(p[2][1]) - oy;
  double det = ax * by - ay * bx;
  if (!std::isfinite(det) || std::fabs(det) < 1e-9) return;
  // A pixel centre (cx, cy) sits at s along p0->p1 and t along p0->p2.
  double sx = by / det, sy = -bx / det, tx = -ay / det, ty = ax / det;
  double s00 = -(ox * sx + oy * sy), t00 = -(ox * tx + oy * ty);
  double yLo = std::min({oy, oy + ay, oy + by, oy + ay + by}), yHi = std::max({oy, oy + ay, oy + by, oy + ay + by});
  int y0 = std::max(clip.y0, int(std::clamp(std::floor(yLo), -1.0, 1e8)));
  int y1 = std::min(clip.y1, int(std::clamp(std::ceil(yHi), -1.0, 1e8)));
  double du = double(uv[2]) - uv[0], dv = double(uv[3]) - uv[1];
  auto texels = [](double a, double b, int n, int& lo, int& hi) {
    lo = std::clamp(int(std::floor(std::min(a, b))), 0, n - 1);
    hi = std::clamp(int(std::ceil(std::max(a, b))) - 1, lo, n - 1);
  };
  int uMin, uMax, vMin, vMax;
  texels(uv[0], uv[2], src.w, uMin, uMax);
  texels(uv[1], uv[3], src.h, vMin, vMax);
  // Thousands of texels to a pixel: too small to see, and past what the fixed point holds.
  if (!(std::fabs(du * sx) < 1e4 && std::fabs(dv * tx) < 1e4)) return;
  int64_t duDx = std::llround(du * sx * kOne), dvDx = std::llround(dv * tx * kOne);
  bool mod_ = mod != kWhite;
  // Upright (a pulse, a scaled fade): every row whose span starts alike reads the same columns, so
  // they are worked out once rather than stepped and clamped pixel by pixel in each row.
  std::vector<int32_t> cols;
  int colsXa = 0, colsXb = 0;
  int64_t colsU = 0;
  for (int y = y0; y < y1; ++y) {
    double cy = y + 0.5;
    double sr = s00 + sy * cy, tr = t00 + ty * cy;  // at cx = 0
    double lo = clip.x0 - 1.0, hi = clip.x1 + 1.0;
    within(sr, sx, lo, hi);
    within(tr, tx, lo, hi);
    if (!(lo < hi)) continue;  // also when NaN
    int xa = std::max(clip.x0, int(std::ceil(lo - 0.5))), xb = std::min(clip.x1, int(std::ceil(hi - 0.5)));
    if (xa >= xb) continue;
    // Fixed from the row alone, so that where the span starts does not change a texel.
    int64_t u = std::llround((uv[0] + du * (sr + sx * 0.5)) * kOne) + int64_t(xa) * duDx;
    int64_t v = std::llround((uv[1] + dv * (tr + tx * 0.5)) * kOne) + int64_t(xa) * dvDx;
    uint32_t* row = dst.px + size_t(y) * size_t(dst.pitch);
    Span sp{u, v, duDx, dvDx, uMin, uMax, vMin, vMax};
    const int32_t* c = nullptr;
    if (blend && dvDx == 0) {
      if (cols.empty() || xa != colsXa || xb != colsXb || u != colsU) {
        cols.resize(size_t(xb - xa));
        int64_t uu = u;
        for (auto& k : cols) k = std::clamp(int(uu >> 32), uMin, uMax), uu += duDx;
        colsXa = xa, colsXb = xb, colsU = u;
      }
      c = cols.data();
    }
    if (mod_) {
      if (blend)
        span<true, true>(row, xa, xb, src, sp, mod, c);
      else
        span<true, false>(row, xa, xb, src, sp, mod, c);
    } else if (blend) {
      span<false, true>(row, xa, xb, src, sp, mod, c);
    } else {
      span<false, false>(row, xa, xb, src, sp, mod, c);
    }
  }
}

}  // namespace eng::soft
