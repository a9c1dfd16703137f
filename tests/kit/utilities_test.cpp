/*
 * Tests helpers shared by the games: shuffling, drawing distinct numbers, measuring distance and
 * counting answers. The random helpers are compared with loops written out here that start from
 * the same seed, which fixes the results and also how many draws are used. The statistics tests
 * write through core::Services to an SQLite file: statsAdd gets only a game and a word, takes the
 * learner from the global profile id, and the rows are then read back by a separate query.
 */
#include "kit/utilities.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/log.h"
#include "core/profile.h"
#include "core/services.h"
#include "engine/device/clock.h"
#include "kit_fixture.h"

namespace {

// ---- Shuffle ------------------------------------------------------------------------------------

std::vector<int> oneToN(int n) {
  std::vector<int> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 1);
  return v;
}

// The walk written out by hand: i from n down to 2, j from 1 to i, swap i and j.
std::vector<int> byHand(std::vector<int> v, uint64_t seed) {
  eng::Random r(seed);
  for (int i = int(v.size()); i >= 2; --i) {
    // Both bounds are included, so j may equal i and leave the entry where it is. Without that
    // choice some orders, the unchanged one among them, could never come out.
    int j = r.range(1, i);
    std::swap(v[size_t(i - 1)], v[size_t(j - 1)]);
  }
  return v;
}

TEST(Shuffle, FollowsTheFixedWalkForEverySeed) {
  // Comparing whole results for fixed seeds pins down the direction of the walk and the bounds of
  // each draw. Another equally fair shuffle would fail here.
  for (uint64_t seed : {1ull, 2ull, 42ull, 123456789ull}) {
    for (int n : {2, 3, 5, 10, 52}) {
      auto v = oneToN(n);
      eng::Random r(seed);
      zarn::shuffle(v, r);
      EXPECT_EQ(v, byHand(oneToN(n), seed)) << "seed " << seed << ", " << n << " entries";
    }
  }
}

TEST(Shuffle, SameSeedSameOrderAndTheDrawsUsedAreOnePerStep) {
  auto a = oneToN(20), b = oneToN(20);
  eng::Random ra(7), rb(7);
  zarn::shuffle(a, ra);
  zarn::shuffle(b, rb);
  EXPECT_EQ(a, b);
  // 19 draws, whatever they were: both generators stand at the same place.
  EXPECT_EQ(ra.range(1, 1000000), rb.range(1, 1000000));
  eng::Random fresh(7);
  // These are the 19 draws that shuffling 20 entries should use. One more or one less inside
  // shuffle would leave the two generators at different places in their sequence.
  for (int i = 20; i >= 2; --i) fresh.range(1, i);
  eng::Random again(7);
  auto c = oneToN(20);
  zarn::shuffle(c, again);
  EXPECT_EQ(again.range(1, 1000000), fresh.range(1, 1000000));
}

TEST(Shuffle, KeepsTheEntriesAndReachesEveryPlace) {
  // One generator serves all the rounds, since a fresh one with the same seed would repeat a
  // single order. With 400 rounds each entry should reach each of the five places about 80 times.
  eng::Random r(99);
  std::array<std::set<int>, 5> seenAt;  // which entries each place took
  std::set<size_t> firstWentTo;
  for (int round = 0; round < 400; ++round) {
    auto v = oneToN(5);
    zarn::shuffle(v, r);
    auto sorted = v;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, oneToN(5)) << "a permutation";
    for (size_t k = 0; k < 5; ++k) seenAt[k].insert(v[k]);
    firstWentTo.insert(size_t(std::find(v.begin(), v.end(), 1) - v.begin()));
  }
  EXPECT_EQ(firstWentTo.size(), 5u) << "the first entry can end anywhere";
  EXPECT_EQ(seenAt[4].size(), 5u) << "the last place takes any entry";
}

TEST(Shuffle, ShortListsStayAndDrawNothing) {
  // The second generator gets the same seed and is never handed to shuffle, so equal next numbers
  // show that nothing was drawn.
  eng::Random r(5), untouched(5);
  std::vector<int> empty;
  std::vector<std::string> one = {"only"};
  zarn::shuffle(empty, r);
  zarn::shuffle(one, r);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(one, std::vector<std::string>{"only"});
  EXPECT_EQ(r.range(1, 1000000), untouched.range(1, 1000000));
}

