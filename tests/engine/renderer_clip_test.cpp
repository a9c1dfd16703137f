// Quads that overhang the target: rotated, scaled and full-screen pictures and shapes on SDL's
// software renderer. Under the sanitizer build a read out of bounds fails the run; the pixels are
// compared with the same quad drawn whole onto a larger target.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/display/fonts.h"
#include "engine/display/renderer.h"
#include "engine/display/shapes.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A software target of its own, with a smooth two-way gradient picture to draw from.
class Target {
 public:
  Target(int w, int h, const fs::path& dir) {
    s_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    r_ = SDL_CreateSoftwareRenderer(s_);
    renderer_ = std::make_unique<Renderer>(r_, fonts_, dir.string());
    Metrics m;
    m.contentW = m.visibleW = float(w);
    m.contentH = m.visibleH = float(h);
    m.pixelW = w;
    m.pixelH = h;
    renderer_->setMetrics(m);
  }
  ~Target() {
    renderer_.reset();
    SDL_DestroyRenderer(r_);
    SDL_FreeSurface(s_);
  }
  Renderer& renderer() { return *renderer_; }
  SDL_Renderer* sdl() { return r_; }
  void clear() {
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
  }
  // RGB at a pixel, -1 outside.
  std::array<int, 3> at(int x, int y) const {
    if (x < 0 || y < 0 || x >= s_->w || y >= s_->h) return {-1, -1, -1};
    Uint32 px = static_cast<const Uint32*>(s_->pixels)[y * (s_->pitch / 4) + x];
    return {int((px >> 16) & 255), int((px >> 8) & 255), int(px & 255)};
  }

 private:
  SDL_Surface* s_ = nullptr;
  SDL_Renderer* r_ = nullptr;
  Fonts fonts_;
  std::unique_ptr<Renderer> renderer_;
};

class RendererClip : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pellux_clip_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    SDL_Surface* g = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(g, nullptr);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        static_cast<Uint32*>(g->pixels)[y * (g->pitch / 4) + x] = 0xff000000u | Uint32(x) << 16 | Uint32(y) << 8 | 128u;
    ASSERT_EQ(IMG_SavePNG(g, (dir_ / "grad.png").c_str()), 0);
    SDL_FreeSurface(g);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

struct Case {
  const char* what;
  float x, y, rotation, scale;
  float w, h;  // the quad's local size, centred on (x, y)
};

// Full-screen rocks of a degree either way, strong zooms, a quad far off to one side and one so large
// that its corners lie many screens away.
const Case kCases[] = {
    {"full screen, +1 degree", 600, 400, 1, 1, 1240, 840},
    {"full screen, -1 degree", 600, 400, -1, 1, 1240, 840},
    {"full screen exactly", 600, 400, 0, 1, 1200, 800},
    {"zoomed 3x and turned 30", 600, 400, 30, 3, 1200, 800},
    {"half off the left edge, turned 45", 0, 400, 45, 1, 500, 500},
    {"over the bottom right corner, turned -10", 1150, 780, -10, 2, 300, 200},
    {"huge, turned 0.5", 600, 400, 0.5f, 40, 1200, 800},
    {"mirrored and turned 1", 600, 400, 1, -1.05f, 1200, 800},
};

TEST_F(RendererClip, OverhangingPicturesAndShapesDrawSafely) {
  Target t(1200, 800, dir_);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Affine m = Affine::fromTRS(c.x, c.y, c.rotation, c.scale, std::fabs(c.scale));
    Box b{-c.w / 2, -c.h / 2, c.w / 2, c.h / 2};
    t.clear();
    t.renderer().image("grad.png", m, b, {1, 1, 1, 1});
    t.renderer().flush();
    // The picture's middle shows at its centre.
    int cx = std::clamp(int(c.x), 0, 1199), cy = std::clamp(int(c.y), 0, 799);
    EXPECT_NEAR(t.at(cx, cy)[2], 128, 3) << "at " << cx << "," << cy;
    t.renderer().triangles(m, fillPolygon(roundedOutline(b, 0, 0)), {0, 1, 0, 0.5f});
    t.renderer().flush();
    // Inside a clip rectangle as well.
    t.renderer().pushClip({100, 100, 700, 500});
    t.renderer().image("grad.png", m, b, {1, 1, 1, 1});
    t.renderer().popClip();
    t.renderer().flush();
  }
}

TEST_F(RendererClip, ClippedPictureMatchesTheWholeOne) {
  // The reference target is large enough to hold each quad whole; ours is its middle part.
  constexpr int kPad = 700;
  Target small(1200, 800, dir_);
  Target large(1200 + 2 * kPad, 800 + 2 * kPad, dir_);
  SDL_Texture* tex = IMG_LoadTexture(large.sdl(), (dir_ / "grad.png").c_str());
  ASSERT_NE(tex, nullptr);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  const Case cases[] = {
      {"full screen, +1 degree", 600, 400, 1, 1, 1240, 840},
      {"full screen, -1 degree", 600, 400, -1, 1, 1240, 840},
      {"turned 30 over the top edge", 300, 50, 30, 1.5f, 400, 300},
      {"turned -60 over the right edge", 1180, 500, -60, 1, 500, 260},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Affine m = Affine::fromTRS(c.x, c.y, c.rotation, c.scale, c.scale);
    Box b{-c.w / 2, -c.h / 2, c.w / 2, c.h / 2};
    small.clear();
    small.renderer().image("grad.png", m, b, {1, 1, 1, 1});
    small.renderer().flush();

    large.clear();
    const Vec2 corners[4] = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      Vec2 p = m.apply(corners[i]);
      ASSERT_TRUE(p.x > -kPad && p.y > -kPad && p.x < 1200 + kPad && p.y < 800 + kPad) << "reference must hold it";
      v[i] = {{p.x + kPad, p.y + kPad}, {255, 255, 255, 255}, {us[i], vs[i]}};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(SDL_RenderGeometry(large.sdl(), tex, v, 4, idx, 6), 0) << SDL_GetError();

    int compared = 0, off = 0, drawn = 0;
    for (int y = 0; y < 800; y += 7)
      for (int x = 0; x < 1200; x += 7) {
        auto a = small.at(x, y), r = large.at(x + kPad, y + kPad);
        ++compared;
        if (r[2] > 0) ++drawn;
        if (std::abs(a[0] - r[0]) > 8 || std::abs(a[1] - r[1]) > 8 || std::abs(a[2] - r[2]) > 8) ++off;
      }
    EXPECT_GT(drawn, 100);
    // Edge pixels may round the other way; the picture itself must agree.
    EXPECT_LE(off, compared / 200) << off << " of " << compared << " sampled pixels differ";
  }
  SDL_DestroyTexture(tex);
}

}  // namespace
}  // namespace eng
