// The version rule: the first four characters read as a number, else 0. The result is finite, at
// most 9999, and equals the plain C-locale reading of those characters when they are digits with
// at most one point.
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/config.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double v = app::platformVersionNumber(text);
  FUZZ_CHECK(std::isfinite(v) && v >= 0 && v <= 9999);
  const std::string head = text.substr(0, 4);
  int dots = 0, digits = 0, other = 0;
  for (char c : head) (c == '.' ? dots : (c >= '0' && c <= '9') ? digits : other)++;
  if (other || dots > 1 || digits == 0) {
    FUZZ_CHECK(v == 0);
  } else {
    FUZZ_CHECK(v == std::strtod(head.c_str(), nullptr));
  }
  // Only the first four characters count.
  FUZZ_CHECK(app::platformVersionNumber(head + "9.9") == v || head.size() < 4);
  return 0;
}
