/*
 * Checks the bursts of particles and the paint splatters that the kit adds to a group: their
 * count, look, tint, start position, velocity and lifetime. Tables give the expected values for
 * each kind. As the kit draws many of them at random, the tests compare ranges or count different
 * results. Times passed to runUntil count from the harness's start, which equals the age of an
 * effect created before the first frame. The later tests cover what ends an effect early: removing
 * the group or ending the scope.
 */
#include "kit/particles.h"

#include <set>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "engine/physics/physics.h"
#include "kit_fixture.h"

namespace {

using kittest::KitTest;
using kittest::sameColor;

// Returns a copy of the list that holds its own references. Loops stay valid if the group changes,
// but a copy kept in a variable would keep the particles alive and defeat the weak checks.
std::vector<eng::Ref<eng::DisplayObject>> kids(const eng::Group& g) { return g.children(); }

TEST_F(KitTest, ParticlesMakeNPlusOne) {
  // A request for 0 still makes one particle, and 15 make 16.
  for (int n : {0, 6, 15, 30}) {
    auto g = eng::newGroup(&stage());
    zarn::createParticles(g.get(), "dots", "red", n, 100, 100);
    EXPECT_EQ(g->numChildren(), n + 1) << "n = " << n;
    g->removeSelf();
  }
}

// The times are ms after creation: the particles keep full alpha until `fadeStart` and have left
// the group by `gone`. Width and height are not read for circles.
struct KindCase {
  const char* kind;
  const char* look;  // "circle" or the picture path
  float w, h;        // pictures only
  bool tinted;
  double fadeStart, gone;
};

class ParticleKinds : public KitTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ParticleKinds, LookTintAndLifetime) {
  const KindCase& c = GetParam();
  engine().physics().start();
  auto g = eng::newGroup(&stage());
  zarn::createParticles(g.get(), c.kind, "red", 15, 400, 300);
  ASSERT_EQ(g->numChildren(), 16);
  EXPECT_EQ(engine().physics().bodyCount(), 16);
  for (const auto& p : kids(*g)) {
    // Converted to a string because comparing two char pointers would compare addresses, not text.
    if (std::string(c.look) == "circle") {
      auto circle = std::dynamic_pointer_cast<eng::Circle>(p);
      ASSERT_TRUE(circle);
      EXPECT_GE(circle->radius, 4);
      EXPECT_LE(circle->radius, 12);
      // The radius is drawn as a whole number from 4 to 12.
      EXPECT_EQ(circle->radius, std::round(circle->radius));
    } else {
      auto img = std::dynamic_pointer_cast<eng::Image>(p);
      ASSERT_TRUE(img);
      EXPECT_EQ(img->path(), c.look);
      EXPECT_FLOAT_EQ(img->width(), c.w);
      EXPECT_FLOAT_EQ(img->height(), c.h);
    }
    EXPECT_GE(p->rotation, 1);
    EXPECT_LE(p->rotation, 360);
    EXPECT_NE(engine().physics().bodyOf(p.get()), nullptr);
    if (c.tinted)
      EXPECT_TRUE(sameColor(p->fillColor(), 255, 0, 0));
    else
      EXPECT_TRUE(sameColor(p->fillColor(), 255, 255, 255)) << "keeps its own colours";
  }

  // Weak references are needed here, as strong ones would themselves keep the particles alive past
  // the last check.
  std::vector<eng::Weak<eng::DisplayObject>> weak;
  for (const auto& p : kids(*g)) weak.push_back(p);
  // 34 ms is just over one frame. For dots, 1500 - 34 stops at frame 44, about 1467 ms, the last
  // one before the fade may start.
  runUntil(c.fadeStart - 34);
  ASSERT_EQ(g->numChildren(), 16);
  for (const auto& p : kids(*g)) EXPECT_FLOAT_EQ(p->alpha, 1) << "no fade yet";
  // runUntil may overshoot by almost a frame, so 50 ms are left: for dots it stops near 1967 ms,
  // still short of 2000.
  runUntil(c.gone - 50);
  ASSERT_EQ(g->numChildren(), 16) << "still fading";
  for (const auto& p : kids(*g)) EXPECT_LT(p->alpha, 1);
  runUntil(c.gone + 34);
  EXPECT_EQ(g->numChildren(), 0) << "all gone by " << c.gone << " ms";
  // The bodies are counted one frame after the particles have left the group, which gives the
  // physics world time to drop them.
  h->frames(1);
  EXPECT_EQ(engine().physics().bodyCount(), 0);
  for (const auto& w : weak) EXPECT_TRUE(w.expired());
}

