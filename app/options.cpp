/*
 * Turns the argument list into an Options value in one pass from left to right, checking each
 * value as it is read, so later code gets values that already parsed. The first bad argument ends
 * the pass with a UsageError, which main prints with the usage text before leaving with code 2.
 * Repeating an option replaces its earlier value, but a second link is an error.
 */
#include "app/options.h"

#include <charconv>
#include <ctime>

#include "engine/device/clock.h"

namespace app {

namespace {

constexpr size_t kMaxLinkBytes = 2048;
// A new build name also has to go into the usage text and the --build error message, which spell
// the list out.
const char* const kBuilds[] = {"generic", "android", "ios", "mac", "kindle", "win32"};

// Accepts a number only if it fills the whole string and lies within lo to hi, both included;
// empty, overflowing or trailing text fails. On failure `out` is left untouched.
bool parseInt(const std::string& s, long long lo, long long hi, long long* out) {
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

}  // namespace

bool isKnownBuild(const std::string& build) {
  for (const char* b : kBuilds)
    if (build == b) return true;
  return false;
}

const char* usageText() {
  return "usage: pellux [--documents DIR] [--assets DIR] [--size WxH]\n"
         "              [--build generic|android|ios|mac|kindle|win32] [--headless]\n"
         "              [--seed N] [--now \"YYYY-MM-DD HH:MM:SS\"] [--script FILE]\n"
         "              [--classroom-log FILE] [LINK]\n";
}

Options parseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop does not read it again as an option. `a` was bound
    // before the move and still names the option. The next argument is taken as it stands, even if
    // it starts with a dash.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument later on still wins over the help text.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--documents") {
      o.documents = value();
      if (o.documents.empty()) throw UsageError("--documents needs a folder");
    } else if (a == "--assets") {
      o.assets = value();
      if (o.assets.empty()) throw UsageError("--assets needs a folder");
    } else if (a == "--size") {
      const std::string& v = value();
      size_t x = v.find('x');
      long long w = 0, h = 0;
      // "1200x800" splits at the first x into 1200 and 800; "1200x" fails because the second half
      // is empty, and "1200x800x2" because "800x2" is not all number.
      if (x == std::string::npos || !parseInt(v.substr(0, x), 200, 16384, &w) ||
          !parseInt(v.substr(x + 1), 200, 16384, &h))
        throw UsageError("--size wants WIDTHxHEIGHT in pixels (200 to 16384), not \"" + v + "\"");
      o.width = int(w);
      o.height = int(h);
    } else if (a == "--build") {
      o.build = value();
      if (!isKnownBuild(o.build))
        throw UsageError("--build must be generic, android, ios, mac, kindle or win32, not \"" + o.build + "\"");
    } else if (a == "--seed") {
      const std::string& v = value();
      unsigned long long s = 0;
      // Parsing into an unsigned type refuses a minus sign, so "-1" is an error and does not wrap
      // round.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
      if (v.empty() || ec != std::errc() || p != v.data() + v.size())
        throw UsageError("--seed wants a whole number, not \"" + v + "\"");
      o.seed = s;
    } else if (a == "--now") {
      const std::string& v = value();
      std::time_t t;
      // Only the text is kept. main parses it again without looking at the result, so it depends
      // on this check.
      if (!eng::FixedClock::parse(v, &t))
        throw UsageError("--now wants \"YYYY-MM-DD HH:MM:SS\", not \"" + v + "\"");
      o.now = v;
    } else if (a == "--script") {
      o.script = value();
      if (o.script.empty()) throw UsageError("--script needs a file");
    } else if (a == "--classroom-log") {
      o.classroomLog = value();
      if (o.classroomLog.empty()) throw UsageError("--classroom-log needs a file");
    } else if (a.rfind("-", 0) == 0) {
      throw UsageError("unknown option \"" + a + "\"");
    } else if (!o.link.empty()) {
      throw UsageError("only one link may be given, not also \"" + a + "\"");
    } else if (a.empty() || a.size() > kMaxLinkBytes) {
      throw UsageError("a link must have 1 to " + std::to_string(kMaxLinkBytes) + " bytes");
    } else {
      o.link = a;
    }
  }
  return o;
}

}  // namespace app
