#pragma once
// Learners: six fixed slots (ids 1 to 6) kept as per-learner keys, and the current learner.
//
// The current-learner fields are module state, read at start-up by `load` (services.h calls it).
// Functions that take a KeyStore work on that store; the short forms use the installed one.
#include <array>
#include <string>
#include <string_view>

#include "core/file_handler.h"

namespace core {
class StatsDb;
}

namespace core::profile {

inline constexpr int kSlotCount = 6;
inline constexpr int maxAvatar = 34;
inline constexpr size_t kMaxNameBytes = 13;
inline constexpr const char* kEmptySlotName = "NA_TBD";

// The current learner. `currentId` is always a canonical id 1 to 6.
inline int currentId = 1;
inline std::string currentName = "Student";
inline int currentAvatar = 28;

struct LearnerSlot {
  std::string name;                  // "NA_TBD" marks an empty slot
  int avatar = 1;                    // 1 to maxAvatar
  std::array<bool, 3> settings{true, true, true};  // May Earn Rewards, View Stars, May Change Avatar
};

// Key names from the canonical id ("profile_name_3").
std::string key(std::string_view prefix, int id);
bool validId(int id);

// The stored current learner: a whole number 1 to 6 after trimming ("03" is 3), else 1. A bad
// value is not written back.
int readLastUser(KeyStore& store);
// A name as text ("true" stays a word), without control characters or broken UTF-8, at most 13
// bytes; a missing key stores and gives `def`.
std::string readName(KeyStore& store, int id, const std::string& def);
// An avatar 1 to 34, else `def`.
int readAvatar(KeyStore& store, int id, int def);
// Switch 1 to 3: on unless it reads "false".
bool readSetting(KeyStore& store, int id, int which);
// A slot as the slot lists read it (missing: "NA_TBD", 1, on, on, on; and those are stored).
LearnerSlot readSlot(KeyStore& store, int id);
bool isNamed(const std::string& name);

// Start-up read: the stored learner with the defaults "Student" and 28.
void load(KeyStore& store);
// Re-read of the current learner's name and avatar (defaults "Child" and 1).
void reloadCurrent(KeyStore& store);
// Switch Users: makes `id` current, stores it, re-reads, and tells the menu and the experience
// bar; sets `needStarUpdate`. False for an id outside 1 to 6 (nothing changes).
bool switchTo(KeyStore& store, int id);

// Size of the current learner's name on the main menu, by its byte length.
int getMenuFontSize();
int menuFontSizeFor(std::string_view name);

// What the name field keeps of typed text: control characters and broken UTF-8 dropped, then cut
// to at most 13 bytes without splitting a character.
std::string cutName(std::string_view typed);
// "", "NA_TBD", "nil" and "null" are refused.
bool isValidName(std::string_view name);

enum class SaveResult { Saved, InvalidName, InvalidId, WriteFailed };
// Edit/Add Save: stores name (cut), avatar and switches. When the slot is the current learner the
// current fields are re-read, and with `refreshMenu` the menu is told.
SaveResult saveSlot(KeyStore& store, int id, const LearnerSlot& slot, bool refreshMenu);

enum class ResetResult { Done, InvalidId, Failed };
// Reset Rewards: the slot's sticker rows go, its older sticker file empties, backgrounds go back
// to the first.
ResetResult resetRewards(KeyStore& store, StatsDb& stats, int id);

enum class DeleteResult { Deleted, RefusedCurrent, InvalidId, Failed };
// Delete User: refused for the current learner. Otherwise the slot's statistics and sticker rows go
// in one transaction first, then its keys return to an empty slot with the reward keys reset. Its
// experience points and game options stay.
DeleteResult deleteUser(KeyStore& store, StatsDb& stats, int id);

}  // namespace core::profile
