/*
 * Builds and runs the main menu scene, from its backdrop to the hand-over to a chosen game.
 * makeSelectLevel first prepares the shared globals, then create builds the objects, and show and
 * hide switch music, stars and gate flags as the scene comes and goes. A touch on a tile either
 * ends as a tap, which shows the loading picture and cross-fades to the game, or moves far enough
 * to be handed to the scrolling strip. The hold gate and the prompts reach the menu through the
 * single menuGate object, and two global hooks let other code refresh the avatar, name and stars
 * while the menu lives.
 */
#include "screens/select_level.h"

#include <cmath>
#include <map>

#include "core/build_settings.h"
#include "core/core.h"
#include "core/file_handler.h"
#include "core/hooks.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "core/stats.h"
#include "engine/anim/timers.h"
#include "engine/anim/tweens.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_view.h"
#include "kit/effects.h"
#include "kit/media.h"
#include "kit/particles.h"
#include "kit/text.h"
#include "kit/voices.h"
#include "screens/menu_exit.h"
#include "screens/screen_metrics.h"

namespace screens {

namespace {

constexpr float kTapSlop = 9;          // a tile touch that moves further is a scroll
constexpr float kTitleW = 960.83f, kTitleH = 310.83f;
constexpr float kOwlSize = 166.67f;
constexpr eng::Ms kOpenDelay = 500, kOpenFade = 500;
constexpr eng::Ms kOwlBusy = 1100;
constexpr float kMenuVolume = 0.65f, kGameVolume = 0.35f;

// Decided when the module loads.
bool squarerScreen = false;

// An unknown name or a null sound is skipped silently; find is used so that a lookup adds no entry
// to the map.
void playSound(const char* name) {
  auto it = sounds.find(name);
  if (it != sounds.end() && it->second) eng::Engine::current().audio().play(it->second);
}

// This and storedFalse are not opposites: a stored value that is not a boolean gives false from
// both. A damaged "mute" therefore leaves the music on, and a damaged "starsOn" leaves the stars
// visible.
bool storedTrue(const std::string& key, bool def) {
  core::Value v = core::fileHandler::getValue(key, def);
  return v.isBool() && v.asBool();
}

bool storedFalse(const std::string& key, bool def) {
  core::Value v = core::fileHandler::getValue(key, def);
  return v.isBool() && !v.asBool();
}

// The order matters: core::init takes the games list, so the list is filled first, and
// squarerScreen reads screenWidth and screenHeight, which updateScreenMetrics has to refresh
// before.
void loadModule() {
  games = {"senses",   "addsub",    "animals",  "body",  "compare",  "compound",
           "contractions", "dinosaurs", "fractions", "geography", "ordering", "patterns",
           "photosynth", "sight",   "counting", "spelling", "verbnoun", "bingo"};
  auto& e = eng::Engine::current();
  // The device decides whether its system review prompt exists (iOS 10.3 and later).
  menuGate().systemReview = deviceBuild == "ios" && e.device().reviewPromptAvailable();
  core::init(games);
  updateScreenMetrics();
  // A screen of exactly 7:5 counts as squarer here, while menuLayout still gives it the 7:5 layout
  // and not the narrowest one.
  squarerScreen = compareRatio(screenWidth, screenHeight, 7, 5) <= 0;
}

// The strip has no background of its own: it takes a touch where its content is and anywhere
// across the band of the tile rows (so a swipe between tiles scrolls), while the title above the
// band stays a toy.
class TileStrip : public eng::ScrollView {
 public:
  using eng::ScrollView::ScrollView;
  // The rows' band in content coordinates.
  void setBand(float top, float bottom) {
    bandTop_ = top;
    bandBottom_ = bottom;
  }
  // The band is tested in content coordinates, so the content's own vertical offset is taken off
  // first. Outside the band only real content takes the touch; elsewhere false lets it fall
  // through to whatever lies beneath the strip, which covers the whole screen.
  bool hitLocal(eng::Vec2 p) const override {
    if (!eng::ScrollView::hitLocal(p)) return false;
    auto& c = const_cast<TileStrip*>(this)->content();
    const float y = p.y - c.y;
    return (y >= bandTop_ && y <= bandBottom_) || c.hitLocal({p.x - c.x, y});
  }

