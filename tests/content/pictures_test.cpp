// The generated pictures on disk: sizes at 1x and 2x, neutral colours where the code tints,
// sprite sheets whose frame lists match the sprite table.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kAssets = PELLUX_ASSETS;
// Small pictures of known colour, kept apart from the generated assets.
const fs::path kFixtures = fs::path(PELLUX_FIXTURES) / "assets";

// Read once and shared. Without the file the result is a JSON null, which the macro below looks
// for. The entries are copied out before the parsed document goes away.
const json& entries() {
  static json doc = [] {
    std::ifstream f(kAssets / "pictures.manifest.json");
    return f ? json::parse(f)["entries"] : json();
  }();
  return doc;
}

// Looping over a null runs zero times, so without this skip a test would fail on its count or on a
// missing file instead of saying that the pictures were not built.
#define NEED_PICTURES()                                                                           \
  if (entries().is_null())                                                                        \
  GTEST_SKIP() << "no generated pictures in " << kAssets                                          \
               << " (pictures.manifest.json missing): run tools/assetgen/build.sh"

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Returns the picture with four bytes per pixel in the memory order red, green, blue, alpha on
// every platform. The pixel loops in these tests index bytes 0 to 3 and depend on that. The result
// is null if loading or converting fails, so callers must test it before use.
Surface loadRgba(const fs::path& p) {
  // Owns the decoded surface only until the converted copy is made, then frees it on return.
  Surface raw(IMG_Load(p.c_str()), SDL_FreeSurface);
  if (!raw) return Surface(nullptr, SDL_FreeSurface);
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

// Same rule as the generator: a logical length times the scale, rounded up.
int pixels(double logical, int scale) { return std::max(1, int(std::ceil(logical * scale - 1e-6))); }

fs::path scaled(const std::string& path, int scale) {
  if (scale == 1) return kAssets / path;
  fs::path p(path);
  return kAssets / p.parent_path() / (p.stem().string() + "@" + std::to_string(scale) + "x" + p.extension().string());
}

// Opaque-enough pixels whose red, green and blue differ: a tint multiplied onto them would
// not give the tint's colour.
long colouredPixels(SDL_Surface* s) {
  long n = 0;
  const auto* px = static_cast<const Uint8*>(s->pixels);
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, not by four times the width, because SDL may pad the end of a
    // row.
    const Uint8* row = px + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = row + 4 * x;
      // Nearly clear pixels are ignored, and neighbouring channels may differ by up to 2. So 120,
      // 122, 121 counts as grey, while 120, 123, 123 counts as coloured. The bytes widen to int
      // before subtracting, so a negative difference does not wrap.
      if (p[3] > 8 && (std::abs(p[0] - p[1]) > 2 || std::abs(p[1] - p[2]) > 2)) ++n;
    }
  }
  return n;
}

}  // namespace

TEST(Pictures, EveryEntryExistsAtEachScaleWithItsPixelSize) {
  NEED_PICTURES();
  int checked = 0;
  for (const auto& e : entries()) {
    const auto path = e["path"].get<std::string>();
    const auto kind = e["kind"].get<std::string>();
    // Other kinds are only required to exist; they are not opened as images.
    if (kind != "picture" && kind != "sprite") {
      EXPECT_TRUE(fs::exists(kAssets / path)) << path;
      continue;
    }
    const double w = e["size"][0], h = e["size"][1];
    for (int scale : e["scales"]) {
      const auto file = scaled(path, scale);
      auto s = loadRgba(file);
      // Stops at the first file that cannot be read, since the size checks need a surface. A wrong
      // size is only recorded, and the loop goes on.
      ASSERT_TRUE(s) << file << ": " << IMG_GetError();
      // Each scale is rounded up on its own, so the larger file is not always exactly double: a
      // width of 33.5 gives 34 pixels at scale 1 and 67 at scale 2.
      EXPECT_EQ(s->w, pixels(w, scale)) << file;
      EXPECT_EQ(s->h, pixels(h, scale)) << file;
      ++checked;
    }
  }
  // Counts image files, not entries, so a picture with two scales adds two. The floor catches a
  // manifest that has lost most of its entries.
  EXPECT_GT(checked, 1000);
}

