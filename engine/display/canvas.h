#pragma once
// What a display object draws onto. The renderer implements it; objects only describe geometry.
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace eng {

// One run of text as Text objects hand it to the canvas; the canvas rasterises it in white once
// (cached) and tints it when drawing.
struct TextRun {
  std::string font;
  float size = 24;       // content units
  std::string text;
  float wrapWidth = 0;   // content units; 0: one line
  int align = 1;         // 0 left, 1 centre, 2 right
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  // The picture at `path` (logical path; the renderer picks "@2x" and caches textures) stretched over
  // the local rectangle `local`, mapped to content space by `world`. `srcPx`, when given, is the
  // sub-rectangle of the file in pixels of its 1x variant (sprite frames). `tint` multiplies the
  // picture; its alpha is the object's effective alpha.
  virtual void image(const std::string& path, const Affine& world, const Box& local, Color tint,
                     const Box* srcPx = nullptr) = 0;
  // A solid triangle list in local coordinates (three points per triangle).
  virtual void triangles(const Affine& world, const std::vector<Vec2>& pts, Color fill) = 0;
  // Text laid out in the local rectangle `local` (the Text's box), mapped by `world`.
  virtual void text(const TextRun& run, const Affine& world, const Box& local, Color tint) {}
  // Clipping to an axis-aligned rectangle in content space; nested clips intersect.
  virtual void pushClip(const Box& content) = 0;
  virtual void popClip() = 0;
  // Device pixels per content unit (for choosing text raster sizes and "@2x" pictures).
  virtual float pxPerUnit() const = 0;
};

}  // namespace eng
