#pragma once
// The app's colour words and their two palettes. Faces of styled texts use the text palette; fills,
// particles and splatters use the fill palette, and particles and splatters also the particle words.
#include <optional>
#include <string>

#include "engine/core/types.h"

namespace eng {
class DisplayObject;
}

namespace zarn {

// Text palette: blue, yellow, orange, red, green, purple; any other word (or none) is white.
eng::Color textColor(const std::string& word);
// Fill palette: red, green, blue, purple, yellow, pink, white, orange, black, gray, brown.
std::optional<eng::Color> fillPaletteColor(const std::string& word);
// The fill palette plus candy_*, balloon_* and bubble_blue.
std::optional<eng::Color> particleColor(const std::string& word);
// Red a whole 0..255, green and blue whole 1..255, each over 255 (drawn in that order).
eng::Color randomColor();

// Sets the object's fill (shapes) or tint (pictures) from the fill palette; an unknown word gives
// a random colour.
void fillColor(eng::DisplayObject* obj, const std::string& word);

}  // namespace zarn
