#pragma once
// Pieces that the grown-ups' full-screen overlays share: the backdrop that swallows touches, the
// exit picture, styled labels, the click, the learner cards of the slot grids, and a check box.
#include <functional>
#include <memory>
#include <string>

#include "core/core.h"
#include "core/profile.h"
#include "engine/anim/scope.h"
#include "engine/core/types.h"
#include "engine/display/display_object.h"

namespace eng {
class Engine;
class Image;
class ImageButton;
}  // namespace eng
namespace zarn {
class StyledText;
}

namespace screens::overlay {

inline constexpr const char* kFont = "PoetsenOne-Regular";

void playClick();

// A close handler that closes on "ended" and consumes every phase.
core::CloseHandler closeOnEnded(std::function<void()> close);
// What every close does: the overlay goes, the click plays, its own entry and scoped work go.
void closeOverlay(eng::Group& g, core::BackEntry& entry, eng::Scope& scope);

// Whether an overlay built on `owner` still shows on the running engine's stage.
bool overlayLive(const eng::Engine* owner, bool closed, eng::Group& g);
// Keeps `obj` alive until the next frame (an overlay closed from one of its own callbacks).
void keepUntilNextFrame(eng::Engine& e, std::shared_ptr<void> obj);

// The open overlay of each kind T (T has engine(), closed() and group()).
template <class T>
std::shared_ptr<T>& openSlot() {
  static std::shared_ptr<T> p;
  return p;
}
template <class T>
T* openOverlay() {
  std::shared_ptr<T>& p = openSlot<T>();
  // One left from an engine that has gone is dropped without touching its display.
  if (p && !overlayLive(p->engine(), p->closed(), p->group())) p.reset();
  return p.get();
}
// Lets go of the open overlay `self` at the next frame.
template <class T>
void releaseOverlay(T* self, eng::Engine& e) {
  if (openSlot<T>().get() == self) keepUntilNextFrame(e, std::move(openSlot<T>()));
}

// images/core/bg.jpg at the splash size / 1.5, centred on the screen, swallowing every touch.
eng::Ref<eng::Image> addBackdrop(eng::Group& g, const eng::Scope* scope);
// images/exit.png, 90 x 90, at the top-left corner; a touch goes to `closeHandler`.
eng::Ref<eng::Image> addExit(eng::Group& g, const core::CloseHandler& closeHandler, const eng::Scope* scope);
// A StyledText in the overlays' font, centred on (x, y).
eng::Ref<zarn::StyledText> addLabel(eng::Group& g, const std::string& text, float size, float border, float x,
                                    float y);
// The same, its left edge at `left`.
eng::Ref<zarn::StyledText> addLabelLeft(eng::Group& g, const std::string& text, float size, float border,
                                        float left, float y);

// images/core/avatar/<n>.png (an avatar outside 1 to 34 shows the first).
std::string avatarPicture(int avatar);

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

// Blue (images/button_blue.png) or red (images/core/button_red.png) button with an embossed label.
struct ButtonSize {
  float w, h, pressedW, pressedH, label;
};
eng::Ref<eng::ImageButton> addButton(eng::Group& g, bool red, const std::string& text, const ButtonSize& size,
                                     float x, float y, std::function<void()> onTap);

}  // namespace screens::overlay
