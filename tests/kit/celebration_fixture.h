#pragma once
// A stand-in for a game scene: a view group on the stage and the scope that the scene would own,
// on a harness with the generated assets (the butterflies need their sprite sheet), the physics
// world running with the app's gravity and the shared sound table loaded.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/audio/fake_audio.h"
#include "engine/display/image.h"
#include "engine/physics/physics.h"
#include "engine/widgets/sprite.h"
#include "kit/media.h"
#include "kit/sprites.h"
#include "kit_fixture.h"

namespace kittest {

class CelebrationTest : public KitTest {
 protected:
  CelebrationTest() {
    eng::testing::HarnessOpts opts;
    if (std::filesystem::exists(PELLUX_ASSETS)) opts.resourcesDir = PELLUX_ASSETS;
    h.reset();
    h = std::make_unique<eng::testing::Harness>(opts);
    engine().physics().start();
    engine().physics().setGravity(0, 4);
    engine().audio().reserveChannels(3);
    for (const char* s : {"owl1", "owl2", "bonus1", "bonus2", "bonus3", "bonus4", "bonus5", "bonus6", "bonus7",
                          "pop", "launch", "cheer", "fw1", "fw2", "fw3", "fw4", "hotair", "squish_quiet1",
                          "squish_quiet2"})
      sounds[s] = engine().audio().loadSound(std::string("sounds/") + s + ".mp3");
    baseline = stage().numChildren();
    view = eng::newGroup(&stage());
    scope = std::make_unique<eng::Scope>();
  }
  ~CelebrationTest() override { sounds.clear(); }

  // What the scene's removal does: its scope dies and its view goes.
  void removeScene() {
    scope.reset();
    view->removeSelf();
  }

  // Short names of the sounds played since the log was cleared ("cheer", "fw2" ...).
  std::vector<std::string> played() {
    std::vector<std::string> out;
    for (const auto& e : h->audio().plays()) {
      std::string p = e.path;
      const auto slash = p.rfind('/'), dot = p.rfind('.');
      out.push_back(p.substr(slash + 1, dot - slash - 1));
    }
    return out;
  }
  int playedCount(const std::string& prefix) {
    int n = 0;
    for (const auto& s : played())
      if (s.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  void clearLog() { h->audio().log.clear(); }

  // Children of the view whose picture path starts with `prefix`.
  std::vector<eng::Ref<eng::Image>> pictures(const std::string& prefix) {
    std::vector<eng::Ref<eng::Image>> out;
    for (const auto& c : view->children())
      if (auto img = std::dynamic_pointer_cast<eng::Image>(c); img && img->path().rfind(prefix, 0) == 0)
        out.push_back(img);
    return out;
  }

  // A tap as the object's own listeners see it: began, then ended. True when both were consumed.
  bool tapOn(eng::DisplayObject& o) {
    eng::TouchEvent e;
    e.x = o.x;
    e.y = o.y;
    e.target = &o;
    e.phase = eng::Phase::Began;
    const bool began = o.deliverTouch(e);
    e.phase = eng::Phase::Moved;
    const bool moved = o.deliverTouch(e);
    e.phase = eng::Phase::Ended;
    const bool ended = o.deliverTouch(e);
    return began && moved && ended;
  }

  // The butterflies' sheet can be read (the generated assets are there).
  bool butterflySheet() {
    auto s = zarn::makeSprite("butterfly");
    if (!s) return false;
    s->removeSelf();
    return true;
  }

  // Nothing of the celebration is left: no objects, no timers, tweens or bodies.
  void expectAllGone(const std::string& what) {
    EXPECT_EQ(view->removed() ? 0 : view->numChildren(), 0) << what;
    EXPECT_EQ(stage().numChildren(), baseline + (view->removed() ? 0 : 1)) << what << ": nothing on the stage";
    EXPECT_EQ(engine().tweens().size(), 0) << what;
    EXPECT_EQ(engine().timers().size(), 0) << what;
    EXPECT_EQ(engine().physics().bodyCount(), 0) << what;
  }

  int baseline = 0;
  eng::Ref<eng::Group> view;
  std::unique_ptr<eng::Scope> scope;
};

}  // namespace kittest
