// Frames that change nothing are not drawn, and a frame drawn only where it changed shows exactly
// what a whole redraw would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/renderer.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/display/text.h"
#include "engine/scene/scenes.h"
#include "engine/testing/harness.h"

namespace eng {
namespace {

using testing::Harness;
using testing::HarnessOpts;

// At this size a point (x, y) in content units is the pixel at index y * 1200 + x, which the tests
// below rely on when they look up single pixels.
HarnessOpts fixtures() {
  HarnessOpts o;
  o.pixelW = 1200;  // a pixel a unit
  o.pixelH = 800;
  o.resourcesDir = std::string(PELLUX_FIXTURES) + "/engine";
  return o;
}

// The target as it stands, without drawing it again.
std::vector<Uint32> pixels(Harness& h) {
  SDL_Renderer* r = h.engine().renderer().sdl();
  int w = 0, hh = 0;
  SDL_GetRendererOutputSize(r, &w, &hh);
  std::vector<Uint32> px(size_t(w) * size_t(hh));
  // The last argument is the row length in bytes: four per pixel with no padding, so the vector
  // can be indexed row by row.
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
  return px;
}

// Counts pixels with a channel more than 2 apart, each pixel once however many channels differ.
// 128 against 130 passes, 128 against 131 counts. The length comes from a, so b must be at least
// as long.
int differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    Uint32 x = a[i], y = b[i];
    for (int s = 0; s < 32; s += 8)
      if (std::abs(int((x >> s) & 255) - int((y >> s) & 255)) > 2) {
        ++n;
        break;
      }
  }
  return n;
}

// Movement is measured from where the picture was last drawn, not from the previous frame;
// otherwise a slow drift of 0.6 a frame would never reach the screen.
TEST(FrameSkip, AFrameIsDrawnOnlyWhenSomethingMovedAPixelOrChanged) {
  Harness h(fixtures());
  Renderer& r = h.engine().renderer();
  auto img = newImage(nullptr, "pics/one.png", 40, 40);
  img->x = 100;
  img->y = 100;
  h.engine().render();
  int drawn = r.framesDrawn();
  h.engine().render();
  EXPECT_EQ(r.framesDrawn(), drawn) << "nothing changed";
  // The picture is now at 100.6 but still shown at 100, so the next step of 0.6 adds up to 1.2.
  img->x += 0.6f;
  h.engine().render();
  EXPECT_EQ(r.framesDrawn(), drawn) << "less than a pixel is not drawn again";
  img->x += 0.6f;  // 1.2 from where it was drawn
  h.engine().render();
  EXPECT_EQ(r.framesDrawn(), drawn + 1);
  img->alpha = 0.99f;
  h.engine().render();
  EXPECT_EQ(r.framesDrawn(), drawn + 2) << "a colour change is drawn";
  // Nothing in the scene differs here, so the extra frame comes from this call alone.
  r.invalidate();
  h.engine().render();
  EXPECT_EQ(r.framesDrawn(), drawn + 3) << "an exposed window is drawn again";
}

