// Name cutting: at most 13 bytes, valid UTF-8, no control characters, a cut name is kept as it
// is, and what is kept is the typed text's own characters in their order.
#include <cstdint>
#include <string>

#include "core/profile.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string typed(reinterpret_cast<const char*>(data), size);
  const std::string name = core::profile::cutName(typed);
  FUZZ_CHECK(name.size() <= 13);
  FUZZ_CHECK(fuzz::validUtf8(name));
  for (unsigned char c : name) FUZZ_CHECK(c >= 0x20 && c != 0x7F);
  FUZZ_CHECK(core::profile::cutName(name) == name);
  // Kept bytes appear in the typed text in the same order.
  size_t at = 0;
  for (char c : name) {
    at = typed.find(c, at);
    FUZZ_CHECK(at != std::string::npos);
    ++at;
  }
  // Clean text that fits is kept whole.
  if (typed.size() <= 13 && fuzz::validUtf8(typed)) {
    bool clean = true;
    for (unsigned char c : typed) clean = clean && c >= 0x20 && c != 0x7F;
    if (clean) FUZZ_CHECK(name == typed);
  }
  int size13 = core::profile::menuFontSizeFor(name);
  FUZZ_CHECK(size13 == 36 || size13 == 31 || size13 == 29);
  return 0;
}
