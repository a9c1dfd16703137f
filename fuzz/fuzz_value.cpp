// Stored key values as numbers: the strict readers never accept what they should refuse, and every
// number they accept survives being written back and read again.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/value.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string_view t = core::trim(text);
  FUZZ_CHECK(t.size() <= text.size());
  FUZZ_CHECK(core::trim(t) == t);

  if (auto n = core::parseWholeNumber(text)) {
    // Written back as the store writes numbers, it reads as the same number.
    const std::string back = core::numberText(double(*n));
    FUZZ_CHECK(core::parseWholeNumber(back) == n);
    FUZZ_CHECK(core::parseDecimal(text) && *core::parseDecimal(text) == double(*n));
  }
  if (auto d = core::parseDecimal(text)) {
    FUZZ_CHECK(std::isfinite(*d));
    const std::string back = core::numberText(*d);
    auto again = core::parseDecimal(back);
    FUZZ_CHECK(again && *again == *d);
  }
  if (core::parseDecimal(text)) {
    // What the readers accept is plain ASCII: no full-width digits, no hex, no "inf".
    for (char c : t) FUZZ_CHECK((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E');
  }

  // readInt of the text and of the number it may hold: a value in range or the default.
  const int lo = size > 0 ? int(data[0] % 7) - 3 : 0, hi = lo + (size > 1 ? int(data[1] % 40) : 10);
  for (auto mode : {core::OutOfRange::Clamp, core::OutOfRange::Default}) {
    int r = core::readInt(core::Value(text), -99, lo, hi, mode);
    FUZZ_CHECK(r == -99 || (r >= lo && r <= hi));
    if (auto d = core::parseDecimal(text)) {
      int rn = core::readInt(core::Value(*d), -99, lo, hi, mode);
      FUZZ_CHECK(rn == -99 || (rn >= lo && rn <= hi));
      // A whole number reads the same from its text and from the number.
      if (core::parseWholeNumber(text)) FUZZ_CHECK(rn == r);
    }
  }

  // The text form of a stored text is the text itself; only "true"/"false" become booleans.
  core::Value v(text);
  FUZZ_CHECK(v.text() == text);
  core::Value n = v.normalized();
  FUZZ_CHECK(n.isBool() == (text == "true" || text == "false"));
  FUZZ_CHECK(n.text() == text);
  return 0;
}
