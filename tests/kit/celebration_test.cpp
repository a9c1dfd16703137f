/*
 * Runs the win shows and the owl flights on the fixture's stage and checks where their objects
 * start, how they move, what a tap sets off and that nothing is left afterwards. The tables kShows
 * and kFlights feed the parameterised suites, so one test body covers a whole family, while
 * details of a single show have tests of their own. A test starts a show with a group and a scope,
 * steps time with runFor, runUntil or single frames, then reads the group's children, their
 * physics bodies and the sound log. The log keeps growing, so tests clear it right before the
 * action whose sounds they count. Times are in milliseconds and are checked with a margin, because
 * changes land on frames.
 */
#include "kit/celebrations.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "celebration_fixture.h"
#include "core/screen_metrics.h"
#include "engine/display/shapes.h"
#include "engine/widgets/sprite.h"
#include "kit/colors.h"

namespace {

using kittest::CelebrationTest;
using kittest::near;
using kittest::sameColor;
using zarn::WinShow;

// How an object travels, which picks the start checks: risers wait below the screen without a
// physics body, fallers above it with one, rockets below it to the left or right.
enum class Mover { Riser, Faller, Rocket };

// What the tests expect of one show; `count` is the number of objects a single run puts into the
// group.
struct ShowCase {
  WinShow show;
  const char* name;
  int count;
  const char* kind;    // "image", "sprite" or "group"
  const char* prefix;  // picture path prefix (images) or "" (sprites, groups)
  Mover mover;
  // Counted from the start of the show and shared by all its objects: the tests want the full
  // count 100 ms before it and none 40 ms after.
  double life;  // when an untouched object is gone
};

// showOf also searches this table and takes the first row whose prefix fits, so no picture prefix
// may be the beginning of another one.
const std::vector<ShowCase> kShows{
    {WinShow::Rockets, "rockets", 12, "image", "images/rocket.png", Mover::Rocket, 8500},
    {WinShow::Bubbles, "bubbles", 12, "image", "images/bubble_", Mover::Riser, 8000},
    {WinShow::Balloons, "balloons", 12, "image", "images/balloon/balloon_", Mover::Riser, 8000},
    {WinShow::Butterflies, "butterflies", 8, "sprite", "", Mover::Riser, 8000},
    {WinShow::Candies, "candies", 10, "image", "images/candy/", Mover::Faller, 5000},
    {WinShow::HotAir, "hotair", 8, "group", "", Mover::Riser, 8000},
    {WinShow::Stars, "stars", 14, "image", "images/alphabet/star_", Mover::Faller, 5000},
};

class Shows : public CelebrationTest, public ::testing::WithParamInterface<ShowCase> {
 protected:
  // A skip in SetUp keeps the test body from running. The probe removes its sprite again, so the
  // view is still empty when the show starts.
  void SetUp() override {
    if (GetParam().show == WinShow::Butterflies && !butterflySheet()) GTEST_SKIP() << "no sprite sheet";
  }
};

// Names each test after its row instead of its index; gtest wants such names unique and made of
// letters, digits and underscores.
std::string showName(const ::testing::TestParamInfo<ShowCase>& i) { return i.param.name; }

// No time passes between the start of the show and the checks, so these are the start positions
// themselves.
TEST_P(Shows, ObjectsStartWhereTheirKindStarts) {
  const ShowCase& c = GetParam();
  zarn::runWinShow(c.show, view.get(), scope.get());
  ASSERT_EQ(view->numChildren(), c.count);
  int left = 0, right = 0;
  for (const auto& o : view->children()) {
    EXPECT_STREQ(o->kind(), c.kind);
    if (auto img = std::dynamic_pointer_cast<eng::Image>(o)) {
      // rfind with position 0 can match only at the very beginning, so a result of 0 means "starts
      // with". An empty prefix fits any path.
      EXPECT_EQ(img->path().rfind(c.prefix, 0), 0u) << img->path();
    }
    EXPECT_TRUE(o->hasTouchListener());
    // Half the object's height, the least distance its centre keeps from the screen edge. Balloons
    // are measured with a fixed 202 instead of their own height.
    const float half = c.show == WinShow::Balloons ? 202 : o->height() / 2;
    switch (c.mover) {
      case Mover::Riser:
        EXPECT_GE(o->x, screenMiddleX - 600);
        EXPECT_LE(o->x, screenMiddleX + 600);
        // For a balloon the start lies 202 + 1 = 203 to 202 + 600 = 802 below the bottom edge, so
        // objects come into view one after another.
        EXPECT_GE(o->y, screenBottom + half + 1);
        EXPECT_LE(o->y, screenBottom + half + 600);
        EXPECT_FLOAT_EQ(o->alpha, 0.95f);
        // Without a body the world's gravity can't act on a riser.
        EXPECT_EQ(engine().physics().bodyOf(o.get()), nullptr);
        break;
      case Mover::Faller: {
        EXPECT_GE(o->x, screenMiddleX - 500);
        EXPECT_LE(o->x, screenMiddleX + 500);
        // A candy 140 high has half = 70 and so starts 71 to 470 above the top edge.
        EXPECT_LE(o->y, screenTop - half - 1);
        EXPECT_GE(o->y, screenTop - half - 400);
        eng::Body* b = engine().physics().bodyOf(o.get());
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->velocity().x, 0);
        // The fall starts at 110 to 130 downwards; the 0.01 allows for float rounding.
        EXPECT_GE(b->velocity().y, 110 - 0.01f);
        EXPECT_LE(b->velocity().y, 130 + 0.01f);
        break;
      }
      case Mover::Rocket: {
        EXPECT_FLOAT_EQ(o->alpha, 1);
        EXPECT_FALSE(o->flag("launched"));
        // 1 is a rocket on the left, leaning 45, and 2 one on the right, leaning -45. The lean
        // matches the diagonal dash that a tap starts.
        const int side = int(o->number("leftOrRight"));
        EXPECT_TRUE(side == 1 || side == 2);
        EXPECT_FLOAT_EQ(o->rotation, side == 1 ? 45 : -45);
        if (side == 1) {
          ++left;
          EXPECT_LE(o->x, screenMiddleX - 425);
          EXPECT_GE(o->x, screenMiddleX - 1000);
        } else {
          ++right;
          EXPECT_GE(o->x, screenMiddleX + 425);
          EXPECT_LE(o->x, screenMiddleX + 1000);
        }
        EXPECT_GE(o->y, screenBottom + 121);
        EXPECT_LE(o->y, screenBottom + 520);
        break;
      }
    }
  }
  if (c.mover == Mover::Rocket) {
    // Only the total is fixed; how the rockets split between the sides is left open.
    EXPECT_EQ(left + right, 12);
  }
}

