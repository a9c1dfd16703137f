// Memory over a long session: one run of the app (headless, SDL's software renderer, every frame
// drawn) through every game, played for a while and left by its exit control, and every page of
// the parents' and the children's areas, about fifteen virtual minutes in all. The figure is the
// process's peak RSS (VmHWM): at most 150 MiB at 1422x800 and 250 MiB at 1920x1080, where the
// @2x pictures load. Each size runs in a child process so that each peak is its own.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "bench/real_time.h"
#include "bench/results.h"
#include "core/core.h"
#include "core/screen_metrics.h"
#include "engine/display/display_object.h"
#include "engine/display/renderer.h"
#include "engine/display/stage.h"
#include "engine/scene/scenes.h"
#include "engine/testing/harness.h"
#include "engine/widgets/scroll_view.h"
#include "kit/stickers.h"
#include "screens/credits/credits.h"
#include "screens/kids/kids_view.h"
#include "screens/overlay.h"
#include "screens/parents/parents_view.h"
#include "screens/select_level.h"

namespace {

constexpr int kGameSeconds = 32;  // 18 games: about ten minutes
constexpr int kPageSeconds = 16;  // 13 pages: about three and a half

double peakMiB() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

class Tour {
 public:
  Tour(int w, int h) : h_(opts(w, h)) {
    session_ = app::start(h_.engine(), {});
    bench::asInRealTime(h_.engine());
  }

  void run() {
    play(6);  // splash, then the menu
    for (const auto& id : screens::menuTileOrder()) game(id);
    auto parents = [] { return screens::Overlay::find<screens::ParentsView>(); };
    for (const char* what : {"", "progress", "lesson", "manage", "switch", "help", "about"})
      page([&] {
        core::showParentsViewPIN({});
        play(0.05);
        if (*what && parents()) parents()->act(what);
      });
    page([] { zarn::showPromo(); });
    page([] { core::showKidsView(); });
    for (auto then : {screens::showStarChart, screens::showBackgroundPicker, zarn::showStickers})
      page([&] {
        core::showKidsView();
        play(0.05);
        then();
      });
  }

 private:
  static eng::testing::HarnessOpts opts(int w, int h) {
    eng::testing::HarnessOpts o;
    o.pixelW = w;
    o.pixelH = h;
    o.resourcesDir = PELLUX_ASSETS;
    return o;
  }
  void play(double seconds) {
    int frames = std::max(1, int(seconds * h_.engine().fps()));
    for (int i = 0; i < frames; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      h_.engine().step();
      h_.engine().render();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (++framesRun_ > 1 && ms > longest_) {
        longest_ = ms;
        longestAt_ = h_.engine().scenes().current();
      }
    }
  }
  void tap(eng::DisplayObject* o) {
    if (!o) return;
    eng::Vec2 p = o->toContent({0, 0});
    h_.touch(1, eng::Phase::Began, p.x, p.y);
    h_.touch(1, eng::Phase::Ended, p.x, p.y);
  }
  void game(const std::string& id) {
    for (auto* o : screens::Overlay::open()) o->close();  // a sticker earned, say
    play(0.5);
    auto* strip = dynamic_cast<eng::ScrollView*>(h_.find("tileStrip"));
    auto* tile = h_.find("tile_" + id);
    if (!strip || !tile || !h_.engine().scenes().has(id)) return;
    eng::Vec2 p = tile->toContent({0, 0});
    if (p.x < screenLeft + 100 || p.x > screenRight - 100) {
      strip->scrollTo(strip->scrollX() + (p.x - screenMiddleX), std::nullopt, 0);
      play(0.05);
    }
    tap(tile);
    play(1);
    if (h_.engine().scenes().current() != id) {  // the tap only stopped the strip
      tap(tile);
      play(1);
    }
    play(kGameSeconds);
    if (h_.engine().scenes().current() == id)
      ++visited_;
    else
      std::fprintf(stderr, "tour: %s did not open (%s shows)\n", id.c_str(), h_.engine().scenes().current().c_str());
    tap(h_.find("exitControl"));  // twice: the second confirms
    play(0.1);
    tap(h_.find("exitControl"));
    play(3);  // the menu comes back and its strip settles
  }
  void page(const std::function<void()>& open) {
    open();
    play(kPageSeconds);
    for (auto* o : screens::Overlay::open()) o->close();
    play(1);
  }

  eng::testing::Harness h_;
  std::unique_ptr<app::Session> session_;

 public:
  int visited_ = 0;  // games that opened
  double longest_ = 0;  // the longest frame after the first, and where
  std::string longestAt_;
  int framesRun_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  bench::startSdl();
  if (!bench::haveAssets("tour")) return 0;
  if (argc == 3 && std::string(argv[1]) == "--size") {  // the child: one size, prints its peak
    int w = 0, h = 0;
    if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2) return 2;
    Tour t(w, h);
    t.run();
    std::printf("games opened: %d\nlongest frame %.1f ms in %s\n%.0f\n", t.visited_, t.longest_, t.longestAt_.c_str(),
                peakMiB());
    return 0;
  }
  struct Goal {
    const char* size;
    double mib;
    bool frameGoal;  // the frame goal is the games' size; a Full-HD frame on the software
                     // renderer costs 40-50 ms with nothing to decode, and is shown beside it
  };
  for (Goal g : {Goal{"1422x800", 150, true}, Goal{"1920x1080", 250, false}}) {
    std::string cmd = std::string(argv[0]) + " --size " + g.size;
    double peak = -1, longest = -1;
    std::string where;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, p)) {  // the last line is the figure
        std::fputs(line, stdout);
        char at[128] = "";
        if (std::sscanf(line, "longest frame %lf ms in %127s", &longest, at) == 2) where = at;
        peak = std::atof(line);
      }
      pclose(p);
    }
    bench::result(std::string("peak RSS over a tour of every game and page, ") + g.size,
                  bench::fmt("<= %.0f MiB", g.mib), peak > 0 ? bench::fmt("%.0f MiB", peak) : "did not run",
                  peak > 0 && peak <= g.mib);
    const std::string figure = std::string("longest frame over that tour, ") + g.size + " (" + where + ")";
    const std::string value = longest >= 0 ? bench::fmt("%.0f ms", longest) : "did not run";
    if (g.frameGoal)
      bench::result(figure, "< 50 ms", value, longest >= 0 && longest < 50);
    else
      bench::shown(figure, value);
  }
  IMG_Quit();
  SDL_Quit();
  return 0;
}
