/*
 * Builds three overlays: the current learner's page, a chart of stars per game and a grid of
 * backgrounds to pick from. Each constructor lays out its pictures from the profile globals and
 * stored values, then pushes a back entry. The page opens the other two from its big buttons. A
 * picked background is stored and then handed to the page, which is looked up at that moment. An
 * avatar choice changes the page's picture, the global and the stored value together, and closing
 * the strip brings back what opening it hid.
 */
#include "screens/kids/kids_view.h"

#include <cmath>

#include "core/core.h"
#include "core/file_handler.h"
#include "core/hooks.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "core/stats.h"
#include "engine/anim/timers.h"
#include "engine/core/engine.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_view.h"
#include "kit/sticker_rules.h"
#include "kit/stickers.h"
#include "kit/text.h"
#include "kit/toast.h"
#include "kit/voices.h"
#include "screens/overlay_parts.h"

namespace screens {

namespace {

namespace pf = core::profile;
using overlay::addPictureButton;

constexpr float kAvatarSize = 160;

float avatarY() { return screenTop + 144; }

// The learner's switches: on unless they read "false".
bool mayEarnRewards() { return core::fileHandler::getSwitch(pf::key("profile_setting1_", pf::currentId), true); }
bool mayViewStars() { return core::fileHandler::getSwitch(pf::key("profile_setting2_", pf::currentId), true); }
bool mayChangeAvatar() { return core::fileHandler::getSwitch(pf::key("profile_setting3_", pf::currentId), true); }

// A vertically scrolling view over the whole screen, without a background.
eng::Ref<eng::ScrollView> addFullScreenView(eng::Group& g, float claimThreshold) {
  overlay::StripOpts o;
  o.top = screenTop;
  o.height = screenHeight;
  o.vertical = true;
  o.claimThreshold = claimThreshold;
  return overlay::addStrip(g, o);
}

}  // namespace

// ---- Layout ------------------------------------------------------------------------------------

KidsButtons kidsButtonLayout(float screenW, float screenH, float middleX, float avatarCentreY, bool rewardsOn,
                             bool starsOn) {
  KidsButtons b;
  // Testing the height first keeps zero out of the division. 1280 x 720 gives 1.78, which is wide;
  // 1024 x 768 gives 1.33, which is not.
  const bool wide = screenH > 0 && screenW / screenH >= 1.4f;
  b.w = wide ? 384.f : 448.f;
  b.h = wide ? 252.f : 294.f;
  const float below = wide ? 242.f : 290.f;
  const float column = wide ? 260.f : 280.f;
  const float rowGap = wide ? 254.f : 290.f;
  const float row1 = avatarCentreY + below;
  // Midway between the rows, for when one kind of button is switched off. Wide with the avatar at
  // y 144: row one is 144 + 242 = 386, row two 386 + 254 = 640, and half is 513, where the
  // remaining kind then stands.
  const float half = row1 + rowGap / 2;
  b.showRewards = rewardsOn;
  b.showStars = starsOn;
  const float rewardsRow = starsOn ? row1 : half;
  b.rewards = {middleX - column, rewardsRow};
  b.backgrounds = {middleX + column, rewardsRow};
  b.stars = {middleX, rewardsOn ? row1 + rowGap : half};
  return b;
}

// ---- The page ----------------------------------------------------------------------------------

KidsView::KidsView() : Overlay("kidsView") {
  eng::Group& g = group();
  setPageBackground(kit::selectedBackground(pf::currentId));

  const float ay = avatarY();
  avatar_ = eng::newImage(&g, overlay::avatarPicture(pf::currentAvatar), kAvatarSize, kAvatarSize);
  avatar_->x = screenMiddleX;
  avatar_->y = ay;
  avatar_->name = "kidsAvatar";
  name_ = overlay::addLabel(g, pf::currentName, 42, 4, screenMiddleX, ay - kAvatarSize / 2 - 22);
  name_->name = "kidsName";

  // With the switch off editButton_ stays null, which is why the strip's methods test it before
  // hiding or showing it.
  if (mayChangeAvatar()) {
    eng::ButtonOpts o;
    o.image = "images/core/avatar/edit.png";
    o.w = 120;
    o.h = 40.8f;
    o.pressedW = 116.4f;
    o.pressedH = 39.6f;
    o.onRelease = [this](const eng::TouchEvent&) { openAvatarStrip(); };
    editButton_ = eng::newImageButton(&g, o, screenMiddleX, ay + 100);
    editButton_->name = "kidsEditAvatar";
  }

  const KidsButtons b = kidsButtonLayout(screenWidth, screenHeight, screenMiddleX, ay, mayEarnRewards(), mayViewStars());
  if (b.showRewards) {
    addPictureButton(g, "images/core/rewards.png", b.w, b.h, 0.98f, b.rewards, [] { zarn::showStickers(); })->name =
        "kidsRewards";
    addPictureButton(g, "images/core/backgrounds.png", b.w, b.h, 0.98f, b.backgrounds,
                     [] { showBackgroundPicker(); })
        ->name = "kidsBackgrounds";
  }
  if (b.showStars)
    addPictureButton(g, "images/core/stars.png", b.w, b.h, 0.98f, b.stars, [] { showStarChart(); })->name =
        "kidsStars";

  // Kept as a member because openAvatarStrip() must lift it above the strip, which is added later.
  exit_ = exitPicture();
  exit_->name = "kidsExit";
  pushBackEntry();
}

void KidsView::setPageBackground(int index) {
  if (closed()) return;
  if (index < 1 || index > kit::kBackgroundCount) index = 1;
  if (backgroundPicture_) backgroundPicture_->removeSelf();
  background_ = index;
  // Behind everything else on the page.
  backgroundPicture_ = backdropPicture(kit::backgroundPicture(index));
  backgroundPicture_->toBack();
  backgroundPicture_->name = "kidsBackground";
}

// Builds the strip anew at each opening and hides what it covers; closeStrip() undoes both. A
// second call while it is open does nothing.
void KidsView::openAvatarStrip() {
  if (closed() || strip_) return;
  avatar_->isVisible = false;
  name_->isVisible = false;
  if (editButton_) editButton_->isVisible = false;

  const float ay = avatarY();
  overlay::StripOpts so;
  // The band runs from 100 above the avatar's centre to 140 below, which takes in the edit button
  // at + 100.
  so.top = ay - 100;
  so.height = 240;
  strip_ = overlay::addStrip(group(), so);
  strip_->name = "kidsAvatarStrip";
  const float cy = so.height / 2;
  for (int k = 1; k <= pf::maxAvatar; ++k) {
    eng::ButtonOpts b;
    b.image = overlay::avatarPicture(k);
    b.w = b.h = kAvatarSize;
    b.onRelease = [this, k](const eng::TouchEvent&) { chooseAvatar(k); };
    eng::newImageButton(&strip_->content(), b, stripAvatarX(k), cy)->name = "kidsStripAvatar_" + std::to_string(k);
  }
  eng::newText(&strip_->content(), "", stripAvatarX(pf::maxAvatar + 1), cy, "", 24)->name = "kidsStripEnd";

  const int current = (pf::currentAvatar >= 1 && pf::currentAvatar <= pf::maxAvatar) ? pf::currentAvatar : 1;
  auto check = eng::newImage(&strip_->content(), "images/core/avatar/check.png", 60, 60);
  check->name = "kidsAvatarCheck";
  check->x = stripAvatarX(current) - kAvatarSize / 2 + 26;
  check->y = cy + kAvatarSize / 2 - 26;
  // Scrolls only when the check lies past the last 100 units, and aims to centre it. On a screen
  // 1024 wide, avatar 4 has its check at 986, so the target is 986 - 512 = 474.
  if (check->x > screenWidth - 100) strip_->scrollTo(check->x - screenWidth / 2, std::nullopt, 800);
  exit_->toFront();
}

void KidsView::chooseAvatar(int k) {
  if (closed() || !strip_ || k < 1 || k > pf::maxAvatar) return;
  overlay::playClick();
  // Releasing on the avatar already in use writes nothing and just closes the strip. The picture
  // is swapped while still hidden, so closeStrip() reveals the new one.
  if (k != pf::currentAvatar) {
    avatar_->setPath(overlay::avatarPicture(k));
    pf::currentAvatar = k;
    core::fileHandler::setValue(pf::key("profile_avatar_", pf::currentId), k);
    core::updateSelectLevelAvatarAndName();
  }
  closeStrip();
}

void KidsView::closeStrip() {
  if (!strip_) return;
  strip_->removeSelf();
  // stripOpen() and the guard in openAvatarStrip() test this pointer, so without the reset the
  // strip could not open again.
  strip_.reset();
  avatar_->isVisible = true;
  name_->isVisible = true;
  if (editButton_) editButton_->isVisible = true;
}

void KidsView::onClosed() { playSound("pop"); }

// ---- The star chart ----------------------------------------------------------------------------

StarChart::StarChart() : Overlay("starChart") {
  eng::Group& g = group();
  playSound("pop");
  backdropPicture(kit::backgroundPicture(kit::selectedBackground(pf::currentId)))->name = "starChartBackdrop";
  view_ = addFullScreenView(g, 10);
  view_->name = "starChartView";

  const auto stars = core::stats::getStars();
  const float cx = screenWidth / 2;  // the screen's middle, in the view's content
  const auto& ids = core::lessonIds();
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string& id = ids[i];
    const int k = int(i) + 1;
    double rating = 0;
    std::string title;
    // A game without a record keeps rating 0. The title comes from the statistics, then from the
    // lesson titles, and as a last resort is the id itself.
    if (auto it = stars.find(id); it != stars.end()) {
      rating = it->second.stars;
      title = it->second.name;
    }
    if (title.empty()) {
      auto t = core::lessonTitles().find(id);
      title = t != core::lessonTitles().end() ? t->second : id;
    }
    const auto pictures = core::starPictures(rating);
    // Both bounds matter: kStarDx has five places, and a shorter list of pictures simply draws
    // fewer stars.
    for (size_t p = 0; p < kStarDx.size() && p < pictures.size(); ++p) {
      auto s = eng::newImage(&view_->content(), "images/ui/" + pictures[p] + ".png", 160, 160);
      s->x = cx + kStarDx[p];
      s->y = titleY(k) + 128;
      s->name = "chartStar_" + id + "_" + std::to_string(p + 1);
    }
    // The title stays in front of its stars.
    auto label = overlay::addLabel(view_->content(), title, 62, 4, cx, titleY(k));
    label->name = "chartTitle_" + id;
  }
  eng::newText(&view_->content(), "", cx, 320.f * float(ids.size()), "", 24)->name = "chartEnd";

