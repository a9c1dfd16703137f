/*
 * Plays the opening as a chain: the logo fades in and out, the backdrop and title appear, the
 * shared image and sound tables are filled, and the scene manager goes on to selectLevel. Each
 * step is started by the completion callback or timer of the one before, under the scene's scope.
 * Alongside the chain, a frame callback draws pictures ahead of their first use. The experience
 * bar is also built here, but on the stage instead of in the scene's view, so it does not go away
 * with the splash.
 */
#include "screens/splash.h"

#include "core/screen_metrics.h"
#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/scenes.h"
#include "kit/media.h"
#include "kit/xp.h"
#include "screens/screen_metrics.h"
#include "screens/select_level.h"

namespace screens {

namespace {

// Each name is both the key in `sounds` and the file stem: "pop" is loaded from sounds/pop.mp3 and
// found again as sounds["pop"].
const char* const kSoundNames[] = {"owl1", "owl2", "rustle", "bonus1", "bonus2", "bonus3", "bonus4", "bonus5",
                                   "bonus6", "bonus7", "click", "pop", "spring", "launch", "explode", "cheer",
                                   "thud", "fw1", "fw2", "fw3", "fw4", "hotair", "squish_quiet1", "squish_quiet2"};
const char* const kCachedTiles[] = {"ordering", "patterns", "sight", "spelling", "verbnoun"};

class Splash : public eng::Scene {
 public:
  void create() override {
    auto& e = eng::Engine::current();
    updateScreenMetrics();
    e.physics().start();
    e.physics().setGravity(0, 4);
    // A splash_w of 2134 gives a width of about 1422.7.
    float w = bg_sizes.splash_w / 1.5f, h = bg_sizes.splash_h / 1.5f;
    eng::newRect(&view(), screenMiddleX, screenMiddleY, w, h);
    summer_ = eng::newImage(&view(), "images/bg/summer.jpg", w, h);
    title_ = eng::newImage(&view(), "images/splash.png", 960.83f, 310.83f);
    logo_ = eng::newImage(&view(), "images/zarn.png", w, h);
    for (auto* o : {summer_.get(), title_.get(), logo_.get()}) {
      o->x = screenMiddleX;
      o->y = screenMiddleY;
      o->alpha = 0;
    }
    // The title starts at a hundredth of its size so that showTitle() can grow it to full scale
    // while it fades in.
    title_->xScale = title_->yScale = 0.01f;
    summer_->name = "splash.summer";
    title_->name = "splash.title";
    logo_->name = "splash.logo";
    warmPictures();
  }

  // The chain starts in the Did phase alone; without this test a call for another phase would
  // start a second logo tween.
  void show(eng::ScenePhase phase) override {
    if (phase != eng::ScenePhase::Did) return;
    auto& tw = eng::Engine::current().tweens();
    tw.to(logo_, {.alpha = 1, .time = 350, .onComplete = [this](eng::DisplayObject&) { logoShown(); }, .scope = &scope()});
  }

  void hide(eng::ScenePhase phase) override {
    if (phase != eng::ScenePhase::Did) return;
    // Not from inside the scene's own handler: the scene object is deleted by the removal.
    eng::Engine::current().input().post([] { eng::Engine::current().scenes().remove("splash"); });
  }

 private:
  // The logo stays for 900 ms and then takes 350 ms to fade, so showTitle() follows about 1250 ms
  // after this call.
  void logoShown() {
    auto& tw = eng::Engine::current().tweens();
    tw.to(logo_, {.alpha = 0, .time = 350, .delay = 900,
                  .onComplete = [this](eng::DisplayObject&) { showTitle(); }, .scope = &scope()});
  }

  // Both tweens start together, but the title's ends last, at 50 + 750 = 800 ms against 350 ms for
  // the backdrop. That is why the title's tween carries the callback that continues the chain.
  void showTitle() {
    auto& tw = eng::Engine::current().tweens();
    tw.to(summer_, {.alpha = 1, .time = 350, .scope = &scope()});
    tw.to(title_, {.xScale = 1, .yScale = 1, .alpha = 1, .time = 750, .delay = 50, .ease = eng::Ease::InOutBack,
                   .onComplete = [this](eng::DisplayObject&) { titleShown(); }, .scope = &scope()});
  }

  // The 50 ms wait lets the title be drawn at full size before loadMedia() does its loading in one
  // callback.
  void titleShown() {
    auto& timers = eng::Engine::current().timers();
    timers.after(50, [this](const eng::TimerEvent&) { loadMedia(); }, &scope());
  }

