// A key file of arbitrary bytes: reading never changes the file, gives its text without the
// trailing CR/LF (or the default for an over-large file), and the number and switch readers stay
// within what they promise. A write of what was read reads back the same after a restart.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "core/file_handler.h"
#include "core/log.h"
#include "fuzz/fuzz_check.h"

namespace {
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void spill(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (core::setLogSink([](const std::string&) {}), true);
  (void)quiet;
  fuzz::emptyScratch();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string dir = fuzz::scratch();

  core::KeyStore store(dir);
  const std::string path = store.pathOf("exp_3");
  spill(path, bytes);

  core::Value v = store.getValue("exp_3", 10);
  FUZZ_CHECK(slurp(path) == bytes);  // a read never rewrites or truncates
  if (bytes.size() > core::KeyStore::kMaxFileBytes) {
    FUZZ_CHECK(v == core::Value(10));
  } else {
    std::string want = bytes;
    while (!want.empty() && (want.back() == '\n' || want.back() == '\r')) want.pop_back();
    FUZZ_CHECK(v.text() == want);
    FUZZ_CHECK(v.isBool() == (want == "true" || want == "false"));
  }

  // The readers of the same bytes through fresh stores (each reads the file once).
  {
    core::KeyStore s(dir);
    int n = s.getInt("exp_3", 7, 0, 34);
    FUZZ_CHECK(n == 7 || (n >= 0 && n <= 34));
    core::KeyStore c(dir);
    int k = c.getInt("exp_3", 7, 1, 6, core::OutOfRange::Clamp);
    FUZZ_CHECK(k >= 1 && k <= 6 || k == 7);
    core::KeyStore w(dir);
    bool on = w.getSwitch("exp_3", true);
    FUZZ_CHECK(on == (v.text() != "false"));
    FUZZ_CHECK(slurp(path) == bytes);
  }

  // What was read, stored again, reads back the same after a restart.
  if (store.setValue("profile_name_2", v)) {
    core::KeyStore again(dir);
    FUZZ_CHECK(again.getValue("profile_name_2", "NA_TBD") == v);
  }
  return 0;
}
