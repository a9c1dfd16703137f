// splitText against a plain reference: the pieces between the separators, less an empty first
// piece at the very start and an empty last piece at the very end.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/core.h"
#include "fuzz/fuzz_check.h"

namespace {
std::vector<std::string> pieces(std::string_view text, std::string_view sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte gives the separator's length (0 to 3); its bytes follow; the rest is the text.
  size_t sepLen = std::min<size_t>(data[0] % 4, size - 1);
  std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string_view sep = all.substr(0, sepLen), text = all.substr(sepLen);

  auto fields = core::splitText(text, sep);
  if (sep.empty()) {
    FUZZ_CHECK(fields.size() == (text.empty() ? 0u : 1u));
    if (!text.empty()) FUZZ_CHECK(fields[0] == text);
    return 0;
  }
  auto want = pieces(text, sep);
  // The whole text is the pieces joined by the separator.
  std::string joined;
  for (size_t i = 0; i < want.size(); ++i) joined += (i ? std::string(sep) : "") + want[i];
  FUZZ_CHECK(joined == text);
  if (!want.empty() && want.front().empty()) want.erase(want.begin());
  if (!want.empty() && want.back().empty()) want.pop_back();
  FUZZ_CHECK(fields == want);
  for (const auto& f : fields) FUZZ_CHECK(f.find(sep) == std::string::npos);
  return 0;
}
