// Box2D world in a y-down frame: a positive Box2D angle turns clockwise on screen, as display
// rotation does. Content units convert to metres by k (30 per metre unless set).
//
// World coordinates are content space. A body's object is placed in its parent's coordinates,
// so positions go through the parent's world transform (identity for the untransformed scene
// groups that hold bodies); scale and skew of a parent are not reflected in the shapes.
#include "engine/physics/physics.h"

#include <SDL.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/display/display_object.h"

namespace eng {

namespace {

constexpr float kDegPerRad = 57.29577951308232f;
// Box2D does not bounce below its restitution threshold (1 m/s by default). Keeping it in
// content units holds the behaviour independent of the scale: a bubble nudged at 36 units/s
// off a bounce-1 wall must keep bouncing, while bodies resting under gravity do not jitter.
constexpr float kRestitutionThresholdUnits = 12;
constexpr float kMinHalfExtentUnits = 0.5f;

struct Placement {
  Vec2 pos;
  float angleDeg;
};

// The parent's local -> content transform (identity without a parent).
Affine parentWorld(const DisplayObject& o) { return o.parent() ? o.parent()->worldTransform() : Affine{}; }
float affineAngleDeg(const Affine& m) { return std::atan2(m.b, m.a) * kDegPerRad; }

class BodyImpl : public Body {
 public:
  BodyImpl(Physics::Impl* owner, b2Body* b, const Ref<DisplayObject>& o) : owner_(owner), b_(b), obj_(o), raw_(o.get()) {}

  void setVelocity(float vx, float vy) override;
  Vec2 velocity() const override;
  void setAngularVelocity(float degPerSec) override { b_->SetAngularVelocity(degPerSec / kDegPerRad); }
  float angularVelocity() const override { return b_->GetAngularVelocity() * kDegPerRad; }
  void applyForce(float fx, float fy, float atX, float atY) override;
  void applyImpulse(float ix, float iy, float atX, float atY) override;
  void setAwake(bool a) override { b_->SetAwake(a); }
  DisplayObject* object() const override { return obj_.expired() ? nullptr : raw_; }

  Physics::Impl* owner_;
  b2Body* b_;
  Weak<DisplayObject> obj_;
  DisplayObject* raw_;  // identity only; dereferenced only while obj_ is alive
  float lastX = 0, lastY = 0, lastRot = 0;
};

}  // namespace

struct Physics::Impl {
  std::unique_ptr<b2World> world;
  b2Vec2 gravity{0, 9.8f};
  float k = 30;
  bool started = false, paused = false;
  std::vector<std::unique_ptr<BodyImpl>> bodies;  // creation order: steps stay deterministic
  std::unordered_map<const DisplayObject*, BodyImpl*> byObject;

  b2World& ensureWorld() {
    if (!world) world = std::make_unique<b2World>(gravity);
    return *world;
  }

  void destroy(BodyImpl* bi) {
    byObject.erase(bi->raw_);
    if (world) world->DestroyBody(bi->b_);
    std::erase_if(bodies, [bi](const std::unique_ptr<BodyImpl>& p) { return p.get() == bi; });
  }

  void destroyAll() {
    byObject.clear();
    bodies.clear();
    world.reset();
  }

  b2Vec2 toWorld(float x, float y) const { return {x / k, y / k}; }

  // Where the object sits in content space.
  Placement placement(const DisplayObject& o) const {
    Affine pw = parentWorld(o);
    return {pw.apply({o.x, o.y}), o.rotation + affineAngleDeg(pw)};
  }

