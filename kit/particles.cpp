/*
 * Turns a kind word into a set of particle settings and sprays objects built from them. kindFor()
 * picks the picture or dot, the start offsets, the velocity ranges and the fade times;
 * createParticles() then makes each object, gives it a physics body and passes it to
 * fadeAndRemove(). createSplatter() shares that last step but adds no body, so a splash stays
 * where it was put. The fade's completion callback is what removes the object.
 */
#include "kit/particles.h"

#include "engine/anim/tweens.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/physics/physics.h"
#include "kit/colors.h"

namespace zarn {
namespace {

enum class Look { Dot, Picture };
enum class Start { AtPoint, Scattered, Raised };

// The defaults describe a tinted feather starting at the given point; kindFor() overrides just
// what differs. Speeds are whole numbers because rnd() draws integers, and fade times are in
// milliseconds.
struct Kind {
  Look look = Look::Picture;
  const char* path = "images/feather.png";
  float w = 40, h = 38.4f;
  bool tinted = true;
  Start start = Start::AtPoint;
  int vxLo = -250, vxHi = 250, vyLo = -250, vyHi = 250;
  double fadeDelay = 2500, fadeTime = 1500;
};

Kind kindFor(const std::string& word) {
  Kind k;
  if (word == "dots" || word == "bubble") {
    k.look = Look::Dot;
    k.path = "";
    // Dots are gone after 1500 + 500 = 2000 ms, while a bubble keeps the default 2500 + 1500 =
    // 4000 ms.
    if (word == "dots") k.fadeDelay = 1500, k.fadeTime = 500;
  } else if (word == "star" || word == "stars") {
    k.path = "images/star_particle.png", k.w = 50, k.h = 50;
  } else if (word == "leaf" || word == "leafs") {
    k.path = "images/farm/leaf.png", k.w = 37.5f, k.h = 48;
    k.start = Start::Scattered;
    // y grows downward, so a range from 0 to 150 never starts a leaf upward.
    k.vxLo = -150, k.vxHi = 150, k.vyLo = 0, k.vyHi = 150;
  } else if (word == "butterfly") {
    k.path = "images/star.png", k.w = 40, k.h = 40;
    k.tinted = false;
  } else if (word == "feathers") {
    k.tinted = false;
    k.start = Start::Raised;
    k.vxLo = -160, k.vxHi = 160, k.vyLo = 0, k.vyHi = 25;
  } else {
    // Unknown words land here as well as "feather", and just the exact word "feather" keeps the
    // picture's own colours.
    k.tinted = word != "feather";
  }
  return k;
}

int rnd(int lo, int hi) { return eng::Engine::current().random().range(lo, hi); }

void fadeAndRemove(const eng::Ref<eng::DisplayObject>& o, double delay, double time, const eng::Scope* scope) {
  eng::Tween t;
  t.alpha = 0;
  t.delay = delay;
  t.time = time;
  t.scope = scope;
  t.onComplete = [](eng::DisplayObject& d) { d.removeSelf(); };
  eng::Engine::current().tweens().to(o, std::move(t));
}

}  // namespace

void createParticles(eng::Group* group, const std::string& kind, const std::string& color, int n, float x,
                     float y, const eng::Scope* scope) {
  // A null group passes this test and means the stage; a removed group ends the call.
  if (group && group->removed()) return;
  auto& engine = eng::Engine::current();
  const Kind k = kindFor(kind);
  const auto known = particleColor(color);
  // The bound is inclusive: n = 10 makes 11 particles, n = 0 makes one and a negative n makes
  // none.
  for (int i = 0; i <= n; ++i) {
    // 1. the particle at its start
    eng::Ref<eng::DisplayObject> p;
    float px = x, py = y;
    if (k.look == Look::Dot) {
      p = eng::newCircle(group, 0, 0, float(rnd(4, 12)));
    } else {
      p = eng::newImage(group, k.path, k.w, k.h);
      if (k.start == Start::Scattered) {
        px += float(rnd(-75, 75));
        py += float(rnd(-75, 75));
      } else if (k.start == Start::Raised) {
        py -= float(rnd(40, 120));
      }
    }
    p->x = px;
    p->y = py;

    // 2. rotation and tint
    p->rotation = float(rnd(1, 360));
    // The colour word was looked up once before the loop, but randomColor() is called for each
    // particle, so an unknown word gives a mixed spray.
    if (k.tinted) p->setFillColor(known ? *known : randomColor());

    // 3. body, velocity, spin, fade
    eng::BodyDef def;
    def.type = eng::BodyType::Dynamic;
    def.density = 0.01f;
    def.friction = 0.3f;
    def.bounce = 0.2f;
    // Half the width serves as the radius even for pictures that are not square: a feather 40 wide
    // gets a circle of radius 20.
    def.shape = eng::CircleShape{p->width() / 2};
    def.category = kParticleCategory;
    def.mask = kParticleMask;
    eng::Body* body = engine.physics().addBody(p, def);
    const float vx = float(rnd(k.vxLo, k.vxHi));
    const float vy = float(rnd(k.vyLo, k.vyHi));
    const float spinRate = float(rnd(-150, 150));
    // Without a body the particle does not fly, but it still fades and is removed below.
    if (body) {
      body->setVelocity(vx, vy);
      body->setAngularVelocity(spinRate);
    }
    // On the stage a particle belongs to no scene: it must fade and go even after its caller has.
    fadeAndRemove(p, k.fadeDelay, k.fadeTime, group ? scope : nullptr);
  }
  if (group && !group->removed()) group->toFront();
}

void createSplatter(eng::Group* group, const std::string& color, float x, float y, const eng::Scope* scope) {
  if (!group || group->removed()) return;
  const int which = rnd(1, 3);
  auto s = eng::newImage(group, "images/splatter_" + std::to_string(which) + ".png", 200, 200);
  s->x = x;
  s->y = y;
  if (const auto c = particleColor(color)) s->setFillColor(*c);
  s->rotation = float(rnd(1, 360));
  // The splash holds for 1500 to 2000 ms and then fades for 1200, so it is gone after 2700 to 3200
  // ms.
  fadeAndRemove(s, rnd(1500, 2000), 1200, scope);
}

}  // namespace zarn
