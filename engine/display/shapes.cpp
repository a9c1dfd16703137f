/*
 * Builds shapes as flat triangle lists in local coordinates and hands them to the Canvas with the
 * world transform and a colour. An outline is made first; fillPolygon then fans it into a fill, or
 * band joins two outlines into a stroke. The drawSelf methods of curved shapes choose the point
 * count from the size on screen. Each drawSelf submits the fill before the stroke, so the stroke's
 * inner half lies over the fill.
 */
#include "engine/display/shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/display/canvas.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// Scale of `world` (geometric mean of its axes), for choosing curve detail.
float worldScale(const Affine& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

// Joins point i of one outline to point i of the other, two triangles per edge, wrapping at the
// end: two 4-point outlines give 24 points. `inner` needs at least as many points as `outer`, or
// the reads run past its end.
std::vector<Vec2> band(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner) {
  std::vector<Vec2> t;
  size_t n = outer.size();
  t.reserve(n * 6);
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    t.insert(t.end(), {outer[i], outer[j], inner[j], outer[i], inner[j], inner[i]});
  }
  return t;
}

// The first point is not repeated at the end; the fan and the band close the loop themselves.
std::vector<Vec2> circleOutline(Vec2 c, float r, int segments) {
  int n = std::max(3, segments * 4);
  std::vector<Vec2> o(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * float(i) / float(n);
    o[size_t(i)] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
  }
  return o;
}

}  // namespace

int curveSegments(float radiusPx) {
  // Written as a negation so that NaN also stops here, before the conversion to int.
  if (!(radiusPx > 0)) return 1;
  // The count grows with the square root: 16 px gives 6 steps per quarter, 100 px gives 15.
  return std::clamp(int(std::ceil(std::sqrt(radiusPx) * 1.5f)), 2, 24);
}

std::vector<Vec2> roundedOutline(const Box& b, float radius, int segments) {
  // A radius above half the shorter side is cut to it: 30 on a 100 x 20 box becomes 10, so the
  // short ends turn into half circles.
  float r = std::clamp(radius, 0.f, std::min(b.width(), b.height()) / 2);
  if (r <= 0 || segments < 1)
    return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
  std::vector<Vec2> o;
  o.reserve(size_t(4 * (segments + 1)));
  // Corner centres, clockwise from the top-left (y points down), each swept a quarter turn.
  const Vec2 centres[4] = {{b.xMin + r, b.yMin + r}, {b.xMax - r, b.yMin + r}, {b.xMax - r, b.yMax - r},
                           {b.xMin + r, b.yMax - r}};
  for (int k = 0; k < 4; ++k) {
    // Angle pi points left; with y down, growing angles run clockwise on screen, which joins each
    // arc to the next.
    float start = kPi + float(k) * kPi / 2;
    for (int i = 0; i <= segments; ++i) {
      float a = start + (kPi / 2) * float(i) / float(segments);
      o.push_back({centres[k].x + r * std::cos(a), centres[k].y + r * std::sin(a)});
    }
  }
  return o;
}

std::vector<Vec2> fillPolygon(const std::vector<Vec2>& outline) {
  std::vector<Vec2> t;
  if (outline.size() < 3) return t;
  t.reserve((outline.size() - 2) * 3);
  // A fan from point 0 covers n points with n - 2 triangles, and only suits convex outlines.
  for (size_t i = 1; i + 1 < outline.size(); ++i) t.insert(t.end(), {outline[0], outline[i], outline[i + 1]});
  return t;
}

