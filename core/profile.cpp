/*
 * Keeps each learner as separate store keys, built from a prefix and an id, and mirrors the
 * selected one in `currentId`, `currentName` and `currentAvatar`. Reads put bad values right on
 * the way in: names go through `cutName`, ids and avatars fall back to a default. Functions that
 * write several keys try each of them even after a failure and fold the outcomes into one result.
 * When the current learner changes, the mirrored fields are read back from the store before the
 * menu is told.
 */
#include "core/profile.h"

#include "core/core.h"
#include "core/hooks.h"
#include "core/log.h"
#include "core/stats.h"

namespace core::profile {
namespace {

// Length of the whole UTF-8 character starting at s[i], or 0 when the bytes there are no valid one.
size_t utf8Length(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  // The bound is tested before the byte is read, so a character cut off at the end of the text
  // gives 0.
  auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  unsigned char c = b(i);
  if (c < 0x80) return 1;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(i + 1) || !cont(i + 2)) return 0;
    if (c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogates
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
    if (c == 0xF0 && b(i + 1) < 0x90) return 0;
    // Anything from F4 90 on would lie above U+10FFFF, the last code point.
    if (c == 0xF4 && b(i + 1) >= 0x90) return 0;
    return 4;
  }
  return 0;
}

const char* const kSettingPrefixes[3] = {"profile_setting1_", "profile_setting2_", "profile_setting3_"};

bool storeRewardReset(KeyStore& store, int id) {
  bool ok = store.setValue(key("stickers_", id), "");
  // The write stands left of `&&`, so it runs even when an earlier one has failed; the other way
  // round would skip it.
  ok = store.setValue(key("bg_exp_", id), 4) && ok;
  ok = store.setValue(key("bg_selected_", id), 1) && ok;
  ok = store.setValue(key("bg_unlock_idx_", id), 1) && ok;
  return ok;
}

}  // namespace

std::string key(std::string_view prefix, int id) { return std::string(prefix) + std::to_string(id); }
bool validId(int id) { return id >= 1 && id <= kSlotCount; }

int readLastUser(KeyStore& store) {
  return store.getInt("profile_last_user", 1, 1, kSlotCount, OutOfRange::Default);
}

