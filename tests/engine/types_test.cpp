#include <gtest/gtest.h>

#include "engine/core/types.h"

namespace eng {
namespace {

TEST(Affine, RotationIsClockwiseOnScreenAndInverts) {
  Affine t = Affine::fromTRS(10, 20, 90, 2, 1);
  Vec2 p = t.apply({1, 0});  // x axis turns to point down (y grows downwards)
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, 22, 1e-4);
  Vec2 back = t.inverse().apply(p);
  EXPECT_NEAR(back.x, 1, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
}

}  // namespace
}  // namespace eng
