// Quads that overhang or cover the target: rotated, scaled and full-screen pictures and shapes on
// SDL's software renderer. Under the sanitizer build a read out of bounds fails the run; the pixels are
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

// A software target of its own, with a smooth two-way gradient picture to draw from. `ours`: turned
// pictures go through our rasteriser (the renderer is told the target), else through SDL's.
class Target {
 public:
  Target(int w, int h, const fs::path& dir, bool ours) {
    s_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    r_ = SDL_CreateSoftwareRenderer(s_);
    renderer_ = std::make_unique<Renderer>(r_, fonts_, dir.string(), ours ? s_ : nullptr);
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
    // Larger than the target, as full-screen backdrops are: SDL's own arithmetic overflows on
    // those when one triangle covers much of the target.
    constexpr int kW = 1440, kH = 960;
    SDL_Surface* g = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(g, nullptr);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        static_cast<Uint32*>(g->pixels)[y * (g->pitch / 4) + x] =
            0xff000000u | Uint32(x * 255 / (kW - 1)) << 16 | Uint32(y * 255 / (kH - 1)) << 8 | 128u;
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
  for (bool ours : {false, true})
  for (const Case& c : kCases) {
    Target t(1200, 800, dir_, ours);
    SCOPED_TRACE(std::string(c.what) + (ours ? ", our rasteriser" : ", SDL's"));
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

TEST_F(RendererClip, ClippedAndSplitPicturesShowTheTextureWhereItBelongs) {
  // The gradient is linear, so each pixel's colour follows from where it lies in the quad.
  const Case cases[] = {
      {"full screen, +1 degree", 600, 400, 1, 1, 1240, 840},
      {"full screen, -1 degree", 600, 400, -1, 1, 1240, 840},
      {"full screen exactly", 600, 400, 0, 1, 1200, 800},
      {"turned 30 over the top edge", 300, 50, 30, 1.5f, 400, 300},
      {"turned -60 over the right edge", 1180, 500, -60, 1, 500, 260},
  };
  for (bool ours : {false, true})
  for (const Case& c : cases) {
    Target t(1200, 800, dir_, ours);
    SCOPED_TRACE(std::string(c.what) + (ours ? ", our rasteriser" : ", SDL's"));
    Affine m = Affine::fromTRS(c.x, c.y, c.rotation, c.scale, c.scale);
    Affine inv = m.inverse();
    Box b{-c.w / 2, -c.h / 2, c.w / 2, c.h / 2};
    t.clear();
    t.renderer().image("grad.png", m, b, {1, 1, 1, 1});
    t.renderer().flush();
    int compared = 0, off = 0;
    constexpr float kEdge = 2;  // pixels this close to the quad's edge may go either way
    for (int y = 0; y < 800; y += 7)
      for (int x = 0; x < 1200; x += 7) {
        Vec2 l = inv.apply({x + 0.5f, y + 0.5f});
        float edge = std::min({l.x - b.xMin, b.xMax - l.x, l.y - b.yMin, b.yMax - l.y}) * c.scale;
        if (std::fabs(edge) < kEdge) continue;
        std::array<int, 3> want = {0, 0, 0};
        if (edge > 0)
          want = {int(std::lround((l.x - b.xMin) / b.width() * 255)), int(std::lround((l.y - b.yMin) / b.height() * 255)),
                  128};
        auto got = t.at(x, y);
        ++compared;
        if (std::abs(got[0] - want[0]) > 6 || std::abs(got[1] - want[1]) > 6 || std::abs(got[2] - want[2]) > 6) ++off;
      }
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(off, 0) << off << " of " << compared << " sampled pixels differ";
  }
}

TEST_F(RendererClip, APictureAPixelLargerThanShownKeepsEveryTexelInPlace) {
  // A one-pixel checkerboard a pixel over the screen each way, as backdrops are made: scaled down,
  // a column and a row would drop out (or blur) and the pattern would break from there on.
  constexpr int kW = 1201, kH = 801;
  SDL_Surface* c = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(c, nullptr);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      static_cast<Uint32*>(c->pixels)[y * (c->pitch / 4) + x] = (x + y) % 2 ? 0xffffffffu : 0xff000000u;
  ASSERT_EQ(IMG_SavePNG(c, (dir_ / "checker.png").c_str()), 0);
  SDL_FreeSurface(c);
  for (bool ours : {false, true})
    for (float alpha : {1.f, 0.5f}) {
      SCOPED_TRACE(std::string(ours ? "our rasteriser" : "SDL's") + ", alpha " + std::to_string(alpha));
      Target t(1200, 800, dir_, ours);
      t.clear();
      t.renderer().image("checker.png", Affine{}, Box{0, 0, 1200, 800}, {1, 1, 1, alpha});
      t.renderer().flush();
      const int white = int(std::lround(255 * alpha));
      int off = 0;
      for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1200; ++x) off += std::abs(t.at(x, y)[0] - ((x + y) % 2 ? white : 0)) > 3;
      EXPECT_EQ(off, 0);
    }
}

}  // namespace
}  // namespace eng
