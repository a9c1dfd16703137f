#pragma once
// The Canvas on an SDL_Renderer: every quad and shape through SDL_RenderGeometry, its own
// letterbox transform (content units -> window pixels, bars included), clip rectangles, a texture
// cache for pictures and one for white text runs. Consecutive quads of one texture are batched.
// Every polygon is clipped to the target (and the clip rectangle) before SDL sees it, and large
// textured triangles are split: SDL's software rasteriser reads out of bounds on triangles that
// overhang the target or cover much of it with a large texture. On the software renderer turned
// and sheared pictures are drawn by our own rasteriser (soft_raster.h) straight into the target.
#include <cstdint>
#include <list>
#include <map>
#include <tuple>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/display/canvas.h"
#include "engine/display/picture_loader.h"

#include <SDL_pixels.h>
#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Surface;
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
  // `target`: the surface a software renderer made with SDL_CreateSoftwareRenderer draws into
  // (a window's renderer finds its own).
  Renderer(SDL_Renderer* r, Fonts& fonts, std::string resourcesDir, SDL_Surface* target = nullptr);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void setMetrics(const Metrics& m) {
    m_ = m;
    lastValid_ = false;
  }
  const Metrics& metrics() const { return m_; }

  // Clears the whole window (bars included) and draws the tree; the caller presents. Unless
  // `force`, a frame that would look like the last one drawn (nothing moved by half a pixel or
  // more, no colour or picture changed) is not drawn again: returns false, nothing to present.
  bool renderTree(const DisplayObject& root, Color clear = {0, 0, 0, 1}, bool force = false);
  // The next renderTree draws whatever it finds (the window was exposed, resized, reset).
  void invalidate() { lastValid_ = false; }
  // The picture at `path` will be drawn soon: it starts decoding on a loader thread.
  void prefetch(const std::string& path);
  // On (real-time runs): a frame waits for pictures still decoding on a loader thread a few
  // milliseconds at most, and none at all for those it shows at under a quarter of their opacity
  // (the first frames of a scene fading in); what is not ready is left out, and a later frame
  // draws it. Off (the default, headless runs): every frame waits, so that the same steps always
  // draw the same pixels.
  void setDrawWhenDecoded(bool on) { drawWhenDecoded_ = on; }
  PictureLoader& loader() { return loader_; }  // tests
  // A scene went away: the pictures and texts that the next frame does not draw are let go.
  void releaseUnusedSoon() { releaseSoon_ = true; }
  // The areas the last drawn frame changed, in pixels; empty when it drew them all.
  const std::vector<SDL_Rect>& damage() const { return damageRects_; }

  // Canvas
  void image(const std::string& path, const Affine& world, const Box& local, Color tint,
             const Box* srcPx = nullptr) override;
  void triangles(const Affine& world, const std::vector<Vec2>& pts, Color fill) override;
  void text(const TextRun& run, const Affine& world, const Box& local, Color tint) override;
  void pushClip(const Box& content) override;
  void popClip() override;
  float pxPerUnit() const override { return m_.pxPerUnit; }

  // Ends the current batch. Outside renderTree it is drawn at once.
  void flush();
  // Drops every texture (after a render-device reset); they are reloaded on demand.
  void dropTextures();

  // For tests and benchmarks.
  int pictureLoads() const { return pictureLoads_; }
  int textRasters() const { return textRasters_; }
  int drawCalls() const { return drawCalls_; }
  int framesDrawn() const { return framesDrawn_; }
  int picturesHeld() const;      // textures of pictures now loaded
  int picturesPending() const { return loader_.pending(); }  // asked for ahead and not yet drawn
  int64_t pictureTexels() const;  // and their pixels
  SDL_Renderer* sdl() const { return r_; }

 private:
  struct Picture {
    SDL_Texture* tex = nullptr;
    float w1x = 0, h1x = 0;  // size of the 1x variant in pixels
    Box alpha{0, 0, 1, 1};   // the part with any alpha, and a texel around it (texture coordinates)
    bool opaque = false;     // no alpha channel: drawn without blending while fully opaque
    uint64_t used = 0;       // the last frame that drew it
  };
  // A texture of `s` (any format); on software one whose texels our rasteriser can read.
  SDL_Texture* makeTexture(SDL_Surface* s);
  struct TextTex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    std::list<std::string>::iterator lru;
    uint64_t used = 0;
  };
  const Picture* picture(const std::string& path);
  PictureRequest request(const std::string& path) const { return {res_, path, m_.hiRes(), m_.pxPerUnit}; }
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
  // An axis-aligned picture is copied (SDL's blitter), far cheaper than triangles in software.
  bool copy(SDL_Texture* tex, const Affine& world, const Box& local, float u0, float v0, float u1, float v1,
            SDL_Color col);
  void destroy(SDL_Texture* tex);
  bool opaque(SDL_Texture* tex) const;
  bool readable(SDL_Texture* tex) const;
  struct Cmd;
  // A picture's command as it starts: its texture, tint and the clip now in force.
  Cmd pictureCmd(SDL_Texture* tex, SDL_Color col) const;
  // The software target's pixels when our rasteriser may draw there, else null.
  SDL_Surface* softTarget() const;
  // Records a picture's quad for our rasteriser; false where SDL must draw it.
  bool affine(SDL_Texture* tex, const Affine& world, const Box& local, float u0, float v0, float u1, float v1,
              SDL_Color col);
  bool drawAffine(const Cmd& c, const std::vector<PolyVertex>& src, const SDL_Rect& clip);
  // c's picture from `tex` (`src`: its texels, null: all) by our rasteriser.
  bool drawCopy(const Cmd& c, SDL_Texture* tex, const SDL_Rect* src, const SDL_Rect& clip);
  // Draws texQuads_ of `tex` into the software target, as c says (tint, blending).
  bool drawTexels(const Cmd& c, SDL_Texture* tex, const SDL_Rect& clip);
  // `src` of `tex` scaled to w x h (linear), a new texture.
  SDL_Texture* scaledCopy(SDL_Texture* tex, const SDL_Rect& src, int w, int h);
  struct TexQuad {
    float p[3][2];  // where the texels' corners (u0,v0), (u1,v0), (u0,v1) land, in pixels
    float uv[4];    // u0, v0, u1, v1 in texels
  };
  std::vector<TexQuad> texQuads_;
  static bool scaled(const Cmd& c);
  // Draws the commands, only within `only` when given (`bounds` then cull them).
  void execute(const std::vector<Cmd>& cmds, const std::vector<SDL_Vertex>& verts, const std::vector<int>& idx,
               const std::vector<PolyVertex>& src, const std::vector<Box>& bounds, const SDL_Rect* only);
  void releaseDoomed();

  // The area that differs from the last frame drawn (empty: none); false when all of it may.
  bool damage(const Color& clear);
  bool same(const Cmd& a, const Cmd& b, float tol) const;
  SDL_Texture* prescaled(const Cmd& c);
  void trimPrescaled();
  void keepDrawn(bool whole);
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
  // A frame is recorded as commands first, so that an unchanged frame costs no drawing.
  struct Cmd {
    SDL_Texture* tex = nullptr;  // null: solid triangles
    SDL_Rect clip{0, 0, -1, -1};  // w < 0: none
    bool opaque = false;          // drawn without blending
    bool isCopy = false;
    bool isAffine = false;  // one picture's quad, src_[s0, s0 + 4), drawn by our rasteriser
    int v0 = 0, v1 = 0, i0 = 0, i1 = 0;  // geometry: ranges in verts_ and idx_
    int s0 = 0, s1 = 0;                  // and of the shapes as given, in src_
    SDL_Rect src{};                       // copy: texels
    SDL_FRect dst{};                      // copy: pixels
    SDL_Color col{255, 255, 255, 255};
    int flip = 0;
    float texSize = 0;  // geometry: the texture's larger side in texels
  };
  Box footprint(const Cmd& c, const std::vector<SDL_Vertex>& verts, const std::vector<PolyVertex>& src) const;
  std::vector<Cmd> cmds_, lastCmds_;
  std::vector<Box> bounds_, lastBounds_;  // each command's pixels, clip included
  std::vector<bool> redraw_;              // per command: drawn again in a partial frame
  std::vector<Box> dmg_;                // the areas that differ from the last frame
  std::vector<SDL_Rect> damageRects_;
  bool keepsPixels_ = false;  // the target keeps its pixels between frames (software)
  std::vector<SDL_Vertex> verts_, lastVerts_;
  std::vector<int> idx_, lastIdx_;
  Color lastClear_{};
  bool lastValid_ = false;
  bool inFrame_ = false;
  uint64_t texEpoch_ = 0, lastEpoch_ = 0;  // bumped whenever a texture is destroyed
  SDL_Rect clipPx_{0, 0, -1, -1};
  int batchV0_ = 0, batchI0_ = 0, batchS0_ = 0;
  std::vector<PolyVertex> src_, lastSrc_;
  bool batchOpaque_ = false;  // every vertex of the batch fully opaque on an opaque texture
  SDL_Texture* batchTex_ = nullptr;
  float batchTexSize_ = 0;  // the larger side of batchTex_ in texels
  struct TexInfo {
    bool opaque = false;    // no alpha channel
    bool readable = false;  // ARGB8888 texels our rasteriser can read
  };
  std::unordered_map<SDL_Texture*, TexInfo> texInfo_;
  SDL_Surface* headlessTarget_ = nullptr;
  bool softOk_ = false;  // this frame, our rasteriser may draw
  struct PrescaleKey {
    SDL_Texture* tex;
    int w, h;
    int sx, sy, sw, sh;  // the texels scaled
    bool operator<(const PrescaleKey& o) const {
      return std::tie(tex, w, h, sx, sy, sw, sh) < std::tie(o.tex, o.w, o.h, o.sx, o.sy, o.sw, o.sh);
    }
  };
  struct Prescaled {
    SDL_Texture* tex = nullptr;
    int lastFrame = 0;
    int steady = 0;  // frames it was drawn at this size
  };
  void dropPrescaled(const PrescaleKey& k, Prescaled& p);
  int64_t prescaledPixels_ = 0;
  int64_t prescaleBudget_ = 0;  // what this frame may still scale
  bool drawWhenDecoded_ = false;
  double pictureWaitLeft_ = 0;  // ms this frame may still wait for decoding pictures
  std::map<PrescaleKey, Prescaled> prescaled_;  // software: pictures scaled once to the size they show at
  std::vector<SDL_Texture*> doomed_;  // evicted during a frame, destroyed once it is drawn
  PictureLoader loader_;
  void releaseUnused(const DisplayObject& root);
  uint64_t frameSerial_ = 0;
  bool releaseSoon_ = false;  // a scene went: the next frame lets go of what it does not hold
  int pictureLoads_ = 0, textRasters_ = 0, drawCalls_ = 0, framesDrawn_ = 0;
};

}  // namespace eng