 private:
  // Bottom lies above top, so the band is empty until setBand is called.
  float bandTop_ = 0, bandBottom_ = -1;
};

// One game on the strip. The stars are siblings of the picture, not children, so they have to be
// placed and removed separately. pressed is true from the touch's start until it lifts, slides too
// far or is cancelled; only a pressed tile can open its game.
struct Tile {
  std::string what;
  int n = 0;
  eng::Ref<eng::Image> img;
  std::array<eng::Ref<eng::Image>, 5> stars;
  bool pressed = false;
};

// Timers, tweens and touch handlers are registered with the scene's scope, because their callbacks
// use this object.
class SelectLevel : public eng::Scene {
 public:
  ~SelectLevel() override {
    // The hooks must not reach a menu that is gone.
    ::updateSelectLevelAvatarAndName = [] {};
    ::checkStarsAndUpdate = [] {};
    auto run = std::move(menuGate().runPrompts);
    // The hint sits on the stage, not in this scene's view, so it has to be removed explicitly.
    if (menuGate().hint) menuGate().hint->removeSelf();
    menuGate() = {};
    menuGate().runPrompts = std::move(run);
  }

  // Insertion order is drawing order, so later steps cover earlier ones until step 14 lifts some
  // objects again. The gate is reset first, dropping flags and pointers of an earlier menu;
  // runPrompts and the systemReview flag set by loadModule are carried over.
  void create() override {
    auto& e = eng::Engine::current();
    eng::Group* v = &view();
    auto run = std::move(menuGate().runPrompts);
    bool sys = menuGate().systemReview;
    menuGate() = {};
    menuGate().runPrompts = std::move(run);
    menuGate().systemReview = sys;
    menuGate().view = v;
    menuGate().scope = &scope();

    // 1. Backdrop, clouds and bushes.
    float bw = bg_sizes.splash_w / 1.5f, bh = bg_sizes.splash_h / 1.5f;
    auto bg = eng::newImage(v, "images/bg/summer/bg.jpg", bw, bh);
    bg->x = screenMiddleX;
    bg->y = screenMiddleY;
    auto clouds = eng::newImage(v, "images/bg/summer/clouds.png", bw, 300);
    clouds->x = screenMiddleX;
    clouds->y = screenMiddleY - 300;
    zarn::pulse(clouds, 0.1f, 6500, &scope());
    auto left = eng::newImage(v, "images/bg/summer/left.png", 262, 590.67f);
    left->anchorX = 0;
    left->anchorY = 1;
    left->x = screenLeft - 15;
    left->y = screenBottom + 10;
    auto right = eng::newImage(v, "images/bg/summer/right.png", 204.67f, 410.67f);
    right->anchorX = 1;
    right->anchorY = 1;
    right->x = screenRight + 15;
    right->y = screenBottom + 10;
    zarn::rock2(left, 2, 5500, 2, 500, &scope());
    zarn::rock2(right, 2, 5500, 2, 500, &scope());

    // 2. The loading picture.
    loading_ = eng::newImage(v, "images/loading.png", bg_sizes.w / 1.25f, bg_sizes.h / 1.25f);
    loading_->name = "loading";
    loading_->x = screenMiddleX;
    loading_->y = screenMiddleY;
    loading_->onTouch(catchTouch, &scope());
    loading_->isVisible = false;

    // 3. The title.
    title_ = eng::newImage(v, "images/splash.png", kTitleW, kTitleH);
    title_->name = "title";
    title_->x = screenMiddleX;
    title_->y = screenMiddleY;

    // 4. The hold hint, on the stage above every scene.
    auto hint = eng::newImage(&e.stage(), "images/ui/threeseconds.png", 1000, 200);
    hint->name = "holdHint";
    hint->x = screenMiddleX;
    hint->y = screenMiddleY;
    hint->alpha = 0;
    menuGate().hint = hint;

    // 5. The parents' button.
    parents_ = eng::newImage(v, "images/ui/parents.png", 150, 183);
    parents_->name = "parents";
    parents_->x = screenRight - 92;
    parents_->y = screenTop + 111;
    parents_->field("what") = std::string("parents");
    parents_->onTouch([](const eng::TouchEvent& ev) { return threeSecTouch(ev); }, &scope());
    menuGate().parents = parents_;

    // 6, 7. The avatar and the learner's name.
    avatar_ = makeAvatar(screenRight - 265, screenTop + 92);
    name_ = zarn::makeCustomText(core::profile::currentName, "PoetsenOne-Regular",
                                 float(core::profile::getMenuFontSize()), 4, "yellow");
    name_->name = "learnerName";
    v->insert(name_);
    name_->x = avatar_->x;
    name_->y = avatar_->y + 76;
    fitName();

    // 8. Its hook.
    eng::Scope::Token alive = scope().token();
    ::updateSelectLevelAvatarAndName = [this, alive] {
      // The hook is a global that holds a bare this pointer; the token tells it whether the
      // scene's scope still exists.
      if (!alive.expired()) updateAvatarAndName();
    };

    // 9. The review button and its label, hidden until the prompts show them.
    review_ = eng::newImage(v, "images/parents/rate.png", 83.53f, 83.53f);
    review_->name = "review";
    review_->x = screenMiddleX - 495;
    review_->y = screenTop + 100;
    review_->field("what") = std::string("review");
    if (deviceBuild == "ios")
      review_->onTouch([](const eng::TouchEvent& ev) { return threeSecTouch(ev); }, &scope());
    else
      review_->onTouch([](const eng::TouchEvent& ev) { return threeSecTouchOverride(ev); }, &scope());
    review_->isVisible = false;
    reviewText_ = eng::newImage(v, "images/parents/rate_txt.png", 140, 52);
    reviewText_->name = "reviewLabel";
    reviewText_->x = review_->x;
    reviewText_->y = review_->y + 70;
    reviewText_->isVisible = false;
    menuGate().review = review_;
    menuGate().reviewText = reviewText_;

    // 10. Stickers off: no avatar and name.
    if (storedFalse("stickersOn", true)) {
      avatar_->isVisible = false;
      name_->isVisible = false;
    }

    // 11, 12. The tiles on the strip.
    layout_ = menuLayout(screenWidth, screenHeight, extraWideScreen);
    eng::ScrollOpts so;
    so.left = screenLeft;
    so.top = screenTop;
    so.width = screenWidth;
    so.height = screenHeight;
    so.horizontal = true;
    so.vertical = false;
    so.friction = 0.96f;
    // The same distance as in onTileTouch, so strip and tiles agree on when a touch becomes a
    // scroll.
    so.claimThreshold = kTapSlop;
    strip_ = std::make_shared<TileStrip>(so);
    strip_->name = "tileStrip";
    v->insert(strip_);
    buildTiles();
    constexpr float kBandMargin = 20;
    // Tiles 1 and 13 open the first and last rows. With rows centred at 300 and 700 and a tile
    // height of about 180.6, the band runs from about 189.7 to 810.3.
    strip_->setBand(layout_.tile(1).y - layout_.tileH() / 2 - kBandMargin,
                    layout_.tile(13).y + layout_.tileH() / 2 + kBandMargin);
    // The strip starts one screen width to the right and slides in; with the delay it comes to
    // rest 1.5 seconds later.
    strip_->x = screenMiddleX + screenWidth;
    eng::Tween slide;
    slide.x = screenMiddleX;
    slide.time = 1000;
    slide.delay = 500;
    slide.ease = eng::Ease::OutQuart;
    slide.scope = &scope();
    e.tweens().to(strip_, slide);

    // 13. The owl and its flying twin.
    eng::Vec2 first = layout_.tile(1);
    // This is 0.85 of the column pitch, or 297.5 for a pitch of 350, which is tile 1's centre as
    // long as the layout has no column offset. The owl lives in strip coordinates and so scrolls
    // with the tiles.
    float owlX = layout_.px - 0.15f * layout_.px;
    float owlY = first.y - 72 - kOwlSize / 2 - (squarerScreen ? 6 : 0);
    owl_ = eng::newImage(nullptr, "images/owl.png", kOwlSize, kOwlSize);
    wings_ = eng::newImage(nullptr, "images/fly.png", 200, kOwlSize);
    owl_->name = "owl";
    wings_->name = "owlFly";
    for (auto* o : {owl_.get(), wings_.get()}) {
      o->x = owlX;
      o->y = owlY;
      o->field("origX") = double(owlX);
      o->field("origY") = double(owlY);
    }
    strip_->insert(owl_);
    strip_->insert(wings_);
    wings_->isVisible = false;
    owl_->onTouch([this](const eng::TouchEvent& ev) { return onOwlTouch(ev); }, &scope());
    // From 16:9 on the review button would sit on the owl's ear: it keeps left of the owl.
    constexpr float kReviewClear = 50;
    // owlX counts from the strip's left edge, hence the added screenLeft. With a pitch of 350 the
    // limit is about screenLeft + 164, so it takes effect once the screen is wider than about
    // 1318; a narrower one keeps the position set above.
    review_->x = std::min(review_->x, screenLeft + owlX - kOwlSize / 2 - kReviewClear);
    reviewText_->x = review_->x;

    // 14. Front row.
    eng::DisplayObject* front[] = {avatar_.get(), parents_.get(), review_.get(), reviewText_.get(), owl_.get(),
                                   wings_.get()};
    // toFront reorders an object within its own parent: the avatar and the buttons rise above the
    // full-screen strip, the owl pictures above the tiles.
    for (auto* o : front) o->toFront();

    // 15. The music: silent until show "will" sets the volume.
    e.audio().setVolume(0, 1);
    eng::PlayOpts loop;
    loop.channel = 1;
    loop.loops = -1;
    if (music) e.audio().play(music, loop);

    // 16. The school build's exit button.
    if (deviceBuild == "win32") {
      eng::ButtonOpts b;
      b.image = "images/exit.png";
      b.w = b.h = 70;
      b.pressedW = b.pressedH = 69;
      b.onRelease = [this](const eng::TouchEvent&) {
        playSound("click");
        openExitQuestion(&scope());
      };
      auto exit = eng::newImageButton(v, b, screenLeft + 60, screenTop + 60);
      exit->name = "exitButton";
    }
  }

