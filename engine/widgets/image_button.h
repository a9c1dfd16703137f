#pragma once
// A button of two pictures (default and pressed, each with its own size) and an optional centred
// label. It takes the touch focus on "began", shows the pressed picture while that finger is
// inside, and calls onRelease only for an "ended" inside. onPhase sees every phase first; it
// returns true when it dealt with the touch itself (a hand-off to a scroll view, say).
// Inside a scroll view the button hands a touch that moves past the view's threshold to the view.
#include <functional>
#include <string>

#include "engine/display/image.h"

namespace eng {

class Text;

struct ButtonOpts {
  std::string image;
  std::string pressedImage;  // empty: the default picture
  float w = 100, h = 100;
  float pressedW = 0, pressedH = 0;  // 0: the default size
  std::string label;
  std::string font;          // empty: the default font
  float fontSize = 0;        // 0: 40 % of the button's height
  bool emboss = false;
  Color labelColor{1, 1, 1, 1};
  std::function<void(const TouchEvent&)> onRelease;
  std::function<bool(const TouchEvent&)> onPhase;
};

class ImageButton : public Group {
 public:
  explicit ImageButton(ButtonOpts o);
  const char* kind() const override { return "imageButton"; }
  std::string describe() const override { return opts_.image; }

  void setLabel(std::string s);
  const std::string& label() const { return opts_.label; }
  void setLabelColor(Color c);
  bool pressed() const { return pressed_; }
  Image& defaultImage() { return *default_; }
  Image& pressedImage() { return *pressedImg_; }
  // The label's face (the last child of the label group), or null without a label.
  Text* labelText() const { return face_.get(); }

  // Touches hit the default picture's rectangle, whatever is showing.
  bool hitLocal(Vec2 local) const override;
  Box localBox() const override;
  float width() const override { return opts_.w; }
  float height() const override { return opts_.h; }

 private:
  bool onTouchEvent(const TouchEvent& e);
  bool inside(float x, float y) const;
  void setPressed(bool p);
  void buildLabel();
  void finish();

  ButtonOpts opts_;
  Ref<Image> default_, pressedImg_;
  Ref<Group> labelGroup_;
  Ref<Text> face_, highlight_, shadow_;
  bool active_ = false;  // a "began" was seen and its touch is ours
  int touchId_ = 0;
  bool pressed_ = false;
};

// With no parent the button goes on the default parent (the stage).
Ref<ImageButton> newImageButton(Group* parent, ButtonOpts o, float x = 0, float y = 0);

}  // namespace eng
