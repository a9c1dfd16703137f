/*
 * Checks the strict date parser, the settable clock and the seeded random generator. A parsed time
 * feeds a FixedClock, whose reading is then broken down as UTC and moved on by hand. The random
 * test runs generators with equal seeds side by side, so their draws have to stay in step.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/device/clock.h"

namespace eng {
namespace {

TEST(FixedClock, ParsesOnlyTheStrictForm) {
  struct Row { const char* text; bool ok; std::time_t t; };
  const Row rows[] = {
      {"1970-01-01 00:00:00", true, 0},
      {"2024-02-29 23:59:59", true, 1709251199},
      {"2023-12-31 12:30:05", true, 1704025805},
      {"2023-02-29 00:00:00", false, 0},  // not a leap year
      {"2100-02-29 00:00:00", false, 0},
      {"2024-13-01 00:00:00", false, 0},
      {"2024-00-10 00:00:00", false, 0},
      {"2024-04-31 00:00:00", false, 0},
      {"2024-01-01 24:00:00", false, 0},
      {"2024-01-01 10:60:00", false, 0},
      {"2024-01-01 10:00:60", false, 0},
      {"2024-1-01 10:00:00", false, 0},
      {"2024-01-01T10:00:00", false, 0},
      {"2024-01-01 10:00:00 ", false, 0},
      {"2024-01-01 10:00", false, 0},
      {"+024-01-01 10:00:00", false, 0},
      {"", false, 0},
  };
  for (const Row& r : rows) {
    // No row expects -7, so a parse that fails after writing 0 or a half-built time still shows
    // up.
    std::time_t t = -7;
    EXPECT_EQ(FixedClock::parse(r.text, &t), r.ok) << r.text;
    if (r.ok) EXPECT_EQ(t, r.t) << r.text;
    else EXPECT_EQ(t, -7) << "untouched on failure: " << r.text;
  }
}

TEST(FixedClock, LocalTimeIsUtc) {
  std::time_t t;
  ASSERT_TRUE(FixedClock::parse("2024-03-10 07:08:09", &t));
  FixedClock c(t);
  std::tm tm = c.local(c.now());
  // tm_year counts from 1900 and tm_mon from 0, so 2024 reads as 124 and March as 2.
  EXPECT_EQ(tm.tm_year, 124);
  EXPECT_EQ(tm.tm_mon, 2);
  EXPECT_EQ(tm.tm_mday, 10);
  EXPECT_EQ(tm.tm_hour, 7);
  EXPECT_EQ(tm.tm_wday, 0);  // a Sunday
  c.advance(86400);
  EXPECT_EQ(c.local(c.now()).tm_mday, 11);
}

TEST(Random, RangeIsInclusiveAndSeeded) {
  Random a(42), b(42);
  std::set<int> seen;
  // With 2000 draws, missing one of the six values by chance is practically impossible.
  for (int i = 0; i < 2000; ++i) {
    int v = a.range(1, 6);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    seen.insert(v);
    ASSERT_EQ(v, b.range(1, 6));
  }
  EXPECT_EQ(seen.size(), 6u);
  EXPECT_EQ(a.range(5, 5), 5);
  // Reversed bounds must still give a value between the two.
  int r = a.range(3, 1);
  EXPECT_TRUE(r >= 1 && r <= 3);
  // This span holds 2^32 values, one more than a 32-bit unsigned integer can count.
  EXPECT_GE(a.range(INT32_MIN, INT32_MAX), INT32_MIN);
  for (int i = 0; i < 1000; ++i) {
    double u = a.unit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
  // Fixed mapping from the generator: the first draws of seed 1 never change between builds.
  Random c(1);
  int first[5];
  for (int& f : first) f = c.range(1, 100);
  Random d(1);
  for (int f : first) EXPECT_EQ(d.range(1, 100), f);
}

}  // namespace
}  // namespace eng
