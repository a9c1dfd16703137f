#pragma once
// Styled text: a group of one face text over none, one or eight black copies (a drop shadow or an
// outline). The face is always the last (topmost) member; every member carries the field "border"
// (false on the face, true on the copies).
#include <string>

#include "engine/display/display_object.h"
#include "engine/display/text.h"

namespace zarn {

class StyledText : public eng::Group {
 public:
  // The face's width when the styled text was made; not updated by later text changes.
  float textWidth = 0;

  // The topmost member whose border is false (null when the group was emptied).
  eng::Ref<eng::Text> face() const;
  // The black copies, in drawing order.
  int copyCount() const;
};

// Font names as callers pass them ("PoetsenOne-Regular") to the font file under the resources
// ("fonts/PoetsenOne-Regular.ttf"). A name that is not a plain file stem gives "" (default font).
std::string fontFile(const std::string& fontName);

// A new styled text, not inserted into any group. A border above 1 adds one shadow copy at
// (+border, +border); a negative border adds eight copies at distance |border|; any other border
// adds none. The face takes its colour from the text palette.
eng::Ref<StyledText> makeCustomText(const std::string& text, const std::string& font, float size,
                                    float border = 0, const std::string& color = "");

// Sets the text of every text member, face and copies alike; textWidth stays as it was.
void setCustomText(eng::DisplayObject* styled, const std::string& text);
inline void setCustomText(const eng::Ref<StyledText>& s, const std::string& text) { setCustomText(s.get(), text); }

// Fills every member whose border is false from the fill palette (unknown words: white). An object
// without members is left alone.
void fillCustomText(eng::DisplayObject* styled, const std::string& color);
inline void fillCustomText(const eng::Ref<StyledText>& s, const std::string& color) { fillCustomText(s.get(), color); }

// Upper-cases the first character when it is a to z; anything else comes back unchanged.
std::string firstToUpper(const std::string& text);

}  // namespace zarn
