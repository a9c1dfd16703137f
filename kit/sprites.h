#pragma once
// The sprite animations: one row per sprite name (frames, loop time, scales), and the maker of an
// animated sprite from a row. A row with a sheet has its picture sprites/<name>/sprites.png and its
// frame rectangles in sprites/<name>/sprites.json; the name only ever selects a row here, so stored
// or typed text never chooses a file of its own.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/types.h"

namespace eng {
class Sprite;
}

namespace sprites {

struct SpriteSequence {
  std::string_view name;
  int count;           // frames of the one sequence, from frame 1 of the sheet
  eng::Ms time;        // one loop through the frames
  float scale;         // the sprite's scale when made
  float stickerScale;  // the scale at which it shows as a sticker
  bool sheet;          // a sheet exists for it (five rows have none and are never drawn)
};

// clang-format off
inline constexpr std::array<SpriteSequence, 53> spriteSequenceData = {{
    {"vehicle5", 4, 300, 0.75f, 0.35f, true},
    {"vehicle2", 4, 300, 0.75f, 0.34f, true},
    {"vehicle1", 4, 250, 0.75f, 0.35f, true},
    {"donkey", 4, 600, 0.75f, 0.25f, true},
    {"elephant", 4, 600, 0.75f, 0.25f, true},
    {"sheep", 4, 600, 0.75f, 0.25f, true},
    {"lion", 4, 600, 0.75f, 0.55f, true},
    {"zebra", 4, 600, 0.75f, 0.3f, true},
    {"turtle", 4, 600, 0.75f, 0.3f, true},
    {"sheep2", 4, 600, 0.75f, 0.3f, true},
    {"rooster", 4, 600, 0.75f, 0.3f, true},
    {"horse", 4, 600, 0.75f, 0.32f, true},
    {"giraffe", 4, 600, 0.75f, 0.28f, true},
    {"dog", 4, 600, 0.75f, 0.3f, true},
    {"dino", 4, 600, 0.75f, 0.3f, true},
    {"chicken", 4, 600, 0.75f, 0.3f, true},
    {"cat", 4, 600, 0.75f, 0.3f, true},
    {"coin1", 10, 600, 0.75f, 1.0f, true},
    {"coin2", 10, 600, 0.75f, 1.0f, true},
    {"star_gold", 7, 600, 0.75f, 0.46f, true},
    {"star_blue", 7, 600, 0.75f, 0.46f, true},
    {"key_blue", 9, 800, 0.75f, 0.52f, true},
    {"key_gold", 9, 800, 0.75f, 0.52f, true},
    {"torch", 8, 800, 0.75f, 0.35f, true},
    {"trex", 6, 500, 0.75f, 0.55f, true},
    {"pirate", 5, 700, 0.75f, 0.42f, true},
    {"duck", 9, 800, 0.75f, 0.42f, true},
    {"cat2", 8, 700, 0.75f, 0.42f, true},
    {"bird1", 8, 700, 0.75f, 0.42f, true},
    {"bird2", 8, 700, 0.75f, 0.42f, true},
    {"dino2", 7, 700, 0.75f, 0.42f, true},
    {"run", 8, 700, 0.75f, 0.3f, true},
    {"explode", 6, 700, 0.75f, 0.38f, false},
    {"pogo", 4, 600, 0.75f, 0.26f, true},
    {"run2", 4, 600, 0.75f, 0.3f, true},
    {"run3", 10, 1100, 0.75f, 0.3f, true},
    {"run4", 8, 900, 0.75f, 0.3f, true},
    {"squir_run", 10, 1200, 0.75f, 0.3f, true},
    {"girl_run", 6, 700, 0.75f, 0.3f, true},
    {"girl_jump", 5, 600, 0.75f, 0.3f, true},
    {"flip", 8, 800, 0.75f, 0.3f, true},
    {"flappy", 8, 800, 0.75f, 0.3f, true},
    {"worm", 18, 1600, 0.65f, 0.5f, true},
    {"spider", 7, 800, 0.75f, 0.7f, false},
    {"goblin", 14, 1500, 0.6f, 0.55f, false},
    {"skeleton_spear", 6, 800, 0.7f, 0.6f, false},
    {"skeleton_bow", 13, 1500, 0.55f, 0.5f, false},
    {"knight", 14, 1500, 0.75f, 0.65f, true},
    {"knight2", 16, 1200, 0.85f, 0.85f, true},
    {"butterfly_orange", 13, 1200, 1.0f, 1.0f, true},
    {"horse2", 10, 1200, 1.0f, 0.6f, true},
    {"dino3", 9, 1200, 1.0f, 1.0f, true},
    {"butterfly", 13, 1200, 1.0f, 1.0f, true},
}};
// clang-format on

// The row of that name, or null.
const SpriteSequence* find(std::string_view name);
// A row that can be drawn: in the table and with a sheet.
bool drawable(std::string_view name);
// The row's sheet picture and frame definitions, relative to the resources.
std::string sheetPicture(const SpriteSequence& row);
std::string frameFile(const SpriteSequence& row);

}  // namespace sprites

namespace zarn {

// A new sprite of the row of that name on the stage at (0, 0), with the one looping sequence "do"
// selected and not playing, both scales at the row's scale and the field stickerScale set. The
// caller inserts, places and starts it. Null (and a warning) for a name outside the table, a row
// without a sheet, or a sheet whose frame definitions cannot be read.
eng::Ref<eng::Sprite> makeSprite(const std::string& name);

}  // namespace zarn
