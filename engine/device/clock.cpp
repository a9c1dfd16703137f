/*
 * Supplies the engine's time and random numbers. The system clock reads the machine's local time
 * and a separate steady timer, while the fixed clock converts in UTC and can be set from a
 * strictly checked text. Random draws integers and fractions from one seeded generator, so the
 * order of calls decides which value each caller gets.
 */
#include "engine/device/clock.h"

#include <chrono>
#include <limits>

namespace eng {

std::time_t SystemClock::now() const { return std::time(nullptr); }

std::tm SystemClock::local(std::time_t t) const {
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

double SystemClock::monotonicMs() const {
  using namespace std::chrono;
  // The steady clock's zero point is arbitrary, so only differences between two readings mean
  // anything; setting the system time does not move them.
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::tm FixedClock::local(std::time_t t) const {
  std::tm out{};
  gmtime_r(&t, &out);
  return out;
}

bool FixedClock::parse(const std::string& s, std::time_t* out) {
  // Exactly "YYYY-MM-DD HH:MM:SS".
  static const char kShape[] = "dddd-dd-dd dd:dd:dd";
  if (s.size() != sizeof kShape - 1) return false;
  // Checking the shape first means num() below meets only digits.
  for (size_t i = 0; i < s.size(); ++i) {
    bool digit = s[i] >= '0' && s[i] <= '9';
    if (kShape[i] == 'd' ? !digit : s[i] != kShape[i]) return false;
  }
  auto num = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - '0');
    return v;
  };
  int year = num(0, 4), mon = num(5, 2), day = num(8, 2), hh = num(11, 2), mm = num(14, 2), ss = num(17, 2);
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1970 || mon < 1 || mon > 12 || hh > 23 || mm > 59 || ss > 59) return false;
  // Checked here because timegm() would quietly turn 30 February into a date in March.
  if (day < 1 || day > kDays[mon - 1] + (mon == 2 && leap ? 1 : 0)) return false;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = mon - 1;
  tm.tm_mday = day;
  tm.tm_hour = hh;
  tm.tm_min = mm;
  tm.tm_sec = ss;
  std::time_t t = timegm(&tm);
  if (t == std::time_t(-1)) return false;
  if (out) *out = t;
  return true;
}

// Own mapping from the generator's output, not std::uniform_int_distribution, whose algorithm
// differs between standard libraries: the same seed gives the same draws on every platform.
int Random::range(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  // 64-bit arithmetic keeps the full int range from overflowing; for 1 to 6 the span is 6.
  uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
  // The limit is a multiple of span. Draws at or above it are thrown away, otherwise the remainder
  // would favour the low values.
  uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % span;
  uint64_t r;
  do r = gen_(); while (r >= limit);
  return int(int64_t(lo) + int64_t(r % span));
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the largest
// result stays below 1.
double Random::unit() { return double(gen_() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace eng