std::vector<Vec2> rectRing(const Box& b, float width, float radius, int segments) {
  float h = width / 2;
  Box out{b.xMin - h, b.yMin - h, b.xMax + h, b.yMax + h};
  Box in{b.xMin + h, b.yMin + h, b.xMax - h, b.yMax - h};
  // A stroke wider than the box would turn the inner box inside out, so it collapses to the
  // middle: y from 0 to 20 with width 30 gives 15 and 5, both set to 10.
  if (in.xMin > in.xMax) in.xMin = in.xMax = (b.xMin + b.xMax) / 2;
  if (in.yMin > in.yMax) in.yMin = in.yMax = (b.yMin + b.yMax) / 2;
  if (radius <= 0) segments = 0;
  // Same point count on both outlines, so that they pair up into quads.
  int s = std::max(segments, 1);
  // Shifting both radii by half the width keeps the band even round a corner: radius 10, width 4
  // gives 12 and 8.
  float rOut = radius > 0 ? radius + h : 0, rIn = radius > 0 ? std::max(radius - h, 0.f) : 0;
  auto o = roundedOutline(out, rOut, s), i = roundedOutline(in, rIn, s);
  if (radius <= 0) {  // plain corners: four points each
    o = roundedOutline(out, 0, 0);
    i = roundedOutline(in, 0, 0);
  } else if (o.size() != i.size()) {  // the inner outline degenerated to a rectangle: spread its corners
    // Each inner corner is repeated s + 1 times, so a whole outer arc fans into its own corner.
    std::vector<Vec2> ii;
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j <= s; ++j) ii.push_back(i[size_t(k)]);
    i = ii;
  }
  return band(o, i);
}

std::vector<Vec2> circleFill(Vec2 c, float r, int segments) { return fillPolygon(circleOutline(c, r, segments)); }

std::vector<Vec2> circleRing(Vec2 c, float r, float width, int segments) {
  float h = width / 2;
  // Once the width reaches the diameter, the inner points all fall on the centre and the ring
  // becomes a disc.
  return band(circleOutline(c, r + h, segments), circleOutline(c, std::max(r - h, 0.f), segments));
}

// ---- shapes ----------------------------------------------------------------------------

void Rect::drawSelf(Canvas& c, const Affine& world, float alpha) const {
  Box b = localBox();
  Color f = fill_;
  f.a *= alpha;
  if (f.a > 0) c.triangles(world, fillPolygon(roundedOutline(b, 0, 0)), f);
  if (strokeWidth > 0) {
    Color s = strokeColor;
    s.a *= alpha;
    if (s.a > 0) c.triangles(world, rectRing(b, strokeWidth), s);
  }
}

void RoundedRect::drawSelf(Canvas& c, const Affine& world, float alpha) const {
  Box b = localBox();
  // Measured at the stroke's outer edge, in device pixels: radius 10, stroke 4, 2 px per unit and
  // scale 1 give 24 px, so 8 steps.
  int segs = curveSegments((radius + strokeWidth / 2) * c.pxPerUnit() * worldScale(world));
  Color f = fill_;
  f.a *= alpha;
  if (f.a > 0) c.triangles(world, fillPolygon(roundedOutline(b, radius, segs)), f);
  if (strokeWidth > 0) {
    Color s = strokeColor;
    s.a *= alpha;
    if (s.a > 0) c.triangles(world, rectRing(b, strokeWidth, radius, segs), s);
  }
}

bool Circle::hitLocal(Vec2 p) const {
  Box b = localBox();
  float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
  // The rim counts as a hit, but the stroke's outer half does not.
  return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= radius * radius;
}

void Circle::drawSelf(Canvas& c, const Affine& world, float alpha) const {
  Box b = localBox();
  Vec2 centre{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  int segs = curveSegments((radius + strokeWidth / 2) * c.pxPerUnit() * worldScale(world));
  Color f = fill_;
  f.a *= alpha;
  if (f.a > 0) c.triangles(world, circleFill(centre, radius, segs), f);
  if (strokeWidth > 0) {
    Color s = strokeColor;
    s.a *= alpha;
    if (s.a > 0) c.triangles(world, circleRing(centre, radius, strokeWidth, segs), s);
  }
}

namespace {
template <class T, class... A>
Ref<T> place(Group* parent, float x, float y, A... a) {
  auto o = std::make_shared<T>(a...);
  o->x = x;
  o->y = y;
  // With no default parent either, the object stays unattached and the returned reference alone
  // keeps it alive.
  if (!parent) parent = defaultParent();
  if (parent) parent->insert(o);
  return o;
}
}  // namespace

Ref<Rect> newRect(Group* parent, float x, float y, float w, float h) { return place<Rect>(parent, x, y, w, h); }
Ref<RoundedRect> newRoundedRect(Group* parent, float x, float y, float w, float h, float radius) {
  return place<RoundedRect>(parent, x, y, w, h, radius);
}
Ref<Circle> newCircle(Group* parent, float x, float y, float r) { return place<Circle>(parent, x, y, r); }

}  // namespace eng
