#include "engine/core/types.h"

#include <cmath>
#include <limits>

namespace eng {

Affine Affine::inverse() const {
  float det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) {
    // Degenerate (a zero scale): no point maps anywhere, so a collapsed object is never hit.
    float nan = std::numeric_limits<float>::quiet_NaN();
    return {0, 0, 0, 0, nan, nan};
  }
  float id = 1.f / det;
  Affine r{d * id, -b * id, -c * id, a * id, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine Affine::fromTRS(float x, float y, float rotationDeg, float sx, float sy) {
  if (rotationDeg == 0) return {sx, 0, 0, sy, x, y};  // the common case, without trigonometry
  float rad = rotationDeg * 3.14159265358979f / 180.f;
  float cs = std::cos(rad), sn = std::sin(rad);
  // y-down screen: a positive angle turns clockwise on screen.
  return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

}  // namespace eng
