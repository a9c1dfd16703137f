/*
 * Joins the sticker rules to the sprite table: it lists the names that can be offered and makes
 * sprites at sticker size.
 */
#include "kit/sticker_sprites.h"

#include <algorithm>
#include <array>
#include <vector>

#include "kit/sprites.h"
#include "kit/sticker_rules.h"

namespace kit {
namespace {

// Rows with a sheet that are never offered as stickers.
constexpr std::array<std::string_view, 11> kNotOffered = {"butterfly", "flappy",    "flip", "girl_jump",
                                                          "girl_run",  "knight",    "knight2", "run3",
                                                          "run4",      "squir_run", "worm"};

}  // namespace

const std::vector<std::string>& spriteStickerNames() {
  // Built on the first call and kept for the run, in table order, so the returned reference stays
  // valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& row : sprites::spriteSequenceData)
      if (row.sheet && std::find(kNotOffered.begin(), kNotOffered.end(), row.name) == kNotOffered.end())
        out.emplace_back(row.name);
    return out;
  }();
  return names;
}

bool drawableSprite(const std::string& name) { return sprites::drawable(name); }

eng::Ref<eng::Sprite> makeStickerSprite(const std::string& name) {
  // Checked first so that an unknown name returns null without makeSprite() logging a warning.
  if (!sprites::drawable(name)) return nullptr;
  auto s = zarn::makeSprite(name);
  if (!s) return nullptr;
  // makeSprite() left the table's ordinary scale: a donkey goes from 0.75 to 0.25.
  const float scale = float(s->number("stickerScale", 1));
  s->xScale = s->yScale = scale;
  return s;
}

}  // namespace kit
