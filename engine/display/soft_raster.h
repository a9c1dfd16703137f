#pragma once
// Textured parallelograms drawn straight into a 32-bit software target. SDL's software geometry
// renders each triangle into a scratch surface and then blends the whole of its box, so a turned
// picture (a rocking bush, the rapids) cost several times its own pixels, twice over.
#include <cstdint>

namespace eng::soft {

// 32-bit pixels, 0xAARRGGBB (the alpha of a window surface is ignored).
struct Pixels {
  uint32_t* px = nullptr;
  int pitch = 0;  // in pixels
  int w = 0, h = 0;
};

struct Rect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
};

// Draws the texels [u0,u1) x [v0,v1) of `src`, `uv` = {u0, v0, u1, v1} in texels, mapped so that
// the corners (u0,v0), (u1,v0) and (u0,v1) land on `p[0]`, `p[1]` and `p[2]` (pixels); the fourth
// corner follows. u1 < u0 or v1 < v0 mirror. A pixel is drawn when its centre maps inside, with
// the nearest texel multiplied by `mod` (0xAARRGGBB), blended over what is there unless `blend`
// is false. Only pixels inside `clip` change, and what a pixel gets does not depend on `clip`, so
// an area drawn again on its own matches a whole redraw.
void drawParallelogram(const Pixels& dst, Rect clip, const Pixels& src, const float p[3][2], const float uv[4],
                       uint32_t mod, bool blend);

}  // namespace eng::soft
