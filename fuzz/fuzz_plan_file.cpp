// The lesson-plan file: every line read names a supported game with a count of 1 to 99, the file
// written from them reads back the same, and replaying them keeps counts in range.
#include <cstdint>
#include <string>

#include "core/lesson.h"
#include "core/stats.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto lines = core::lesson::parsePlanFile(text);
  size_t breaks = 0;
  for (char c : text) breaks += c == '\n' || c == '\r';
  FUZZ_CHECK(lines.size() <= breaks + 1);
  for (const auto& l : lines) {
    FUZZ_CHECK(core::isLessonId(l.what));
    FUZZ_CHECK(l.count >= 1 && l.count <= core::lesson::kMaxCount);
  }
  FUZZ_CHECK(core::lesson::parsePlanFile(core::lesson::formatPlanFile(lines)) == lines);
  auto cards = core::lesson::replayLines(lines);
  FUZZ_CHECK(cards.size() <= lines.size());
  for (size_t i = 0; i < cards.size(); ++i) {
    FUZZ_CHECK(cards[i].count >= 1 && cards[i].count <= core::lesson::kMaxCount);
    if (i) FUZZ_CHECK(cards[i].what != cards[i - 1].what);  // neighbours of one game merge
  }
  return 0;
}
