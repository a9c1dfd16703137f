/*
 * Looks up a sprite's table row by name and builds the sprite from it. makeSprite() takes its file
 * paths from the row that find() returns, loads the sheet, and stops with null before creating
 * anything if a part is missing.
 */
#include "kit/sprites.h"

#include "core/log.h"
#include "engine/core/engine.h"
#include "engine/device/files.h"
#include "engine/widgets/sprite.h"

namespace sprites {

// Exact, case-sensitive match; the pointer refers to the constant table, so it stays valid and
// must not be freed.
const SpriteSequence* find(std::string_view name) {
  for (const auto& row : spriteSequenceData)
    if (row.name == name) return &row;
  return nullptr;
}

bool drawable(std::string_view name) {
  const SpriteSequence* row = find(name);
  return row && row->sheet;
}

std::string sheetPicture(const SpriteSequence& row) { return "sprites/" + std::string(row.name) + "/sprites.png"; }
std::string frameFile(const SpriteSequence& row) { return "sprites/" + std::string(row.name) + "/sprites.json"; }

}  // namespace sprites

namespace zarn {

eng::Ref<eng::Sprite> makeSprite(const std::string& name) {
  const sprites::SpriteSequence* row = sprites::find(name);
  if (!row || !row->sheet) {
    // Names come from stored sticker rows too: an unknown one is skipped, never looked up as a path.
    core::logWarning("makeSprite: no sprite sheet for this name");
    return nullptr;
  }
  eng::Engine* engine = eng::Engine::currentOrNull();
  if (!engine) return nullptr;
  const std::string picture = sprites::sheetPicture(*row);
  auto sheet = eng::loadSpriteSheet(picture, sprites::frameFile(*row));
  // The picture is checked on its own, since frame definitions may load while the picture is
  // absent.
  if (!sheet || !engine->files().exists(engine->files().resourcePath(picture))) {
    core::logWarning("makeSprite: sprite sheet of " + picture + " is missing or unreadable");
    return nullptr;
  }
  // Too few frames is just logged; the sprite is still made with the row's count.
  if (sheet->frameCount() < row->count)
    core::logWarning("makeSprite: " + picture + " has fewer frames than its animation");

  eng::Sequence doSeq;
  doSeq.name = "do";
  doSeq.start = 1;
  doSeq.count = row->count;
  // The time covers the whole loop: 4 frames in 600 ms show for 150 ms each.
  doSeq.time = row->time;
  doSeq.loops = 0;
  auto sprite = eng::newSprite(nullptr, sheet, {doSeq});
  sprite->x = 0;
  sprite->y = 0;
  sprite->xScale = sprite->yScale = row->scale;
  // Kept on the sprite so that makeStickerSprite() can switch to this scale without another table
  // lookup.
  sprite->field("stickerScale") = double(row->stickerScale);
  sprite->setSequence("do");
  return sprite;
}

}  // namespace zarn