TEST_P(Shows, UntouchedObjectsGoAtTheirFixedTime) {
  const ShowCase& c = GetParam();
  zarn::runWinShow(c.show, view.get(), scope.get());
  const double t0 = now();
  runUntil(t0 + c.life - 100);
  EXPECT_EQ(view->numChildren(), c.count) << "all still there just before";
  // The 40 ms leave room for one frame of 33.3 ms. Besides the objects, their timers, tweens and
  // bodies must be gone too.
  runUntil(t0 + c.life + 40);
  expectAllGone(c.name);
}

TEST_P(Shows, RemovingTheSceneMidShowLeavesNothingRunning) {
  const ShowCase& c = GetParam();
  zarn::runWinShow(c.show, view.get(), scope.get());
  runFor(1200);
  // Set off what a tap sets off (bursts, pops, flights), then leave.
  for (int i = 0; i < 3 && i < view->numChildren(); ++i) tapOn(*view->child(i));
  runFor(200);
  // Cleared after the taps and before the removal, so that any sound in the log at the end was
  // played by a scene already gone.
  clearLog();
  removeScene();
  // Longer than the longest life in the table, 8500, so a timer that outlived the scene would have
  // fired by now.
  runFor(12000);
  expectAllGone(c.name);
  EXPECT_TRUE(played().empty()) << "no sound after the scene has gone";
}

// Here the scope stays alive, so its death can't be what ends the show; losing the group has to be
// enough.
TEST_P(Shows, TheGroupGoingAloneAlsoEndsEverything) {
  const ShowCase& c = GetParam();
  zarn::runWinShow(c.show, view.get(), scope.get());
  runFor(700);
  // A tap may take an object out of the view and add others, so the bound is read again on each
  // pass.
  for (int i = 0; i < 2 && i < view->numChildren(); ++i) tapOn(*view->child(i));
  view->removeSelf();
  runFor(12000);
  expectAllGone(c.name);
}