  void push(BodyImpl& bi, DisplayObject& o) {
    Placement p = placement(o);
    bi.b_->SetTransform(toWorld(p.pos.x, p.pos.y), p.angleDeg / kDegPerRad);
    bi.b_->SetAwake(true);
    // Bodies resting on a moved one (a floor taken away) would otherwise sleep in mid-air.
    for (b2ContactEdge* ce = bi.b_->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    bi.lastX = o.x;
    bi.lastY = o.y;
    bi.lastRot = o.rotation;
  }

  void writeBack(BodyImpl& bi, DisplayObject& o) {
    b2Vec2 p = bi.b_->GetPosition();
    Affine pw = parentWorld(o);
    Vec2 local = pw.inverse().apply({p.x * k, p.y * k});
    o.x = local.x;
    o.y = local.y;
    o.rotation = bi.b_->GetAngle() * kDegPerRad - affineAngleDeg(pw);
    bi.lastX = o.x;
    bi.lastY = o.y;
    bi.lastRot = o.rotation;
  }

  void addShape(b2Body* b, const DisplayObject& o, const BodyDef& def) {
    b2FixtureDef fd;
    fd.density = def.density;
    fd.friction = def.friction;
    fd.restitution = def.bounce;
    fd.restitutionThreshold = kRestitutionThresholdUnits / k;
    fd.isSensor = def.isSensor;
    fd.filter.categoryBits = def.category;
    fd.filter.maskBits = def.mask;
    float sx = std::fabs(o.xScale), sy = std::fabs(o.yScale);

    b2CircleShape circle;
    b2PolygonShape poly;
    bool made = false;
    if (auto* c = std::get_if<CircleShape>(&def.shape)) {
      float r = c->r > 0 ? c->r : std::max(o.width() * sx, o.height() * sy) / 2;
      circle.m_radius = std::max(r, kMinHalfExtentUnits) / k;
      fd.shape = &circle;
      made = true;
    } else if (auto* pg = std::get_if<PolygonShape>(&def.shape)) {
      int n = int(pg->pts.size());
      if (n >= 3 && n <= b2_maxPolygonVertices) {
        b2Vec2 v[b2_maxPolygonVertices];
        float area2 = 0;
        for (int i = 0; i < n; ++i) {
          v[i] = toWorld(pg->pts[size_t(i)].x, pg->pts[size_t(i)].y);
          const Vec2& a = pg->pts[size_t(i)];
          const Vec2& b = pg->pts[size_t((i + 1) % n)];
          area2 += a.x * b.y - b.x * a.y;
        }
        // A degenerate outline would make Box2D substitute a 1 m box: use the object's box.
        if (std::fabs(area2) / 2 >= 4 * kMinHalfExtentUnits * kMinHalfExtentUnits) {
          poly.Set(v, n);
          fd.shape = &poly;
          made = true;
        }
      }
    }
    if (!made) {
      Box lb = o.localBox();
      float x0 = lb.xMin * o.xScale, x1 = lb.xMax * o.xScale, y0 = lb.yMin * o.yScale, y1 = lb.yMax * o.yScale;
      float hw = std::max(std::fabs(x1 - x0) / 2, kMinHalfExtentUnits), hh = std::max(std::fabs(y1 - y0) / 2, kMinHalfExtentUnits);
      poly.SetAsBox(hw / k, hh / k, toWorld((x0 + x1) / 2, (y0 + y1) / 2), 0);
      fd.shape = &poly;
    }
    b->CreateFixture(&fd);
  }

  void dropDead() {
    std::vector<BodyImpl*> dead;
    for (auto& bi : bodies) {
      auto o = bi->obj_.lock();
      if (!o || o->removed()) dead.push_back(bi.get());
    }
    for (BodyImpl* bi : dead) destroy(bi);
  }
};

void BodyImpl::setVelocity(float vx, float vy) {
  b_->SetLinearVelocity({vx / owner_->k, vy / owner_->k});
  b_->SetAwake(true);
}

Vec2 BodyImpl::velocity() const {
  b2Vec2 v = b_->GetLinearVelocity();
  return {v.x * owner_->k, v.y * owner_->k};
}

// Forces and impulses are in Box2D's own units (newtons, newton-seconds); the point is content space.
void BodyImpl::applyForce(float fx, float fy, float atX, float atY) {
  b_->ApplyForce({fx, fy}, owner_->toWorld(atX, atY), true);
}

void BodyImpl::applyImpulse(float ix, float iy, float atX, float atY) {
  b_->ApplyLinearImpulse({ix, iy}, owner_->toWorld(atX, atY), true);
}

Physics::Physics() : impl_(std::make_unique<Impl>()) {}
Physics::~Physics() { impl_->destroyAll(); }

void Physics::start() {
  impl_->ensureWorld();
  impl_->started = true;
  impl_->paused = false;
}

void Physics::stop() {
  impl_->destroyAll();
  impl_->started = false;
  impl_->paused = false;
}

void Physics::pause() { impl_->paused = true; }
bool Physics::running() const { return impl_->started && !impl_->paused; }

void Physics::setGravity(float gx, float gy) {
  impl_->gravity = {gx, gy};
  if (!impl_->world) return;
  impl_->world->SetGravity(impl_->gravity);
  for (auto& bi : impl_->bodies) bi->b_->SetAwake(true);  // sleeping bodies would ignore the change
}

Vec2 Physics::gravity() const { return {impl_->gravity.x, impl_->gravity.y}; }

void Physics::setUnitsPerMetre(float k) {
  if (!(k > 0)) return;
  if (!impl_->bodies.empty()) {
    // Existing bodies would be read at the wrong scale.
    SDL_Log("physics: units per metre can change only while the world has no bodies");
    return;
  }
  impl_->k = k;
}

float Physics::unitsPerMetre() const { return impl_->k; }

Body* Physics::addBody(const Ref<DisplayObject>& obj, const BodyDef& def) {
  if (!obj || obj->removed()) return nullptr;
  auto& m = *impl_;
  if (auto it = m.byObject.find(obj.get()); it != m.byObject.end()) m.destroy(it->second);
  b2BodyDef bd;
  bd.type = def.type == BodyType::Static ? b2_staticBody : def.type == BodyType::Kinematic ? b2_kinematicBody : b2_dynamicBody;
  Placement p = m.placement(*obj);
  bd.position = m.toWorld(p.pos.x, p.pos.y);
  bd.angle = p.angleDeg / kDegPerRad;
  bd.fixedRotation = def.fixedRotation;
  bd.angularDamping = def.angularDamping;
  bd.linearDamping = def.linearDamping;
  b2Body* b = m.ensureWorld().CreateBody(&bd);
  m.addShape(b, *obj, def);
  auto bi = std::make_unique<BodyImpl>(impl_.get(), b, obj);
  bi->lastX = obj->x;
  bi->lastY = obj->y;
  bi->lastRot = obj->rotation;
  Body* out = bi.get();
  m.byObject[obj.get()] = bi.get();
  m.bodies.push_back(std::move(bi));
  return out;
}

void Physics::removeBody(const DisplayObject* obj) {
  if (auto it = impl_->byObject.find(obj); it != impl_->byObject.end()) impl_->destroy(it->second);
}

Body* Physics::bodyOf(const DisplayObject* obj) const {
  auto it = impl_->byObject.find(obj);
  if (it == impl_->byObject.end()) return nullptr;
  // A freed object's address may be reused before the next step drops its body.
  auto live = it->second->obj_.lock();
  return live.get() == obj ? it->second : nullptr;
}

int Physics::bodyCount() const { return int(impl_->bodies.size()); }

void Physics::step(float dtSeconds) {
  auto& m = *impl_;
  m.dropDead();
  if (!running() || !m.world || dtSeconds <= 0) return;
  for (auto& bi : m.bodies) {
    auto o = bi->obj_.lock();
    if (o->x != bi->lastX || o->y != bi->lastY || o->rotation != bi->lastRot) m.push(*bi, *o);
  }
  m.world->Step(dtSeconds, 8, 3);
  for (auto& bi : m.bodies) {
    auto o = bi->obj_.lock();
    if (bi->b_->GetType() != b2_staticBody) m.writeBack(*bi, *o);
  }
}

}  // namespace eng
