/*
 * Runs the physics world in steps of 1/30 s and reads the results back from the display objects.
 * Bodies are attached to objects that the tests own; a step moves the object with its body, and a
 * position, or rotation set by code, moves the body in turn. Distances are in content units with y
 * growing downwards, while gravity and forces are in metres and newtons, so expected values pass
 * through the units-per-metre factor. That factor can change only while the world holds no bodies.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/display_object.h"
#include "engine/physics/physics.h"

namespace eng {
namespace {

// A plain rectangle of a given size, enough for bodies.
class Block : public DisplayObject {
 public:
  // The size is fixed and unscaled; x and y of the object mark its centre.
  Block(float w, float h) : w_(w), h_(h) {}
  const char* kind() const override { return "block"; }
  float width() const override { return w_; }
  float height() const override { return h_; }

 private:
  float w_, h_;
};

Ref<Block> block(float x, float y, float w, float h) {
  auto b = std::make_shared<Block>(w, h);
  b->x = x;
  b->y = y;
  return b;
}

class PhysicsTest : public ::testing::Test {
 protected:
  // The world has to be started before bodies and steps make sense; tests that need another
  // gravity override this one.
  void SetUp() override {
    physics.start();
    physics.setGravity(0, 4);
  }
  // Thirty frames make one second of simulated time.
  void frames(int n) {
    for (int i = 0; i < n; ++i) physics.step(1.0f / 30);
  }
  Physics physics;
};

// The floor's top is at 490, so an object with a half-height of 20 comes to rest at 470. The
// others pass through and after 4 s are well below 600.
TEST_F(PhysicsTest, FiltersAndSensorsDecideWhatLandsOnTheFloor) {
  auto floor = block(300, 500, 800, 20);
  physics.addBody(floor, {.type = BodyType::Static, .friction = 1});
  struct Row {
    const char* what;
    BodyDef def;
    bool lands;
  };
  const Row rows[] = {
      {"default circle", {.bounce = 0.1f, .shape = CircleShape{20}}, true},
      {"category 4, mask 8", {.bounce = 0.1f, .shape = CircleShape{20}, .category = 4, .mask = 8}, false},
      {"mask without the floor's category", {.shape = CircleShape{20}, .mask = 2}, false},
      {"sensor", {.shape = CircleShape{20}, .isSensor = true}, false},
      {"box from bounds", {.bounce = 0.1f}, true},
  };
  std::vector<Ref<Block>> objs;
  float x = 0;
  for (const Row& r : rows) {
    // Columns 100 units apart keep the 40-unit objects from touching each other, and all five
    // stand over the floor, which spans -100 to 700.
    objs.push_back(block(x += 100, 300, 40, 40));
    physics.addBody(objs.back(), r.def);
  }
  frames(120);
  for (size_t i = 0; i < objs.size(); ++i) {
    if (rows[i].lands) EXPECT_NEAR(objs[i]->y, 500 - 10 - 20, 2.0) << rows[i].what << ": rests on the floor's top";
    else EXPECT_GT(objs[i]->y, 600) << rows[i].what;
  }
}

TEST_F(PhysicsTest, VelocityReadsBackInUnitsPerSecond) {
  physics.setGravity(0, 0);
  for (float k : {30.0f, 100.0f}) {
    // Stopping discards the previous round's body; without that the new scale would be refused.
    physics.stop();
    physics.start();
    physics.setUnitsPerMetre(k);
    ASSERT_EQ(physics.unitsPerMetre(), k);
    auto o = block(0, 0, 10, 10);
    Body* b = physics.addBody(o, {.shape = CircleShape{5}});
    b->setVelocity(-200, 0);
    frames(3);
    EXPECT_NEAR(b->velocity().x, -200, 0.5) << k;
    EXPECT_NEAR(b->velocity().y, 0, 0.5) << k;
    // Three steps are 0.1 s, so the object moves 20 units whatever the scale.
    EXPECT_NEAR(o->x, -200 * 3 / 30.0, 0.5) << k;
    b->setAngularVelocity(90);
    EXPECT_NEAR(b->angularVelocity(), 90, 0.01);
  }
  // The last round's object has gone out of scope, but its body stays until the next step and
  // still blocks the change.
  physics.setUnitsPerMetre(50);  // refused while bodies exist
  EXPECT_EQ(physics.unitsPerMetre(), 100);
}

TEST_F(PhysicsTest, FreeFallFollowsHalfGTimesScaleTimesTSquared) {
  const float k = physics.unitsPerMetre();
  auto o = block(100, 0, 20, 20);
  physics.addBody(o, {.shape = CircleShape{10}});
  for (int n : {15, 30, 45}) {
    frames(15);
    float t = n / 30.0f;
    // Semi-implicit Euler runs slightly ahead of the exact curve; allow a few percent.
    float expect = 0.5f * 4 * k * t * t;
    // After n steps the fall is (n + 1) / n of the exact one, 16/15 or 6.7% too far at n = 15. The
    // extra unit covers that first, short distance.
    EXPECT_NEAR(o->y, expect, expect * 0.05f + 1) << n;
    EXPECT_NEAR(o->x, 100, 1e-3);
  }
}

TEST_F(PhysicsTest, FixedRotationStaysUprightWhenHitOffCentre) {
  physics.setGravity(0, 0);
  auto free = block(0, 0, 40, 40), fixed = block(200, 0, 40, 40);
  Body* bf = physics.addBody(free, {});
  Body* bx = physics.addBody(fixed, {.fixedRotation = true});
  // The last two arguments are a point in content space, here 15 units right of the centre; the
  // fixed block at 200 is hit at 215 for the same lever.
  bf->applyImpulse(0, 5, 15, 0);    // off the centre: turns a free body
  bx->applyImpulse(0, 5, 215, 0);
  bx->applyForce(0, 300, 190, -15);
  frames(20);
  EXPECT_GT(std::fabs(free->rotation), 1);
  // Compared exactly, since a fixed body must not turn even slightly.
  EXPECT_EQ(fixed->rotation, 0);
  EXPECT_GT(fixed->y, 1) << "the push still moves it";
}

// Covers four ways for a body to go: an explicit call, its object being removed, its last handle
// being dropped, and the world being stopped. Only the second and third wait for a step.
TEST_F(PhysicsTest, RemovalDropsBodies) {
  auto a = block(0, 0, 10, 10), b = block(50, 0, 10, 10), c = block(100, 0, 10, 10);
  physics.addBody(a, {});
  physics.addBody(b, {});
  physics.addBody(c, {});
  ASSERT_EQ(physics.bodyCount(), 3);
  physics.removeBody(a.get());
  EXPECT_EQ(physics.bodyCount(), 2);
  EXPECT_EQ(physics.bodyOf(a.get()), nullptr);
  b->removeSelf();  // the object goes: its body goes at the next step
  c.reset();        // the last handle dropped
  frames(1);
  EXPECT_EQ(physics.bodyCount(), 0);
  // Gravity is on, so a body left behind would show up as a change in y.
  float ax = a->x, ay = a->y;
  frames(5);
  EXPECT_EQ(a->x, ax) << "an object without a body is left alone";
  EXPECT_EQ(a->y, ay);
  physics.addBody(a, {});
  physics.stop();
  EXPECT_EQ(physics.bodyCount(), 0);
}

TEST_F(PhysicsTest, BubbleWithBounceOneKeepsBouncingAtKeepMovingSpeed) {
  physics.setGravity(0, 0);
  auto wall = block(300, 0, 20, 400);
  physics.addBody(wall, {.type = BodyType::Static, .friction = 0.1f, .bounce = 1});
  auto bubble = block(200, 0, 60, 60);
  Body* b = physics.addBody(bubble, {.friction = 0.3f, .bounce = 1, .shape = CircleShape{30}});
  // The wall's face is at 290 and the radius is 30, so contact comes after 60 units, about 1.7 s.
  // At 30 units per metre this speed is 1.2 m/s, just over the 1 m/s below which Box2D by default
  // lets an impact lose its bounce.
  b->setVelocity(36, 0);
  frames(150);  // 5 s: reaches the wall after about 2 s
  EXPECT_LT(b->velocity().x, -30) << "bounced back";
  EXPECT_LT(bubble->x, 280);
}

TEST_F(PhysicsTest, CodeMovesTeleportTheBodyAndBoxesFollowScale) {
  physics.setGravity(0, 0);
  auto o = block(0, 0, 40, 20);
  o->xScale = 2;
  physics.addBody(o, {.type = BodyType::Static});
  auto probe = block(35, -100, 10, 10);  // inside the scaled box's x range (-40..40)
  physics.setGravity(0, 10);
  physics.addBody(probe, {.shape = CircleShape{5}});
  frames(60);
  // Unscaled, the box would end at x = 20 and the probe, which reaches left only to 30, would miss
  // it. It rests at the top edge, -10, less its radius of 5.
  EXPECT_NEAR(probe->y, -10 - 5, 2) << "lands on the scaled box";

  o->x = 500;  // moved by code: the body follows before the next step
  frames(60);
  EXPECT_GT(probe->y, 100) << "the floor left";
  EXPECT_EQ(o->x, 500);
}

TEST_F(PhysicsTest, PolygonAndGroupedBodies) {
  auto tri = block(0, 0, 150, 140);
  // With y growing downwards the edge at -70 is the top, so a ball of radius 5 rests at -75.
  physics.addBody(tri, {.type = BodyType::Static, .shape = PolygonShape{{{0, 70}, {75, -70}, {-75, -70}}}});
  auto parent = std::make_shared<Group>();
  parent->x = 1000;  // bodies in a moved group still land in content space
  auto drop = block(-1000, -200, 10, 10);
  parent->insert(drop);
  physics.setGravity(0, 10);
  physics.addBody(drop, {.shape = CircleShape{5}});
  frames(90);
  // Simulated at content x = 0, but written back in the parent's coordinates.
  EXPECT_NEAR(drop->x, -1000, 3);
  EXPECT_NEAR(drop->y, -75, 2) << "rests on the triangle's flat top";
  // A degenerate outline falls back to the object's box instead of Box2D's 1 m default.
  auto flat = block(400, 0, 30, 30);
  // Three points on one line enclose no area, yet a body must still come back.
  EXPECT_NE(physics.addBody(flat, {.shape = PolygonShape{{{0, 0}, {1, 0}, {2, 0}}}}), nullptr);
}

TEST_F(PhysicsTest, OneOffForceActsForOneStepAndSpinIsClockwise) {
  physics.setGravity(0, 0);
  auto o = block(0, 0, 150, 150);
  Body* b = physics.addBody(o, {.shape = CircleShape{75}});
  // 225 N for 1/30 s on a 2.5 m disc of density 1 (19.6 kg): 0.38 m/s, 11.5 units/s.
  b->applyForce(225, 0, 0, 0);
  frames(1);
  EXPECT_NEAR(b->velocity().x, 11.46, 0.1);
  frames(5);
  EXPECT_NEAR(b->velocity().x, 11.46, 0.1) << "cleared after the step";
  b->setAngularVelocity(90);
  frames(30);
  EXPECT_NEAR(o->rotation, 90, 1) << "degrees, growing clockwise as display rotation does";
  o->rotation = 0;  // set by code: the body turns back too
  // Without this the next step would add another 3 degrees, 90 / 30, to the angle just set.
  b->setAngularVelocity(0);
  frames(1);
  EXPECT_NEAR(o->rotation, 0, 1e-3);
}

TEST_F(PhysicsTest, PausedWorldHoldsStill) {
  auto o = block(0, 0, 10, 10);
  physics.addBody(o, {});
  physics.pause();
  EXPECT_FALSE(physics.running());
  frames(10);
  EXPECT_EQ(o->y, 0);
  // Start after a pause resumes with the same bodies; nothing is added again.
  physics.start();
  frames(10);
  EXPECT_GT(o->y, 0);
}

}  // namespace
}  // namespace eng
