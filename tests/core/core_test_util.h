#pragma once
// Shared pieces of the core tests: a fresh documents folder per test, a settable clock whose
// local time follows the TZ variable (so date rules can be checked in real time zones), and a
// one-value query of a database.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/log.h"
#include "engine/device/clock.h"

namespace coretest {

namespace fs = std::filesystem;

class TzClock : public eng::WallClock {
 public:
  explicit TzClock(std::time_t t = 0) : t_(t) {}
  void set(std::time_t t) { t_ = t; }
  void advance(std::time_t s) { t_ += s; }
  std::time_t now() const override { return t_; }
  std::tm local(std::time_t t) const override {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
  }
  double monotonicMs() const override { return double(t_) * 1000; }

  // A local wall time in the current TZ.
  static std::time_t at(int y, int mo, int d, int h, int mi, int s = 0) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_isdst = -1;
    return std::mktime(&t);
  }

 private:
  std::time_t t_;
};

// Sets TZ for the life of the object.
class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTz() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

class DocsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::mt19937_64 rng(std::random_device{}());
    docs = (fs::temp_directory_path() / ("pellux_core_" + std::to_string(rng()))).string();
    fs::create_directories(docs);
    prevSink = core::setLogSink([this](const std::string& l) { logs.push_back(l); });
  }
  void TearDown() override {
    core::setLogSink(prevSink);
    std::error_code ec;
    fs::permissions(docs, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(docs, ec);
  }
  std::string path(const std::string& name) const { return (fs::path(docs) / name).string(); }
  void write(const std::string& name, const std::string& data) const {
    std::ofstream(path(name), std::ios::binary) << data;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const { return fs::exists(path(name)); }
  size_t fileCount() const {
    size_t n = 0;
    for (auto& e : fs::directory_iterator(docs)) n += e.is_regular_file() ? 1 : 0;
    return n;
  }

  std::string docs;
  std::vector<std::string> logs;
  core::LogSink prevSink;
};

// A DocsTest in UTC whose clock starts at a local wall time.
class UtcDocsTest : public DocsTest {
 protected:
  struct Wall {
    int y, mo, d, h, mi;
  };
  explicit UtcDocsTest(Wall start) : start_(start) {}
  void SetUp() override {
    DocsTest::SetUp();
    tz = std::make_unique<ScopedTz>("UTC");
    clock.set(TzClock::at(start_.y, start_.mo, start_.d, start_.h, start_.mi));
  }
  void TearDown() override {
    tz.reset();
    DocsTest::TearDown();
  }

  std::unique_ptr<ScopedTz> tz;
  TzClock clock;

 private:
  Wall start_;
};

// The first column of the first row as text: "<null>" for NULL, "<error>" when there is no row.
inline std::string scalar(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  std::string out = "<error>";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    out = t ? t : "<null>";
  }
  sqlite3_finalize(s);
  return out;
}

}  // namespace coretest