// Each case gets its own engine, makes one change, keeps the pixels of the partly redrawn frame,
// then forces a whole redraw and compares the two.
TEST(FrameSkip, AFrameDrawnWhereItChangedShowsWhatAWholeRedrawShows) {
  struct Case {
    const char* what;
    // Objects are addressed by their place in the vector filled below: 0 the backdrop, 1 two.png,
    // 2 the turned one.png, 3 the text, 4 the rectangle.
    std::function<void(std::vector<Ref<DisplayObject>>&)> change;
    // What moved too little to be drawn again stays where it was drawn: the whole redraw that
    // the frame is compared with puts it back there.
    std::function<void(std::vector<Ref<DisplayObject>>&)> unseen = nullptr;
  };
  // In the third case object 2 goes from 170 to 170.6, too little to be drawn again, so it still
  // shows at 170. unseen takes the 0.6 back; without that the whole redraw would show it at 170.6
  // and the comparison would be unfair.
  const Case cases[] = {
      {"a picture moves", [](auto& o) { o[1]->x += 7; }},
      {"a picture turns", [](auto& o) { o[2]->rotation += 4; }},
      {"a turned picture moves a little, beside one that moves more",
       [](auto& o) { o[2]->x += 0.6f, o[1]->y += 5; }, [](auto& o) { o[2]->x -= 0.6f; }},
      {"a picture fades", [](auto& o) { o[1]->alpha = 0.5f; }},
      {"a text changes", [](auto& o) { static_cast<Text*>(o[3].get())->setText("Other words"); }},
      {"a picture hides", [](auto& o) { o[1]->isVisible = false; }},
      {"the backdrop grows", [](auto& o) { o[0]->xScale = 1.02f; }},
      {"two far apart move", [](auto& o) { o[1]->x -= 3, o[4]->y += 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h(fixtures());
    std::vector<Ref<DisplayObject>> o;
    o.push_back(newImage(nullptr, "pics/backdrop.jpg", 1280, 840));  // larger than the screen
    o.back()->x = 600;
    o.back()->y = 400;
    o.push_back(newImage(nullptr, "pics/two.png", 80, 80));
    o.back()->x = 150;
    o.back()->y = 150;
    // Overlaps two.png, so repainting the area of one must also restore the part of the other that
    // lies in it, in the right order.
    o.push_back(newImage(nullptr, "pics/one.png", 120, 60));
    o.back()->x = 170;
    o.back()->y = 190;
    o.back()->rotation = 10;
    o.push_back(newText(nullptr, "Some words", 300, 320, "", 30));
    auto rect = newRect(nullptr, 520, 60, 50, 30);
    rect->setFillColor({0.2f, 0.8f, 0.3f, 0.7f});
    o.push_back(rect);
    for (int i = 0; i < 12; ++i) h.engine().render();  // steady, so the backdrop is scaled once
    c.change(o);
    h.engine().render();
    // Has to be read before invalidate and the next render, which replace the target with the
    // whole redraw.
    auto part = pixels(h);
    if (c.unseen) c.unseen(o);
    h.engine().renderer().invalidate();
    h.engine().render();
    EXPECT_EQ(differing(part, pixels(h)), 0);
  }
}

// A JPEG has no alpha channel of its own, so its fade must come from the object's alpha. The red
// rectangle fills the screen behind it to make the blend measurable.
TEST(FrameSkip, PicturesWithoutAlphaStillFade) {
  Harness h(fixtures());
  auto red = newRect(nullptr, 600, 400, 1200, 800);
  red->setFillColor({1, 0, 0, 1});
  auto jpg = newImage(nullptr, "pics/backdrop.jpg", 300, 200);
  jpg->x = 600;
  jpg->y = 400;
  h.engine().render();
  // Row 400, column 600: the centre of the picture.
  Uint32 opaque = pixels(h)[400 * 1200 + 600];
  jpg->alpha = 0.5f;
  h.engine().render();
  Uint32 faded = pixels(h)[400 * 1200 + 600];
  // Red sits in bits 16 to 23 of an ARGB pixel. With an opaque red of 100 the faded one should be
  // near (100 + 255) / 2 = 177.
  int rOpaque = int((opaque >> 16) & 255), rFaded = int((faded >> 16) & 255);
  EXPECT_NEAR(rFaded, (rOpaque + 255) / 2, 4) << "half of the red shows through";
}

TEST(FrameSkip, APictureCoversTheSamePixelsWhileItFades) {
  // Fading pictures are drawn another way than still ones: at the end of a fade nothing may jump.
  for (const char* pic : {"pics/one.png", "pics/backdrop.jpg"})
    for (float scale : {1.f, 0.93f}) {
      SCOPED_TRACE(std::string(pic) + " at " + std::to_string(scale));
      Harness h(fixtures());
      auto img = newImage(nullptr, pic, 120, 80);
      // Fractional positions put the edges between pixels, where two ways of drawing could round
      // differently. At scale 0.93 the width is 111.6, so the left edge falls at 300.6 - 55.8 =
      // 244.8.
      img->x = 300.6f;
      img->y = 200.3f;
      img->xScale = img->yScale = scale;
      auto covered = [&](float alpha) {
        img->alpha = alpha;
        h.engine().render();
        std::vector<bool> out;
        // Nothing else is on the stage, so any pixel that is not black belongs to the picture. The
        // mask drops the alpha byte.
        for (Uint32 px : pixels(h)) out.push_back((px & 0xffffff) != 0);
        return out;
      };
      EXPECT_EQ(covered(0.99f), covered(1.f));
    }
}

TEST(PictureCache, ASceneTakesItsPicturesWithItWhenItGoes) {
  Harness h(fixtures());
  auto& scenes = h.engine().scenes();
  auto scene = [](const char* pic) {
    // The inner function runs when the scene is built, not when it is added, so it holds its own
    // copy of the path pointer.
    return [pic] {
      auto s = std::make_unique<Scene>();
      newImage(&s->view(), pic, 40, 40)->x = 100;
      return s;
    };
  };
  scenes.add("a", scene("pics/one.png"));
  scenes.add("b", scene("pics/two.png"));
  scenes.go("a");
  h.engine().render();
  scenes.go("b");
  h.engine().render();
  Renderer& r = h.engine().renderer();
  EXPECT_EQ(r.picturesHeld(), 2) << "a scene still made but not shown keeps its pictures";
  scenes.remove("a");
  // The count is read after a render, since pictures are let go in the course of a frame.
  h.engine().render();
  EXPECT_EQ(r.picturesHeld(), 1) << "only what is on screen stays";
  // Loads only add up, so a rise of one after the return shows that the picture was not quietly
  // kept.
  int loads = r.pictureLoads();
  scenes.go("a");
  h.engine().render();
  EXPECT_EQ(r.pictureLoads(), loads + 1) << "it is read again when it comes back";
}

TEST(PictureCache, PicturesDecodeAheadWhenTheirSceneIsBuilt) {
  Harness h(fixtures());
  Renderer& r = h.engine().renderer();
  auto& scenes = h.engine().scenes();
  scenes.add("a", [] {
    auto s = std::make_unique<Scene>();
    // All three share one path and count as a single picture, which with two.png and none.png
    // makes the three pending.
    for (int i = 0; i < 3; ++i) newImage(&s->view(), "pics/one.png", 40, 40)->x = 100 + 50 * i;
    newImage(&s->view(), "pics/two.png", 40, 40)->isVisible = false;  // asked for, never drawn
    newImage(&s->view(), "pics/none.png", 40, 40);
    return s;
  });
  scenes.add("b", [] { return std::make_unique<Scene>(); });
  scenes.go("a");
  EXPECT_EQ(r.picturesPending(), 3) << "each picture once, before anything is drawn";
  h.engine().render();
  // Only one.png is held: none.png leaves the pending list without counting as held or loaded.
  EXPECT_EQ(r.picturesHeld(), 1);
  EXPECT_EQ(r.pictureLoads(), 1);
  EXPECT_EQ(r.picturesPending(), 1) << "the hidden one waits";
  auto drawn = pixels(h);
  // The pixel at row 5, column 150 lies in the second picture, which is centred on x = 150 and
  // spans 130 to 170. Its y is never set, so only its lower half, down to row 20, is on screen.
  EXPECT_NE(drawn[5 * 1200 + 150] & 0xffffff, 0u) << "the picture decoded ahead shows";
  scenes.go("b");
  scenes.remove("a");
  h.engine().render();
  EXPECT_EQ(r.picturesPending(), 0) << "its scene went: let go";
}

// Clearing out after one scene must not drop pictures decoded ahead for another that is still
// there, even if they have not been drawn yet.
TEST(PictureCache, AHiddenPictureStaysWithItsSceneWhenAnotherGoes) {
  Harness h(fixtures());
  Renderer& r = h.engine().renderer();
  auto& scenes = h.engine().scenes();
  Image* later = nullptr;
  scenes.add("menu", [&] {
    auto s = std::make_unique<Scene>();
    newImage(&s->view(), "pics/one.png", 40, 40)->x = 100;
    auto img = newImage(&s->view(), "pics/two.png", 40, 40);  // a loading screen, shown on a tap
    img->x = 150;
    img->isVisible = false;
    // A plain pointer, valid as long as the menu scene keeps the picture; that scene is never
    // removed here.
    later = img.get();
    return s;
  });
  scenes.add("game", [] { return std::make_unique<Scene>(); });
  scenes.go("game");
  h.engine().render();
  scenes.go("menu");
  scenes.remove("game");
  h.engine().render();
  // A second frame gives any delayed clearing the chance to drop the waiting picture by mistake.
  h.engine().render();
  EXPECT_EQ(r.picturesPending(), 1) << "decoded ahead and kept, though not drawn";
  int loads = r.pictureLoads();
  later->isVisible = true;
  h.engine().render();
  // Taking a decoded picture from the loader counts as a load too, so the pending count below is
  // what tells it apart from a fresh read.
  EXPECT_EQ(r.pictureLoads(), loads + 1);
  EXPECT_EQ(r.picturesPending(), 0) << "taken from the loader, not read again";
  EXPECT_NE(pixels(h)[5 * 1200 + 150] & 0xffffff, 0u);
}

// Real-time runs draw a frame without a picture still decoding rather than wait for it.
TEST(PictureCache, APictureStillDecodingIsDrawnByALaterFrame) {
  struct Case {
    bool drawWhenDecoded, newPath;  // newPath: the picture came by a changed path, never asked ahead
  };
  for (Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(std::string(c.drawWhenDecoded ? "real time" : "headless") + (c.newPath ? ", new path" : ""));
    const bool drawWhenDecoded = c.drawWhenDecoded;
    Harness h(fixtures());
    Renderer& r = h.engine().renderer();
    r.setDrawWhenDecoded(drawWhenDecoded);
    // Holding the loader before the picture is made guarantees that decoding cannot finish ahead
    // of the first frame, which would make the result depend on timing.
    r.loader().hold(true);
    auto img = newImage(nullptr, c.newPath ? "pics/none.png" : "pics/one.png", 40, 40);
    if (c.newPath) img->setPath("pics/one.png");
    img->x = 150;
    h.engine().render();
    const bool shown = (pixels(h)[5 * 1200 + 150] & 0xffffff) != 0;
    EXPECT_EQ(shown, !drawWhenDecoded) << "headless frames always wait, so the same steps draw the same";
    r.loader().hold(false);
    // Waits up to 500 times 2 ms, about a second, so a picture that never arrives fails the test
    // instead of hanging it. The headless case has its load already and skips the loop.
    for (int i = 0; i < 500 && r.pictureLoads() == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      h.engine().render();
    }
    EXPECT_NE(pixels(h)[5 * 1200 + 150] & 0xffffff, 0u) << "a later frame draws it where it belongs";
  }
}

// The picture covers 200 * 1.35 = 270 pixels each way, so keeping all 400 x 400 texels would take
// more than twice the memory needed.
TEST(PictureCache, AHighResolutionPictureIsHeldAtTheSizeItShowsAt) {
  HarnessOpts o = fixtures();
  o.pixelW = 1620;  // 1.35 pixels a unit: the @2x files, shown at 0.675 of their size
  o.pixelH = 1080;
  Harness h(o);
  auto img = newImage(nullptr, "pics/big.png", 200, 200);  // the file's left half red, right half blue
  img->x = 300;
  img->y = 300;
  h.engine().render();
  EXPECT_EQ(h.engine().renderer().pictureTexels(), 270 * 270) << "400 x 400 texels kept as 270 x 270";
  auto px = pixels(h);
  // Turns content units into a pixel: 300 becomes column 405, in rows of 1620.
  auto at = [&](float ux, float uy) { return px[size_t(std::lround(uy * 1.35f)) * 1620 + size_t(std::lround(ux * 1.35f))]; };
  EXPECT_EQ(at(210, 300) >> 16 & 255, 0xf0u) << "red on the left";
  EXPECT_EQ(at(390, 300) & 255, 0xf0u) << "blue on the right";
  // Unit 198 is column 267, just left of the picture's edge at unit 200, column 270.
  EXPECT_EQ(at(198, 300) & 0xffffff, 0u) << "nothing outside";
}

}  // namespace
}  // namespace eng
