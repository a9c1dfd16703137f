#pragma once
// Small value types shared by every part of the engine.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

using Ms = double;  // milliseconds of virtual time

struct Color {
  float r = 1, g = 1, b = 1, a = 1;  // 0..1
  static Color rgb255(float r, float g, float b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }
  bool operator==(const Color&) const = default;
};

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
};

struct Box {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
};

template <class T> using Ref = std::shared_ptr<T>;
template <class T> using Weak = std::weak_ptr<T>;

// 2D affine transform: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine inverse() const;
  static Affine fromTRS(float x, float y, float rotationDeg, float sx, float sy);
};

}  // namespace eng