TEST_P(Shows, EveryObjectConsumesEveryPhase) {
  const ShowCase& c = GetParam();
  zarn::runWinShow(c.show, view.get(), scope.get());
  // The reference keeps the object alive even if the tap removes it from the view before the last
  // phase is delivered.
  auto first = view->child(0);
  EXPECT_TRUE(tapOn(*first));
}

INSTANTIATE_TEST_SUITE_P(All, Shows, ::testing::ValuesIn(kShows), showName);

// ---- Taps -----------------------------------------------------------------------------------

struct PopCase {
  WinShow show;
  const char* name;
  // An empty prefix accepts any word; bubbles and stars use it.
  const char* colorPrefix;  // what the colour word starts with
  const char* sound;        // prefix of the one sound played
  const char* particle;     // "circle" or the particle picture
};

// Covers the shows whose objects burst at the tap itself; rockets, butterflies and hot air
// balloons react differently and are tested further down.
class Pops : public CelebrationTest, public ::testing::WithParamInterface<PopCase> {};

TEST_P(Pops, ATapBurstsItInItsOwnColour) {
  const PopCase& c = GetParam();
  zarn::runWinShow(c.show, view.get(), scope.get());
  runFor(300);
  auto target = view->child(0);
  // std::get throws if the field holds anything but a string, which fails the test.
  const std::string word = std::get<std::string>(target->field("color"));
  EXPECT_EQ(word.rfind(c.colorPrefix, 0), 0u) << word;
  // The result may be empty, hence the check before use. Its channels run from 0 to 1 and are
  // multiplied by 255 for the comparison with the fill colour.
  const auto tint = zarn::particleColor(word);
  ASSERT_TRUE(tint) << word << " is a particle colour";
  const int before = view->numChildren();
  clearLog();
  tapOn(*target);
  EXPECT_TRUE(target->removed());
  // The tapped object goes and 17 come: with 12 bubbles that makes 12 - 1 + 16 + 1 = 28 children.
  ASSERT_EQ(view->numChildren(), before - 1 + 16 + 1) << "sixteen particles and one splash";
  int parts = 0, splashes = 0;
  for (const auto& o : view->children()) {
    auto img = std::dynamic_pointer_cast<eng::Image>(o);
    // Circles have no picture and are known by their kind, the others by their exact path; `img`
    // is null for anything that isn't an image.
    const bool isPart = std::string(c.particle) == "circle" ? std::string(o->kind()) == "circle"
                                                            : img && img->path() == c.particle;
    const bool isSplash = img && img->path().rfind("images/splatter_", 0) == 0;
    if (isPart || isSplash) {
      EXPECT_TRUE(sameColor(o->fillColor(), tint->r * 255, tint->g * 255, tint->b * 255)) << word;
    }
    if (isPart) {
      EXPECT_NE(engine().physics().bodyOf(o.get()), nullptr) << "particles fly";
    }
    parts += isPart;
    splashes += isSplash;
  }
  EXPECT_EQ(parts, 16);
  EXPECT_EQ(splashes, 1);
  // One sound for the whole tap, although the object receives three phases. The check also guards
  // the index below.
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played()[0].rfind(c.sound, 0), 0u) << played()[0];
}

