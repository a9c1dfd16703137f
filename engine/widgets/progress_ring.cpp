/*
 * Draws a ring as bands of triangles and works out its fill on demand. goTo() only records the
 * ends, the start time and the duration; value() interpolates whenever it is asked, so nothing has
 * to run between frames. Drawing and describe() both read value().
 */
#include "engine/widgets/progress_ring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/engine.h"
#include "engine/display/canvas.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 96;  // for the full turn

// Triangles of the band between radii r0 < r1 from angle a0 to a1 (radians, 0 = 12 o'clock,
// clockwise on a y-down screen).
std::vector<Vec2> band(float r0, float r1, float a0, float a1) {
  std::vector<Vec2> pts;
  // A tenth of a turn needs 9.6 segments, so 10 are used; the smallest arc still gets one.
  int n = std::max(1, int(std::ceil(kSegments * (a1 - a0) / (2 * kPi))));
  auto at = [](float r, float a) { return Vec2{r * std::sin(a), -r * std::cos(a)}; };
  for (int i = 0; i < n; ++i) {
    float u = a0 + (a1 - a0) * i / n, v = a0 + (a1 - a0) * (i + 1) / n;
    Vec2 p0 = at(r0, u), p1 = at(r1, u), p2 = at(r1, v), p3 = at(r0, v);
    // Two triangles that share the edge p0 to p2. Each segment's end angle is computed just as the
    // next one's start, so neighbours meet without a gap.
    pts.insert(pts.end(), {p0, p1, p2, p0, p2, p3});
  }
  return pts;
}
}  // namespace

ProgressRing::ProgressRing(float radius, float depth, Color bg, Color rg)
    : background(bg), ring(rg), radius_(std::max(0.f, radius)), depth_(std::max(0.f, depth)) {}

Ms ProgressRing::clock() {
  Engine* e = Engine::currentOrNull();
  return e ? e->now() : 0;
}

// Radius 50 and depth 1 give 10. From depth 5 on the band reaches the centre and the ring becomes
// a disc.
float ProgressRing::bandWidth() const { return std::min(radius_, 0.2f * radius_ * depth_); }

void ProgressRing::goTo(float fraction, Ms time) {
  // Read before the fields below change, so a new target given halfway from 0 to 1 starts at 0.5
  // and does not jump.
  from_ = value();
  to_ = std::clamp(fraction, 0.f, 1.f);
  start_ = clock();
  time_ = Engine::currentOrNull() ? std::max<Ms>(0, time) : 0;  // no clock: at once
}

float ProgressRing::value() const {
  if (time_ <= 0) return to_;
  // From 0.2 to 0.8 over 1000 ms, the value after 500 ms is 0.5; later p stays at 1.
  double p = std::clamp((clock() - start_) / time_, 0.0, 1.0);
  return float(from_ + (to_ - from_) * p);
}

std::string ProgressRing::describe() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", value());
  return buf;
}

void ProgressRing::drawSelf(Canvas& c, const Affine& world, float alpha) const {
  float r1 = radius_, r0 = radius_ - bandWidth();
  Color bg = background, rg = ring;
  bg.a *= alpha;
  rg.a *= alpha;
  if (bg.a > 0) c.triangles(world, band(r0, r1, 0, 2 * kPi), bg);
  float v = value();
  // An empty ring is skipped here because band() makes at least one segment.
  if (v > 0 && rg.a > 0) c.triangles(world, band(r0, r1, 0, 2 * kPi * v), rg);
}

Ref<ProgressRing> newProgressRing(Group* parent, float x, float y, float radius, float depth, Color background,
                                  Color ring) {
  auto r = std::make_shared<ProgressRing>(radius, depth, background, ring);
  r->x = x;
  r->y = y;
  if (!parent) parent = defaultParent();
  if (parent) parent->insert(r);
  return r;
}

}  // namespace eng