// Singular and plural words share one look. Confetti uses the feather picture but takes the tint,
// which feathers and butterflies ignore. Dots are the shortest lived, with a fade of 500 ms
// against 1500 ms for the others.
INSTANTIATE_TEST_SUITE_P(
    Table, ParticleKinds,
    ::testing::Values(KindCase{"dots", "circle", 0, 0, true, 1500, 2000},
                      KindCase{"bubble", "circle", 0, 0, true, 2500, 4000},
                      KindCase{"star", "images/star_particle.png", 50, 50, true, 2500, 4000},
                      KindCase{"stars", "images/star_particle.png", 50, 50, true, 2500, 4000},
                      KindCase{"leaf", "images/farm/leaf.png", 37.5f, 48, true, 2500, 4000},
                      KindCase{"leafs", "images/farm/leaf.png", 37.5f, 48, true, 2500, 4000},
                      KindCase{"butterfly", "images/star.png", 40, 40, false, 2500, 4000},
                      KindCase{"feathers", "images/feather.png", 40, 38.4f, false, 2500, 4000},
                      KindCase{"feather", "images/feather.png", 40, 38.4f, false, 2500, 4000},
                      KindCase{"confetti", "images/feather.png", 40, 38.4f, true, 2500, 4000}),
    [](const auto& info) { return std::string(info.param.kind); });

// Whole-number limits, both ends included. Leaves start spread around the point and feathers start
// above it, as y grows downwards; both drift down or stay level, never up.
struct MotionCase {
  const char* kind;
  int dxLo, dxHi, dyLo, dyHi;  // start offset from (x, y)
  int vxLo, vxHi, vyLo, vyHi;
};

class ParticleMotion : public KitTest, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(ParticleMotion, StartAndVelocityRanges) {
  const MotionCase& c = GetParam();
  engine().physics().start();
  auto g = eng::newGroup(&stage());
  // No frame runs before the checks, so the velocities are still those drawn, not yet changed by
  // gravity.
  zarn::createParticles(g.get(), c.kind, "", 30, 500, 400);
  std::set<int> vxs;
  for (const auto& p : kids(*g)) {
    EXPECT_GE(p->x - 500, c.dxLo);
    EXPECT_LE(p->x - 500, c.dxHi);
    EXPECT_GE(p->y - 400, c.dyLo);
    EXPECT_LE(p->y - 400, c.dyHi);
    eng::Body* b = engine().physics().bodyOf(p.get());
    ASSERT_NE(b, nullptr);
    const eng::Vec2 v = b->velocity();
    // Half a unit of slack covers rounding in the physics engine's own units.
    EXPECT_GE(v.x, c.vxLo - 0.5f);
    EXPECT_LE(v.x, c.vxHi + 0.5f);
    EXPECT_GE(v.y, c.vyLo - 0.5f);
    EXPECT_LE(v.y, c.vyHi + 0.5f);
    EXPECT_GE(b->angularVelocity(), -150.5f);
    EXPECT_LE(b->angularVelocity(), 150.5f);
    vxs.insert(int(std::lround(v.x)));
  }
  // 31 particles draw from a few hundred values. Repeats are expected, but a velocity drawn once
  // for the whole burst would leave a single entry.
  EXPECT_GT(vxs.size(), 10u) << "each particle draws its own velocity";
}

