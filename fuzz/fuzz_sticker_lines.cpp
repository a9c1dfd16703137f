// The older sticker files of the first-run import, of arbitrary bytes (learner 3's file, and the
// single older file that goes to learner 1). Every row stored comes from one good line, in file
// order, with a trimmed name, whole-number x and y and a sprite flag of 0 or 1; a second start
// imports nothing more; the older file is never changed.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/import.h"
#include "core/log.h"
#include "core/stats.h"
#include "engine/device/clock.h"
#include "fuzz/fuzz_check.h"

namespace {
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Expected {
  std::string name;
  int64_t x, y, sprite;
};

// The rows the import should make of these lines.
std::vector<Expected> expected(const std::vector<std::string>& lines) {
  std::vector<Expected> out;
  for (const auto& line : lines) {
    auto f = core::splitText(line, ",");
    if (f.size() < 3) continue;
    std::string name(core::trim(f[0]));
    auto x = core::parseDecimal(f[1]), y = core::parseDecimal(f[2]);
    if (name.empty() || !x || !y) continue;
    auto rx = core::roundHalfUp(*x), ry = core::roundHalfUp(*y);
    if (!rx || !ry) continue;
    out.push_back({name, *rx, *ry, f.size() >= 4 && core::trim(f[3]) == "true" ? 1 : 0});
  }
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (core::setLogSink([](const std::string&) {}), true);
  (void)quiet;
  if (size > 200000) return 0;
  fuzz::emptyScratch();
  const std::string dir = fuzz::scratch();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(dir + "/stickers_3.txt", std::ios::binary) << bytes;
  std::ofstream(dir + "/stickers.txt", std::ios::binary) << bytes;

  eng::FixedClock clock(1715342400);
  auto lines = core::readLines(dir + "/stickers_3.txt", core::kImportMaxLines, core::kImportMaxLineBytes);
  FUZZ_CHECK(lines);
  for (const auto& l : *lines) {
    FUZZ_CHECK(l.find('\n') == std::string::npos);
    FUZZ_CHECK(l.size() <= core::kImportMaxLineBytes);
  }
  const auto want = expected(*lines);
  {
    core::KeyStore store(dir);
    core::StatsDb db(dir, clock);
    core::importOlderData(store, db, {"addsub"});
    auto rows = db.getStickers(3);
    FUZZ_CHECK(rows.size() == want.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      FUZZ_CHECK(rows[i].image == want[i].name);
      FUZZ_CHECK(rows[i].x == std::to_string(want[i].x));
      FUZZ_CHECK(rows[i].y == want[i].y);
      FUZZ_CHECK(rows[i].sprite == want[i].sprite);
    }
    // Learner 1 got the older single file's lines, and through them the same rows.
    auto one = db.getStickers(1);
    FUZZ_CHECK(one.size() == want.size());
    FUZZ_CHECK(slurp(dir + "/stickers_3.txt") == bytes);
    FUZZ_CHECK(store.getValue("profile_name_1", "").text() == "Student");
  }
  {
    core::KeyStore store(dir);
    core::StatsDb db(dir, clock);
    core::importOlderData(store, db, {"addsub"});
    FUZZ_CHECK(db.getStickers(3).size() == want.size());
    FUZZ_CHECK(db.getStickers(1).size() == want.size());
  }
  return 0;
}