  exitPicture()->name = "starChartExit";
  pushBackEntry();
}

void StarChart::onClosed() { playSound("pop"); }

// ---- The background picker ---------------------------------------------------------------------

eng::Vec2 BackgroundPicker::previewAt(int place, float viewWidth) {
  // Odd places go left and even ones right, two to a row. In a view 1024 wide, places 5 and 6 both
  // have floor((place - 1) / 2) = 2, so they share y = 1000, at x 262 and 762.
  const float cx = viewWidth / 2;
  const float x = place % 2 == 1 ? cx - 250 : cx + 250;
  const float y = 400.f * std::floor(float(place - 1) / 2.f) + 200.f;
  return {x, y};
}

BackgroundPicker::BackgroundPicker() : Overlay("backgroundPicker") {
  eng::Group& g = group();
  // Places 1 up to this count are open. It is read once, so choose() tests against the same number
  // that placed the locks.
  unlocked_ = kit::unlockedBackgrounds(pf::currentId);
  chosen_ = kit::selectedBackground(pf::currentId);
  backdropPicture(kit::backgroundPicture(chosen_))->name = "pickerBackdrop";
  view_ = addFullScreenView(g, 8);
  view_->name = "pickerView";

  for (int p = 1; p <= kit::kBackgroundCount; ++p) {
    const eng::Vec2 at = previewAt(p, screenWidth);
    auto button = addPictureButton(view_->content(), kit::backgroundPreview(p), kPreviewW, kPreviewH, 1.f, at,
                                   [this, p] { choose(p); });
    button->name = "preview_" + std::to_string(p);
    // Both pictures get the white frame, so that it does not vanish while the preview is pressed.
    for (eng::Image* im : {&button->defaultImage(), &button->pressedImage()}) {
      im->strokeWidth = 8;
      im->setStrokeColor(eng::Color{1, 1, 1, 1});
    }
    // A locked preview keeps its button, because choose() answers a release on it with the thud
    // and the toast.
    if (p > unlocked_) {
      button->alpha = 0.9f;
      auto lock = eng::newImage(&view_->content(), "images/lock.png", 120, 162);
      lock->x = at.x;
      lock->y = at.y;
      lock->name = "lock_" + std::to_string(p);
    }
  }
  // The 8 is the number of rows for 16 backgrounds, written out: the last row is centred at 3000
  // and this lies at 3200. It must change along with kBackgroundCount.
  eng::newText(&view_->content(), "", screenWidth / 2, 400.f * 8, "", 24)->name = "pickerEnd";

  check_ = eng::newImage(&view_->content(), "images/core/avatar/check.png", 100, 100);
  check_->name = "pickerCheck";
  placeCheck(true);

  exitPicture()->name = "pickerExit";
  pushBackEntry();
  // The hint comes a moment later, and never once the picker has gone.
  engine().timers().after(
      100, [this](const eng::TimerEvent&) { zarn::sayWords({"core/unlockbackgrounds"}, scope()); }, scope());
}