  // Will runs before the menu appears and refreshes what may have changed meanwhile; Did runs once
  // it is up and starts what needs a visible menu.
  void show(eng::ScenePhase phase) override {
    auto& e = eng::Engine::current();
    if (phase == eng::ScenePhase::Will) {
      updateScreenMetrics();
      onSelectLevel = true;
      hideLoading();
      e.audio().setVolume(storedTrue("mute", false) ? 0.f : kMenuVolume, 1);
      eng::Scope::Token alive = scope().token();
      ::checkStarsAndUpdate = [this, alive] {
        // Does nothing unless needStarUpdate was set, and clears it, so one request rebuilds the
        // stars of the tiles once.
        if (alive.expired() || !needStarUpdate) return;
        needStarUpdate = false;
        for (auto& [id, t] : tiles_) buildStars(t);
      };
      std::string prev = e.scenes().previous();
      // Only the game just left can have new stars from play, so its tile alone is rebuilt. A
      // previous scene that is no game is not found in the map and changes nothing.
      if (prev != "splash")
        if (auto it = tiles_.find(prev); it != tiles_.end()) buildStars(it->second);
      return;
    }
    menuGate().active = true;
    core::loaded = true;
    if (firstShow_) {
      firstShow_ = false;
      // Places the shrunken title near the top edge: 0.7 x 155.4 + 4 puts its centre about 112.8
      // below it, or 120.8 on a squarer screen.
      float y = screenTop + 0.7f * (kTitleH / 2) + 4 + (squarerScreen ? 8 : 0);
      float s = squarerScreen ? 0.55f : 0.58f;
      eng::Tween up;
      up.y = y;
      up.xScale = up.yScale = s;
      up.time = 500;
      up.ease = eng::Ease::OutBack;
      // The title takes touches only after this tween, so a spin cannot start while it is still
      // moving into place.
      up.onComplete = [this](eng::DisplayObject&) { makeTitleToy(); };
      up.scope = &scope();
      e.tweens().to(title_, up);
    }
    // Removing the game scenes has to wait for this phase, when the cross-fade back is over; the
    // prompts run after it.
    for (const auto& g : games) e.scenes().remove(g);
    e.physics().setGravity(0, 4);
    if (menuGate().runPrompts) menuGate().runPrompts();
  }