TEST(Pictures, PicturesTheCodeTintsAreMarkedAndNeutral) {
  NEED_PICTURES();
  // The pictures the engine multiplies a tint onto.
  const std::set<std::string> mustTint = {
      "images/patterns/chunk.png", "images/star_particle.png", "images/farm/leaf.png", "images/splatter_1.png",
      "images/splatter_2.png",     "images/splatter_3.png",    "images/fireworks.png", "sprites/butterfly/sprites.png"};
  int tinted = 0;
  for (const auto& e : entries()) {
    const auto path = e["path"].get<std::string>();
    // Everything in these two folders counts as tinted, so a new shape or fraction needs no entry
    // in the set above.
    const bool byFolder = path.rfind("images/shapes/", 0) == 0 || path.rfind("images/fractions/", 0) == 0;
    // The check runs one way: these pictures must be marked, but others may be marked as well.
    if (byFolder || mustTint.count(path)) EXPECT_TRUE(e["tinted"].get<bool>()) << path << " is tinted by the code";
    // From here on the mark decides, so a picture marked outside the list must be neutral too.
    if (!e["tinted"].get<bool>()) continue;
    ++tinted;
    auto s = loadRgba(kAssets / path);
    ASSERT_TRUE(s) << path;
    EXPECT_EQ(colouredPixels(s.get()), 0) << path << " has coloured pixels";
  }
  // The loop sees only entries that exist, so a required picture missing from the manifest would
  // go unnoticed there. The ten shapes and sixteen fractions listed in manifest_test.cpp and the
  // eight names above make 34.
  EXPECT_GE(tinted, 34);
}

TEST(Pictures, NeutralCheckTellsColourFromGrey) {
  // The check itself, on two small fixtures: a grey star with a black outline, and a red one.
  auto grey = loadRgba(kFixtures / "grey_star.png");
  auto red = loadRgba(kFixtures / "red_star.png");
  ASSERT_TRUE(grey && red) << IMG_GetError();
  // The black outline passes as well: its three channels are equal, just like those of the grey.
  EXPECT_EQ(colouredPixels(grey.get()), 0);
  // Asks for a good number of pixels, so a few stray ones along an edge are not enough to pass.
  EXPECT_GT(colouredPixels(red.get()), 100);
}

// A tile repeated sideways puts its last column next to its first, so a visible seam is a
// difference between those two columns.
TEST(Pictures, SeamlessTilesMatchAtTheirLeftAndRightEdges) {
  NEED_PICTURES();
  for (const char* path : {"images/bg/water.jpg", "images/boats/rapids.png"}) {
    auto s = loadRgba(kAssets / path);
    ASSERT_TRUE(s) << path;
    const auto* px = static_cast<const Uint8*>(s->pixels);
    double diff = 0;
    for (int y = 0; y < s->h; ++y) {
      const Uint8* a = px + y * s->pitch;
      // The last pixel of the same row, four bytes for each pixel before it.
      const Uint8* b = a + 4 * (s->w - 1);
      for (int c = 0; c < 4; ++c) diff += std::abs(a[c] - b[c]);
    }
    // The mean difference per channel over all rows, alpha included. If one channel were off by 24
    // in every row and the others equal, the mean would be 24 / 4 = 6, which already fails.
    EXPECT_LT(diff / (s->h * 4.0), 6.0) << path << ": the first and last columns differ";
  }
}

TEST(Pictures, ExperienceBarLeavesTheFillStripOpen) {
  NEED_PICTURES();
  // The code draws the backing and fill under the frame: 6 units in, 55 high, 31 below centre.
  auto s = loadRgba(kAssets / "images/ui/xpbar.png");
  ASSERT_TRUE(s);
  const auto* px = static_cast<const Uint8*>(s->pixels);
  // The file at scale 1 has one pixel per unit, so the offset can be added to the pixel row
  // directly.
  const int cy = s->h / 2 + 31;
  // Nine sample points, three columns by three rows. The rows reach 20 from the centre line and so
  // stay inside the strip, which reaches 27.5 each way.
  for (int x : {s->w / 3, s->w / 2, s->w - 30}) {
    // Byte 3 is alpha. It must be close to zero, or the frame would cover the fill drawn beneath
    // it.
    for (int y : {cy - 20, cy, cy + 20}) EXPECT_LT(px[y * s->pitch + 4 * x + 3], 16) << x << "," << y;
  }
}

