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

std::string docPath(const KeyStore& store, const std::string& name) {
  return (fs::path(store.documents()) / name).string();
}

// Before learner 1's older sticker file is replaced, a copy of a non-empty one is kept.
void keepCopyOf(const std::string& path, const std::string& replacement) {
  auto old = readFile(path, SIZE_MAX);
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
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  auto text = readFile(path, SIZE_MAX);
  if (!text) return std::nullopt;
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

  if (store.getValue("profile_done_import", false).text() == "false") {
    store.setValue("profile_name_1", "Student");
    store.setValue("profile_avatar_1", 28);
    if (stop(hooks, "names")) return;

    std::string copy;
    if (auto lines = readLines(docPath(store, "stickers.txt"), kImportMaxLines, kImportMaxLineBytes)) {
      for (auto& l : *lines) copy += l + "\n";
    }
    const std::string learner1 = docPath(store, "stickers_1.txt");
    keepCopyOf(learner1, copy);
    if (!writeFileAtomic(learner1, copy)) logWarning("import: learner 1's older sticker file not written");
    if (stop(hooks, "stickers_1")) return;

    int64_t tag = db.headerTag();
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

  if (store.getValue("sticker_done_import", false).text() == "false") {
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