  void hide(eng::ScenePhase phase) override {
    auto& a = eng::Engine::current().audio();
    if (phase == eng::ScenePhase::Will) {
      onSelectLevel = false;
      // A volume of zero means muted, and raising it to the game level would undo that.
      if (a.volume(1) > 0) a.setVolume(kGameVolume, 1);
      return;
    }
    menuGate().active = false;
    hideLoading();
  }

 private:
  eng::Ref<eng::ImageButton> makeAvatar(float x, float y) {
    eng::ButtonOpts b;
    b.image = "images/core/avatar/" + std::to_string(core::profile::currentAvatar) + ".png";
    b.w = b.h = 136;
    b.pressedW = b.pressedH = 132;
    b.onRelease = [](const eng::TouchEvent&) {
      playSound("pop");
      core::showKidsView();
    };
    auto button = eng::newImageButton(&view(), b, x, y);
    button->name = "avatar";
    return button;
  }

  // Swaps in a new button, since the picture is fixed when the button is made. The new one takes
  // over the old one's position, visibility and place in the drawing order; without the visibility
  // it would reappear with stickers switched off. The local reference keeps the old button alive
  // until it has been removed.
  void updateAvatarAndName() {
    auto old = avatar_;
    int at = view().indexOf(old.get());
    avatar_ = makeAvatar(old->x, old->y);
    avatar_->isVisible = old->isVisible;
    if (at >= 0) view().insert(at, avatar_);
    old->removeSelf();
    zarn::setCustomText(name_.get(), core::profile::currentName);
    fitName();
    name_->toFront();
  }

