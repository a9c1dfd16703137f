#pragma once
// Wall-clock time and randomness, injectable so that tests are deterministic.
#include <cstdint>
#include <ctime>
#include <memory>
#include <random>
#include <string>

namespace eng {

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::time_t now() const = 0;
  virtual std::tm local(std::time_t t) const = 0;
  virtual double monotonicMs() const = 0;  // for pacing the real-time loop
};

class SystemClock : public WallClock {
 public:
  std::time_t now() const override;
  std::tm local(std::time_t t) const override;
  double monotonicMs() const override;
};

// A settable clock in UTC (tests, --now): local() is UTC so results do not depend on the machine.
class FixedClock : public WallClock {
 public:
  explicit FixedClock(std::time_t t) : t_(t) {}
  void set(std::time_t t) { t_ = t; }
  void advance(std::time_t seconds) { t_ += seconds; }
  std::time_t now() const override { return t_; }
  std::tm local(std::time_t t) const override;
  double monotonicMs() const override { return double(t_) * 1000.0; }
  // "YYYY-MM-DD HH:MM:SS" in UTC; false when malformed.
  static bool parse(const std::string& s, std::time_t* out);

 private:
  std::time_t t_;
};

class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  int range(int lo, int hi);  // inclusive
  double unit();              // [0, 1)
  std::mt19937_64& generator() { return gen_; }

 private:
  std::mt19937_64 gen_;
};

}  // namespace eng
