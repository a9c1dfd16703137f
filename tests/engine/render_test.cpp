/*
 * Draws scenes, saves them as a picture and samples single pixels to see whether shapes, images
 * and text land where the content coordinates say. The default 1200 x 800 output has one pixel per
 * unit, so positions in the scene can be used directly as pixel positions; with other sizes they
 * are first shifted by the origin and multiplied by the scale. Further tests read the renderer's
 * counters to show that textures, text rasters and draw calls are reused, and measure text without
 * drawing it.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>

#include "engine/display/fonts.h"
#include "engine/display/image.h"
#include "engine/display/renderer.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/testing/harness.h"

namespace eng {
namespace {

using testing::Harness;
using testing::HarnessOpts;

struct Rgb {
  int r, g, b;
};

// A snapshot read back for sampling, in device pixels.
class Shot {
 public:
  // Renders the scene as it is now; later changes need a new Shot. The surface is converted to
  // RGBA32 so that bytes 0 to 2 of a pixel are red, green and blue whatever format the file loads
  // as.
  explicit Shot(Harness& h) {
    path_ = h.documents() + "/shot.png";
    EXPECT_TRUE(h.snapshot(path_));
    SDL_Surface* s = IMG_Load(path_.c_str());
    EXPECT_NE(s, nullptr) << IMG_GetError();
    if (s) s_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
  }
  ~Shot() { SDL_FreeSurface(s_); }
  int w() const { return s_ ? s_->w : 0; }
  int h() const { return s_ ? s_->h : 0; }
  Rgb at(int x, int y) const {
    // Points outside the picture, or a failed load, read as -1 in each channel.
    if (!s_ || x < 0 || y < 0 || x >= s_->w || y >= s_->h) return {-1, -1, -1};
    // Rows are pitch bytes apart, which may be more than 4 times the width.
    auto* p = static_cast<const Uint8*>(s_->pixels) + y * s_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  int countNonBlack(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Rgb c = at(x, y);
        // The threshold skips black and very faint edge pixels: (20, 20, 20) sums to 60 and is not
        // counted. Points outside sum to -3 and count as black too.
        if (c.r + c.g + c.b > 60) ++n;
      }
    return n;
  }

 private:
  std::string path_;
  SDL_Surface* s_ = nullptr;
};

// The tolerance applies to each channel separately and leaves room for rounding in blending.
void expectColour(const Shot& s, int x, int y, Rgb want, const char* what, int tol = 6) {
  Rgb c = s.at(x, y);
  EXPECT_NEAR(c.r, want.r, tol) << what << " at " << x << "," << y;
  EXPECT_NEAR(c.g, want.g, tol) << what << " at " << x << "," << y;
  EXPECT_NEAR(c.b, want.b, tol) << what << " at " << x << "," << y;
}

HarnessOpts withFixtures(int w = 1200, int h = 800) {
  HarnessOpts o;
  o.pixelW = w;
  o.pixelH = h;
  o.resourcesDir = std::string(PELLUX_FIXTURES) + "/engine";
  return o;
}

TEST(Render, ShapesTransformsClipsAndAlphaLandWhereExpected) {
  Harness h(withFixtures());
  auto red = newRect(nullptr, 100, 100, 60, 40);
  red->setFillColor({1, 0, 0, 1});
  auto g = newGroup(nullptr);  // a mirrored, rotated group: (10, 0) ends up at (390, 300) - (0, 10)...
  g->x = 400;
  g->y = 300;
  g->rotation = 90;
  auto blue = newRect(g.get(), 50, 0, 20, 20);  // rotated 90: local (50, 0) -> content (400, 350)
  blue->setFillColor({0, 0, 1, 1});
  auto half = newRect(nullptr, 700, 100, 50, 50);
  half->alpha = 0.5f;  // white at half alpha over black
  auto clip = std::make_shared<Group>();
  struct Clip : Group {
    std::optional<Box> clipLocal() const override { return Box{0, 0, 900, 600}; }
  };
  auto c = std::make_shared<Clip>();
  h.engine().stage().insert(c);
  // Spans 850 to 950 by 550 to 650; the clip leaves 850 to 900 by 550 to 600, so (880, 580) is
  // green and (920, 620) stays black.
  auto green = newRect(c.get(), 900, 600, 100, 100);  // only its upper-left quarter shows
  green->setFillColor({0, 1, 0, 1});
  auto circle = newCircle(nullptr, 1000, 200, 40);
  circle->setFillColor({1, 1, 0, 1});
  auto ring = newRoundedRect(nullptr, 300, 600, 200, 100, 12);
  ring->setFillColor({0, 0, 0, 0});
  // The stroke straddles the outline: the left edge at 200 is painted from 197 to 203, which is
  // why 199 is sampled.
  ring->strokeWidth = 6;
  ring->setStrokeColor({1, 0, 1, 1});

  Shot s(h);
  ASSERT_EQ(s.w(), 1200);
  expectColour(s, 100, 100, {255, 0, 0}, "red rect centre");
  expectColour(s, 125, 115, {255, 0, 0}, "red rect inside corner");
  expectColour(s, 135, 100, {0, 0, 0}, "right of the red rect");
  expectColour(s, 400, 350, {0, 0, 255}, "rect in rotated group");
  expectColour(s, 450, 300, {0, 0, 0}, "not where it would be unrotated");
  expectColour(s, 700, 100, {128, 128, 128}, "half alpha", 3);
  expectColour(s, 880, 580, {0, 255, 0}, "clipped rect inside");
  expectColour(s, 920, 620, {0, 0, 0}, "clipped rect outside");
  expectColour(s, 1000, 200, {255, 255, 0}, "circle centre");
  // 36 units out on both axes is 50.9 from the centre, beyond the radius of 40 but inside the
  // 80-unit box.
  expectColour(s, 1036, 236, {0, 0, 0}, "circle's box corner stays empty");
  expectColour(s, 300, 550, {255, 0, 255}, "rounded stroke on the top edge");
  expectColour(s, 300, 600, {0, 0, 0}, "transparent fill");
  expectColour(s, 199, 549, {0, 0, 0}, "rounded corner is cut");
  expectColour(s, 199, 600, {255, 0, 255}, "stroke centred on the left edge");
}

TEST(Render, LetterboxBarsAreDrawnInto) {
  Harness h(withFixtures());
  h.engine().resized(1600, 1200);  // content 1200 x 800 at 4/3 px per unit: bars of 50 units above and below
  const Metrics& m = h.engine().metrics();
  ASSERT_NEAR(m.originY, -50, 1e-3);
  auto backdrop = newRect(nullptr, 600, 400, 1400, 1000);  // larger than the visible area on purpose
  backdrop->setFillColor({0, 0, 1, 1});
  auto inBar = newRect(nullptr, 600, -25, 100, 30);
  inBar->setFillColor({1, 0, 0, 1});
  Shot s(h);
  ASSERT_EQ(s.w(), 1600);
  ASSERT_EQ(s.h(), 1200);
  // Content y -25 lies 25 units below the visible top at -50, and 25 * 4/3 = 33 pixels.
  expectColour(s, 800, 33, {255, 0, 0}, "object in the top bar");
  expectColour(s, 5, 1195, {0, 0, 255}, "backdrop in the bottom bar corner");
  expectColour(s, 800, 600, {0, 0, 255}, "content centre");
}

TEST(Render, PicturesTintsVariantsAndMissingPictures) {
  struct Row {
    int w, h;
    const char* path;
    Color tint;
    Rgb want;
  };
  const Row rows[] = {
      {1200, 800, "pics/two.png", {1, 1, 1, 1}, {255, 0, 0}},     // base file at 1 px per unit
      {2400, 1600, "pics/two.png", {1, 1, 1, 1}, {0, 255, 0}},    // the @2x file at 2 px per unit
      {2400, 1600, "pics/one.png", {1, 1, 1, 1}, {0, 0, 255}},    // no @2x file: the base one
      {1200, 800, "pics/white.png", {1, 0.5f, 0, 1}, {255, 128, 0}},  // tint multiplies
  };
  for (auto& r : rows) {
    // The screen size decides which file is used, so a row needs an engine of its own.
    Harness h(withFixtures(r.w, r.h));
    auto img = newImage(nullptr, r.path, 200, 100);
    img->x = 300;
    img->y = 200;
    img->setFillColor(r.tint);
    Shot s(h);
    float k = h.engine().metrics().pxPerUnit;
    // Content points are multiplied by the scale: at 2 pixels per unit the picture's centre (300,
    // 200) is sampled at (600, 400).
    expectColour(s, int(300 * k), int(200 * k), r.want, r.path);
    // The picture is 100 high and ends at y = 250.
    expectColour(s, int(300 * k), int(260 * k), {0, 0, 0}, "below the picture");
  }
  // A missing picture is a light box with its name, never a failure.
  Harness h(withFixtures());
  auto img = newImage(nullptr, "pics/absent.png", 300, 200);
  img->x = 400;
  img->y = 300;
  EXPECT_FALSE(img->exists());
  Shot s(h);
  // The box spans 250 to 550 by 200 to 400; this point is near its upper left corner, clear of the
  // name in the middle.
  expectColour(s, 270, 220, {235, 235, 235}, "missing picture box", 8);
  int dark = 0;
  // Scans a band 20 pixels high around the centre line for pixels clearly darker than the 235
  // background.
  for (int x = 260; x < 540; ++x)
    for (int y = 290; y < 310; ++y) {
      Rgb c = s.at(x, y);
      if (c.r < 150) ++dark;
    }
  EXPECT_GT(dark, 30) << "the file name is written in the box";
}

// The first shot fills the caches, the counters are read after it, and later shots must not raise
// them until the text itself changes.
TEST(Render, TextPixelsAppearAndRastersAndTexturesAreCached) {
  Harness h(withFixtures());
  auto t = newText(nullptr, "Hello", 300, 300, "", 60);
  t->setFillColor({1, 1, 1, 1});
  auto img = newImage(nullptr, "pics/one.png", 50, 50);
  img->x = 800;
  img->y = 300;
  {
    Shot s(h);
    Box b = t->bounds();
    EXPECT_GT(s.countNonBlack(int(b.xMin), int(b.yMin), int(b.xMax), int(b.yMax)), 200);
    // A strip just right of the measured bounds has to be empty, so the text may not be wider than
    // it reports.
    EXPECT_EQ(s.countNonBlack(int(b.xMax) + 5, int(b.yMin), int(b.xMax) + 60, int(b.yMax)), 0);
  }
  Renderer& r = h.engine().renderer();
  int loads = r.pictureLoads(), rasters = r.textRasters();
  t->setFillColor({1, 0, 0, 1});  // recolouring reuses the white raster
  for (int i = 0; i < 3; ++i) Shot again(h);
  EXPECT_EQ(r.pictureLoads(), loads);
  EXPECT_EQ(r.textRasters(), rasters);
  t->setText("Hello!");
  Shot changed(h);
  // Only the new string costs a raster, and exactly one.
  EXPECT_EQ(r.textRasters(), rasters + 1);
}

TEST(Render, BatchesQuadsOfOneTexture) {
  Harness h(withFixtures());
  auto g = newGroup(nullptr);
  // Lays the pictures out as four rows of fifty, 20 units apart.
  for (int i = 0; i < 200; ++i) {
    auto img = newImage(g.get(), "pics/one.png", 10, 10);
    img->x = float(10 + (i % 50) * 20);
    img->y = float(10 + (i / 50) * 20);
    img->rotation = 10;  // turned quads of one picture go together; upright ones are copied one by one
  }
  h.engine().render();
  EXPECT_EQ(h.engine().renderer().drawCalls(), 1);
}

// Takes no snapshot, so the sizes must be available without drawing. Doubling the font size should
// double them, with a fifth of the small text's size allowed for rounding and hinting.
TEST(Text, MeasuresHeadlessWrapsAndFallsBackForMissingFonts) {
  Harness h(withFixtures());
  auto a = newText(nullptr, "Hi", 0, 0, "", 40);
  auto b = newText(nullptr, "Hi there, friend", 0, 0, "", 40);
  auto big = newText(nullptr, "Hi", 0, 0, "", 80);
  auto missing = newText(nullptr, "Hi", 0, 0, "NoSuchFont", 40);
  EXPECT_GT(a->width(), 10);
  EXPECT_GT(b->width(), 2 * a->width());
  EXPECT_NEAR(big->width(), 2 * a->width(), 0.2 * a->width());
  EXPECT_NEAR(big->height(), 2 * a->height(), 0.2 * a->height());
  EXPECT_GT(missing->width(), 10);  // a system font stands in
  EXPECT_EQ(newText(nullptr, "", 0, 0, "", 40)->width(), 0);

  TextOpts w;
  w.text = "one two three four five six seven eight nine ten";
  w.size = 30;
  w.wrapWidth = 200;
  auto wrapped = newText(nullptr, w);
  // Wrapped text reports the wrap width itself, not the length of its longest line.
  EXPECT_FLOAT_EQ(wrapped->width(), 200);
  // The one-line height at size 40 is scaled to size 30, so this asks for more than three lines.
  EXPECT_GT(wrapped->height(), 3 * a->height() * 30 / 40);
  w.text = "one\ntwo";
  // Zero turns wrapping off, which leaves the line break in the string as the only one.
  w.wrapWidth = 0;
  auto lines = newText(nullptr, w);
  EXPECT_GT(lines->height(), 1.8f * lines->opts().size);
  float before = b->width();
  b->setText("Hi");
  // Changing the string must measure again, giving the same width as a text created with it.
  EXPECT_NEAR(b->width(), a->width(), 0.01);
  EXPECT_LT(b->width(), before);
}

}  // namespace
}  // namespace eng
