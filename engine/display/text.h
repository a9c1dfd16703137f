#pragma once
// Text through SDL_ttf. Glyph runs are rasterised white once per (font, size, string, pixel scale)
// and tinted when drawn, so colour changes cost nothing. Width and height are the laid-out size in
// content units.
#include <string>

#include "engine/display/display_object.h"

namespace eng {

struct TextOpts {
  std::string text;
  std::string font;  // a font file under the resources (e.g. "fonts/Nunito-ExtraBold.ttf"), or a
                     // family name the app maps; empty: the default font
  float size = 24;   // content units
  float wrapWidth = 0;  // 0: one line (explicit "\n" still breaks)
  enum Align { Left, Center, Right } align = Center;
};

class Text : public DisplayObject {
 public:
  explicit Text(TextOpts o);
  const char* kind() const override { return "text"; }
  float width() const override;
  float height() const override;
  std::string describe() const override { return opts_.text; }
  const std::string& text() const { return opts_.text; }
  void setText(std::string s);
  const TextOpts& opts() const { return opts_; }
  void setSize(float size);

 protected:
  void drawSelf(Canvas& c, const Affine& world, float alpha) const override;

 private:
  void measure() const;
  TextOpts opts_;
  mutable float w_ = 0, h_ = 0;
  mutable bool measured_ = false;
};

Ref<Text> newText(Group* parent, const TextOpts& o);
Ref<Text> newText(Group* parent, const std::string& text, float x, float y, const std::string& font, float size);

}  // namespace eng