TEST(Pictures, ExperienceBarFrameHoldsNoWords) {
  NEED_PICTURES();
  // The bar rises at every quarter, so nothing above its frame may say "Level up!".
  auto s = loadRgba(kAssets / "images/ui/xpbar.png");
  ASSERT_TRUE(s);
  const auto* px = static_cast<const Uint8*>(s->pixels);
  // Starts from the strip's centre, 31 below the middle, and goes up by half its height, 27.5, and
  // 8 more. On a picture 128 pixels high this is 0.5 - 4.5 / 128 of the height, or 59.5, cut to 59
  // and then lowered to 57.
  const int frameTop = int(s->h * (0.5 + (31 - 27.5 - 8) / 128.0)) - 2;  // the star reaches a little higher
  int ink = 0;
  // Stops four rows short of that line, so with a height of 128 it scans rows 0 to 52.
  for (int y = 0; y < frameTop - 4; ++y)
    for (int x = 0; x < s->w; ++x) ink += px[y * s->pitch + 4 * x + 3] > 16;
  EXPECT_EQ(ink, 0) << "pixels drawn above the frame";
}

// The ink of a generated text picture: the whole picture for bare texts; the white letters on a
// button's face.
struct Ink {
  // Starts as an inside-out box, so the first ink pixel sets all four sides through min and max.
  // Both ends are inclusive, and x1 stays at -1 while nothing has been found.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool any() const { return x1 >= 0; }
};

// Returns the smallest box around the matching pixels. Rows from yLimit down are not looked at,
// and a limit beyond the picture is cut to its height.
Ink inkOf(SDL_Surface* s, bool whiteOnly, int yLimit) {
  Ink k;
  const auto* px = static_cast<const Uint8*>(s->pixels);
  for (int y = 0; y < std::min(yLimit, s->h); ++y)
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = px + y * s->pitch + 4 * x;
      // On a button the face is opaque too, so alpha alone would return the whole button; only
      // nearly white, nearly opaque pixels count. On a bare text any colour counts once it is
      // visible enough.
      bool on = whiteOnly ? (p[3] > 200 && p[0] > 240 && p[1] > 240 && p[2] > 240) : p[3] > 32;
      if (!on) continue;
      k.x0 = std::min(k.x0, x), k.x1 = std::max(k.x1, x);
      k.y0 = std::min(k.y0, y), k.y1 = std::max(k.y1, y);
    }
  return k;
}

TEST(Pictures, TextPicturesHoldTheirInkCentred) {
  NEED_PICTURES();
  int checked = 0;
  for (const auto& e : entries()) {
    if (!e.contains("options")) continue;
    const auto& o = e["options"];
    const std::string t = o.value("template", "");
    const bool bare = t == "label" || t == "numeral";
    // Buttons without text, or with an emoji beside it, are left out, so the white box measured
    // below belongs to letters alone.
    const bool button = t == "button" && o.contains("text") && !o.contains("emoji");
    if (!bare && !button) continue;
    const std::string path = e["path"];
    // Measured on the double-size file, where one pixel is a smaller part of the text.
    auto s = loadRgba(scaled(path, 2));
    ASSERT_TRUE(s) << path;
    const double k = s->h / double(e["size"][1]);  // pixels per unit
    // A button's letters sit on its face, above the rim along its lower edge.
    const double rim = button ? std::max(2.0, double(e["size"][1]) * 0.08) * k : 0;
    // The rim is taken off before halving. For a button 40 units high and 80 pixels tall, the rim
    // is 3.2 units or 6.4 pixels, so the letters should centre on row 36.8 and not on row 40.
    const double cx = s->w / 2.0, cy = (s->h - rim) / 2.0;
    Ink ink = inkOf(s.get(), button, int(s->h - rim));
    // An empty box has meaningless sides, so the test must stop before using them.
    ASSERT_TRUE(ink.any()) << path << ": no ink";
    ++checked;
    // Bare text needs at least one clear pixel on every side; ink in the outermost row or column
    // suggests a letter was cut off.
    if (bare) {
      EXPECT_GT(ink.y0, 0) << path << ": ink touches the top";
      EXPECT_LT(ink.y1, s->h - 1) << path << ": ink touches the bottom";
      EXPECT_GT(ink.x0, 0) << path << ": ink touches the left side";
      EXPECT_LT(ink.x1, s->w - 1) << path << ": ink touches the right side";
    }
    // The allowance grows with the picture: 80 pixels of height allow 2 + 3.2 = 5.2 pixels up or
    // down.
    const double tolY = 2 + 0.04 * s->h, tolX = 2 + 0.03 * s->w;
    EXPECT_NEAR((ink.y0 + ink.y1) / 2.0, cy, tolY) << path << ": ink rows " << ink.y0 << "-" << ink.y1;
    EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, cx, tolX) << path << ": ink columns " << ink.x0 << "-" << ink.x1;
  }
  // Guards against a renamed template or option, which would make the loop skip every entry and
  // pass.
  EXPECT_GT(checked, 20);
}

