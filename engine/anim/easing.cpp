// The standard Penner curves; each maps 0 to 0 and 1 to 1.
#include <cmath>

#include "engine/anim/tweens.h"

namespace eng {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kPi = 3.14159265358979f;

// Four parabolas that meet at 1. 7.5625 is 2.75 squared, so the first reaches 1 at t = 1 / 2.75;
// the second, 0.5 / 2.75 from its centre, gives 0.25 + 0.75 = 1.
float outBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float ease(Ease e, float t) {
  if (t <= 0) return 0;
  // Needed for an exact end: the OutElastic formula gives about 1.0005 at t = 1.
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::OutQuart: {
      float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
      constexpr float s = kBack * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::OutElastic: {
      // Amplitude 1, period 0.3 of the duration.
      constexpr float p = 0.3f, s = p / 4;
      return std::pow(2.f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
    }
    case Ease::OutBounce: return outBounce(t);
  }
  return t;
}

}  // namespace eng