  // A long name shrinks to stay clear of the parents' button on its right.
  void fitName() {
    constexpr float kGap = 6;
    const float parentsLeft = parents_->x - parents_->width() / 2;
    // The name spreads equally to both sides of its x, so the free distance on the right counts
    // twice. With the positions from create that is 2 x (265 - 167 - 6) = 184, and a name 230 wide
    // is scaled to 0.8.
    const float room = 2 * (parentsLeft - kGap - name_->x);
    const float w = name_->width();
    // The test for w above zero keeps a zero-width name from dividing by zero when there is no
    // room at all.
    name_->xScale = name_->yScale = w > room && w > 0 ? room / w : 1;
  }

  void buildTiles() {
    const auto& order = menuTileOrder();
    static const char* const kLabels[] = {"images/ui/label_math.png", "images/ui/label_language.png",
                                          "images/ui/label_science.png"};
    for (int n = 1; n <= 18; ++n) {
      Tile& t = tiles_[order[size_t(n - 1)]];
      t.what = order[size_t(n - 1)];
      t.n = n;
      eng::Vec2 c = layout_.tile(n);
      t.img = eng::newImage(nullptr, "images/ui/" + t.what + ".png", layout_.tileW(), layout_.tileH());
      t.img->name = "tile_" + t.what;
      t.img->x = c.x;
      t.img->y = c.y;
      t.img->field("what") = t.what;
      strip_->insert(t.img);
      std::string id = t.what;
      // The handler keeps the id and looks the tile up at each touch, instead of holding a
      // reference to it.
      t.img->onTouch([this, id](const eng::TouchEvent& ev) { return onTileTouch(tiles_.at(id), ev); }, &scope());
      buildStars(t);
      // True for tiles 1, 7 and 13, the first of each row, which pick labels 0, 1 and 2. Turned by
      // 90 degrees, a label is about 35.5 wide, so a centre 28 left of the tile leaves a gap of
      // about 10.
      if ((n - 1) % 6 == 0) {
        auto label = eng::newImage(nullptr, kLabels[(n - 1) / 6], 193.55f, 35.48f);
        label->name = std::string("label_") + (n == 1 ? "math" : n == 7 ? "language" : "science");
        label->rotation = -90;
        label->x = c.x - layout_.tileW() / 2 - 28;
        label->y = c.y - 4;
        strip_->insert(label);
      }
    }
  }

