#pragma once
// The app started on a headless engine up to its main menu, with the core services on the
// harness's documents folder so that keys and statistics can be seeded first.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/startup.h"
#include "core/screen_metrics.h"
#include "core/services.h"
#include "engine/display/display_object.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "engine/testing/harness.h"
#include "engine/widgets/scroll_view.h"

namespace menutest {

// A game scene that does nothing; counts how often it was created.
class StubGame : public eng::Scene {
 public:
  explicit StubGame(int* made) { ++*made; }
};

struct MenuOpts {
  int w = 1200, h = 800;
  std::string build = "generic";
  std::string resources;  // empty: none (pictures draw as labelled boxes)
  // Runs on the fresh services before the app starts (keys, statistics rows).
  std::function<void(core::Services&)> seed;
  // Game ids that get a stub scene; "*" gives all eighteen.
  std::vector<std::string> stubGames;
};

class Menu {
 public:
  explicit Menu(MenuOpts o = {}) : h_(harnessOpts(o)) {
    if (o.seed) {
      core::Services seeding(h_.documents(), h_.clock());
      o.seed(seeding);
    }
    app::StartOptions so;
    so.build = o.build;
    session_ = app::start(h_.engine(), so);
    std::vector<std::string> stubs = o.stubGames;
    if (stubs.size() == 1 && stubs[0] == "*")
      stubs = {"senses", "addsub", "animals", "body", "compare", "compound", "contractions", "dinosaurs", "fractions",
               "geography", "ordering", "patterns", "photosynth", "sight", "counting", "spelling", "verbnoun", "bingo"};
    for (const auto& g : stubs) {
      int* made = &made_[g];
      h_.engine().scenes().add(g, [made] { return std::make_unique<StubGame>(made); });
    }
    // Splash 3.25 s, then the strip slides in: 500 ms delay, 1000 ms.
    h_.advance(3300);
    h_.advance(1600);
  }
  eng::testing::Harness& h() { return h_; }
  eng::Engine& engine() { return h_.engine(); }
  eng::Scenes& scenes() { return h_.engine().scenes(); }
  core::Services& services() { return session_->services(); }
  int made(const std::string& game) { return made_[game]; }

  eng::DisplayObject* obj(const std::string& name) const { return h_.find(name); }
  eng::ScrollView* strip() const { return dynamic_cast<eng::ScrollView*>(h_.find("tileStrip")); }
  // Where a named object's centre is on the screen, in content units.
  eng::Vec2 at(const std::string& name) const {
    auto* o = h_.find(name);
    return o ? o->toContent({0, 0}) : eng::Vec2{-1e6f, -1e6f};
  }
  // Taps the middle of a named object; it must lie on the screen.
  void tapObj(const std::string& name) {
    auto p = at(name);
    EXPECT_TRUE(p.x >= screenLeft && p.x <= screenRight && p.y >= screenTop && p.y <= screenBottom) << name;
    h_.tap(p.x, p.y);
  }

  // Scrolls the strip until a game's tile is well on the screen, then taps it.
  void tapTile(const std::string& game) {
    auto p = at("tile_" + game);
    if (p.x < screenLeft + 100 || p.x > screenRight - 100) {
      strip()->scrollTo(strip()->scrollX() + (p.x - screenMiddleX), std::nullopt, 0);
      h_.frames(1);
    }
    tapObj("tile_" + game);
  }

  // Leaves the menu for `game` (a stub) and comes back, each with no transition.
  void visit(const std::string& game) {
    scenes().go(game);
    h_.frames(2);
    scenes().go("selectLevel");
    h_.frames(2);
  }

 private:
  static eng::testing::HarnessOpts harnessOpts(const MenuOpts& o) {
    eng::testing::HarnessOpts ho;
    ho.pixelW = o.w;
    ho.pixelH = o.h;
    ho.resourcesDir = o.resources;
    return ho;
  }
  eng::testing::Harness h_;
  std::unique_ptr<app::Session> session_;
  std::map<std::string, int> made_;
};

}  // namespace menutest
