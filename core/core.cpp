/*
 * Keeps one process-wide list of close handlers and turns a back key press into a call of the
 * newest. An overlay enters through forward, usually held by a BackEntry, and leaves by id, so
 * entries may go in any order. The rest stands apart from that list: a text splitter, the build
 * suffix, and forwarding calls into the shared slots.
 */
#include "core/core.h"

#include <algorithm>

#include "core/build_settings.h"
#include "core/hooks.h"

namespace core {
namespace {
struct BackStack {
  std::vector<BackHistoryEntry> entries;
  // Starts at 1 because a BackEntry reads id 0 as "no entry". Clearing the history does not reset
  // it, so a stale id cannot match a newer entry.
  BackEntryId nextId = 1;
};
BackStack& stack() {
  static BackStack s;
  return s;
}
}  // namespace

BackEntryId forward(CloseHandler closeHandler) {
  auto& s = stack();
  BackEntryId id = s.nextId++;
  s.entries.push_back({id, std::move(closeHandler)});
  return id;
}

bool removeBackEntry(BackEntryId id) {
  auto& e = stack().entries;
  auto it = std::find_if(e.begin(), e.end(), [&](const BackHistoryEntry& x) { return x.id == id; });
  if (it == e.end()) return false;
  e.erase(it);
  return true;
}

bool onBackStack(BackEntryId id) {
  const auto& e = stack().entries;
  return std::any_of(e.begin(), e.end(), [&](const BackHistoryEntry& x) { return x.id == id; });
}

const std::vector<BackHistoryEntry>& backHistory() { return stack().entries; }
void clearBackHistory() { stack().entries.clear(); }

bool back() {
  auto& e = stack().entries;
  if (e.empty()) return !onSelectLevel;
  // A copy: the handler removes its entry, which destroys the stored function.
  CloseHandler h = e.back().closeHandler;
  if (h) {
    eng::TouchEvent ended;
    ended.phase = eng::Phase::Ended;
    h(ended);
  }
  // The handler's own result is ignored.
  return true;
}

BackEntry& BackEntry::operator=(BackEntry&& o) noexcept {
  if (this != &o) {
    // Drops the entry held so far, which would otherwise stay on the stack with no owner.
    remove();
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

bool BackEntry::remove() {
  if (id_ == 0) return false;
  bool removed = removeBackEntry(id_);
  id_ = 0;
  return removed;
}

bool hasKeyListener(const std::string& build) {
  return build == "android" || build == "generic" || build == "kindle";
}

bool onKeyEvent(const eng::KeyEvent& e) {
  if (!hasKeyListener(deviceBuild)) return false;
  // Only the press counts, so its release cannot close a second overlay.
  if (e.name != "back" || !e.down) return false;
  return back();
}

std::vector<std::string> splitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> out;
  // An empty separator would match without moving start, and the loop would never end.
  if (separator.empty()) {
    if (!text.empty()) out.emplace_back(text);
    return out;
  }
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      if (start < text.size()) out.emplace_back(text.substr(start));
      break;
    }
    // ",a,,b,": the match at 0 is skipped, then "a", "" and "b" follow; start ends at 6, the
    // text's size, so nothing is added.
    if (!(at == start && start == 0)) out.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  return out;
}

std::string appendDeviceBuild() { return appendDeviceBuild(deviceBuild); }

std::string appendDeviceBuild(const std::string& build) {
  if (build == "ios") return " (Apple)";
  if (build == "android") return " (Google)";
  if (build == "mac") return " (Mac)";
  if (build == "kindle") return " (Kindle)";
  if (build == "generic") return " (Gen)";
  return " - " + build;
}

Slots& slots() {
  static Slots s;
  return s;
}

void showKidsView() {
  // Calling an empty std::function throws, hence the test.
  if (slots().showKidsView) slots().showKidsView();
}
void showParentsView() {
  if (slots().showParentsView) slots().showParentsView();
}
void showParentsViewPIN(std::function<void()> callback) {
  if (slots().showParentsViewPIN) slots().showParentsViewPIN(std::move(callback));
}
void updateSelectLevelAvatarAndName() {
  if (slots().updateSelectLevelAvatarAndName) slots().updateSelectLevelAvatarAndName();
}
void resizeXP() {
  if (slots().resizeXP) slots().resizeXP();
}

}  // namespace core
