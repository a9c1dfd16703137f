#pragma once
// The sticker book and the level-up rewards. Both are overlays on the stage, above every scene:
// the book has an entry on the back stack, the rewards have none and cannot be closed by hand.
// Each overlay owns a Scope for its timers, tweens and touch listeners; closing it drops them all.
//
// A sticker on screen is a picture (images/<imgname>.png, 140 x 140) or an animated sprite shown
// at its stickerScale, carrying the fields imgname, isSprite, id (its row), order and picked.
#include <string>
#include <vector>

#include "engine/display/display_object.h"

namespace zarn {

// The level-up reward over the current game: a new background or a sticker to pick and place.
// Returns at once; when the reward is over the round hook `nextGame` is called, once. A call
// while a reward is already showing does nothing (that reward calls the hook).
void pickSticker();

// Opens the current learner's sticker book (the kids' page's sticker-book button).
void showStickers();

// The stickers of the open book or reward, in layout order; empty when neither is open.
const std::vector<eng::Ref<eng::DisplayObject>>& stickerBook();

// What is open now. A classroom link waits while a reward shows.
bool rewardShowing();
bool stickerBookOpen();

}  // namespace zarn