std::string cutName(std::string_view typed) {
  std::string out;
  for (size_t i = 0; i < typed.size();) {
    size_t n = utf8Length(typed, i);
    if (n == 0) {  // a stray byte
      // Only one byte is passed over, so a good character right after a broken one is still kept.
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(typed[i]);
    bool control = n == 1 && (c < 0x20 || c == 0x7F);
    if (!control) {
      // The name ends at the first character that does not fit; a shorter one further on is not
      // pulled forward. After 12 ASCII letters a two-byte letter would make 14, so the name stays
      // at 12 bytes.
      if (out.size() + n > kMaxNameBytes) break;
      out.append(typed.substr(i, n));
    }
    i += n;
  }
  return out;
}

// Meant for the result of `cutName`, since cutting can leave a name empty. The comparison is
// exact, so "Null" is accepted.
bool isValidName(std::string_view name) {
  return !(name.empty() || name == kEmptySlotName || name == "nil" || name == "null");
}

bool isNamed(const std::string& name) { return name != kEmptySlotName; }

std::string readName(KeyStore& store, int id, const std::string& def) {
  const std::string k = key("profile_name_", id);
  const std::string stored = store.getValue(k, def).text();
  std::string name = cutName(stored);
  // The shortened name is not written back, so the warning comes again at each read until the slot
  // is saved. It gives the key but not the name.
  if (name != stored) logWarning("key " + k + ": stored name has unusable bytes or is too long, shortened");
  return name;
}

int readAvatar(KeyStore& store, int id, int def) {
  return store.getInt(key("profile_avatar_", id), def, 1, maxAvatar, OutOfRange::Default);
}

bool readSetting(KeyStore& store, int id, int which) {
  // An unknown switch number reads as on, and the check keeps the index below inside the three
  // prefixes.
  if (which < 1 || which > 3) return true;
  return store.getSwitch(key(kSettingPrefixes[which - 1], id), true);
}

LearnerSlot readSlot(KeyStore& store, int id) {
  LearnerSlot s;
  s.name = readName(store, id, kEmptySlotName);
  s.avatar = readAvatar(store, id, 1);
  for (int k = 1; k <= 3; ++k) s.settings[size_t(k - 1)] = readSetting(store, id, k);
  return s;
}

void load(KeyStore& store) {
  // The id has to come first, because the other two keys are built from it.
  currentId = readLastUser(store);
  currentName = readName(store, currentId, "Student");
  currentAvatar = readAvatar(store, currentId, 28);
}

void reloadCurrent(KeyStore& store) {
  currentName = readName(store, currentId, "Child");
  currentAvatar = readAvatar(store, currentId, 1);
}

bool switchTo(KeyStore& store, int id) {
  if (!validId(id)) return false;
  currentId = id;
  store.setValue("profile_last_user", id);
  // This reads by `currentId`, so the id is set above; the menu calls come after it because
  // `getMenuFontSize` works from the new `currentName`.
  reloadCurrent(store);
  core::updateSelectLevelAvatarAndName();
  core::resizeXP();
  needStarUpdate = true;
  return true;
}

// Bytes count, not letters: five two-byte letters are 10 bytes and get size 31.
int menuFontSizeFor(std::string_view name) {
  if (name.size() >= 11) return 29;
  if (name.size() >= 9) return 31;
  return 36;
}

int getMenuFontSize() { return menuFontSizeFor(currentName); }

SaveResult saveSlot(KeyStore& store, int id, const LearnerSlot& slot, bool refreshMenu) {
  if (!validId(id)) return SaveResult::InvalidId;
  std::string name = cutName(slot.name);
  if (!isValidName(name)) return SaveResult::InvalidName;
  // A bad avatar is replaced by 1, whereas a bad name refuses the whole save before any key is
  // written.
  int avatar = slot.avatar >= 1 && slot.avatar <= maxAvatar ? slot.avatar : 1;
  bool ok = store.setValue(key("profile_name_", id), name);
  ok = store.setValue(key("profile_avatar_", id), avatar) && ok;
  for (int k = 0; k < 3; ++k) ok = store.setValue(key(kSettingPrefixes[k], id), slot.settings[size_t(k)]) && ok;
  if (id == currentId) {
    // Read back instead of copied from `slot`, so the current fields show what the store now
    // holds, also after a failed write.
    reloadCurrent(store);
    if (refreshMenu) core::updateSelectLevelAvatarAndName();
  }
  return ok ? SaveResult::Saved : SaveResult::WriteFailed;
}

ResetResult resetRewards(KeyStore& store, StatsDb& stats, int id) {
  if (!validId(id)) return ResetResult::InvalidId;
  // A failure here does not stop the key reset that follows, unlike in `deleteUser`, but the
  // result is still `Failed`.
  bool ok = stats.clearStickers(id);
  ok = storeRewardReset(store, id) && ok;
  return ok ? ResetResult::Done : ResetResult::Failed;
}

DeleteResult deleteUser(KeyStore& store, StatsDb& stats, int id) {
  if (!validId(id)) return DeleteResult::InvalidId;
  // Emptying the current slot would leave `currentId` pointing at a learner who no longer exists;
  // `switchTo` another one first.
  if (id == currentId) return DeleteResult::RefusedCurrent;
  // Rows first: a stop half-way never leaves them under an empty slot for the next learner.
  if (!stats.deleteUserData(id)) {
    logWarning("delete learner: rows not deleted, slot kept");
    return DeleteResult::Failed;
  }
  // These are the same values that `readSlot` falls back to for missing keys, so a deleted slot
  // reads like one never used.
  bool ok = store.setValue(key("profile_name_", id), kEmptySlotName);
  ok = store.setValue(key("profile_avatar_", id), 1) && ok;
  for (int k = 0; k < 3; ++k) ok = store.setValue(key(kSettingPrefixes[k], id), true) && ok;
  ok = storeRewardReset(store, id) && ok;
  return ok ? DeleteResult::Deleted : DeleteResult::Failed;
}

}  // namespace core::profile
