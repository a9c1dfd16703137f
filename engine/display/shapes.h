#pragma once
// Filled shapes with an optional stroke drawn centred on the outline.
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

class Shape : public DisplayObject {
 public:
  float strokeWidth = 0;
  Color strokeColor{};
  void setStrokeColor(Color c) { strokeColor = c; }
};

class Rect : public Shape {
 public:
  Rect(float w, float h) : w_(w), h_(h) {}
  const char* kind() const override { return "rect"; }
  float width() const override { return w_; }
  float height() const override { return h_; }
  void setSize(float w, float h) { w_ = w; h_ = h; }

 protected:
  void drawSelf(Canvas& c, const Affine& world, float alpha) const override;
  float w_, h_;
};

class RoundedRect : public Rect {
 public:
  RoundedRect(float w, float h, float radius) : Rect(w, h), radius(radius) {}
  const char* kind() const override { return "roundedRect"; }
  float radius;

 protected:
  void drawSelf(Canvas& c, const Affine& world, float alpha) const override;
};

class Circle : public Shape {
 public:
  explicit Circle(float r) : radius(r) {}
  const char* kind() const override { return "circle"; }
  float width() const override { return 2 * radius; }
  float height() const override { return 2 * radius; }
  bool hitLocal(Vec2 local) const override;
  float radius;

 protected:
  void drawSelf(Canvas& c, const Affine& world, float alpha) const override;
};

// Triangle meshes (three points per triangle) in local coordinates, shared by shapes and widgets.
// `segments` is the number of steps per quarter turn of a rounded corner or circle.
std::vector<Vec2> roundedOutline(const Box& b, float radius, int segments);  // clockwise, convex
std::vector<Vec2> fillPolygon(const std::vector<Vec2>& convexOutline);
// A band of `width` centred on the rectangle's edges (optionally with rounded corners).
std::vector<Vec2> rectRing(const Box& b, float width, float radius = 0, int segments = 1);
std::vector<Vec2> circleFill(Vec2 c, float r, int segments);
std::vector<Vec2> circleRing(Vec2 c, float r, float width, int segments);
// Steps per quarter turn for a curve of `radiusPx` device pixels: smooth, yet cheap when small.
int curveSegments(float radiusPx);

// (x, y) is the centre, as for every leaf object.
Ref<Rect> newRect(Group* parent, float x, float y, float w, float h);
Ref<RoundedRect> newRoundedRect(Group* parent, float x, float y, float w, float h, float radius);
Ref<Circle> newCircle(Group* parent, float x, float y, float r);

}  // namespace eng
