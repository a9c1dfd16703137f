/*
 * Draws a picture through the canvas at its logical size, with an optional outline over it, and
 * puts new pictures into the tree. Only the path is held here; decoding is left to the renderer,
 * which newImage asks to start early.
 */
#include "engine/display/image.h"

#include "engine/core/engine.h"
#include "engine/display/canvas.h"
#include "engine/display/renderer.h"
#include "engine/display/shapes.h"

namespace eng {

Image::Image(std::string path, float w, float h) : path_(std::move(path)), w_(w), h_(h) {}

bool Image::exists() const {
  Engine* e = Engine::currentOrNull();
  return !resolvePicture(e ? e->resourcesDir() : std::string(), path_, false).empty();
}

void Image::drawSelf(Canvas& c, const Affine& world, float alpha) const {
  Color tint = fill_;
  tint.a *= alpha;
  Box box = localBox();
  if (tint.a > 0) c.image(path_, world, box, tint, sourceRect ? &*sourceRect : nullptr);
  // Tested apart from the tint: a fill colour with alpha 0 hides the picture but not its outline.
  if (strokeWidth > 0) {
    Color sc = strokeColor;
    sc.a *= alpha;
    if (sc.a > 0) c.triangles(world, rectRing(box, strokeWidth), sc);
  }
}

Ref<Image> newImage(Group* parent, const std::string& path, float w, float h) {
  auto img = std::make_shared<Image>(path, w, h);
  // Scenes build themselves a frame or more before they show: the picture decodes meanwhile.
  if (Engine* e = Engine::currentOrNull(); e && e->hasRenderer()) e->renderer().prefetch(path);
  if (!parent) parent = defaultParent();
  if (parent) parent->insert(img);
  return img;
}

}  // namespace eng
