#pragma once
// The rules behind the sticker book and the level-up rewards, apart from anything drawn: the
// unlockable backgrounds and the per-learner reward keys, the reward step, the offer draw, and
// which stored sticker names may be drawn at all.
//
// Stored indices (`bg_unlock_idx_`, `bg_selected_`, `ord`) count from 1; the helpers here are the
// only place that turns them into container positions.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/stats.h"

namespace eng {
class Random;
}

namespace kit {

// ---- Backgrounds -------------------------------------------------------------------------------
// The kids' page's backgrounds in unlock order; the first is unlocked from the start.
inline constexpr std::array<const char*, 16> unlockable_backgrounds = {
    "wood", "dino", "highway", "dock", "chalkboard", "fair", "forest", "trees",
    "jungle", "night", "leaf", "space", "snow", "summer", "fossil", "ocean2"};
inline constexpr int kBackgroundCount = int(unlockable_backgrounds.size());

// The name at a 1-based place; a place outside 1..16 gives the first.
std::string backgroundName(int index);
std::string backgroundPicture(int index);  // images/bg/<name>.jpg
std::string backgroundPreview(int index);  // images/bg_preview/<name>.jpg

// Per-learner reward keys, read from the installed store and checked: a value that is no whole
// number gives the default; the file is not rewritten.
int unlockedBackgrounds(int uid);  // bg_unlock_idx_: 1..16, clamped
int levelUpsSinceBackground(int uid);  // bg_exp_: >= 0 (negative gives 0)
int selectedBackground(int uid);   // bg_selected_: 1..unlocked, else 1

// ---- The reward --------------------------------------------------------------------------------
enum class RewardKind { Sticker, Background };
struct RewardStep {
  RewardKind kind = RewardKind::Sticker;
  int step = 0;  // what bg_exp_ becomes for a sticker reward
};
// Step 0 once every background is unlocked, else bg_exp_ + 1; above 5 it is a background.
RewardStep rewardStep(int unlocked, int levelUps);

// One sprite name and four distinct picture paths. Lists too short for a full offer give what
// they hold (no sprite from an empty list; every picture when there are four or fewer).
struct Offer {
  std::optional<std::string> sprite;
  std::vector<std::string> pictures;
};
Offer drawOffer(const std::vector<std::string>& spriteNames, const std::vector<std::string>& picturePaths,
                eng::Random& random, int pictureCount = 4);

// ---- Sticker names -----------------------------------------------------------------------------
// The 37 animated stickers: the sprite table's rows with a sheet, without the eleven that are
// never offered.
const std::vector<std::string>& spriteStickerNames();
// A stored sprite name that may be drawn: a sprite-table row with a sheet.
bool drawableSprite(const std::string& name);
// A picture path under images/ (without ".png") in the shape of the sticker names: segments of
// [A-Za-z0-9_-] joined by "/", nothing else.
bool plainPictureName(const std::string& name);

// The offered picture paths (stickers and game pictures) of the content folder; empty, with a
// log line, when the file cannot be read.
std::vector<std::string> loadPictureStickers(const std::string& contentFolder);
// Every picture under <resources>/images/stickers/ as its sticker name ("stickers/bed"): a
// stored sticker is drawn when its picture exists, offered or not.
std::vector<std::string> stickerPictureFiles(const std::string& resourcesDir);

// The motion a picture sticker gets from its path.
enum class Motion { None, Wobble, Spin };
Motion motionFor(const std::string& picturePath);

// A stored sticker row checked for drawing: its position as numbers and whether it is animated.
// nullopt when it cannot be drawn (an unknown name, a position that is no finite number); such
// rows stay in the database untouched.
struct Placement {
  std::string image;
  float x = 0, y = 0;
  bool sprite = false;
  int64_t id = 0;
};
std::optional<Placement> placementFor(const core::StickerRow& row, const std::vector<std::string>& knownPictures);

// Saving keeps a sticker inside the screen: a position more than 30 units beyond an edge comes
// back 30 units inside that edge.
float keepInsideX(float x);
float keepInsideY(float y);

}  // namespace kit
