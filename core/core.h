#pragma once
// The core module: the back stack that the back key closes overlays by, the field splitter, the
// mail subject's build suffix, and the slots through which lower layers open upper screens
// (app start-up fills them).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/input/input.h"

namespace core {

// ---- Back stack --------------------------------------------------------------------------------
// An open overlay's close action. It is called with a touch whose phase is "ended" (by its own
// exit control, or by `back`) and must remove its own entry with `removeBackEntry`.
using CloseHandler = std::function<bool(const eng::TouchEvent&)>;
using BackEntryId = uint64_t;

struct BackHistoryEntry {
  BackEntryId id = 0;
  CloseHandler closeHandler;
};

// Appends the handler; the id is how the overlay later removes exactly its own entry.
BackEntryId forward(CloseHandler closeHandler);
// Removes the entry with this id wherever it is. Absent (already removed): does nothing and
// returns false, so closing an overlay twice never pops another overlay's entry.
bool removeBackEntry(BackEntryId id);
bool onBackStack(BackEntryId id);
// Oldest first, newest last.
const std::vector<BackHistoryEntry>& backHistory();
void clearBackHistory();

// The back key's action. Empty stack: false on the main menu (`onSelectLevel`; the system may leave
// the app), true elsewhere (consumed, nothing happens). Otherwise the newest handler is called
// with an "ended" touch and the key is consumed; the handler removes its entry itself.
bool back();

// An overlay's entry that removes itself when the overlay goes (close twice is harmless).
class BackEntry {
 public:
  BackEntry() = default;
  explicit BackEntry(CloseHandler h) : id_(forward(std::move(h))) {}
  ~BackEntry() { remove(); }
  BackEntry(BackEntry&& o) noexcept : id_(o.id_) { o.id_ = 0; }
  BackEntry& operator=(BackEntry&& o) noexcept;
  BackEntry(const BackEntry&) = delete;
  BackEntry& operator=(const BackEntry&) = delete;
  bool remove();  // true only for the call that removed it
  bool open() const { return id_ != 0 && onBackStack(id_); }
  BackEntryId id() const { return id_; }

 private:
  BackEntryId id_ = 0;
};

// ---- Back key ----------------------------------------------------------------------------------
// The builds that install the key listener: "android", "generic" and "kindle".
bool hasKeyListener(const std::string& build);
// The key listener: "back" going down gives `back()`; every other key or phase, and every build
// without a listener, gives false (not consumed).
bool onKeyEvent(const eng::KeyEvent& e);

// ---- Helpers -----------------------------------------------------------------------------------
// Fields up to each separator, in order, empty ones kept, except an empty first field at the very
// start; a trailing separator adds nothing ("a,,b" -> a,"",b; ",a,b," -> a,b).
std::vector<std::string> splitText(std::string_view text, std::string_view separator);

// The support mail subject's suffix for the build: " (Apple)", " (Google)" ... or " - <build>".
std::string appendDeviceBuild();
std::string appendDeviceBuild(const std::string& build);

// ---- Module state and upward slots -------------------------------------------------------------
// False at load; the main menu sets it at every show "did".
inline bool loaded = false;

struct Slots {
  std::function<void()> showKidsView;
  std::function<void()> showParentsView;
  std::function<void(std::function<void()>)> showParentsViewPIN;
  std::function<void()> updateSelectLevelAvatarAndName;  // the menu's avatar and name
  std::function<void()> resizeXP;                        // the experience bar
};
Slots& slots();

// Each calls its slot when filled and does nothing otherwise.
void showKidsView();
void showParentsView();
void showParentsViewPIN(std::function<void()> callback);
void updateSelectLevelAvatarAndName();
void resizeXP();

// The once-per-installation import of older data (the menu calls it with the game ids). Uses the
// installed store, statistics and clock (see services.h).
void init(const std::vector<std::string>& sceneNames);

}  // namespace core