TEST(Shuffle, WorksOnOtherContainersAndTypes) {
  eng::Random r(3);
  std::array<std::string, 4> a = {"a", "b", "c", "d"};
  zarn::shuffle(a, r);
  std::multiset<std::string> got(a.begin(), a.end());
  EXPECT_EQ(got, (std::multiset<std::string>{"a", "b", "c", "d"}));
  // std::vector<bool> hands out proxy objects instead of bool references, so an ordinary swap of
  // two references does not work on it. The single true must survive the moves.
  std::vector<bool> flags = {true, false, false, false};
  zarn::shuffle(flags, r);
  EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 1);
}

TEST(Shuffle, NoListRaisesTheContractError) {
  // The form that takes a pointer reports null by an exception, before a generator is needed. The
  // exact message is part of what is checked.
  std::vector<int>* none = nullptr;
  try {
    zarn::shuffle(none);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "shuffleTable() expected a table, got nil");
  }
}

class ShuffleOnEngine : public kittest::KitTest {};

TEST_F(ShuffleOnEngine, UsesTheEnginesGeneratorByDefault) {
  // The copy has to be taken before the first shuffle, which moves the engine's generator on. Both
  // shuffles then start from the same state and must agree.
  eng::Random copy = engine().random();
  auto v = oneToN(8), w = oneToN(8);
  zarn::shuffle(v);
  zarn::shuffle(w, copy);
  EXPECT_EQ(v, w);
}

// ---- Unique numbers -----------------------------------------------------------------------------

struct UniqueCase {
  // Both min and max belong to the range.
  int min, max, count;
  std::vector<int> exclusions;
  size_t expect;  // how many come back
};

class UniqueNumbers : public ::testing::TestWithParam<UniqueCase> {
 protected:
  void SetUp() override {
    // setLogSink returns the sink it replaces, which is kept so that TearDown can put it back.
    prev = core::setLogSink([this](const std::string& l) { logs.push_back(l); });
  }
  // The lambda captures this fixture, so it must not stay installed after the fixture is gone.
  void TearDown() override { core::setLogSink(prev); }
  core::LogSink prev;
  std::vector<std::string> logs;
};

TEST_P(UniqueNumbers, DistinctWithinTheRangeAndOutsideTheExclusions) {
  const UniqueCase& c = GetParam();
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    eng::Random r(seed);
    auto got = zarn::getUniqueNumbers(r, c.min, c.max, c.count, c.exclusions);
    // The size must be exact for each seed, also when fewer numbers exist than were asked for; the
    // later loop then checks each number against range and exclusions.
    ASSERT_EQ(got.size(), c.expect) << "seed " << seed;
    std::set<int> distinct(got.begin(), got.end());
    EXPECT_EQ(distinct.size(), got.size()) << "no two equal";
    for (int n : got) {
      EXPECT_GE(n, c.min);
      EXPECT_LE(n, c.max);
      EXPECT_EQ(std::count(c.exclusions.begin(), c.exclusions.end(), n), 0) << n << " is excluded";
    }
  }
  // A warning is due when too few numbers are free, as in 2 to 3 with three wanted, or when min
  // lies above max. A count of 0 or less is met by an empty list and stays silent. The log gathers
  // lines from all 50 seeds, so the quiet cases must not log even once.
  const bool short_ = c.count > 0 && c.min <= c.max && c.expect < size_t(c.count);
  EXPECT_EQ(!logs.empty(), short_ || (c.count > 0 && c.min > c.max)) << "a warning only when the ask cannot be met";
}

// Exclusions count once, and only inside the range. From -3 to 3 there are seven numbers and only
// 0 is really excluded, which leaves six for the four wanted; subtracting all four entries would
// leave three and wrongly shorten the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, UniqueNumbers,
    ::testing::Values(UniqueCase{2, 12, 3, {5}, 3},             // the add-and-subtract draw
                      UniqueCase{2, 20, 3, {10}, 3},            //
                      UniqueCase{1, 5, 5, {}, 5},               // the whole range
                      UniqueCase{1, 6, 5, {3}, 5},              // all but the exclusion
                      UniqueCase{-3, 3, 4, {0, 0, 99, -99}, 4},  // exclusions repeated or outside the range
                      UniqueCase{7, 7, 1, {}, 1},               //
                      UniqueCase{2, 3, 3, {}, 2},               // more than the range holds
                      UniqueCase{1, 4, 4, {1, 2, 3, 4}, 0},     // nothing free
                      UniqueCase{1, 10, 0, {}, 0},              //
                      UniqueCase{1, 10, -2, {}, 0},             //
                      UniqueCase{10, 1, 2, {}, 0}));            // an empty range