  // Each table is filled only while it is empty, so a later splash reuses what is there. Adding up
  // the delays, the menu is asked for about 3150 ms after the logo starts to fade in, plus the
  // time the loads take.
  void loadMedia() {
    auto& e = eng::Engine::current();
    if (imgCache.empty()) {
      for (const char* t : kCachedTiles) {
        // The tiles belong to the stage, so they outlast this scene. They are kept hidden and 1000
        // units left of the middle, and imgCache holds them in the order of kCachedTiles.
        auto img = eng::newImage(&e.stage(), std::string("images/ui/") + t + ".png", 50, 50);
        img->x = screenMiddleX - 1000;
        img->y = screenMiddleY;
        img->isVisible = false;
        imgCache.push_back(img);
      }
    }
    if (sounds.empty())
      for (const char* s : kSoundNames) sounds[s] = e.audio().loadSound(std::string("sounds/") + s + ".mp3");
    if (!music) music = e.audio().loadStream("sounds/music.mp3");
    e.timers().after(700, [](const eng::TimerEvent&) { eng::Engine::current().scenes().go("selectLevel"); },
                     &scope());
  }

  // Pictures are decoded on their first draw: drawn here one a frame, a speck under the backdrop,
  // the splash's own title pictures and then the menu's are ready before they show, instead of
  // decoding all at once in the frame they first appear.
  void warmPictures() {
    auto& e = eng::Engine::current();
    // The order matters: the backdrop and title are needed within seconds, the menu's pictures
    // only after them.
    warm_ = {"images/bg/summer.jpg", "images/splash.png"};
    for (auto& p : menuPictures()) warm_.push_back(p);
    e.onFrame(
        [this] {
          // The count goes up before the test, so calls 1 to 5 return and call 6 takes warm_[0],
          // call 7 warm_[1] and so on. Once warmed_ reaches the list's size, the callback does
          // nothing more.
          if (++frames_ <= kWarmAfter || warmed_ >= warm_.size()) return;  // the first frames stay light
          auto img = eng::newImage(nullptr, warm_[warmed_++], 1, 1);
          img->x = screenMiddleX;
          img->y = screenMiddleY;
          // One step of an 8-bit alpha: next to invisible, yet not zero, so there is still
          // something to draw.
          img->alpha = 1.f / 255;
          img->name = "splash.warm";
          view().insert(0, img);
        },
        &scope());
  }

  eng::Ref<eng::Image> summer_, title_, logo_;
  std::vector<std::string> warm_;
  size_t warmed_ = 0;
  int frames_ = 0;
  static constexpr int kWarmAfter = 5;
};

}  // namespace

// Does nothing until the bar exists. The frame is raised after the bar so that its border ends up
// over the fill.
void resizeXP() {
  if (!xpbar.bar) return;
  zarn::XpFill f = zarn::xpFillFor(zarn::currentExp());
  xpbar.bar->xScale = f.scale;
  xpbar.amt = f.amt;
  xpbar.bar->toFront();
  xpbar.frame->toFront();
}

void initSplashModule() {
  if (bgList.empty())
    bgList = {{"patterns", "jungle"}, {"ordering", "clouds"},  {"counting", "trees"},
              {"addsub", "summer"},   {"fractions", "wood"},   {"compare", "mountains"},
              {"bingo", "bingo"},     {"compound", "dock"},    {"contractions", "night"},
              {"spelling", "snow"},   {"verbnoun", "space"},   {"sight", "fair"},
              {"senses", "chalkboard"}, {"geography", "ocean"}, {"animals", "forest"}};
  // The frame is the last of the three parts to be made, so once it is set the whole bar exists
  // and a second call must not build another.
  if (xpbar.frame) return;
  updateScreenMetrics();
  auto& stage = eng::Engine::current().stage();
  const float frameW = 320, frameH = 128;
  // With screenBottom at 800, goaly is 706 and hidey is 1000. The parts are built at hidey, below
  // the visible screen.
  xpbar.goaly = screenBottom - 94;
  xpbar.hidey = screenBottom + 200;
  xpbar.bg = eng::newRect(&stage, screenMiddleX, xpbar.hidey + 31, frameW - 12, 55);
  xpbar.bg->setFillColor(eng::Color::rgb255(97, 192, 235));
  // With screenMiddleX at 600, the left edge is 600 - 160 + 6 = 446 and the full width 308, which
  // covers the background exactly. The anchor at 0 keeps that edge still when resizeXP() changes
  // xScale.
  xpbar.bar = eng::newRect(&stage, screenMiddleX - frameW / 2 + 6, xpbar.hidey + 31, frameW - 12, 55);
  xpbar.bar->anchorX = 0;
  xpbar.bar->setFillColor(eng::Color::rgb255(255, 216, 24));
  xpbar.frame = eng::newImage(&stage, "images/ui/xpbar.png", frameW, frameH);
  xpbar.frame->x = screenMiddleX;
  xpbar.frame->y = xpbar.hidey;
  xpbar.frame->name = "xpbar";
  xpbar.bg->name = "xpbar.bg";
  xpbar.bar->name = "xpbar.bar";
  resizeXP();
}

std::unique_ptr<eng::Scene> makeSplash() {
  initSplashModule();
  return std::make_unique<Splash>();
}

}  // namespace screens
