// Our software rasteriser for turned and scaled pictures: where texels land, how they blend, and
// that a clipped redraw gives each pixel exactly what a whole draw gives it.
#include "engine/display/soft_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace eng::soft {
namespace {

struct Buffer {
  std::vector<uint32_t> px;
  int w, h;
  Buffer(int w_, int h_, uint32_t fill) : px(size_t(w_) * size_t(h_), fill), w(w_), h(h_) {}
  Pixels pixels() { return {px.data(), w, w, h}; }
  uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// Every texel different: its coordinates in red and green, full alpha.
Buffer texture(int w, int h) {
  Buffer t(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.px[size_t(y * w + x)] = 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8;
  return t;
}

constexpr uint32_t kWhite = 0xFFFFFFFFu;

TEST(SoftRaster, TexelsLandWhereTheCornersSay) {
  Buffer tex = texture(8, 6);
  struct Case {
    const char* what;
    float p[3][2];
    float uv[4];
    Rect covered;  // the pixels drawn
    // the texel expected at a pixel inside
    int (*u)(int x, int y);
    int (*v)(int x, int y);
  };
  const Case cases[] = {
      {"upright, one to one", {{10, 20}, {18, 20}, {10, 26}}, {0, 0, 8, 6}, {10, 20, 18, 26},
       [](int x, int) { return x - 10; }, [](int, int y) { return y - 20; }},
      {"twice the size", {{0, 0}, {16, 0}, {0, 12}}, {0, 0, 8, 6}, {0, 0, 16, 12}, [](int x, int) { return x / 2; },
       [](int, int y) { return y / 2; }},
      {"mirrored left to right", {{18, 20}, {10, 20}, {18, 26}}, {0, 0, 8, 6}, {10, 20, 18, 26},
       [](int x, int) { return 17 - x; }, [](int, int y) { return y - 20; }},
      {"a quarter turn", {{30, 10}, {30, 18}, {24, 10}}, {0, 0, 8, 6}, {24, 10, 30, 18},
       [](int, int y) { return y - 10; }, [](int x, int) { return 29 - x; }},
      {"part of the texture", {{5, 5}, {8, 5}, {5, 7}}, {4, 2, 7, 4}, {5, 5, 8, 7}, [](int x, int) { return x - 1; },
       [](int, int y) { return y - 3; }},
      // A fifth of a pixel off, so that no pixel centre falls on a texel edge.
      {"11 / 8 the width, upright", {{3.2f, 4}, {14.2f, 4}, {3.2f, 10}}, {0, 0, 8, 6}, {3, 4, 14, 10},
       [](int x, int) { return int((x + 0.5 - 3.2) * 8 / 11); }, [](int, int y) { return y - 4; }},
      {"mirrored and shrunk", {{30.2f, 2}, {25.2f, 2}, {30.2f, 8}}, {0, 0, 8, 6}, {25, 2, 30, 8},
       [](int x, int) { return int((30.2 - x - 0.5) * 8 / 5); }, [](int, int y) { return y - 2; }},
  };
  // Blended or not, opaque texels land alike (the blended path reads an upright row its own way).
  for (bool blend : {false, true})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (blend ? ", blended" : ""));
    Buffer dst(40, 30, 0);
    drawParallelogram(dst.pixels(), {0, 0, 40, 30}, tex.pixels(), c.p, c.uv, kWhite, blend);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        bool inside = x >= c.covered.x0 && x < c.covered.x1 && y >= c.covered.y0 && y < c.covered.y1;
        uint32_t want = inside ? 0xFF000000u | uint32_t(c.u(x, y)) << 16 | uint32_t(c.v(x, y)) << 8 : 0;
        ASSERT_EQ(dst.at(x, y), want) << "at " << x << "," << y;
      }
  }
}

