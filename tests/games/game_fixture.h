#pragma once
// A game scene on a headless engine with the core services, the sound table and a stand-in menu,
// as the app has them when a menu tile opens a game, without the splash and the real menu.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/hooks.h"
#include "core/lesson.h"
#include "core/profile.h"
#include "core/services.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/scenes.h"
#include "engine/testing/harness.h"
#include "kit/media.h"
#include "kit/voices.h"

namespace gametest {

// The menu: removes every game scene each time it shows, as the real one does.
class StandInMenu : public eng::Scene {
 public:
  void show(eng::ScenePhase p) override {
    if (p == eng::ScenePhase::Did) eng::Engine::current().scenes().removeAll(true);
  }
};

struct Row {
  std::string lesson;
  int64_t right = 0, wrong = 0, minutes = 0;
  bool operator==(const Row&) const = default;
};
inline void PrintTo(const Row& r, std::ostream* os) {
  *os << "(" << r.lesson << " right " << r.right << " wrong " << r.wrong << " min " << r.minutes << ")";
}

class GameTest : public ::testing::Test {
 protected:
  explicit GameTest(uint64_t seed = 7, int w = 1200, int hgt = 800) {
    eng::testing::HarnessOpts o;
    o.resourcesDir = PELLUX_ASSETS;
    o.seed = seed;
    o.pixelW = w;
    o.pixelH = hgt;
    h = std::make_unique<eng::testing::Harness>(o);
    core::clearBackHistory();
    core::lesson::reset();
    core::profile::currentId = 1;
    services = std::make_unique<core::Services>(h->documents(), h->clock());
    services->attach(engine(), &scope);
    engine().physics().start();
    engine().physics().setGravity(0, 4);
    engine().audio().reserveChannels(1);
    sounds.clear();
    for (const auto& f : std::filesystem::directory_iterator(std::string(PELLUX_ASSETS) + "/sounds")) {
      const auto stem = f.path().stem().string();
      if (f.path().extension() == ".ogg" && stem != "music")
        sounds[stem] = engine().audio().loadSound("sounds/" + stem + ".mp3");
    }
    bgList = {{"counting", "trees"}};
    scenes().add("selectLevel", [] { return std::make_unique<StandInMenu>(); });
  }
  ~GameTest() override {
    core::lesson::reset();
    nextGame = [](bool) {};
    sounds.clear();
    bgList.clear();
    services.reset();
  }

  eng::Engine& engine() { return h->engine(); }
  eng::Scenes& scenes() { return engine().scenes(); }

  // Opens a game as the menu does (a 500 ms cross-fade) and waits for its show "did".
  void open(const std::string& id, eng::Ms fade = 500) {
    scenes().go(id, fade > 0 ? eng::Effect::CrossFade : eng::Effect::None, fade);
    h->advance(fade + 34);
  }
  // Leaves for the menu by the exit control's cross-fade; the menu then removes the game.
  void leave(eng::Ms fade = 500) {
    scenes().go("selectLevel", eng::Effect::CrossFade, fade);
    h->advance(fade + 34);
  }

  std::vector<Row> rows(int uid = 1) {
    std::vector<Row> out;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(services->stats().handle(),
                       "SELECT lesson, \"right\", wrong, min_played FROM stats WHERE uid = ? ORDER BY id", -1, &s,
                       nullptr);
    sqlite3_bind_int(s, 1, uid);
    while (sqlite3_step(s) == SQLITE_ROW)
      out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_int64(s, 1),
                     sqlite3_column_int64(s, 2), sqlite3_column_int64(s, 3)});
    sqlite3_finalize(s);
    return out;
  }

  // How many clips whose path contains `part` were started.
  int played(const std::string& part) const {
    int n = 0;
    for (const auto& p : h->audio().plays())
      if (p.path.find(part) != std::string::npos) ++n;
    return n;
  }
  // How many voices of a praise (or try-again) set were started.
  int praisePlayed(const std::vector<zarn::Praise>& set) const {
    int n = 0;
    for (const auto& p : set) n += played(std::string("general/") + p.key + ".");
    return n;
  }
  int triesPlayed() const { return praisePlayed(zarn::tryAgainSet()); }
  int congratsPlayed() const { return praisePlayed(zarn::congratsSet()); }
  int shortPraisePlayed() const { return praisePlayed(zarn::shortCongratsSet()); }
  // Plays on channels 2 and up since log entry `from`.
  int effectPlaysSince(size_t from) const {
    int n = 0;
    const auto& log = h->audio().log;
    for (size_t i = from; i < log.size(); ++i)
      if (log[i].op == "play" && log[i].channel >= 2) ++n;
    return n;
  }

  // Waits for the reward's offer to rise and drops an offered picture sticker on the learner's page.
  bool dropOfferedSticker() {
    h->advance(450);
    eng::DisplayObject* offered = nullptr;
    if (auto* g = dynamic_cast<eng::Group*>(h->find("stickerReward")))
      for (const auto& c : g->children())
        if (c->name == "offeredSticker" && std::string(c->kind()) == "image") offered = c.get();
    if (!offered) return false;
    h->drag(1, {offered->x, offered->y}, {600, 300});
    return true;
  }

  // Game objects drift or slide over each other: waits (up to `frames`) until `o` or a child of it is the
  // topmost object at its centre, then taps there. False when it stayed covered.
  bool tapWhenOnTop(const eng::DisplayObject& o, int frames = 120) {
    for (int i = 0; i < frames; ++i) {
      const auto p = o.toContent({0, 0});
      for (auto* t = h->topmostAt(p.x, p.y); t; t = t->parent())
        if (t == &o) {
          h->tap(p.x, p.y);
          return true;
        }
      h->frames(1);
    }
    return false;
  }

  int points() { return core::fileHandler::getInt("exp_1", 10, 0, 1 << 30); }
  void setPoints(int p) { core::fileHandler::setValue("exp_1", p); }

  eng::Scope scope;
  std::unique_ptr<eng::testing::Harness> h;
  std::unique_ptr<core::Services> services;
};

}  // namespace gametest
