#pragma once
// Pieces of the learner screens: the learner cards of the slot grids, and a check box.
#include <functional>
#include <string>

#include "core/profile.h"
#include "engine/core/types.h"
#include "engine/display/display_object.h"

namespace eng {
class Image;
class ImageButton;
}  // namespace eng
namespace zarn {
class StyledText;
}

namespace screens {

// A slot card: the card button at half opacity, with the avatar 24 above its centre and the name
// 100 below (an empty slot: tbd.png and "Add User"). The avatar and name take no touches.
struct LearnerCard {
  eng::Ref<eng::ImageButton> button;
  eng::Ref<eng::Image> avatar;
  eng::Ref<zarn::StyledText> name;
};
inline constexpr float kCardW = 240, kCardH = 266;
LearnerCard addLearnerCard(eng::Group& g, const core::profile::LearnerSlot& slot, float x, float y,
                           std::function<void()> onTap);

// A check box of the pictures check.png and check_off.png (60 x 60): a touch that ends on it flips
// it and calls `onFlip` with the new state.
class CheckBox : public eng::Group {
 public:
  CheckBox(bool isOn, std::function<void(bool)> onFlip);
  const char* kind() const override { return "checkBox"; }
  std::string describe() const override { return isOn ? "on" : "off"; }
  bool isOn;
  void set(bool on);

 private:
  eng::Ref<eng::Image> on_, off_;
  std::function<void(bool)> onFlip_;
};
// `initial` as the check box's initial value reads: on when it reads "true".
eng::Ref<CheckBox> makeCheckBox(eng::Group& g, bool initial, float x, float y, std::function<void(bool)> onFlip);

}  // namespace screens