struct SpriteRow {
  const char* name;
  int count;
};

TEST(Pictures, SpriteSheetsHaveTheFrameCountOfTheirRow) {
  NEED_PICTURES();
  // Each name is a folder under sprites, and the count must match its frame list exactly. Adding
  // or removing a frame means changing the row here too.
  const SpriteRow rows[] = {
      {"vehicle5", 4}, {"vehicle2", 4},   {"vehicle1", 4},  {"donkey", 4},   {"elephant", 4},  {"sheep", 4},
      {"lion", 4},     {"zebra", 4},      {"turtle", 4},    {"sheep2", 4},   {"rooster", 4},   {"horse", 4},
      {"giraffe", 4},  {"dog", 4},        {"dino", 4},      {"chicken", 4},  {"cat", 4},       {"coin1", 10},
      {"coin2", 10},   {"star_gold", 7},  {"star_blue", 7}, {"key_blue", 9}, {"key_gold", 9},  {"torch", 8},
      {"trex", 6},     {"pirate", 5},     {"duck", 9},      {"cat2", 8},     {"bird1", 8},     {"bird2", 8},
      {"dino2", 7},    {"run", 8},        {"pogo", 4},      {"run2", 4},     {"run3", 10},     {"run4", 8},
      {"squir_run", 10}, {"girl_run", 6}, {"girl_jump", 5}, {"flip", 8},     {"flappy", 8},    {"worm", 18},
      {"knight", 14},  {"knight2", 16},   {"butterfly_orange", 13}, {"horse2", 10}, {"dino3", 9}, {"butterfly", 13}};
  for (const auto& r : rows) {
    const fs::path dir = kAssets / "sprites" / r.name;
    std::ifstream f(dir / "sprites.json");
    ASSERT_TRUE(f) << r.name << ": no frame definitions";
    const auto frames = json::parse(f);
    ASSERT_EQ(frames["frames"].size(), size_t(r.count)) << r.name;
    auto sheet = loadRgba(dir / "sprites.png");
    auto sheet2 = loadRgba(dir / "sprites@2x.png");
    ASSERT_TRUE(sheet && sheet2) << r.name;
    // Frame positions are stored once, in pixels of the plain sheet, so the larger sheet must be
    // exactly twice as wide.
    EXPECT_EQ(sheet2->w, 2 * sheet->w) << r.name;
    EXPECT_LE(sheet2->w, 4096) << r.name;
    EXPECT_LE(sheet2->h, 4096) << r.name;
    // Holds the top left corner of each frame seen so far in this sheet. A repeated corner means
    // two frames of the animation start at the same place.
    std::set<std::pair<int, int>> corners;
    for (const auto& fr : frames["frames"]) {
      const int x = fr["x"], y = fr["y"], w = fr["width"], h = fr["height"];
      EXPECT_GE(x, 0);
      EXPECT_GE(y, 0);
      // A frame may end exactly at the sheet's edge, as x + w is the first column after it.
      EXPECT_LE(x + w, sheet->w) << r.name;
      EXPECT_LE(y + h, sheet->h) << r.name;
      EXPECT_TRUE(corners.insert({x, y}).second) << r.name << ": two frames at one place";
    }
  }
  // These names must have no sheet on disk, so generating one for any of them fails the test.
  for (const char* none : {"explode", "spider", "goblin", "skeleton_spear", "skeleton_bow"})
    EXPECT_FALSE(fs::exists(kAssets / "sprites" / none / "sprites.png")) << none;
}

TEST(Pictures, FontsAndCreditsAreShipped) {
  NEED_PICTURES();
  for (const char* f : {"fonts/PoetsenOne-Regular.ttf", "fonts/Nunito-ExtraBold.ttf", "fonts/OFL-PoetsenOne.txt",
                        "fonts/OFL-Nunito.txt", "ATTRIBUTIONS.txt"}) {
    // Must stop on a missing file, because file_size throws for one. The size check after it
    // catches files that are empty or cut short.
    ASSERT_TRUE(fs::exists(kAssets / f)) << f;
    EXPECT_GT(fs::file_size(kAssets / f), 100u) << f;
  }
  std::ifstream a(kAssets / "ATTRIBUTIONS.txt");
  // The extra brackets around the first argument are needed: without them the line would declare a
  // function instead of a string.
  std::string text((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
  // Both licence names must appear word for word, so rewording the credits can fail this test.
  EXPECT_NE(text.find("CC-BY 4.0"), std::string::npos);
  EXPECT_NE(text.find("Open Font License"), std::string::npos);
}
