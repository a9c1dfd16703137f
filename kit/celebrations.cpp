/*
 * Draws short celebrations into a group the caller owns: shows of rockets, floating or falling
 * objects that can be tapped, and an owl that flies past. doWinEffects and doOwlEffects pick one
 * at random and add a sound; runWinShow and runOwlFlight start a chosen one. Objects are moved by
 * tweens or physics bodies and remove themselves by timer, tap or the end of a tween, so the
 * caller has nothing to tidy up after a show. The caller's scope is passed on to the timers,
 * tweens and touch handlers. Callbacks that run later hold weak references and check that the
 * object still exists.
 */
#include "kit/celebrations.h"

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/device/clock.h"
#include "engine/display/image.h"
#include "engine/physics/physics.h"
#include "engine/widgets/sprite.h"
#include "kit/effects.h"
#include "kit/media.h"
#include "kit/particles.h"
#include "kit/sprites.h"
#include "kit/voices.h"

namespace zarn {
namespace {

using eng::DisplayObject;
using eng::Group;
using Weak = eng::Weak<DisplayObject>;

// Milliseconds from an object's creation, any starting delay included. The slowest rise takes 7500
// + 500 = 8000, exactly kRiserLife, so a slower rise needs a longer life or the object vanishes on
// its way.
constexpr double kRiserLife = 8000, kFallerLife = 5000, kRocketLife = 8500;

// Both ends are included, so a table of n entries is read at rnd(1, n) - 1.
int rnd(int lo, int hi) { return eng::Engine::current().random().range(lo, hi); }
eng::Tweens& tweens() { return eng::Engine::current().tweens(); }

// A removed object can still be held by a reference, so a pointer that is not null is not enough.
bool exists(const DisplayObject* o) { return o && !o->removed(); }
// Each show tests this first, so a call with no group, a removed group or no engine does nothing.
bool usable(const Group* g) { return g && !g->removed() && eng::Engine::currentOrNull(); }

// An unknown name or an empty entry is passed over in silence, so a show still runs when a sound
// was not loaded.
void playSound(const std::string& name) {
  const auto it = sounds.find(name);
  if (it != sounds.end() && it->second) eng::Engine::current().audio().play(it->second);
}

// Removes the object when it still exists, `ms` from now.
void checkDeleteAfter(const eng::Ref<DisplayObject>& o, double ms, const eng::Scope* scope) {
  // Weak, so that the waiting timer does not keep an object alive that was popped long before.
  Weak weak = o;
  eng::Engine::current().timers().after(
      ms,
      [weak](const eng::TimerEvent&) {
        if (auto obj = weak.lock(); exists(obj.get())) obj->removeSelf();
      },
      scope);
}

// A touch handler that consumes every phase and acts on "ended" while the object still exists.
void onTap(const eng::Ref<DisplayObject>& o, std::function<void(DisplayObject&)> act, const eng::Scope* scope) {
  // The handler belongs to the object itself; a strong reference in it could keep the object alive
  // for ever.
  Weak weak = o;
  o->onTouch(
      [weak, act = std::move(act)](const eng::TouchEvent& e) {
        // Began and moved are consumed too, so they do not reach what lies beneath.
        if (e.phase != eng::Phase::Ended) return true;
        if (auto obj = weak.lock(); exists(obj.get())) act(*obj);
        return true;
      },
      scope);
}

// The colour word a show object carries ("" when it has none).
std::string colorWord(DisplayObject& o) {
  // Reads the field only when it holds a std::string. The word is handed to createParticles and
  // createSplatter, and it differs by show: "red" for a bubble, "balloon_red" for a balloon,
  // "candy_red" for a candy.
  const eng::Value& v = o.field("color");
  const auto* s = std::get_if<std::string>(&v);
  return s ? *s : std::string();
}

// The group an object was drawn into (a pop draws its dots and splash beside it).
Group* home(DisplayObject& o) { return o.parent(); }

// Starts below the screen and rises above it; gone 8000 ms after the show began.
void rise(const eng::Ref<DisplayObject>& o, float halfHeight, const eng::Scope* scope) {
  // Each object starts 1 to 600 further down but takes about the same time, so the speeds differ
  // and the group spreads out. On a screen 768 high, a bubble with half height 86 travels between
  // 1155 and 1754 units. Only y is tweened here, which leaves x free for sway.
  o->x = screenMiddleX + float(rnd(-600, 600));
  o->y = screenBottom + halfHeight + float(rnd(1, 600));
  o->alpha = 0.95f;
  eng::Tween t;
  t.y = screenTop - 300;
  t.time = 7500 + rnd(-500, 500);
  t.scope = scope;
  tweens().to(o, std::move(t));
  checkDeleteAfter(o, kRiserLife, scope);
}

// Starts above the screen and falls as a body that touches nothing; gone after 5000 ms.
void fall(const eng::Ref<DisplayObject>& o, float width, float halfHeight, float spin, const eng::Scope* scope) {
  // Starts up to 400 above the edge so that the objects do not all enter at once.
  o->x = screenMiddleX + float(rnd(-500, 500));
  o->y = screenTop - halfHeight - float(rnd(1, 400));
  eng::BodyDef def;
  def.type = eng::BodyType::Dynamic;
  def.density = 0.01f;
  def.friction = 0.3f;
  def.bounce = 0.2f;
  // The body is a circle as wide as the picture, so a bean 140 wide gets a radius of 70.
  def.shape = eng::CircleShape{width / 2};
  def.category = kParticleCategory;
  def.mask = kParticleMask;
  const float vy = float(rnd(110, 130));
  // Without a body the object just stays above the screen until the timer below removes it.
  if (eng::Body* b = eng::Engine::current().physics().addBody(o, def)) {
    b->setVelocity(0, vy);
    b->setAngularVelocity(spin);
  }
  checkDeleteAfter(o, kFallerLife, scope);
}

// Bubbles, balloons and candies: a squish, dots and a splash of its colour, and it is gone.
void popTap(const eng::Ref<DisplayObject>& o, const eng::Scope* scope) {
  // The object is removed last, because its parent, place and colour are still needed for the dots
  // and the splash.
  onTap(
      o,
      [scope](DisplayObject& obj) {
        playSound(rnd(1, 2) == 1 ? "squish_quiet1" : "squish_quiet2");
        const std::string c = colorWord(obj);
        createParticles(home(obj), "dots", c, 15, obj.x, obj.y, scope);
        createSplatter(home(obj), c, obj.x, obj.y, scope);
        obj.removeSelf();
      },
      scope);
}

// Runs `fn` on the object after `ms`, while it still exists.
void later(const eng::Ref<DisplayObject>& o, double ms, std::function<void(const eng::Ref<DisplayObject>&)> fn,
           const eng::Scope* scope) {
  // The strong reference made by lock lasts only for the call to fn.
  Weak weak = o;
  eng::Engine::current().timers().after(
      ms,
      [weak, fn = std::move(fn)](const eng::TimerEvent&) {
        if (auto obj = weak.lock(); exists(obj.get())) fn(obj);
      },
      scope);
}

// Channels run from 0 to 255 and are floats, so that a value such as 114.75, which is 45% of 255,
// keeps its fraction.
struct Tint {
  float r, g, b;
};
eng::Color colorOf(const Tint& t) { return eng::Color::rgb255(t.r, t.g, t.b); }

// ---- Rockets ----------------------------------------------------------------------------------

const Tint kFragmentTints[] = {{255, 0, 0}, {255, 0, 255}, {255, 200, 0}, {0, 114.75f, 255}, {0, 204, 0}};
// Drawn separately from the fragment tints, so the flash and the stars often differ in colour.
// Both tables have five entries, to match rnd(1, 5).
const Tint kFlashTints[] = {{255, 0, 0}, {255, 0, 255}, {255, 200, 0}, {0, 0, 200}, {0, 204, 0}};

// Replaces the rocket with 13 flying stars and one large flash at the same spot. Group and
// position are read first, and the rocket goes only at the end.
void burst(DisplayObject& rocket, const eng::Scope* scope) {
  Group* g = home(rocket);
  const float x = rocket.x, y = rocket.y;
  playSound("fw" + std::to_string(rnd(1, 4)));
  auto& physics = eng::Engine::current().physics();
  for (int i = 0; i < 13; ++i) {
    auto f = eng::newImage(g, "images/star_particle.png", 30, 30);
    f->x = x;
    f->y = y;
    f->rotation = float(rnd(-20, 20));
    // Drawn anew for each star, so one burst mixes colours.
    f->setFillColor(colorOf(kFragmentTints[rnd(1, 5) - 1]));
    eng::BodyDef def;
    def.type = eng::BodyType::Dynamic;
    def.density = 1;
    def.friction = 0.3f;
    def.bounce = 0.2f;
    // Half of the star's 30 units.
    def.shape = eng::CircleShape{15};
    def.category = kParticleCategory;
    def.mask = kParticleMask;
    // Each axis is drawn on its own, so the stars leave in all directions at different speeds, up
    // to about 566 when both axes draw 400.
    const float vx = float(rnd(-400, 400)), vy = float(rnd(-400, 400));
    if (eng::Body* b = physics.addBody(f, def)) b->setVelocity(vx, vy);
    eng::Tween shrink;
    shrink.xScale = 0;
    shrink.yScale = 0;
    // A star flies at full size for 2000 ms, shrinks for 1000 and is then removed. No delete timer
    // backs this up, so onComplete must stay.
    shrink.delay = 2000;
    shrink.time = 1000;
    shrink.scope = scope;
    shrink.onComplete = [](DisplayObject& d) { d.removeSelf(); };
    tweens().to(f, std::move(shrink));
  }
  auto flash = eng::newImage(g, "images/fireworks.png", 600, 600);
  flash->x = x;
  flash->y = y;
  flash->setFillColor(colorOf(kFlashTints[rnd(1, 5) - 1]));
  flash->rotation = float(rnd(1, 360));
  // Opens from 60 to the full 600 units across in 1200 ms, then fades for 800 and is removed at
  // about 2000 ms, when the stars begin to shrink.
  flash->xScale = flash->yScale = 0.1f;
  eng::Tween grow;
  grow.xScale = 1;
  grow.yScale = 1;
  grow.time = 1200;
  grow.scope = scope;
  grow.onComplete = [scope](DisplayObject& d) {
    eng::Tween fade;
    fade.alpha = 0;
    fade.time = 800;
    fade.scope = scope;
    fade.onComplete = [](DisplayObject& o) { o.removeSelf(); };
    tweens().to(d.shared_from_this(), std::move(fade));
  };
  tweens().to(flash, std::move(grow));
  rocket.removeSelf();
}

// Sends a tapped rocket on a short dash in its own direction, then lets it burst.
void launch(DisplayObject& rocket, const eng::Scope* scope) {
  // The rocket can still be tapped during the 325 ms dash; the flag makes further taps do nothing,
  // so it bursts once.
  if (rocket.flag("launched")) return;
  rocket.field("launched") = true;
  playSound("launch");
  // The long flight is still moving x and y and would work against the dash.
  tweens().cancelAll(&rocket);
  const bool fromLeft = rocket.number("leftOrRight") == 1;
  eng::Tween dash;
  // A rocket that started on the left flies right, so it dashes right. 150 across and 150 up keeps
  // the 45 degree course of its flight.
  dash.x = rocket.x + (fromLeft ? 150.f : -150.f);
  dash.y = rocket.y - 150;
  dash.time = 325;
  dash.scope = scope;
  // A rocket removed during its dash never gets here, so it does not burst.
  dash.onComplete = [scope](DisplayObject& r) { burst(r, scope); };
  tweens().to(rocket.shared_from_this(), std::move(dash));
}

// ---- Shows ------------------------------------------------------------------------------------

struct Pick {
  // The word names the colour for the particles; the tint colours the sprite itself, which all
  // colours share.
  const char* word;
  Tint tint;
};

}  // namespace

// Sends rockets up from both lower corners on crossing diagonals.
void rocketShow(Group* group, const eng::Scope* scope) {
  if (!usable(group)) return;
  for (int i = 0; i < 12; ++i) {
    auto r = eng::newImage(group, "images/rocket.png", 130, 240);
    // Drawn for each rocket, so the two sides are seldom equal in number.
    const int side = rnd(1, 2);
    const float y = screenBottom + 120 + float(rnd(1, 400));
    float x;
    eng::Tween flight;
    if (side == 1) {
      // Starts 425 to 1000 left of the middle and ends 1500 further right: from 500 left of it, a
      // rocket ends 1000 right of it. The other branch is the mirror image, at a slower pace.
      x = screenMiddleX - 400 - float(rnd(25, 600));
      r->rotation = 45;
      flight.delay = rnd(0, 500);
      flight.x = x + 1500;
      flight.time = rnd(6000, 7500);
    } else {
      x = screenMiddleX + 400 + float(rnd(25, 600));
      r->rotation = -45;
      flight.delay = rnd(0, 500);
      flight.x = x - 1500;
      flight.time = rnd(7000, 8500);
    }
    r->x = x;
    r->y = y;
    r->alpha = 1;
    // launch tests and sets this flag.
    r->field("launched") = false;
    // Kept as a double, since launch reads it back with number() and compares it with 1.
    r->field("leftOrRight") = double(side);
    // As far up as the flight goes sideways, which makes the path match the 45 degree tilt of the
    // picture.
    flight.y = y - 1500;
    flight.scope = scope;
    tweens().to(r, std::move(flight));
    onTap(r, [scope](DisplayObject& o) { launch(o, scope); }, scope);
    // Also clears rockets that nobody taps. One that has burst is already removed, and the timer
    // then does nothing.
    checkDeleteAfter(r, kRocketLife, scope);
  }
}

void bubbleShow(Group* group, const eng::Scope* scope) {
  if (!usable(group)) return;
  static const char* const kColors[] = {"red", "purple", "yellow", "blue", "green"};
  for (int i = 0; i < 12; ++i) {
    // The same word picks the picture file and, through the field, the colour of the splash.
    const std::string c = kColors[rnd(1, 5) - 1];
    auto b = eng::newImage(group, "images/bubble_" + c + ".png", 185, 172);
    b->field("color") = c;
    // 86 is half the picture's height of 172, so a bubble starts wholly below the screen.
    rise(b, 86, scope);
    const double ms = rnd(800, 1200);
    // A random period and a random start keep the bubbles from pulsing in step.
    later(b, rnd(0, 1000), [ms, scope](const eng::Ref<DisplayObject>& o) { pulse(o, 0.2f, ms, scope); }, scope);
    popTap(b, scope);
  }
}

void balloonShow(Group* group, const eng::Scope* scope) {
  if (!usable(group)) return;
  static const char* const kColors[] = {"red", "purple", "yellow", "blue", "orange", "pink", "green"};
  for (int i = 0; i < 12; ++i) {
    const std::string c = kColors[rnd(1, 7) - 1];
    auto b = eng::newImage(group, "images/balloon/balloon_" + c + ".png", 288, 404);
    // Shown 0.8 * 404 = 323 high. The 202 given to rise below is half the unscaled height, which
    // puts the start a little lower than the edge needs.
    b->xScale = b->yScale = 0.8f;
    b->field("color") = "balloon_" + c;
    rise(b, 202, scope);
    const double ms = rnd(1300, 1800);
    // The rocking turns the balloon while rise moves it, so the two tweens do not compete.
    later(b, rnd(0, 1000), [ms, scope](const eng::Ref<DisplayObject>& o) { rock(o, 10, ms, scope); }, scope);
    popTap(b, scope);
  }
}

namespace {

// Out to x + dx and back, each way `ms`, for ever (until its tweens are cancelled).
void sway(const eng::Ref<DisplayObject>& o, float homeX, float dx, double ms, bool out, double delay,
          const eng::Scope* scope) {
  // The turning points come from homeX and not from the current x, so no drift builds up. With
  // homeX 500 and dx 30 the targets run 530, 500, 530 and so on.
  eng::Tween t;
  t.x = out ? homeX + dx : homeX;
  t.time = ms;
  t.delay = delay;
  t.scope = scope;
  t.onComplete = [homeX, dx, ms, out, scope](DisplayObject& d) {
    // Each end starts the next leg with the direction flipped. The delay is 0 from here on,
    // because it only serves to put the butterflies out of step at the beginning.
    sway(d.shared_from_this(), homeX, dx, ms, !out, 0, scope);
  };
  tweens().to(o, std::move(t));
}

}  // namespace

// Taps send a butterfly off the top and do not pop it, so it is removed by the timer that rise
// set, not by the tap.
void butterflyShow(Group* group, const eng::Scope* scope) {
  if (!usable(group)) return;
  static const Pick kColors[] = {{"red", {229.5f, 0, 0}},
                                 {"green", {0, 204, 0}},
                                 {"blue", {0, 114.75f, 255}},
                                 {"yellow", {255, 200, 0}},
                                 {"purple", {255, 0, 255}}};
  for (int i = 0; i < 8; ++i) {
    auto s = makeSprite("butterfly");
    if (!s) return;  // no sheet to draw: no butterflies at all
    group->insert(s);
    const Pick& pick = kColors[rnd(1, 5) - 1];
    // Made into a std::string because colorWord reads only that type.
    s->field("color") = std::string(pick.word);
    s->setFillColor(colorOf(pick.tint));
    // A negative x scale mirrors the picture, so some butterflies face the other way.
    s->xScale = rnd(1, 2) == 1 ? -1.2f : 1.2f;
    s->yScale = 1.2f;
    // Starting on different frames keeps the wings from beating together.
    s->setFrame(rnd(1, 3));
    s->play();
    // Must come before sway, which takes the x that rise has just drawn as its home.
    rise(s, s->height() / 2, scope);
    const float dx = float(rnd(10, 50));
    const double ms = rnd(800, 1200);
    sway(s, s->x, dx, ms, true, rnd(10, 1000), scope);
    onTap(
        s,
        [scope](DisplayObject& b) {
          playBonusSound();
          createParticles(home(b), "butterfly", colorWord(b), 10, b.x, b.y, scope);
          // Ends both the slow rise and the endless sway; otherwise they would go on beside the
          // quick climb.
          tweens().cancelAll(&b);
          eng::Tween up;
          up.y = screenTop - 300;
          up.time = 1000;
          up.scope = scope;
          tweens().to(b.shared_from_this(), std::move(up));
        },
        scope);
  }
}

void candyShower(Group* group, const eng::Scope* scope) {
  if (!usable(group)) return;
  static const char* const kColors[] = {"blue", "green", "pink", "red"};
  struct Look {
    const char* stem;
    float w, h;
  };
  // The bean is listed twice, in two sizes, so about two candies in three are beans.
  static const Look kLooks[] = {{"bean", 140, 140}, {"jelly", 140, 120}, {"bean", 160, 160}};
  for (int i = 0; i < 10; ++i) {
    const std::string c = kColors[rnd(1, 4) - 1];
    const Look& look = kLooks[rnd(1, 3) - 1];
    auto candy = eng::newImage(group, std::string("images/candy/") + look.stem + "_" + c + ".png", look.w, look.h);
    candy->field("color") = "candy_" + c;
    // 160 to 220 in either direction, never near zero, so each candy visibly tumbles.
    const float turn = float(rnd(160, 220)) * (rnd(1, 2) == 1 ? 1.f : -1.f);
    fall(candy, look.w, look.h / 2, turn, scope);
    popTap(candy, scope);
  }
}

void hotAirShow(Group* group, const eng::Scope* scope) {
  if (!usable(group)) return;
  for (int i = 0; i < 8; ++i) {
    // Flame and balloon sit in one group, so that they rise, rock and take the tap together.
    auto g = eng::newGroup(group);
    // Created before the balloon, so it lies behind it. It stays hidden until the tap.
    auto flame = eng::newImage(g.get(), "images/hotair/flame.png", 228, 285);
    flame->isVisible = false;
    flame->name = "flame";
    eng::newImage(g.get(), "images/hotair/haballoon" + std::to_string(rnd(1, 6)) + ".png", 228, 285);
    rise(g, 285.f / 2, scope);
    const double ms = rnd(1300, 1800);
    later(g, rnd(0, 1000), [ms, scope](const eng::Ref<DisplayObject>& o) { rock(o, 3, ms, scope); }, scope);
    // The handler sits on the parent group, so it refers to the flame weakly.
    Weak weakFlame = flame;
    onTap(
        g,
        [weakFlame, scope](DisplayObject& b) {
          auto f = weakFlame.lock();
          // The visible flame doubles as the mark of a balloon already tapped, so a second tap
          // neither repeats the sound nor restarts the climb.
          if (!f || f->isVisible) return;
          playSound("hotair");
          tweens().cancelAll(&b);
          f->isVisible = true;
          eng::Tween up;
          // Cancelling the tweens can leave the balloon tilted in the middle of a rock, so the
          // climb also brings it upright.
          up.rotation = 0;
          up.y = screenTop - 300;
          up.time = 1600;
          up.scope = scope;
          tweens().to(b.shared_from_this(), std::move(up));
        },
        scope);
  }
}

void starShower(Group* group, const eng::Scope* scope) {
  if (!usable(group)) return;
  static const char* const kColors[] = {"red", "purple", "yellow", "blue", "green"};
  for (int i = 0; i < 14; ++i) {
    const std::string c = kColors[rnd(1, 5) - 1];
    auto star = eng::newImage(group, "images/alphabet/star_" + c + ".png", 250, 250);
    star->field("color") = c;
    // Stars turn slowly, at most 40 either way, where candies tumble at 160 or more.
    fall(star, 250, 125, float(rnd(-40, 40)), scope);
    onTap(
        star,
        [scope](DisplayObject& s) {
          playBonusSound();
          const std::string col = colorWord(s);
          createParticles(home(s), "stars", col, 15, s.x, s.y, scope);
          createSplatter(home(s), col, s.x, s.y, scope);
          s.removeSelf();
        },
        scope);
  }
}

// Runs exactly the show asked for, without the cheer; a value outside the enum shows nothing.
void runWinShow(WinShow show, Group* group, const eng::Scope* scope) {
  switch (show) {
    case WinShow::Rockets: return rocketShow(group, scope);
    case WinShow::Bubbles: return bubbleShow(group, scope);
    case WinShow::Balloons: return balloonShow(group, scope);
    case WinShow::Butterflies: return butterflyShow(group, scope);
    case WinShow::Candies: return candyShower(group, scope);
    case WinShow::HotAir: return hotAirShow(group, scope);
    case WinShow::Stars: return starShower(group, scope);
  }
}

void doWinEffects(Group* group, const eng::Scope* scope) {
  if (!usable(group)) return;
  // The number drawn is cast straight to the enum, so its values have to run from 1 to
  // kWinShowCount without a gap.
  runWinShow(WinShow(rnd(1, kWinShowCount)), group, scope);
  playSound("cheer");
}

// ---- The owl ----------------------------------------------------------------------------------

namespace {

// One leg of a flight: the owl is first placed at once where `jump` says, then moves to `to` in
// `ms`. Unset values stay as they are.
struct Pose {
  std::optional<float> x, y, rotation;
};
// The time covers only the move; a jump takes none, so legs follow each other by the sum of their
// ms.
struct OwlLeg {
  Pose jump;
  Pose to;
  double ms;
};

// Unset values are copied as unset, so the tween leaves those properties alone.
eng::Tween poseTween(const Pose& p, double ms, double delay, const eng::Scope* scope) {
  eng::Tween t;
  t.x = p.x;
  t.y = p.y;
  t.rotation = p.rotation;
  t.time = ms;
  t.delay = delay;
  t.scope = scope;
  return t;
}

// Every leg is put on the clock at once, each starting where the legs before it end, so that frame
// steps do not add up along the flight. Tweens of a removed owl are dropped, so a removed owl takes
// no further step; the last leg's end removes it.
void fly(const eng::Ref<DisplayObject>& owl, const std::vector<OwlLeg>& legs, const eng::Scope* scope) {
  // Start time of the current leg. The two legs of RiseAndFall start at 0 and 1000, and the owl is
  // removed at 2000.
  double at = 0;
  for (size_t i = 0; i < legs.size(); ++i) {
    const OwlLeg& leg = legs[i];
    // The first leg's jump is written directly, so the owl is never drawn at its old place first.
    if (at <= 0) {
      if (leg.jump.x) owl->x = *leg.jump.x;
      if (leg.jump.y) owl->y = *leg.jump.y;
      if (leg.jump.rotation) owl->rotation = *leg.jump.rotation;
    } else if (leg.jump.x || leg.jump.y || leg.jump.rotation) {
      // A later jump is a tween of 0 ms that waits until the leg begins. It is handed over before
      // the move with the same delay, because the move has to set out from the new place.
      tweens().to(owl, poseTween(leg.jump, 0, at, scope));
    }
    eng::Tween move = poseTween(leg.to, leg.ms, at, scope);
    if (i + 1 == legs.size()) move.onComplete = [](DisplayObject& o) { o.removeSelf(); };
    tweens().to(owl, std::move(move));
    at += leg.ms;
  }
  // With no legs there is no last one to remove the owl.
  if (legs.empty()) owl->removeSelf();
}

// Three hops, each higher than the last, then a return to the start. With height 200 the owl
// reaches 200, 400 and 600 above its origin, hanging in place after each hop while it tilts from
// 15 to -15. HighHop lasts 3 * (200 + 200) + 250 = 1450 ms and Hop 3 * (175 + 175) + 200 = 1250.
std::vector<OwlLeg> hops(float originY, float height, double upMs, double homeMs) {
  std::vector<OwlLeg> legs;
  for (int k = 1; k <= 3; ++k) {
    legs.push_back({{}, {std::nullopt, originY - height * float(k), 15.f}, upMs});
    legs.push_back({{}, {std::nullopt, std::nullopt, -15.f}, upMs});
  }
  legs.push_back({{}, {std::nullopt, originY, 0.f}, homeMs});
  return legs;
}

std::vector<OwlLeg> flightLegs(OwlFlight flight, float originX, float originY) {
  switch (flight) {
    case OwlFlight::HighHop: return hops(originY, 200, 200, 250);
    case OwlFlight::Hop: return hops(originY, 260, 175, 200);
    case OwlFlight::RiseAndFall:
      // Up the left side, then down the right side upside down. The second jump sets no y, so the
      // fall begins at the height where the rise ended, out of sight above the screen.
      return {{{screenLeft + 158, std::nullopt, std::nullopt}, {std::nullopt, screenTop - 250, std::nullopt}, 1000},
              {{screenRight - 158, std::nullopt, 180.f}, {std::nullopt, screenBottom + 253, std::nullopt}, 1000}};
    case OwlFlight::Loop:
      // Crosses from lower left to upper right, then from upper left to lower right. The second
      // leg changes only x and rotation, and keeps the height reached by the first.
      return {{{screenLeft - 150, std::nullopt, 45.f}, {screenRight + 300, screenTop - 250, std::nullopt}, 1200},
              {{screenLeft - 158, std::nullopt, 135.f}, {screenRight + 300, screenBottom + 253, std::nullopt}, 1200},
              // It stands at its start for a moment before it goes.
              {{originX, originY, 0.f}, {originX, originY, 0.f}, 350}};
  }
  // Reached only by a value outside the enum; fly then removes the owl at once.
  return {};
}

}  // namespace

// Returns the owl so that a caller can watch it, or null when there is nowhere to draw. The flight
// removes the owl by itself, so a kept reference may point to a removed object.
eng::Ref<DisplayObject> runOwlFlight(OwlFlight flight, Group* group, const eng::Scope* scope) {
  if (!usable(group)) return nullptr;
  auto owl = eng::newImage(group, "images/fly.png", 300, 250);
  // Rounded inward so that the whole-number draw stays within 120 of the edges: from -10.5 to
  // 1034.5 the range is 110 to 914. On a screen narrower than 240 the range is empty and the owl
  // starts in the middle.
  const int lo = int(std::ceil(screenLeft + 120)), hi = int(std::floor(screenRight - 120));
  owl->x = float(lo <= hi ? rnd(lo, hi) : int(std::lround(screenMiddleX)));
  // Half of its 250 height, so its top just touches the lower edge of the screen.
  owl->y = screenBottom + 125;
  owl->field("origX") = double(owl->x);
  owl->field("origY") = double(owl->y);
  // Comes after the placing, since the legs are worked out from the owl's starting x and y.
  fly(owl, flightLegs(flight, owl->x, owl->y), scope);
  return owl;
}

void doOwlEffects(Group* group, const eng::Scope* scope) {
  if (!usable(group)) return;
  // Relies on the enum running from 1 to kOwlFlightCount, as the draw in doWinEffects does for its
  // own.
  runOwlFlight(OwlFlight(rnd(1, kOwlFlightCount)), group, scope);
  playSound(rnd(1, 2) == 1 ? "owl1" : "owl2");
}

}  // namespace zarn
