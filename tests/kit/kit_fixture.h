#pragma once
// A headless engine for the kit's tests, on the virtual clock at 30 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/display/display_object.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/testing/harness.h"

namespace kittest {

class KitTest : public ::testing::Test {
 protected:
  KitTest() : h(std::make_unique<eng::testing::Harness>()) {}

  eng::Engine& engine() { return h->engine(); }
  eng::Stage& stage() { return engine().stage(); }
  eng::Tweens& tweens() { return engine().tweens(); }
  double now() { return engine().now(); }

  // Runs whole frames until the virtual time reaches `ms` (from the harness's start).
  void runUntil(double ms) {
    while (now() + 1e-6 < ms) h->frames(1);
  }
  void runFor(double ms) { runUntil(now() + ms); }

  // A plain 100 x 100 rectangle on the stage at (x, y).
  eng::Ref<eng::Rect> box(float x = 300, float y = 300) { return eng::newRect(&stage(), x, y, 100, 100); }

  std::unique_ptr<eng::testing::Harness> h;
};

inline bool near(float a, float b, float eps = 1e-3f) { return std::fabs(a - b) <= eps; }

inline ::testing::AssertionResult sameColor(const eng::Color& got, float r, float g, float b) {
  const eng::Color want = eng::Color::rgb255(r, g, b);
  if (near(got.r, want.r, 1e-4f) && near(got.g, want.g, 1e-4f) && near(got.b, want.b, 1e-4f))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "colour (" << got.r * 255 << ", " << got.g * 255 << ", " << got.b * 255
                                       << ") instead of (" << r << ", " << g << ", " << b << ")";
}

}  // namespace kittest
