/*
 * Small factories that fill in the engine's option structs with the overlays' common look and add
 * the result to the group they are given. They keep no state, and the caller places, names or
 * changes what they return.
 */
#include "screens/overlay_parts.h"

#include "core/profile.h"
#include "core/screen_metrics.h"
#include "engine/widgets/image_button.h"
#include "engine/widgets/scroll_view.h"
#include "kit/text.h"
#include "screens/overlay.h"

namespace screens::overlay {

void playClick() { playSound("click"); }

eng::Ref<zarn::StyledText> addLabel(eng::Group& g, const std::string& text, float size, float border, float x,
                                    float y) {
  auto t = zarn::makeCustomText(text, kFont, size, border);
  g.insert(t);
  t->x = x;
  t->y = y;
  return t;
}

// The label is placed by its centre, and its width is known only once it exists, so x is set a
// second time: with `left` 20 and a text 80 wide, x becomes 60.
eng::Ref<zarn::StyledText> addLabelLeft(eng::Group& g, const std::string& text, float size, float border,
                                        float left, float y) {
  auto t = addLabel(g, text, size, border, left, y);
  t->x = left + t->textWidth / 2;
  return t;
}

std::string avatarPicture(int avatar) {
  if (avatar < 1 || avatar > core::profile::maxAvatar) avatar = 1;
  return "images/core/avatar/" + std::to_string(avatar) + ".png";
}

// `size` gives the pressed width and height in full, unlike `addPictureButton`, which takes a
// factor; `size.label` is the font size.
eng::Ref<eng::ImageButton> addButton(eng::Group& g, bool red, const std::string& text, const ButtonSize& size,
                                     float x, float y, std::function<void()> onTap) {
  eng::ButtonOpts o;
  o.image = red ? "images/core/button_red.png" : "images/button_blue.png";
  o.w = size.w;
  o.h = size.h;
  o.pressedW = size.pressedW;
  o.pressedH = size.pressedH;
  o.label = text;
  o.font = zarn::fontFile(kFont);
  o.fontSize = size.label;
  o.emboss = true;
  // An empty `onTap` is allowed: the button still reacts to the press but does nothing on release.
  o.onRelease = [onTap = std::move(onTap)](const eng::TouchEvent&) {
    if (onTap) onTap();
  };
  return eng::newImageButton(&g, o, x, y);
}

eng::Ref<eng::ImageButton> addPictureButton(eng::Group& g, const std::string& image, float w, float h, float pressed,
                                            eng::Vec2 at, std::function<void()> onTap) {
  eng::ButtonOpts o;
  o.image = image;
  o.w = w;
  o.h = h;
  // A picture 100 wide with `pressed` 0.9 shrinks to 90 while held.
  o.pressedW = w * pressed;
  o.pressedH = h * pressed;
  o.onRelease = [onTap = std::move(onTap)](const eng::TouchEvent&) {
    if (onTap) onTap();
  };
  return eng::newImageButton(&g, o, at.x, at.y);
}

eng::Ref<eng::ScrollView> addStrip(eng::Group& g, const StripOpts& s) {
  eng::ScrollOpts o;
  o.left = screenLeft;
  o.top = s.top;
  o.width = screenWidth;
  o.height = s.height;
  o.horizontal = !s.vertical;
  o.vertical = s.vertical;
  o.claimThreshold = s.claimThreshold;
  o.background = s.background;
  return eng::newScrollView(&g, o);
}

}  // namespace screens::overlay
