/*
 * Decides what the sticker book and rewards may use, and returns plain values without drawing.
 * Stored numbers are forced into range as they are read, so rewardStep() and the background
 * helpers can work on them directly. Picture names pass plainPictureName() whether they come from
 * the content folder, the sticker directory or a stored row. placementFor() is the last gate for a
 * stored sticker: its name must be drawable and its position usable.
 */
#include "kit/sticker_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

#include "core/content.h"
#include "core/file_handler.h"
#include "core/log.h"
#include "core/profile.h"
#include "core/screen_metrics.h"
#include "core/value.h"
#include "engine/device/clock.h"

namespace kit {

// ---- Backgrounds -------------------------------------------------------------------------------

std::string backgroundName(int index) {
  // Place 3 gives "highway"; 0 and 17 both fall back to place 1, "wood".
  if (index < 1 || index > kBackgroundCount) index = 1;
  return unlockable_backgrounds[size_t(index - 1)];
}

std::string backgroundPicture(int index) { return "images/bg/" + backgroundName(index) + ".jpg"; }
std::string backgroundPreview(int index) { return "images/bg_preview/" + backgroundName(index) + ".jpg"; }

int unlockedBackgrounds(int uid) {
  return core::fileHandler::getInt(core::profile::key("bg_unlock_idx_", uid), 1, 1, kBackgroundCount,
                                   core::OutOfRange::Clamp);
}

int levelUpsSinceBackground(int uid) {
  // A learner with no stored value starts at 4, so the first reward is step 5, a sticker, and the
  // next is a background. The upper limit of INT_MAX - 1 leaves room for the + 1 in rewardStep().
  return core::fileHandler::getInt(core::profile::key("bg_exp_", uid), 4, 0, INT_MAX - 1, core::OutOfRange::Clamp);
}

int selectedBackground(int uid) {
  // The upper limit is the learner's own unlocked count: with 3 unlocked, a stored 5 gives
  // background 1, not 3.
  return core::fileHandler::getInt(core::profile::key("bg_selected_", uid), 1, 1, unlockedBackgrounds(uid),
                                   core::OutOfRange::Default);
}

// ---- The reward --------------------------------------------------------------------------------

RewardStep rewardStep(int unlocked, int levelUps) {
  RewardStep r;
  // With backgrounds left, 4 level-ups give step 5, a sticker, and 5 give step 6, a background.
  // With all 16 unlocked the step is 0, so the reward is always a sticker.
  r.step = unlocked >= kBackgroundCount ? 0 : std::max(0, levelUps) + 1;
  r.kind = r.step > 5 ? RewardKind::Background : RewardKind::Sticker;
  return r;
}

Offer drawOffer(const std::vector<std::string>& spriteNames, const std::vector<std::string>& picturePaths,
                eng::Random& random, int pictureCount) {
  Offer o;
  if (!spriteNames.empty()) o.sprite = spriteNames[size_t(random.range(1, int(spriteNames.size())) - 1)];
  std::vector<std::string> distinct;
  for (const auto& p : picturePaths)
    if (std::find(distinct.begin(), distinct.end(), p) == distinct.end()) distinct.push_back(p);
  // Too few distinct paths to choose from: all are offered, in list order. Returning here also
  // keeps the draw below from looking for a path that does not exist.
  if (int(distinct.size()) <= pictureCount) {
    o.pictures = distinct;
    return o;
  }
  // Draw again whenever the path is already offered; with more distinct paths than places this
  // ends, and the cap only guards against a broken generator.
  const int n = int(picturePaths.size());
  for (int tries = 0; int(o.pictures.size()) < pictureCount && tries < 100000; ++tries) {
    // Draws from the full list, not from `distinct`, so a path listed twice is twice as likely to
    // be drawn.
    const std::string& p = picturePaths[size_t(random.range(1, n) - 1)];
    if (std::find(o.pictures.begin(), o.pictures.end(), p) == o.pictures.end()) o.pictures.push_back(p);
  }
  // Fills places still empty after the cap, in list order; normally the offer is already full.
  for (const auto& p : distinct) {
    if (int(o.pictures.size()) >= pictureCount) break;
    if (std::find(o.pictures.begin(), o.pictures.end(), p) == o.pictures.end()) o.pictures.push_back(p);
  }
  return o;
}

// ---- Sticker names -----------------------------------------------------------------------------

bool plainPictureName(const std::string& name) {
  if (name.empty() || name.size() > 200) return false;
  size_t seg = 0;
  for (char c : name) {
    if (c == '/') {
      if (seg == 0) return false;  // leading "/" or "//"
      seg = 0;
      continue;
    }
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
    ++seg;
  }
  return seg > 0;
}

std::vector<std::string> loadPictureStickers(const std::string& contentFolder) {
  try {
    std::vector<std::string> out;
    for (auto& p : core::content::loadStickers(contentFolder).offerList())
      if (plainPictureName(p)) out.push_back(std::move(p));
    return out;
  } catch (const std::exception& e) {
    core::logWarning(std::string("stickers: no picture stickers: ") + e.what());
    return {};
  }
}

Motion motionFor(const std::string& picturePath) {
  // "germ" counts anywhere in the path and is tested first, while "asteroid" must directly follow
  // a slash.
  if (picturePath.find("germ") != std::string::npos) return Motion::Wobble;
  if (picturePath.find("/asteroid") != std::string::npos) return Motion::Spin;
  return Motion::None;
}

std::vector<std::string> stickerPictureFiles(const std::string& resourcesDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code forms do not throw on file system errors: a missing folder gives an empty list,
  // and an error midway ends the loop with the names found so far.
  for (fs::directory_iterator it(fs::path(resourcesDir) / "images" / "stickers", ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& f = it->path();
    const std::string name = "stickers/" + f.stem().string();
    // "x@2x.png" is the sharper copy of "x.png"; only plain names can be stored.
    if (f.extension() == ".png" && plainPictureName(name)) out.push_back(name);
  }
  // Directory order is unspecified, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<Placement> placementFor(const core::StickerRow& row, const std::vector<std::string>& knownPictures) {
  Placement p;
  p.image = row.image;
  p.id = row.id;
  p.sprite = row.sprite == 1;
  if (p.sprite) {
    // A sprite is checked against the table, not the offer list, so a stored "worm" is still drawn
    // although it is never offered.
    if (!drawableSprite(row.image)) return std::nullopt;
  } else if (!plainPictureName(row.image) ||
             std::find(knownPictures.begin(), knownPictures.end(), row.image) == knownPictures.end()) {
    return std::nullopt;
  }
  // Positions far outside any screen are as unusable as text: they cannot be placed sensibly.
  constexpr double kFar = 1e7;
  auto x = core::parseDecimal(row.x);
  // The range test comes before the conversion to float; exactly 10,000,000 still passes.
  if (!x || std::fabs(*x) > kFar || std::llabs(row.y) > int64_t(kFar)) return std::nullopt;
  p.x = float(*x);
  p.y = float(row.y);
  return p;
}

float keepInsideX(float x) {
  // With the left edge at 0, -31 becomes 30 while -30 stays, so a sticker may hang slightly over
  // the edge.
  if (x < screenLeft - 30) return screenLeft + 30;
  if (x > screenRight + 30) return screenRight - 30;
  return x;
}

float keepInsideY(float y) {
  if (y > screenBottom + 30) return screenBottom - 30;
  if (y < screenTop - 30) return screenTop + 30;
  return y;
}

}  // namespace kit
