#pragma once
// Animated stickers: sprites of the sprite table shown at their stickerScale.
#include <string>

#include "engine/widgets/sprite.h"

namespace kit {

// The sprite of that table row, both scales at its stickerScale, not yet playing; null for a name
// outside the table or a row without a sheet.
eng::Ref<eng::Sprite> makeStickerSprite(const std::string& name);

}  // namespace kit
