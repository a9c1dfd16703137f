#pragma once
// The once-per-installation import of an earlier version's data: learner 1's name, the older
// single sticker file, the per-game counters (as statistics rows dated yesterday) and the older
// per-learner sticker files (as sticker rows).
//
// Each import's rows go in in one transaction, which also marks them in the database header; its
// flag key is stored after the commit. A stop at any point (a crash) therefore never doubles rows:
// the next run either redoes the whole import or finds it committed and only stores the flag.
#include <functional>
#include <string>
#include <vector>

#include "core/file_handler.h"
#include "core/stats.h"

namespace core {

struct ImportHooks {
  // Tests: asked at each step ("names", "stickers_1", "row", "counters_commit", "counters_flag",
  // "learner", "stickers_commit", "stickers_flag"); true stops the import there, as a crash would.
  std::function<bool(const std::string& step)> stopAt;
};

// The older sticker files are read up to these limits; longer lines and further lines are skipped.
inline constexpr size_t kImportMaxLines = 10000;
inline constexpr size_t kImportMaxLineBytes = 4096;
// Larger older files are not read at all.
inline constexpr size_t kImportMaxFileBytes = 4 * 1024 * 1024;

void importOlderData(KeyStore& store, StatsDb& db, const std::vector<std::string>& sceneNames,
                     const ImportHooks* hooks = nullptr);

// The lines of a text file as the import reads them: split at LF, a trailing CR removed, a UTF-8
// byte-order mark dropped from the first line. Missing file: nullopt.
std::optional<std::vector<std::string>> readLines(const std::string& path, size_t maxLines, size_t maxLineBytes);

}  // namespace core
