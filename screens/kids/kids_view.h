#pragma once
// The kids' page: the current learner's own page over the main menu, with the avatar picker, the
// sticker-book button, the background picker and the star chart. The page, the chart and the
// picker are overlays on the stage, each with its own back-stack entry and scope; closing one
// removes it, plays the pop and drops its pending timers.
//
// The list of backgrounds and the checked per-learner background keys live in kit/sticker_rules.h.
#include <array>
#include <string>

#include "engine/core/types.h"
#include "engine/display/display_object.h"
#include "screens/overlay.h"

namespace eng {
class Image;
class ImageButton;
class ScrollView;
}  // namespace eng
namespace zarn {
class StyledText;
}

namespace screens {

// Where the page's three big buttons stand for a screen shape and the learner's switches.
struct KidsButtons {
  float w = 384, h = 252;  // pressed: 0.98 of this
  eng::Vec2 rewards, backgrounds, stars;
  bool showRewards = true;  // the sticker-book and background buttons
  bool showStars = true;
};
// `avatarY` is the avatar's centre, `middleX` the screen's middle.
KidsButtons kidsButtonLayout(float screenW, float screenH, float middleX, float avatarY, bool rewardsOn,
                             bool starsOn);

class KidsView : public Overlay {
 public:
  KidsView();

  // Replaces the page's background with the background at this 1-based place (a place outside
  // 1..16 shows the first), behind everything else on the page, swallowing touches.
  void setPageBackground(int index);
  int pageBackground() const { return background_; }

  // The avatar button: hides the avatar, name and button and opens the strip of avatars.
  void openAvatarStrip();
  // An avatar of the strip was released on (1..34): another one becomes the learner's avatar;
  // the strip closes either way.
  void chooseAvatar(int k);
  bool stripOpen() const { return strip_ != nullptr; }
  eng::ScrollView* avatarStrip() const { return strip_.get(); }

  static float stripAvatarX(int k) { return 260.f * float(k); }

 private:
  void closeStrip();
  void onClosed() override;

  int background_ = 0;
  eng::Ref<eng::DisplayObject> backgroundPicture_;
  eng::Ref<eng::Image> avatar_;
  eng::Ref<zarn::StyledText> name_;
  eng::Ref<eng::ImageButton> editButton_;
  eng::Ref<eng::DisplayObject> exit_;
  eng::Ref<eng::ScrollView> strip_;
};

class StarChart : public Overlay {
 public:
  StarChart();
  eng::ScrollView& view() { return *view_; }

  // Where the k-th game (1..18, title order) stands in the view's content.
  static float titleY(int k) { return 320.f * float(k) - 200.f; }
  static constexpr std::array<float, 5> kStarDx = {-264, -132, 0, 132, 264};

 private:
  void onClosed() override;
  eng::Ref<eng::ScrollView> view_;
};

class BackgroundPicker : public Overlay {
 public:
  BackgroundPicker();
  // A preview released on (1..16): a locked one thuds and shows the toast; an unlocked one is
  // stored as the learner's choice, the page behind takes it, and the picker closes.
  void choose(int place);
  int unlocked() const { return unlocked_; }
  int chosen() const { return chosen_; }
  eng::ScrollView& view() { return *view_; }

  // A preview's centre in the view's content (x from the view's left edge).
  static eng::Vec2 previewAt(int place, float viewWidth);
  static constexpr float kPreviewW = 439.02f, kPreviewH = 292.68f;

 private:
  void placeCheck(bool scroll);
  void onClosed() override;

  int unlocked_ = 1, chosen_ = 1;
  eng::Ref<eng::ScrollView> view_;
  eng::Ref<eng::Image> check_;
};

// The page (the menu's avatar button, through `core::showKidsView`); nothing while one is open.
void showKidsView();
// From the page's buttons; nothing while one of the same kind is open.
void showStarChart();
void showBackgroundPicker();

// The open overlays of the running engine, or null.
KidsView* openKidsView();
StarChart* openStarChart();
BackgroundPicker* openBackgroundPicker();

}  // namespace screens