  // Replaces the tile's five stars with ones for the current learner's rating. The tile's picture
  // must already be placed, as the stars take their position from it. It is safe to call again,
  // because the old stars are removed first.
  void buildStars(Tile& t) {
    for (auto& s : t.stars)
      if (s) s->removeSelf();
    double rating = core::stats::getStarsSpecificLesson(t.what).stars;
    // Either setting hides the stars, the general one or the learner's own; both count as on when
    // nothing is stored.
    bool shown = !storedFalse("starsOn", true) &&
                 !storedFalse(core::profile::key("profile_setting2_", core::profile::currentId), true);
    auto pictures = core::starPictures(rating);
    for (int p = 1; p <= 5; ++p) {
      auto star = eng::newImage(nullptr, "images/ui/" + pictures[size_t(p - 1)] + ".png", 24, 24);
      star->name = "star_" + t.what + "_" + std::to_string(p);
      // The offsets run from -72 for the first star through 0 for the third to 72 for the fifth,
      // which centres the row on the tile.
      star->x = t.img->x - 108 + 36.f * float(p);
      star->y = t.img->y + layout_.tileH() / 2 - 25;
      star->isVisible = shown;
      strip_->insert(star);
      t.stars[size_t(p - 1)] = star;
    }
  }

  // Focus is taken at the start so that later phases come to this tile even if the finger leaves
  // it.
  bool onTileTouch(Tile& t, const eng::TouchEvent& ev) {
    MenuGate& gate = menuGate();
    // Dropping the starting event is enough to disarm the whole touch: pressed stays false, so
    // moving or lifting the finger opens nothing.
    if (gate.swallow) {
      gate.swallow = false;
      return false;
    }
    auto& in = eng::Engine::current().input();
    auto release = [&] {
      t.img->xScale = t.img->yScale = 1;
      t.pressed = false;
    };
    switch (ev.phase) {
      case eng::Phase::Began:
        t.img->xScale = t.img->yScale = 0.98f;
        in.setFocus(t.img.get(), ev.id);
        t.pressed = true;
        break;
      case eng::Phase::Moved:
        // Either axis alone is enough, and the limit itself still counts as a tap: a move of 9
        // keeps the tile pressed, a move of 10 releases it.
        if (t.pressed && (std::fabs(ev.x - ev.xStart) > kTapSlop || std::fabs(ev.y - ev.yStart) > kTapSlop)) {
          release();
          strip_->claim(ev);  // the tile gets "cancelled"; the strip scrolls from here on
        }
        break;
      case eng::Phase::Ended:
        if (t.pressed) {
          release();
          in.setFocus(nullptr, ev.id);
          openGame(t.what);
        }
        break;
      case eng::Phase::Cancelled:
        // A touch the system took away: let go without opening anything.
        if (t.pressed) release();
        // After a claim the focus may already have passed on, so it is cleared only while it still
        // belongs to this tile.
        if (in.focusOf(ev.id) == t.img.get()) in.setFocus(nullptr, ev.id);
        break;
    }
    return true;
  }