TEST(SoftRaster, BlendsAndTintsAsSdlDoes) {
  // One texel, drawn over a grey pixel.
  struct Case {
    uint32_t texel, mod;
    bool blend;
    uint32_t want;
  };
  const Case cases[] = {
      {0xFFFF0000u, kWhite, true, 0xFFFF0000u},        // opaque covers
      {0x00FF0000u, kWhite, true, 0xFF808080u},        // clear leaves it
      {0x80FF0000u, kWhite, true, 0xFFBF4040u},        // half way
      {0xFFFFFFFFu, 0x80FF0000u, true, 0xFFBF4040u},   // the tint's alpha and colour
      {0x80FF0000u, kWhite, false, 0x80FF0000u},       // no blending: written as it is
  };
  for (const Case& c : cases) {
    Buffer tex(1, 1, c.texel), dst(4, 4, 0xFF808080u);
    const float p[3][2] = {{0, 0}, {4, 0}, {0, 4}};
    const float uv[4] = {0, 0, 1, 1};
    drawParallelogram(dst.pixels(), {0, 0, 4, 4}, tex.pixels(), p, uv, c.mod, c.blend);
    for (int i = 0; i < 16; ++i) {
      uint32_t got = dst.px[size_t(i)];
      for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(int((got >> shift) & 255), int((c.want >> shift) & 255), 1) << std::hex << c.texel << " " << c.mod;
    }
  }
}

TEST(SoftRaster, AClippedDrawMatchesTheWholeDrawInsideTheClip) {
  Buffer tex = texture(37, 23);
  for (auto& t : tex.px) t = (t & 0x00FFFFFFu) | (t & 0x1F0000u) << 11;  // alphas of every kind
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-60, 260), ang(-3.2f, 3.2f), size(5, 150);
  for (int round = 0; round < 40; ++round) {
    float cx = pos(rng), cy = pos(rng), a = ang(rng), w = size(rng), h = size(rng);
    if (round < 4) a = round % 2 ? 3.14159265f : 0;  // upright and upside down: rows read their own way
    float ux = std::cos(a), uy = std::sin(a);
    const float p[3][2] = {{cx, cy}, {cx + ux * w, cy + uy * w}, {cx - uy * h, cy + ux * h}};
    const float uv[4] = {1, 2, 36, 21};
    Buffer whole(200, 150, 0xFF204060u);
    drawParallelogram(whole.pixels(), {0, 0, 200, 150}, tex.pixels(), p, uv, 0xC0FFA0FFu, true);
    for (Rect clip : {Rect{13, 7, 71, 99}, Rect{100, 0, 200, 150}, Rect{50, 60, 51, 61}}) {
      Buffer part(200, 150, 0xFF204060u);
      drawParallelogram(part.pixels(), clip, tex.pixels(), p, uv, 0xC0FFA0FFu, true);
      for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
          bool inside = x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1;
          ASSERT_EQ(part.at(x, y), inside ? whole.at(x, y) : 0xFF204060u) << "round " << round << " at " << x << "," << y;
        }
    }
  }
}

TEST(SoftRaster, DegenerateAndFarAwayShapesDrawNothingAndStayInBounds) {
  Buffer tex = texture(4, 4);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float shapes[][3][2] = {
      {{5, 5}, {5, 5}, {5, 5}},                 // a point
      {{0, 0}, {10, 10}, {20, 20}},             // a line
      {{nan, 0}, {10, 0}, {0, 10}},             // not a number
      {{0, 0}, {inf, 0}, {0, 10}},              // infinite
      {{1e9f, 1e9f}, {1e9f + 5, 1e9f}, {1e9f, 1e9f + 5}},  // far off
      {{-1e7f, -1e7f}, {1e7f, -1e7f}, {-1e7f, 1e7f}},      // covers everything, hugely
      {{0, 0}, {0.001f, 0}, {0, 0.001f}},       // far below a pixel
  };
  const float uv[4] = {0, 0, 4, 4};
  for (const auto& p : shapes) {
    Buffer dst(16, 16, 0);
    drawParallelogram(dst.pixels(), {-5, -5, 100, 100}, tex.pixels(), p, uv, kWhite, false);
    for (uint32_t px : dst.px) EXPECT_TRUE(px == 0 || (px >> 24) == 0xFF);  // only texels were written
  }
}

}  // namespace
}  // namespace eng::soft
