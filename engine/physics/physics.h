#pragma once
// A Box2D world bound to display objects: y points down, rotation in degrees clockwise,
// velocities in content units per second, a fixed step per frame. Removing an object removes its
// body at the next step at the latest.
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/types.h"

namespace eng {

class DisplayObject;

enum class BodyType { Static, Dynamic, Kinematic };
struct FromBounds {};  // a box of the object's size
struct CircleShape { float r = 0; };
struct PolygonShape { std::vector<Vec2> pts; };  // local coordinates, convex, up to 8 points

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  float density = 1, friction = 0.3f, bounce = 0;
  std::variant<FromBounds, CircleShape, PolygonShape> shape;
  uint16_t category = 1, mask = 0xFFFF;
  bool fixedRotation = false;
  bool isSensor = false;
  float angularDamping = 0, linearDamping = 0;
};

class Body {
 public:
  virtual ~Body() = default;
  virtual void setVelocity(float vx, float vy) = 0;
  virtual Vec2 velocity() const = 0;
  virtual void setAngularVelocity(float degPerSec) = 0;
  virtual float angularVelocity() const = 0;
  virtual void applyForce(float fx, float fy, float atX, float atY) = 0;  // content-space point
  virtual void applyImpulse(float ix, float iy, float atX, float atY) = 0;
  virtual void setAwake(bool) = 0;
  virtual DisplayObject* object() const = 0;
};

class Physics {
 public:
  Physics();
  ~Physics();

  void start();
  void stop();  // destroys every body
  void pause();
  bool running() const;
  void setGravity(float gx, float gy);      // metres per second squared (Box2D's units)
  Vec2 gravity() const;
  void setUnitsPerMetre(float k);           // content units per metre; 30 by default; only without bodies
  float unitsPerMetre() const;

  Body* addBody(const Ref<DisplayObject>& obj, const BodyDef& def);
  void removeBody(const DisplayObject* obj);
  Body* bodyOf(const DisplayObject* obj) const;
  int bodyCount() const;

  // Engine step 5: drops bodies of removed objects, pushes moved objects, steps, writes back.
  void step(float dtSeconds);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
