// Every game at the four screen shapes: the exit control is drawn over everything of the round
// and is the object hit at its centre, in several moments of play, and no object a round lays
// out lies under its picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "core/screen_metrics.h"
#include "engine/input/input.h"
#include "games/base/game_scene.h"
#include "games/base/registry.h"
#include "screens/screen_metrics.h"
#include "tests/games/game_fixture.h"

namespace {

struct Size {
  int w, h;
};

class AtSize : public gametest::GameTest {
 public:
  AtSize(int w, int h) : GameTest(7, w, h) { screens::updateScreenMetrics(); }
  ~AtSize() override {
    core::setScreenMetrics({});
    core::setWideScreen(false);
  }
  void TestBody() override {}
  using GameTest::h;
  using GameTest::open;
  using GameTest::scenes;
  pellux::games::GameScene* game(const std::string& id) {
    return dynamic_cast<pellux::games::GameScene*>(scenes().get(id));
  }
  // Starts the games that wait for a first choice: a car, the intro's play button.
  void begin(const std::string& id) {
    for (const auto& p : game(id)->probe())
      if (p.role == "car" || p.role == "play") {
        h->tap(p.obj->x, p.obj->y);
        return;
      }
  }
};

// The control's round picture against an object's box less a 15% margin (pictures rarely fill
// their corners).
bool overlaps(const eng::Box& exit, const eng::Box& b) {
  const float cx = (exit.xMin + exit.xMax) / 2, cy = (exit.yMin + exit.yMax) / 2, r = exit.width() / 2;
  const float mx = b.width() * 0.15f, my = b.height() * 0.15f;
  const float nx = std::clamp(cx, b.xMin + mx, b.xMax - mx), ny = std::clamp(cy, b.yMin + my, b.yMax - my);
  return std::hypot(nx - cx, ny - cy) < r;
}

// Pictures, texts and shapes that a child reads or touches, outside the control's own parts;
// whole-screen layers (background, veils, rivers) and invisible ones do not count.
struct Under {
  const eng::DisplayObject* obj;
  eng::Box box;
  std::string what;
};

void underExit(const eng::DisplayObject& o, const eng::Box& exitBox, float screenArea, float parentAlpha,
               std::vector<Under>& out) {
  const float alpha = parentAlpha * o.alpha;
  if (!o.isVisible || alpha < 0.05f || o.name == "exitControl" || o.name == "exitLabel") return;
  if (auto* g = dynamic_cast<const eng::Group*>(&o)) {
    for (const auto& c : g->children()) underExit(*c, exitBox, screenArea, alpha, out);
    return;
  }
  const auto b = o.bounds();
  if (b.width() * b.height() > screenArea / 3) return;
  if (overlaps(exitBox, b)) {
    std::ostringstream s;
    s << o.kind() << " '" << o.name << "' " << o.describe() << " at " << b.xMin << "," << b.yMin << " to " << b.xMax << "," << b.yMax;
    out.push_back({&o, b, s.str()});
  }
}

class ExitClear : public ::testing::TestWithParam<std::string> {};

TEST_P(ExitClear, AtTheFourSizesTheControlIsOnTopAndNothingLiesUnderIt) {
  const std::string id = GetParam();
  for (const Size sz : {Size{1200, 800}, Size{1422, 800}, Size{1200, 900}, Size{1732, 800}}) {
    SCOPED_TRACE(std::to_string(sz.w) + "x" + std::to_string(sz.h));
    AtSize t(sz.w, sz.h);
    pellux::games::registerAll(t.scenes());
    t.open(id);
    auto* g = t.game(id);
    ASSERT_NE(g, nullptr);
    t.h->advance(1200);
    t.begin(id);
    for (int moment = 0; moment < 4; ++moment) {
      t.h->advance(moment == 0 ? 5000 : 2500);
      const auto& exit = g->exitControl();
      ASSERT_NE(exit, nullptr);
      EXPECT_EQ(t.h->topmostAt(exit->x, exit->y), exit.get()) << "moment " << moment;
      // Nothing of the round is drawn over the control: only its label follows it.
      const auto& kids = g->view().children();
      for (int i = g->view().indexOf(exit.get()) + 1; i < int(kids.size()); ++i)
        EXPECT_EQ(kids[size_t(i)]->name, "exitLabel") << "moment " << moment << ": above the exit control: "
                                                      << kids[size_t(i)]->kind() << " '" << kids[size_t(i)]->name << "'";
      // What lies there in two frames 200 ms apart without moving is laid out there; things
      // flying past may cross under the control.
      const auto exitBox = exit->bounds();
      const float area = (screenRight - screenLeft) * (screenBottom - screenTop);
      std::vector<Under> before, now;
      underExit(g->view(), exitBox, area, 1, before);
      t.h->advance(200);
      underExit(g->view(), exitBox, area, 1, now);
      for (const auto& u : now)
        for (const auto& b : before)
          if (b.obj == u.obj && b.box.xMin == u.box.xMin && b.box.yMin == u.box.yMin && b.box.xMax == u.box.xMax)
            ADD_FAILURE() << "moment " << moment << ": under the exit control: " << u.what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Games, ExitClear, ::testing::ValuesIn(pellux::games::registeredIds()),
                         [](const auto& info) { return info.param; });

}  // namespace
