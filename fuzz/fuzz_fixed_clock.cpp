// FixedClock::parse: what it accepts is exactly the "YYYY-MM-DD HH:MM:SS" text of the time it gives.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/device/clock.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::time_t t = -1;
  if (!eng::FixedClock::parse(text, &t)) return 0;
  FUZZ_CHECK(t >= 0);
  eng::FixedClock clock(t);
  std::tm tm = clock.local(t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  FUZZ_CHECK(text == buf);
  return 0;
}