TEST(UniqueNumbersDraw, InTheOrderDrawnWithRedrawsThrownAway) {
  // By hand: draw, throw away hits on exclusions or numbers taken, keep the rest in order.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    // Both generators have to make the same draws, the rejected ones included. Picking from a list
    // of free numbers would give valid results and still fail here.
    eng::Random r(seed), hand(seed);
    auto got = zarn::getUniqueNumbers(r, 2, 12, 3, {5});
    std::vector<int> want;
    while (want.size() < 3) {
      int n = hand.range(2, 12);
      if (n == 5 || std::count(want.begin(), want.end(), n)) continue;
      want.push_back(n);
    }
    EXPECT_EQ(got, want) << "seed " << seed;
  }
}

TEST(UniqueNumbersDraw, EveryNumberOfTheRangeCanComeFirst) {
  eng::Random r(11);
  std::set<int> first;
  // Ten numbers are free once 5 is excluded, so 500 rounds give each about 50 chances to come
  // first.
  for (int i = 0; i < 500; ++i) first.insert(zarn::getUniqueNumbers(r, 2, 12, 3, {5}).front());
  EXPECT_EQ(first, (std::set<int>{2, 3, 4, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(UniqueNumbersDraw, ANearlyFullWideRangeEndsInBoundedDraws) {
  // 1..20000 with all but three excluded: plain redraws would take tens of thousands of tries
  // per number; the bound hands over to the smallest free number.
  std::vector<int> excl;
  for (int i = 1; i <= 20000; ++i)
    if (i != 17 && i != 9000 && i != 19999) excl.push_back(i);
  eng::Random r(4);
  auto got = zarn::getUniqueNumbers(r, 1, 20000, 3, excl);
  // All three free numbers must come back; sorting leaves their order open.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<int>{17, 9000, 19999}));
}

// The range holds 2^32 numbers, so max - min + 1 does not fit an int, and its size has to be
// worked out in a wider type.
TEST(UniqueNumbersDraw, TheWholeIntRangeDoesNotOverflow) {
  eng::Random r(8);
  auto got = zarn::getUniqueNumbers(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 4, {});
  EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), 4u);
}

// ---- Distance -----------------------------------------------------------------------------------

TEST(DistanceBetween, StraightLine) {
  struct Case {
    float x1, y1, x2, y2, d;
  };
  // The cases cover both directions of one line, two equal points and negative steps: from (100,
  // 200) to (106, 192) is 6 and -8, so the distance is 10.
  for (const Case& c : {Case{0, 0, 3, 4, 5}, Case{3, 4, 0, 0, 5}, Case{-1, -1, -1, -1, 0}, Case{10, 0, -10, 0, 20},
                        Case{1, 2, 2, 3, std::sqrt(2.f)}, Case{100, 200, 106, 192, 10}})
    EXPECT_FLOAT_EQ(zarn::distanceBetween(c.x1, c.y1, c.x2, c.y2), c.d) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

// ---- Statistics shortcut ------------------------------------------------------------------------

struct Row {
  std::string lesson;
  int64_t right, wrong, minutes;
  // The defaulted comparison covers all four fields and lets EXPECT_EQ compare whole vectors of
  // rows.
  bool operator==(const Row&) const = default;
};
// GoogleTest finds this function by the type of its argument and uses it to print rows in failure
// messages.
void PrintTo(const Row& r, std::ostream* os) {
  *os << "(" << r.lesson << " right " << r.right << " wrong " << r.wrong << " min " << r.minutes << ")";
}

struct StatsCase {
  // The title becomes part of the test's name, so it has to be unique in the table and free of
  // spaces and punctuation.
  const char* title;
  std::vector<std::pair<const char*, const char*>> calls;  // (game, what)
  std::vector<Row> rows;                                   // in insertion order
};

// The rule under test: "played" opens a new row with 1 in min_played, and "correct" or "wrong"
// then adds to the newest row of that visit.
class StatsAdd : public kittest::KitTest, public ::testing::WithParamInterface<StatsCase> {
 protected:
  StatsAdd() {
    core::profile::currentId = 1;
    services = std::make_unique<core::Services>(h->documents(), h->clock());
  }
  // The services are closed before the base fixture goes, as their folder and clock come from its
  // h. The id is global, so it is put back for the tests that follow.
  ~StatsAdd() override {
    services.reset();
    core::profile::currentId = 1;
  }
  std::vector<Row> rows(int uid) {
    std::vector<Row> out;
    sqlite3_stmt* s = nullptr;
    // The column name right is quoted because it is an SQL keyword. Ordering by id gives the rows
    // in the order they were added, as the tables expect.
    sqlite3_prepare_v2(services->stats().handle(),
                       "SELECT lesson, \"right\", wrong, min_played FROM stats WHERE uid = ? ORDER BY id", -1, &s,
                       nullptr);
    sqlite3_bind_int(s, 1, uid);
    // Text from sqlite3_column_text is valid only until the next step, so each row is copied into
    // a std::string at once. Columns count from 0, while the bound parameter above counts from 1.
    while (sqlite3_step(s) == SQLITE_ROW)
      out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_int64(s, 1),
                     sqlite3_column_int64(s, 2), sqlite3_column_int64(s, 3)});
    // The connection belongs to the services, and a statement left open would stop it from closing
    // properly.
    sqlite3_finalize(s);
    return out;
  }
  std::unique_ptr<core::Services> services;
};

TEST_P(StatsAdd, RowsAfterTheCalls) {
  for (const auto& [game, what] : GetParam().calls) zarn::statsAdd(game, what);
  EXPECT_EQ(rows(1), GetParam().rows);
  EXPECT_TRUE(rows(2).empty()) << "only the current learner's rows";
}

// In EachVisitItsOwnRow the first answer goes to row one, the second "played" opens row two, and
// both wrong answers land there. Words must match exactly, so "Correct" and "right" add nothing.
// Answers with no visit before them are dropped rather than given a row.
INSTANTIATE_TEST_SUITE_P(
    Calls, StatsAdd,
    ::testing::Values(
        StatsCase{"OneVisit",
                  {{"addsub", "played"}, {"addsub", "correct"}, {"addsub", "correct"}, {"addsub", "wrong"}},
                  {{"addsub", 2, 1, 1}}},
        StatsCase{"PlayedOnly", {{"compare", "played"}}, {{"compare", 0, 0, 1}}},
        StatsCase{"EachVisitItsOwnRow",
                  {{"addsub", "played"}, {"addsub", "correct"}, {"addsub", "played"}, {"addsub", "wrong"},
                   {"addsub", "wrong"}},
                  {{"addsub", 1, 0, 1}, {"addsub", 0, 2, 1}}},
        StatsCase{"OtherWordsCountNothing",
                  {{"spelling", "played"}, {"spelling", "Correct"}, {"spelling", "right"}, {"spelling", ""},
                   {"spelling", "wrong"}},
                  {{"spelling", 0, 1, 1}}},
        StatsCase{"AnswersWithoutAVisitAddNoRow", {{"bingo", "correct"}, {"bingo", "wrong"}}, {}}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(StatsAdd, FollowsTheCurrentLearner) {
  zarn::statsAdd("sight", "played");
  zarn::statsAdd("sight", "correct");
  // The learner changes while the services stay open, so statsAdd has to read the id at each call
  // and must not add learner 2's answer to learner 1's open row.
  core::profile::currentId = 2;
  zarn::statsAdd("sight", "played");
  zarn::statsAdd("sight", "wrong");
  EXPECT_EQ(rows(1), (std::vector<Row>{{"sight", 1, 0, 1}}));
  EXPECT_EQ(rows(2), (std::vector<Row>{{"sight", 0, 1, 1}}));
}

// Another copy of the app holds data.db's write lock: the game's calls return at once, and every
// count lands once the lock goes (the retry runs on the engine's timers).
TEST_F(StatsAdd, ALockElsewhereDelaysTheCountsButLosesNone) {
  eng::Scope scope;
  services->attach(h->engine(), &scope);
  sqlite3* other = nullptr;
  sqlite3_open((h->documents() + "/data.db").c_str(), &other);
  // BEGIN IMMEDIATE takes the write lock at once, without changing anything. Reading stays
  // possible, which the check of rows(1) below depends on.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  zarn::statsAdd("addsub", "played");
  // i = 0, 2 and 4 count as correct, 1 and 3 as wrong, hence the 3 and 2 expected at the end.
  for (int i = 0; i < 5; ++i) zarn::statsAdd("addsub", i % 2 ? "wrong" : "correct");
  runFor(3000);
  EXPECT_GT(services->stats().pendingWrites(), 0u);
  EXPECT_TRUE(rows(1).empty()) << "nothing reached the file yet";
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The lock is free now, but the writes land only when a retry comes round, so the clock has to
  // run on before the rows are read.
  runFor(1100);
  EXPECT_EQ(rows(1), (std::vector<Row>{{"addsub", 3, 2, 1}}));
}

}  // namespace