INSTANTIATE_TEST_SUITE_P(Table, ParticleMotion,
                         ::testing::Values(MotionCase{"dots", 0, 0, 0, 0, -250, 250, -250, 250},
                                           MotionCase{"star", 0, 0, 0, 0, -250, 250, -250, 250},
                                           MotionCase{"leaf", -75, 75, -75, 75, -150, 150, 0, 150},
                                           MotionCase{"feathers", 0, 0, -120, -40, -160, 160, 0, 25},
                                           MotionCase{"butterfly", 0, 0, 0, 0, -250, 250, -250, 250}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(KitTest, ParticleColourWords) {
  struct Row {
    const char* word;
    float r, g, b;
  };
  // The components are on the 0 to 255 scale. Gray is exactly half of it, 127.5, so it must not be
  // rounded to a whole number.
  for (const Row& row : {Row{"candy_red", 255, 62, 84}, Row{"balloon_blue", 2, 207, 250}, Row{"bubble_blue", 0, 255, 255},
                         Row{"blue", 25, 50, 255}, Row{"pink", 255, 160, 255}, Row{"gray", 127.5f, 127.5f, 127.5f}}) {
    auto g = eng::newGroup(&stage());
    zarn::createParticles(g.get(), "dots", row.word, 3, 0, 0);
    for (const auto& p : kids(*g)) EXPECT_TRUE(sameColor(p->fillColor(), row.r, row.g, row.b)) << row.word;
    g->removeSelf();
  }
}

TEST_F(KitTest, UnknownOrNoColourWordGivesEachParticleItsOwnRandomColour) {
  // Both an empty word and one the kit does not know lead to random colours.
  for (const char* word : {"", "sparkly"}) {
    auto g = eng::newGroup(&stage());
    zarn::createParticles(g.get(), "dots", word, 15, 0, 0);
    std::set<std::tuple<int, int, int>> seen;
    for (const auto& p : kids(*g)) {
      const eng::Color c = p->fillColor();
      const int r = int(std::lround(c.r * 255)), gr = int(std::lround(c.g * 255)), b = int(std::lround(c.b * 255));
      // Random colours are drawn as whole steps of 0 to 255, so scaling back must land on an
      // integer.
      EXPECT_NEAR(c.r * 255, r, 1e-3);
      EXPECT_GE(gr, 1);
      EXPECT_GE(b, 1);
      seen.insert({r, gr, b});
    }
    // 16 particles are made; the bound leaves room for two chance repeats, while one colour shared
    // by the burst would fail.
    EXPECT_GE(seen.size(), 14u) << "'" << word << "'";
    g->removeSelf();
  }
}

TEST_F(KitTest, ParticlesWithoutAGroupGoOnTheStageAndAGroupComesToTheFront) {
  const int before = stage().numChildren();
  zarn::createParticles(nullptr, "feathers", "", 3, 300, 300);
  EXPECT_EQ(stage().numChildren(), before + 4);

  auto parent = eng::newGroup(&stage());
  auto g = eng::newGroup(parent.get());
  // Added after the group, so it starts in front. Once the group has been raised, this rectangle
  // is left at index 0.
  auto above = eng::newRect(parent.get(), 0, 0, 10, 10);
  ASSERT_EQ(parent->indexOf(g.get()), 0);
  zarn::createParticles(g.get(), "stars", "", 5, 0, 0);
  EXPECT_EQ(parent->indexOf(g.get()), parent->numChildren() - 1);
  EXPECT_EQ(parent->indexOf(above.get()), 0);
}

TEST_F(KitTest, RemovingTheGroupMidEffectRemovesParticlesAndBodies) {
  engine().physics().start();
  auto g = eng::newGroup(&stage());
  zarn::createParticles(g.get(), "stars", "red", 15, 300, 300);
  zarn::createSplatter(g.get(), "red", 300, 300);
  std::vector<eng::Weak<eng::DisplayObject>> weak;
  // Holds 17 entries: 16 stars and the splatter picture.
  for (const auto& p : kids(*g)) weak.push_back(p);
  // 500 ms is before the first fade, so delayed tweens are still waiting when the group goes.
  runFor(500);
  g->removeSelf();
  g.reset();
  runFor(5000);
  EXPECT_EQ(engine().physics().bodyCount(), 0);
  EXPECT_EQ(tweens().size(), 0);
  for (const auto& w : weak) EXPECT_TRUE(w.expired());
  // A removed group takes no new particles or splatters.
  auto gone = eng::newGroup(&stage());
  gone->removeSelf();
  zarn::createParticles(gone.get(), "dots", "red", 5, 0, 0);
  zarn::createSplatter(gone.get(), "red", 0, 0);
  EXPECT_EQ(gone->numChildren(), 0);
}

TEST_F(KitTest, ParticleFadesEndWithTheOwnersScope) {
  auto g = eng::newGroup(&stage());
  auto scope = std::make_unique<eng::Scope>();
  zarn::createParticles(g.get(), "dots", "red", 4, 0, 0, scope.get());
  zarn::createSplatter(g.get(), "red", 0, 0, scope.get());
  // The scope ends before a single frame has run, while the fades are still in their delay.
  scope.reset();
  runFor(5000);
  EXPECT_EQ(tweens().size(), 0);
}

TEST_F(KitTest, ParticlesFallThroughEveryOtherBody) {
  auto& physics = engine().physics();
  physics.start();
  physics.setGravity(0, 10);
  // Very wide, so a particle with sideways speed cannot simply miss the floor and fall past its
  // end.
  auto floor = eng::newRect(&stage(), 300, 400, 20000, 20);
  eng::BodyDef wall;
  wall.type = eng::BodyType::Static;
  physics.addBody(floor, wall);
  // The control case: if this ball fell through as well, the particles' fall would prove nothing
  // about their filter.
  auto ball = eng::newCircle(&stage(), 300, 300, 10);  // the default filter: it lands on the floor
  eng::BodyDef ballDef;
  ballDef.shape = eng::CircleShape{10};
  physics.addBody(ball, ballDef);

  auto g = eng::newGroup(&stage());
  zarn::createParticles(g.get(), "stars", "", 15, 300, 300);
  runFor(3000);
  EXPECT_LT(ball->y, 400) << "the floor holds an ordinary body";
  ASSERT_EQ(g->numChildren(), 16);
  // 420 is the floor's y plus its full height of 20, so a particle there has passed the floor. At
  // 3000 ms the stars have begun to fade but are not yet removed, which takes until 4000 ms.
  for (const auto& p : kids(*g)) EXPECT_GT(p->y, 420) << "a particle collides with nothing";
}

TEST_F(KitTest, StageParticlesOutliveTheirCallersScope) {
  const int before = stage().numChildren();
  auto scope = std::make_unique<eng::Scope>();
  zarn::createParticles(nullptr, "feathers", "", 4, 300, 300, scope.get());
  // On the stage no group will be removed to clear the particles away, so here the fade has to go
  // on without the caller's scope. For a given group it stops with the scope, as the test above
  // shows.
  scope.reset();
  runFor(4100);
  EXPECT_EQ(stage().numChildren(), before) << "no particle is left behind on the stage";
}

// The colour is read only for tinted rows. Unlike particles, a splatter with an unknown or empty
// word keeps its picture's own colours instead of drawing random ones.
struct SplatterCase {
  const char* word;
  bool tinted;
  float r, g, b;
};

class SplatterTint : public KitTest, public ::testing::WithParamInterface<SplatterCase> {};

TEST_P(SplatterTint, PictureTintRotationAndLife) {
  const SplatterCase& c = GetParam();
  auto g = eng::newGroup(&stage());
  zarn::createSplatter(g.get(), c.word, 120, 240);
  ASSERT_EQ(g->numChildren(), 1);
  auto img = std::dynamic_pointer_cast<eng::Image>(g->child(0));
  ASSERT_TRUE(img);
  EXPECT_TRUE(img->path() == "images/splatter_1.png" || img->path() == "images/splatter_2.png" ||
              img->path() == "images/splatter_3.png")
      << img->path();
  EXPECT_FLOAT_EQ(img->width(), 200);
  EXPECT_FLOAT_EQ(img->height(), 200);
  EXPECT_FLOAT_EQ(img->x, 120);
  EXPECT_FLOAT_EQ(img->y, 240);
  EXPECT_GE(img->rotation, 1);
  EXPECT_LE(img->rotation, 360);
  if (c.tinted)
    EXPECT_TRUE(sameColor(img->fillColor(), c.r, c.g, c.b));
  else
    EXPECT_TRUE(sameColor(img->fillColor(), 255, 255, 255)) << "untinted";
  EXPECT_EQ(engine().physics().bodyOf(img.get()), nullptr) << "no body";

  // The delay before the fade is random, from 1500 to 2000 ms. Full alpha is sure only before the
  // shortest delay, and removal only after the longest plus the 1200 ms fade.
  runUntil(1500 - 34);
  EXPECT_FLOAT_EQ(img->alpha, 1);
  runUntil(2000 + 1200 + 34);
  EXPECT_TRUE(img->removed());
  EXPECT_EQ(g->numChildren(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SplatterTint,
                         ::testing::Values(SplatterCase{"candy_red", true, 255, 62, 84},
                                           SplatterCase{"pink", true, 255, 160, 255},
                                           SplatterCase{"balloon_yellow", true, 254, 235, 69},
                                           SplatterCase{"blue", true, 25, 50, 255},
                                           SplatterCase{"mauve", false, 0, 0, 0}, SplatterCase{"", false, 0, 0, 0}));

TEST_F(KitTest, SplatterPicksAllThreePicturesAndDelays) {
  auto g = eng::newGroup(&stage());
  std::set<std::string> paths;
  // With 60 draws from three pictures, missing one by chance is practically impossible.
  for (int i = 0; i < 60; ++i) zarn::createSplatter(g.get(), "red", 0, 0);
  for (const auto& p : kids(*g)) paths.insert(p->describe());
  EXPECT_EQ(paths.size(), 3u);
  // Delays 1500..2000 ms, then 1200 ms of fade: some are gone by 2900 ms, all by 3200 ms.
  runUntil(2700 - 34);
  // The shortest delay ends its fade at 1500 + 1200 = 2700 ms, so one frame earlier all 60 must
  // still be there.
  EXPECT_EQ(g->numChildren(), 60);
  runUntil(3000);
  // At 3000 ms the splatters with a delay of up to about 1800 ms are gone and the rest remain.
  // Both checks hold only if the delays differ.
  EXPECT_GT(g->numChildren(), 0);
  EXPECT_LT(g->numChildren(), 60);
  runUntil(3234);
  EXPECT_EQ(g->numChildren(), 0);
  zarn::createSplatter(nullptr, "red", 0, 0);  // a group must be given: nothing happens
}

}  // namespace
