#include "core/import.h"

#include <climits>
#include <filesystem>
#include <system_error>

#include "core/atomic_file.h"
#include "core/core.h"
#include "core/log.h"

namespace fs = std::filesystem;

namespace core {
namespace {

constexpr int64_t kCountersDone = 1;  // header tag bits
constexpr int64_t kStickersDone = 2;

bool stop(const ImportHooks* h, const char* step) { return h && h->stopAt && h->stopAt(step); }

// A step runs when its flag reads exactly "false" (a missing flag stores false first). A flag that
// is there but unreadable, or holds anything else, means the step must not run again.
bool runStep(KeyStore& store, const std::string& flag) {
  const std::string t = store.getValue(flag, false).text();
  if (store.unreadable(flag)) {
    logWarning("import: flag " + flag + " unreadable; the step is not repeated");
    return false;
  }
  if (t != "false" && t != "true") logWarning("import: flag " + flag + " damaged; the step is not repeated");
  return t == "false";
}

std::string docPath(const KeyStore& store, const std::string& name) {
  return (fs::path(store.documents()) / name).string();
}

// Before learner 1's older sticker file is replaced, a copy of a non-empty one is kept.
void keepCopyOf(const std::string& path, const std::string& replacement) {
  auto old = readFile(path, kImportMaxFileBytes);
  if (!old || old->empty() || *old == replacement) return;
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    std::string aside = path + ".old-" + std::to_string(n);
    if (fs::exists(aside, ec)) continue;
    if (!writeFileAtomic(aside, *old)) logWarning("import: copy of the older sticker file not kept");
    return;
  }
}

std::vector<StickerEntry> stickerLines(const std::vector<std::string>& lines) {
  std::vector<StickerEntry> out;
  for (const auto& line : lines) {
    auto f = splitText(line, ",");
    if (f.size() < 3) continue;
    std::string name(trim(f[0]));
    auto x = parseDecimal(f[1]);
    auto y = parseDecimal(f[2]);
    if (name.empty() || !x || !y) continue;
    StickerEntry e;
    e.name = name;
    e.x = *x;
    e.y = *y;
    e.sprite.emplace(f.size() >= 4 && trim(f[3]) == "true" ? 1.0 : 0.0);
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::string>> readLines(const std::string& path, size_t maxLines, size_t maxLineBytes) {
  const FileKind kind = kindOf(path);
  if (kind == FileKind::Missing) return std::nullopt;
  auto text = readFile(path, kImportMaxFileBytes);
  if (!text) {
    // Links are not followed out of the folder; fifos, folders and huge files are not read.
    logWarning("import: " + fs::path(path).filename().string() + " is not a readable file of its own, skipped");
    return std::nullopt;
  }
  std::vector<std::string> lines;
  size_t start = 0, skipped = 0;
  if (text->compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    size_t len = end - start;
    if (len > 0 && (*text)[end - 1] == '\r') --len;
    if (lines.size() >= maxLines || len > maxLineBytes) {
      ++skipped;
    } else {
      lines.emplace_back(*text, start, len);
    }
    start = end + 1;
  }
  if (skipped) logWarning("import: " + std::to_string(skipped) + " over-long or surplus lines skipped");
  return lines;
}

void importOlderData(KeyStore& store, StatsDb& db, const std::vector<std::string>& sceneNames,
                     const ImportHooks* hooks) {
  if (db.inMemoryFallback()) {
    logWarning("import: postponed, the statistics database is not on disk");
    return;
  }

  // A flag that exists but cannot be read counts as set: its step never runs twice.
  if (runStep(store, "profile_done_import")) {
    // Learner 1 is named only when nothing is stored yet: a repeated step never overwrites a name.
    store.storeIfMissing("profile_name_1", "Student");
    store.storeIfMissing("profile_avatar_1", 28);
    if (stop(hooks, "names")) return;

    // The database header records a finished import too: with it set, a lost flag only gets
    // stored again, and learner 1's older sticker file is not replaced a second time.
    int64_t tag = db.headerTag();
    if (!(tag & kCountersDone)) {
      std::string copy;
      if (auto lines = readLines(docPath(store, "stickers.txt"), kImportMaxLines, kImportMaxLineBytes)) {
        for (auto& l : *lines) copy += l + "\n";
      }
      const std::string learner1 = docPath(store, "stickers_1.txt");
      keepCopyOf(learner1, copy);
      if (!writeFileAtomic(learner1, copy)) logWarning("import: learner 1's older sticker file not written");
      if (stop(hooks, "stickers_1")) return;
    }

    if (!(tag & kCountersDone)) {
      StatsDb::Transaction tx(db);
      if (!tx.ok()) return;
      const std::string yesterday = yesterdayText(db.clock());
      for (const auto& scene : sceneNames) {
        int64_t played = store.getInt(scene + "_played", 0, 0, INT_MAX);
        int64_t right = store.getInt(scene + "_correct", 0, 0, INT_MAX);
        int64_t wrong = store.getInt(scene + "_wrong", 0, 0, INT_MAX);
        if (right > 0 || wrong > 0) {
          if (!db.init(1, scene, yesterday, played * 5, right, wrong)) return;  // rolled back; next run retries
          if (stop(hooks, "row")) return;
        }
      }
      if (!db.setHeaderTag(tag | kCountersDone)) return;
      if (stop(hooks, "counters_commit")) return;
      if (!tx.commit()) return;
      db.checkpoint();
    }
    if (stop(hooks, "counters_flag")) return;
    store.setValue("profile_done_import", true);
  }

  if (runStep(store, "sticker_done_import")) {
    int64_t tag = db.headerTag();
    if (!(tag & kStickersDone)) {
      StatsDb::Transaction tx(db);
      if (!tx.ok()) return;
      for (int n = 1; n <= 6; ++n) {
        auto lines = readLines(docPath(store, "stickers_" + std::to_string(n) + ".txt"), kImportMaxLines,
                               kImportMaxLineBytes);
        if (!lines) continue;
        auto entries = stickerLines(*lines);
        if (!db.writeSticker(n, entries)) return;
        if (stop(hooks, "learner")) return;
      }
      if (!db.setHeaderTag(tag | kStickersDone)) return;
      if (stop(hooks, "stickers_commit")) return;
      if (!tx.commit()) return;
      db.checkpoint();
    }
    if (stop(hooks, "stickers_flag")) return;
    store.setValue("sticker_done_import", true);
  }
}

}  // namespace core
