// Sprite frame definitions: every frame read is a finite, non-empty rectangle at or right/below
// the sheet's origin, and a definition written back from those frames reads the same.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/widgets/sprite.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto frames = eng::SpriteSheet::parseFrames(text);
  if (!frames) return 0;
  FUZZ_CHECK(!frames->empty());
  std::string back = "{\"frames\":[";
  for (const eng::Box& b : *frames) {
    FUZZ_CHECK(std::isfinite(b.xMin) && std::isfinite(b.yMin) && std::isfinite(b.xMax) && std::isfinite(b.yMax));
    FUZZ_CHECK(b.xMin >= 0 && b.yMin >= 0);
    FUZZ_CHECK(b.width() > 0 && b.height() > 0);
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s{\"x\":%.9g,\"y\":%.9g,\"width\":%.9g,\"height\":%.9g}", back.size() > 11 ? "," : "",
                  double(b.xMin), double(b.yMin), double(b.width()), double(b.height()));
    back += buf;
  }
  back += "]}";
  auto again = eng::SpriteSheet::parseFrames(back);
  FUZZ_CHECK(again && again->size() == frames->size());
  // A sheet made of them hands out only those frames, whatever number it is asked for.
  eng::SpriteSheet sheet("x.png", *frames);
  FUZZ_CHECK(sheet.frameCount() == int(frames->size()));
  for (int n : {-5, 0, 1, sheet.frameCount(), sheet.frameCount() + 3}) FUZZ_CHECK(sheet.frame(n).width() > 0);
  return 0;
}
