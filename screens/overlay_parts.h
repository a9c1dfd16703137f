#pragma once
// Pieces that the full-screen overlays share: the click, styled labels in the overlays' font, the
// embossed blue and red buttons, the avatar pictures and full-width scrolling strips.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/types.h"
#include "engine/display/display_object.h"

namespace eng {
class ImageButton;
class ScrollView;
}  // namespace eng
namespace zarn {
class StyledText;
}

namespace screens::overlay {

inline constexpr const char* kFont = "PoetsenOne-Regular";

void playClick();

// A StyledText in the overlays' font, centred on (x, y).
eng::Ref<zarn::StyledText> addLabel(eng::Group& g, const std::string& text, float size, float border, float x,
                                    float y);
// The same, its left edge at `left`.
eng::Ref<zarn::StyledText> addLabelLeft(eng::Group& g, const std::string& text, float size, float border,
                                        float left, float y);

// images/core/avatar/<n>.png (an avatar outside 1 to 34 shows the first).
std::string avatarPicture(int avatar);

// Blue (images/button_blue.png) or red (images/core/button_red.png) button with an embossed label.
struct ButtonSize {
  float w, h, pressedW, pressedH, label;
};
eng::Ref<eng::ImageButton> addButton(eng::Group& g, bool red, const std::string& text, const ButtonSize& size,
                                     float x, float y, std::function<void()> onTap);

// A picture button whose pressed picture is the same one at `pressed` of its size.
eng::Ref<eng::ImageButton> addPictureButton(eng::Group& g, const std::string& image, float w, float h, float pressed,
                                            eng::Vec2 at, std::function<void()> onTap);

// A scroll view across the whole screen's width, its top edge at `top`, scrolling one way only.
struct StripOpts {
  float top = 0, height = 0;
  bool vertical = false;
  float claimThreshold = 10;
  std::optional<eng::Color> background;
};
eng::Ref<eng::ScrollView> addStrip(eng::Group& g, const StripOpts& o);

}  // namespace screens::overlay