void BackgroundPicker::placeCheck(bool scroll) {
  const eng::Vec2 at = previewAt(chosen_, screenWidth);
  check_->x = at.x - kPreviewW / 2 + 15;
  check_->y = at.y + kPreviewH / 2 - 15;
  check_->toFront();
  if (scroll && check_->y > screenHeight) view_->scrollTo(std::nullopt, check_->y - (screenHeight - 200), 800);
}

void BackgroundPicker::choose(int place) {
  if (closed() || place < 1 || place > kit::kBackgroundCount) return;
  if (place > unlocked_) {
    playSound("thud");
    zarn::showToast("Play Games To Unlock");
    return;
  }
  chosen_ = place;
  core::fileHandler::setValue(pf::key("bg_selected_", pf::currentId), place);
  placeCheck(false);
  // If no page is open, the stored choice alone carries the change.
  if (KidsView* page = openKidsView()) page->setPageBackground(place);
  close();
}

void BackgroundPicker::onClosed() { playSound("pop"); }

// ---- Opening -----------------------------------------------------------------------------------

void showKidsView() { Overlay::openOnce<KidsView>(); }
void showStarChart() { Overlay::openOnce<StarChart>(); }
void showBackgroundPicker() { Overlay::openOnce<BackgroundPicker>(); }

KidsView* openKidsView() { return Overlay::find<KidsView>(); }
StarChart* openStarChart() { return Overlay::find<StarChart>(); }
BackgroundPicker* openBackgroundPicker() { return Overlay::find<BackgroundPicker>(); }

}  // namespace screens