  // The delay gives the loading picture time to show before the cross-fade begins. The id is
  // copied into the callback, which runs long after this call returns.
  void openGame(const std::string& what) {
    playSound("pop");
    // A second finger lifted on another tile after the first choice opens nothing more.
    if (opening_) return;
    opening_ = true;
    loading_->isVisible = true;
    loading_->toFront();
    eng::Engine::current().timers().after(
        kOpenDelay,
        [this, what](const eng::TimerEvent&) {
          auto& sc = eng::Engine::current().scenes();
          // The menu may have been left during the delay, or the game may have no scene. Hiding
          // the picture also clears opening_, so the tiles work again instead of staying blocked.
          if (sc.current() != sceneName() || !sc.has(what)) {
            hideLoading();
            return;
          }
          sc.go(what, eng::Effect::CrossFade, kOpenFade);
        },
        &scope());
  }

  // Clears the picture and the lock together, so the tiles never stay locked once the picture is
  // gone. It runs when the menu is about to show, when it has gone, and when opening fails.
  void hideLoading() {
    loading_->isVisible = false;
    opening_ = false;
  }

  void makeTitleToy() {
    title_->onTouch(
        [this](const eng::TouchEvent& ev) {
          if (ev.phase != eng::Phase::Ended) return true;
          auto& rnd = eng::Engine::current().random();
          zarn::spin(title_, rnd.range(0, 1) ? "cw" : "ccw", true, &scope());
          zarn::playBonusSound();
          zarn::createParticles(&view(), "stars", "yellow", 20, title_->x, title_->y, &scope());
          return true;
        },
        &scope());
  }

  // A tap picks one of three acts: the owl shakes and loses feathers, or its flying twin takes its
  // place and jumps with one of two calls. Further taps are ignored until the timer below has run.
  bool onOwlTouch(const eng::TouchEvent& ev) {
    if (ev.phase != eng::Phase::Ended || owlBusy_) return true;
    auto& e = eng::Engine::current();
    owlBusy_ = true;
    int pick = e.random().range(1, 3);
    if (pick == 1) {
      zarn::shake(owl_, false, &scope());
      playSound("rustle");
      // The feathers are created without a parent, so the owl's strip position has to be converted
      // first; otherwise they would miss it once the strip has scrolled or moved.
      eng::Vec2 at = owl_->parent() ? owl_->parent()->toContent({owl_->x, owl_->y + 45}) : eng::Vec2{owl_->x, owl_->y + 45};
      zarn::createParticles(nullptr, "feathers", "", e.random().range(3, 5), at.x, at.y, &scope());
      owl_->toFront();
    } else {
      owl_->isVisible = false;
      wings_->isVisible = true;
      zarn::jump(wings_, &scope());
      playSound(pick == 2 ? "owl1" : "owl2");
    }
    // Restores both pictures whichever act was picked; after a shake they are already right and
    // only the busy flag changes.
    e.timers().after(
        kOwlBusy,
        [this](const eng::TimerEvent&) {
          owl_->isVisible = true;
          wings_->isVisible = false;
          owlBusy_ = false;
        },
        &scope());
    return true;
  }

