#pragma once
// The Canvas on an SDL_Renderer: every quad and shape through SDL_RenderGeometry, its own
// letterbox transform (content units -> window pixels, bars included), clip rectangles, a texture
// cache for pictures and one for white text runs. Consecutive quads of one texture are batched.
// Every polygon is clipped to the target (and the clip rectangle) before SDL sees it, and large
// textured triangles are split: SDL's software rasteriser reads out of bounds on triangles that
// overhang the target or cover much of it with a large texture.
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/display/canvas.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

class DisplayObject;
class Fonts;

// The file to load for a picture: "name@2x.ext" when `hiRes` and it exists, else the base file;
// "" when the path is not a plain relative path (no "..", no leading "/") or no file exists.
// `isHi` (optional) tells which variant was chosen.
std::string resolvePicture(const std::string& resourcesDir, const std::string& path, bool hiRes,
                           bool* isHi = nullptr);

class Renderer : public Canvas {
 public:
  Renderer(SDL_Renderer* r, Fonts& fonts, std::string resourcesDir);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void setMetrics(const Metrics& m) { m_ = m; }
  const Metrics& metrics() const { return m_; }

  // Clears the whole window (bars included) and draws the tree; the caller presents.
  void renderTree(const DisplayObject& root, Color clear = {0, 0, 0, 1});

  // Canvas
  void image(const std::string& path, const Affine& world, const Box& local, Color tint,
             const Box* srcPx = nullptr) override;
  void triangles(const Affine& world, const std::vector<Vec2>& pts, Color fill) override;
  void text(const TextRun& run, const Affine& world, const Box& local, Color tint) override;
  void pushClip(const Box& content) override;
  void popClip() override;
  float pxPerUnit() const override { return m_.pxPerUnit; }

  void flush();
  // Drops every texture (after a render-device reset); they are reloaded on demand.
  void dropTextures();

  // For tests and benchmarks.
  int pictureLoads() const { return pictureLoads_; }
  int textRasters() const { return textRasters_; }
  int drawCalls() const { return drawCalls_; }
  SDL_Renderer* sdl() const { return r_; }

 private:
  struct Picture {
    SDL_Texture* tex = nullptr;
    float w1x = 0, h1x = 0;  // size of the 1x variant in pixels
  };
  struct TextTex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    std::list<std::string>::iterator lru;
  };
  const Picture* picture(const std::string& path);
  void missing(const std::string& path, const Affine& world, const Box& local, float alpha);
  void quad(SDL_Texture* tex, const Affine& world, const Box& local, float u0, float v0, float u1, float v1,
            Color tint);
  // A vertex while a polygon is clipped: pixels, texture coordinates, colour in 0..255.
  struct PolyVertex {
    float x, y, u, v, r, g, b, a;
  };
  // Clips a convex polygon of up to 4 vertices to window_ and appends it to the batch as a fan.
  void polygon(const PolyVertex* in, int n);
  void triangle(const PolyVertex& a, const PolyVertex& b, const PolyVertex& c);
  void vertex(const PolyVertex& p);
  void use(SDL_Texture* tex);
  void applyClip();
  void targetWindow();
  Vec2 toPx(Vec2 content) const {
    return {(content.x - m_.originX) * m_.pxPerUnit, (content.y - m_.originY) * m_.pxPerUnit};
  }

  SDL_Renderer* r_;
  Fonts& fonts_;
  std::string res_;
  Metrics m_;
  std::unordered_map<std::string, Picture> pictures_[2];  // by path: base, high-resolution screens
  std::set<std::string> missingLogged_;
  std::unordered_map<std::string, TextTex> texts_;
  std::list<std::string> textLru_;  // most recent first
  std::vector<Box> clips_;
  Box target_{0, 0, 0, 0};  // the target in pixels
  Box window_{0, 0, 0, 0};  // the target cut by the clip rectangle, in pixels
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;
  SDL_Texture* batchTex_ = nullptr;
  float batchTexSize_ = 0;  // the larger side of batchTex_ in texels
  int pictureLoads_ = 0, textRasters_ = 0, drawCalls_ = 0;
};

}  // namespace eng