INSTANTIATE_TEST_SUITE_P(All, Pops,
                         ::testing::Values(PopCase{WinShow::Bubbles, "bubble", "", "squish_quiet", "circle"},
                                           PopCase{WinShow::Balloons, "balloon", "balloon_", "squish_quiet", "circle"},
                                           PopCase{WinShow::Candies, "candy", "candy_", "squish_quiet", "circle"},
                                           PopCase{WinShow::Stars, "star", "", "bonus",
                                                   "images/star_particle.png"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CelebrationTest, ShowPicturesMatchTheirColourWords) {
  for (WinShow s : {WinShow::Bubbles, WinShow::Balloons, WinShow::Candies, WinShow::Stars}) {
    auto g = eng::newGroup(&stage());
    zarn::runWinShow(s, g.get(), scope.get());
    for (const auto& o : g->children()) {
      auto img = std::dynamic_pointer_cast<eng::Image>(o);
      ASSERT_TRUE(img);
      std::string word = std::get<std::string>(o->field("color"));
      // Balloon and candy words carry the name of their kind in front. A word like candy_red is
      // cut to red, and the path must then contain _red.png.
      for (const char* p : {"balloon_", "candy_"})
        if (word.rfind(p, 0) == 0) word = word.substr(std::string(p).size());
      EXPECT_NE(img->path().find("_" + word + ".png"), std::string::npos) << img->path() << " / " << word;
      if (s == WinShow::Balloons) {
        EXPECT_FLOAT_EQ(o->xScale, 0.8f);
        EXPECT_FLOAT_EQ(img->width(), 288);
      }
      if (s == WinShow::Candies) {
        const bool ok = (img->width() == 140 && img->height() == 140) || (img->width() == 140 && img->height() == 120) ||
                        (img->width() == 160 && img->height() == 160);
        EXPECT_TRUE(ok) << img->width() << " x " << img->height();
        // Holds in both directions: a jelly is 120 high, and anything 120 high is a jelly.
        EXPECT_EQ(img->path().find("jelly") != std::string::npos, img->height() == 120) << img->path();
      }
    }
    g->removeSelf();
  }
}

TEST_F(CelebrationTest, ARocketLaunchesOnceThenBursts) {
  zarn::rocketShow(view.get(), scope.get());
  runFor(600);
  auto rocket = view->child(0);
  const bool fromLeft = rocket->number("leftOrRight") == 1;
  // Read right before the tap, with no time in between, because the dash is measured from where
  // the rocket is when tapped and not from where it started.
  const float x0 = rocket->x, y0 = rocket->y;
  clearLog();
  tapOn(*rocket);
  // The second tap comes while the rocket is already launched and must be ignored; otherwise the
  // log would hold "launch" twice.
  tapOn(*rocket);
  EXPECT_TRUE(rocket->flag("launched"));
  EXPECT_EQ(played(), std::vector<std::string>{"launch"}) << "a rocket launches once";
  // The dash of 325 ms ends between the two waits: at 200 ms the rocket is still there, at 400 ms
  // it has burst.
  runFor(200);
  EXPECT_FALSE(rocket->removed()) << "still dashing";
  runFor(200);
  ASSERT_TRUE(rocket->removed()) << "burst after its 325 ms dash";
  // Counts any sound whose name starts with fw, so it doesn't matter which of the firework sounds
  // was picked.
  EXPECT_EQ(playedCount("fw"), 1);
  // These lists hold references, so the state of a piece can still be read after it has left the
  // view.
  const auto fragments = pictures("images/star_particle.png");
  const auto flashes = pictures("images/fireworks.png");
  ASSERT_EQ(fragments.size(), 13u);
  ASSERT_EQ(flashes.size(), 1u);
  // The burst happens where the dash ended: 150 up and 150 to the rocket's own side.
  EXPECT_NEAR(flashes[0]->x, x0 + (fromLeft ? 150 : -150), 1);
  EXPECT_NEAR(flashes[0]->y, y0 - 150, 1);
  for (const auto& f : fragments) {
    EXPECT_FLOAT_EQ(f->width(), 30);
    EXPECT_NE(engine().physics().bodyOf(f.get()), nullptr);
  }
  EXPECT_LT(flashes[0]->xScale, 0.2f) << "the flash starts small";
  // The burst was about 75 ms ago. This wait brings it to about 1325, past the 1200 of growth; the
  // next to about 2175, past the end of the fade at 2000; the last to about 3175, past the
  // fragments' 3000.
  runFor(1250);
  EXPECT_FLOAT_EQ(flashes[0]->xScale, 1);
  runFor(850);
  EXPECT_TRUE(flashes[0]->removed()) << "grown in 1200 ms, faded in 800 ms";
  EXPECT_FALSE(fragments[0]->removed());
  runFor(1000);
  for (const auto& f : fragments) EXPECT_TRUE(f->removed()) << "shrunk away 3000 ms after the burst";
}

TEST_F(CelebrationTest, ARocketRemovedDuringItsDashDoesNotBurst) {
  zarn::rocketShow(view.get(), scope.get());
  const double t0 = now();
  // An untouched rocket goes at 8500. Tapped at 8350, its dash would last until 8675, so the
  // removal falls into the middle of it.
  runUntil(t0 + 8350);
  auto rocket = view->child(0);
  clearLog();
  tapOn(*rocket);
  // Late enough for a burst at 8675 to show, and early enough for its fragments, which live 3000
  // ms, to be still in the view.
  runUntil(t0 + 9000);
  EXPECT_TRUE(rocket->removed());
  EXPECT_TRUE(pictures("images/star_particle.png").empty());
  EXPECT_EQ(playedCount("fw"), 0);
  expectAllGone("rockets");
}

TEST_F(CelebrationTest, AButterflyCanBeTappedAgainAndAgain) {
  if (!butterflySheet()) GTEST_SKIP() << "no sprite sheet";
  zarn::butterflyShow(view.get(), scope.get());
  auto b = view->child(0);
  auto sprite = std::dynamic_pointer_cast<eng::Sprite>(b);
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(sprite->isPlaying());
  // The sign is left open, since a negative xScale only mirrors the picture.
  EXPECT_FLOAT_EQ(std::fabs(b->xScale), 1.2f);
  EXPECT_FLOAT_EQ(b->yScale, 1.2f);
  // The taps are 400 ms apart and the flight up takes 1000 ms, so the second and third reach a
  // butterfly that is already on its way.
  for (int tap = 1; tap <= 3; ++tap) {
    runFor(400);
    clearLog();
    // Read after the wait, so that particles of an earlier tap that vanished meanwhile don't upset
    // the count.
    const int before = view->numChildren();
    tapOn(*b);
    EXPECT_FALSE(b->removed());
    EXPECT_EQ(view->numChildren(), before + 11) << "tap " << tap << ": eleven butterfly particles";
    // New children are added at the end, so those from `before` on belong to this tap.
    for (int i = before; i < view->numChildren(); ++i) {
      auto p = std::dynamic_pointer_cast<eng::Image>(view->child(i));
      ASSERT_TRUE(p);
      EXPECT_EQ(p->path(), "images/star.png");
      EXPECT_TRUE(sameColor(p->fillColor(), 255, 255, 255)) << "untinted";
    }
    EXPECT_EQ(playedCount("bonus"), 1);
  }
  runFor(1050);
  EXPECT_FLOAT_EQ(b->y, screenTop - 300) << "flown up in 1000 ms";
}

TEST_F(CelebrationTest, ButterfliesAreTintedByTheirColourWord) {
  if (!butterflySheet()) GTEST_SKIP() << "no sprite sheet";
  struct Tint {
    float r, g, b;
  };
  // Fill colours on the 0 to 255 scale, one for each word a butterfly may carry.
  const std::map<std::string, Tint> want{{"red", {229.5f, 0, 0}},
                                         {"green", {0, 204, 0}},
                                         {"blue", {0, 114.75f, 255}},
                                         {"yellow", {255, 200, 0}},
                                         {"purple", {255, 0, 255}}};
  // Four runs of 8 butterflies share one view; the more there are, the surer it is that each of
  // the five colours turns up.
  for (int round = 0; round < 4; ++round) zarn::butterflyShow(view.get(), scope.get());
  std::set<std::string> seen;
  for (const auto& o : view->children()) {
    const std::string word = std::get<std::string>(o->field("color"));
    // Stops the test at an unknown word, for which want.at below would throw.
    ASSERT_TRUE(want.count(word)) << word;
    seen.insert(word);
    const Tint t = want.at(word);
    EXPECT_TRUE(sameColor(o->fillColor(), t.r, t.g, t.b)) << word;
    const int f = std::dynamic_pointer_cast<eng::Sprite>(o)->frame();
    EXPECT_GE(f, 1);
    EXPECT_LE(f, 3);
  }
  EXPECT_EQ(seen.size(), 5u) << "32 butterflies show every colour";
}

TEST_F(CelebrationTest, ALitHotAirBalloonIgnoresFurtherTapsAndRises) {
  zarn::hotAirShow(view.get(), scope.get());
  runFor(1500);  // rocking by now
  auto balloon = std::dynamic_pointer_cast<eng::Group>(view->child(0));
  ASSERT_TRUE(balloon);
  ASSERT_EQ(balloon->numChildren(), 2);
  auto flame = std::dynamic_pointer_cast<eng::Image>(balloon->child(0));
  auto body = std::dynamic_pointer_cast<eng::Image>(balloon->child(1));
  EXPECT_EQ(flame->path(), "images/hotair/flame.png") << "the flame lies behind the balloon";
  EXPECT_EQ(body->path().rfind("images/hotair/haballoon", 0), 0u);
  // The flame is there from the start, only hidden; the tap makes it visible.
  EXPECT_FALSE(flame->isVisible);
  clearLog();
  tapOn(*balloon);
  EXPECT_TRUE(flame->isVisible);
  runFor(500);
  tapOn(*balloon);
  EXPECT_EQ(played(), std::vector<std::string>{"hotair"}) << "lit once";
  // 500 + 1150 = 1650 ms after the first tap, just past the 1600 ms at which the balloon has
  // reached its place.
  runFor(1150);
  EXPECT_FLOAT_EQ(balloon->y, screenTop - 300) << "above the top edge 1600 ms after the tap";
  // The rocking has to end as well, leaving the balloon upright.
  EXPECT_FLOAT_EQ(balloon->rotation, 0);
}

TEST_F(CelebrationTest, FallersPassThroughOtherBodies) {
  // A static floor across the middle of the screen, with the default filter.
  auto floor = eng::newRect(&stage(), screenMiddleX, screenMiddleY, 4000, 40);
  eng::BodyDef def;
  def.type = eng::BodyType::Static;
  // With the default filter, a falling body that collided with others would be held up here.
  engine().physics().addBody(floor, def);
  for (WinShow s : {WinShow::Stars, WinShow::Candies}) {
    auto g = eng::newGroup(&stage());
    zarn::runWinShow(s, g.get(), scope.get());
    const auto first = g->child(0);
    // Shorter than the fallers' life of 5000 ms, so they still exist when their height is read.
    runFor(4800);
    // The floor is 40 thick and reaches 20 below the middle, so 100 below it is clearly past the
    // floor.
    for (const auto& o : g->children()) EXPECT_GT(o->y, screenMiddleY + 100) << "fell past the floor";
    (void)first;
    g->removeSelf();
  }
}

// ---- Choosing, sounds -----------------------------------------------------------------------

// Which show a group holds, from its first object.
std::string showOf(const eng::Group& g) {
  // The group must not be empty; the caller checks that first.
  auto o = g.child(0);
  if (std::string(o->kind()) == "sprite") return "butterflies";
  if (std::string(o->kind()) == "group") return "hotair";
  const std::string p = std::dynamic_pointer_cast<eng::Image>(o)->path();
  // Rows without a prefix are passed over, because an empty one would match every path.
  for (const auto& c : kShows)
    if (*c.prefix && p.rfind(c.prefix, 0) == 0) return c.name;
  // An unknown picture is returned as its path, which adds an extra entry to the caller's set and
  // makes its count wrong.
  return p;
}

TEST_F(CelebrationTest, WinEffectsPickEveryShowAndCheer) {
  std::set<std::string> seen;
  // The show is picked anew on each round, so many rounds are needed before all of them have come
  // up.
  for (int i = 0; i < 80; ++i) {
    auto g = eng::newGroup(&stage());
    engine().audio().stop();
    clearLog();
    zarn::doWinEffects(g.get(), scope.get());
    EXPECT_EQ(playedCount("cheer"), 1);
    if (g->numChildren() > 0) seen.insert(showOf(*g));
    g->removeSelf();
  }
  // Without the sprite sheet the butterflies can't be seen, which leaves six shows to find.
  const size_t want = butterflySheet() ? 7 : 6;
  EXPECT_EQ(seen.size(), want);
}

TEST_F(CelebrationTest, NothingHappensWithoutAGroup) {
  clearLog();
  zarn::doWinEffects(nullptr, scope.get());
  zarn::doOwlEffects(nullptr, scope.get());
  // The pointer stays valid after this, but a group that has left the stage must count as no
  // group: no sound and no timer.
  view->removeSelf();
  zarn::doWinEffects(view.get(), scope.get());
  EXPECT_TRUE(played().empty());
  EXPECT_EQ(engine().timers().size(), 0);
}

// ---- The owl ---------------------------------------------------------------------------------

struct OwlCase {
  zarn::OwlFlight flight;
  const char* name;
  double length;
};

// The four lengths differ and are multiples of 50, which OwlEffectsFlyEveryFlightWithAnOwlCall
// needs to tell the flights apart by their time alone.
const std::vector<OwlCase> kFlights{
    {zarn::OwlFlight::HighHop, "highHop", 1450},
    {zarn::OwlFlight::RiseAndFall, "riseAndFall", 2000},
    {zarn::OwlFlight::Loop, "loop", 2750},
    {zarn::OwlFlight::Hop, "hop", 1250},
};

class Flights : public CelebrationTest, public ::testing::WithParamInterface<OwlCase> {};

TEST_P(Flights, TheOwlStartsBelowTheScreenAndIsGoneAtTheEnd) {
  const OwlCase& c = GetParam();
  auto owl = zarn::runOwlFlight(c.flight, view.get(), scope.get());
  ASSERT_TRUE(owl);
  auto img = std::dynamic_pointer_cast<eng::Image>(owl);
  EXPECT_EQ(img->path(), "images/fly.png");
  EXPECT_FLOAT_EQ(img->width(), 300);
  EXPECT_FLOAT_EQ(img->height(), 250);
  // The owl carries its start point in origX and origY, since some flights move it elsewhere at
  // once.
  const float ox = float(owl->number("origX"));
  // 125 is half the picture's height of 250, so the owl waits just below the bottom edge.
  EXPECT_FLOAT_EQ(float(owl->number("origY")), screenBottom + 125);
  EXPECT_GE(ox, screenLeft + 120);
  EXPECT_LE(ox, screenRight - 120);
  EXPECT_EQ(ox, std::round(ox));
  const double t0 = now();
  runUntil(t0 + c.length - 40);
  EXPECT_FALSE(owl->removed()) << "still flying";
  runUntil(t0 + c.length + 40);
  EXPECT_TRUE(owl->removed());
  expectAllGone(c.name);
}

// Ends a flight in two ways, first by removing the owl while the scope lives on, then by removing
// the whole scene. The 3000 ms outlast the longest flight, 2750.
TEST_P(Flights, RemovingTheOwlOrTheSceneEndsTheFlight) {
  const OwlCase& c = GetParam();
  auto owl = zarn::runOwlFlight(c.flight, view.get(), scope.get());
  runFor(300);
  owl->removeSelf();
  runFor(3000);
  expectAllGone(c.name);
  auto owl2 = zarn::runOwlFlight(c.flight, view.get(), scope.get());
  runFor(300);
  removeScene();
  runFor(3000);
  expectAllGone(c.name);
}

INSTANTIATE_TEST_SUITE_P(All, Flights, ::testing::ValuesIn(kFlights),
                         [](const auto& i) { return std::string(i.param.name); });

// A pose the owl must pass through; unset values are not checked.
struct Waypoint {
  // Recorded poses use this type too and have all three values set, so they can be read without a
  // check; only the expected points leave any out.
  std::optional<float> x, y, rotation;
};

TEST_F(CelebrationTest, OwlPathsPassTheirWaypointsInOrder) {
  // Positions relative to the owl's start are marked with `kFromStart`.
  constexpr float kFromStart = 100000;
  struct Path {
    zarn::OwlFlight flight;
    std::vector<Waypoint> points;
    // Largest allowed difference in position and in degrees; a path with legs that end between
    // frames sets wider ones.
    float posTol = 0.5f, rotTol = 0.05f;
  };
  // Three steps up of `h` each, with a swing from 15 to -15 at every height, then back to the
  // start. For h = 200 the heights are 200, 400 and 600 above it.
  auto hopPoints = [&](float h) {
    std::vector<Waypoint> w;
    for (int k = 1; k <= 3; ++k) {
      w.push_back({kFromStart, kFromStart - h * float(k), 15});
      w.push_back({kFromStart, kFromStart - h * float(k), -15});
    }
    w.push_back({kFromStart, kFromStart, 0});
    return w;
  };
  const std::vector<Path> paths{
      {zarn::OwlFlight::HighHop, hopPoints(200)},
      // 175 ms legs end between frames (33.3 ms apart): a frame may show up to one frame's motion more.
      {zarn::OwlFlight::Hop, hopPoints(260), 50, 6},
      {zarn::OwlFlight::RiseAndFall,
       {{screenLeft + 158, kFromStart, 0},
        {screenRight - 158, screenTop - 250, 180},  // the jump comes on the frame the rise ends
        {screenRight - 158, screenBottom + 253, 180}}},
      {zarn::OwlFlight::Loop,
       {{screenLeft - 150, kFromStart, 45},
        {screenLeft - 158, screenTop - 250, 135},
        {kFromStart, kFromStart, 0}}},
  };
  for (const auto& p : paths) {
    auto g = eng::newGroup(&stage());
    auto owl = zarn::runOwlFlight(p.flight, g.get(), scope.get());
    // RiseAndFall and Loop put the owl at the side of the screen at once, so its own column has to
    // come from origX; the hops begin in theirs.
    const float ox = owl->x == screenLeft + 158 || owl->x == screenLeft - 150 ? float(owl->number("origX")) : owl->x;
    const float oy = float(owl->number("origY"));
    // The pose before the first frame is recorded too, since a path's first point may be the start
    // itself.
    std::vector<Waypoint> seen{{owl->x, owl->y, owl->rotation}};
    // 400 frames are about 13 seconds, far longer than any flight, and end the loop if an owl is
    // never removed.
    while (!owl->removed() && seen.size() < 400) {
      h->frames(1);
      seen.push_back({owl->x, owl->y, owl->rotation});
    }
    // Not reset between points, which is what enforces their order. It stays on the matching pose,
    // so two points may be met by the same frame.
    size_t at = 0;
    for (const auto& w : p.points) {
      const float wx = w.x && *w.x == kFromStart ? ox : w.x.value_or(0);
      // Values from 50000 up are marked ones: 99800 stands for 200 above the start, or oy - 200.
      // Screen coordinates stay far below that limit.
      const float wy = w.y && *w.y >= kFromStart / 2 ? oy + (*w.y - kFromStart) : w.y.value_or(0);
      auto matches = [&](const Waypoint& s) {
        return (!w.x || near(*s.x, wx, p.posTol)) && (!w.y || near(*s.y, wy, p.posTol)) &&
               (!w.rotation || near(*s.rotation, *w.rotation, p.rotTol));
      };
      while (at < seen.size() && !matches(seen[at])) ++at;
      // After a miss `at` stays at the end, so the later points of this flight are reported as
      // missed too.
      EXPECT_LT(at, seen.size()) << "flight " << int(p.flight) << " never passes (" << wx << ", " << wy << ", "
                                 << w.rotation.value_or(0) << ")";
    }
    if (p.flight == zarn::OwlFlight::Loop) {
      // Starts below any real position, so the first pose replaces it.
      float furthest = -1e9f;
      for (const auto& s : seen) furthest = std::max(furthest, *s.x);
      EXPECT_GT(furthest, screenRight + 250) << "the loop leaves past the right edge";
      EXPECT_LE(furthest, screenRight + 300);
    }
    g->removeSelf();
  }
}

TEST_F(CelebrationTest, OwlEffectsFlyEveryFlightWithAnOwlCall) {
  std::set<int> lengths;
  for (int i = 0; i < 40; ++i) {
    auto g = eng::newGroup(&stage());
    clearLog();
    zarn::doOwlEffects(g.get(), scope.get());
    const auto p = played();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0] == "owl1" || p[0] == "owl2") << p[0];
    ASSERT_EQ(g->numChildren(), 1);
    auto owl = g->child(0);
    const double t0 = now();
    while (!owl->removed() && now() < t0 + 4000) h->frames(1);
    EXPECT_TRUE(owl->removed());
    // Rounds down to a multiple of 50: a flight of 1450 that is seen to end at 1466 gives 29 * 50
    // = 1450.
    lengths.insert(int(std::floor((now() - t0) / 50)) * 50);  // frames end a flight up to 33 ms late
    g->removeSelf();
  }
  // Compares whole sets, so both a flight that never came up and a length outside the table fail
  // the test.
  EXPECT_EQ(lengths, (std::set<int>{1250, 1450, 2000, 2750}));
}

}  // namespace