  MenuLayout layout_;
  std::map<std::string, Tile> tiles_;
  eng::Ref<TileStrip> strip_;
  eng::Ref<eng::Image> loading_, title_, parents_, review_, reviewText_, owl_, wings_;
  eng::Ref<eng::ImageButton> avatar_;
  eng::Ref<zarn::StyledText> name_;
  bool firstShow_ = true;
  bool opening_ = false;
  bool owlBusy_ = false;
};

}  // namespace

// These are the same eighteen ids as in games, grouped by subject. Each id is also a scene name
// and part of a picture path, so renaming one means changing all of these. buildTiles relies on
// six per row.
const std::array<std::string, 18>& menuTileOrder() {
  static const std::array<std::string, 18> order = {
      "patterns", "ordering", "compare",      "addsub",   "counting", "fractions",   //
      "bingo",    "compound", "contractions", "spelling", "verbnoun", "sight",       //
      "body",     "dinosaurs", "geography",   "animals",  "photosynth", "senses"};
  return order;
}

// n counts from 1. For pitches of 350 and 200 with offsets 0 and 200, tile 8 is column 1, row 1,
// so its centre is x = 350 + 350 x 0.85 = 647.5 and y = 200 + 200 x 0.5 + 200 = 500.
eng::Vec2 MenuLayout::tile(int n) const {
  int col = (n - 1) % 6, row = (n - 1) / 6;
  return {px + px * (float(col) - 0.15f) + ox, py + py * (float(row) - 0.5f) + oy};
}

// Multiplying both sides out keeps the order only for positive h and den.
int compareRatio(float w, float h, int num, int den) {
  // w / h against num / den without the division. The content height of a 7:5 window (1200 by
  // 857.142...) is a rounded float, so a relative difference of a few ulps counts as equal.
  const double lhs = double(w) * den, rhs = double(h) * num;
  // For 1200 by 857.142... both products are near 6000, so the tolerance is about 0.006, well
  // above the rounding error of the height.
  if (std::abs(lhs - rhs) <= 1e-6 * rhs) return 0;
  return lhs < rhs ? -1 : 1;
}

// The tests go from wide to narrow and the first match wins: 1200 x 800 (1.5) passes 1.46, 1200 x
// 857.142... matches 7:5, and 1024 x 768 (1.33) falls to the last line. The values follow the
// struct's field order, where the row offset comes before the column offset.
MenuLayout menuLayout(float screenW, float screenH, bool extraWide) {
  if (extraWide) return {350, 185, 200, 0, 1.65f};
  if (compareRatio(screenW, screenH, 146, 100) >= 0) return {350, 200, 200, 0, 1.55f};
  if (compareRatio(screenW, screenH, 7, 5) >= 0) return {350, 210, 206, -40, 1.38f};
  return {340, 225, 230, -30, 1.45f};
}

// The avatar path depends on the learner current at the time of the call, so the list should be
// made after the profile is loaded. All three star pictures are listed because the ratings are not
// looked up here.
std::vector<std::string> menuPictures() {
  std::vector<std::string> out = {"images/bg/summer/bg.jpg", "images/bg/summer/clouds.png",
                                  "images/bg/summer/left.png", "images/bg/summer/right.png",
                                  "images/ui/parents.png", "images/owl.png",
                                  "images/core/avatar/" + std::to_string(core::profile::currentAvatar) + ".png",
                                  "images/ui/label_math.png", "images/ui/label_language.png",
                                  "images/ui/label_science.png", "images/ui/star_full.png",
                                  "images/ui/star_half.png", "images/ui/star_empty.png"};
  for (const auto& t : menuTileOrder()) out.push_back("images/ui/" + t + ".png");
  return out;
}

// Created on first use and shared by all callers; a rebuilt menu refills this same object, so a
// reference to it stays valid.
MenuGate& menuGate() {
  static MenuGate g;
  return g;
}

// loadModule has to come first, since create and show read the globals it sets.
std::unique_ptr<eng::Scene> makeSelectLevel() {
  loadModule();
  return std::make_unique<SelectLevel>();
}

}  // namespace screens
