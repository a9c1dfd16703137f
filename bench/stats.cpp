// Statistics database timings: recording one answer (goal p99 < 2 ms) and every report figure for
// six learners after three years of daily play, about 100,000 rows (goal < 20 ms).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "bench/results.h"
#include "core/log.h"
#include "core/stats.h"
#include "engine/device/clock.h"

namespace fs = std::filesystem;

namespace {

class UtcClock : public eng::WallClock {
 public:
  std::time_t now() const override { return 1715342400; }  // 2024-05-10 12:00 UTC
  std::tm local(std::time_t t) const override {
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
  }
  double monotonicMs() const override { return 0; }
};

struct Folder {
  std::string path;
  Folder() {
    path = (fs::temp_directory_path() / ("pellux_bench_" + std::to_string(std::random_device{}()))).string();
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void setPercentiles(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.back();
}

// Times each pass of `body` and reports the p50, p99 and max in ms.
template <class F>
void timeEach(benchmark::State& state, F&& body) {
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    body();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  setPercentiles(state, ms);
}

// Three years of daily play for six learners: each day a few visits of several games.
void fill(core::StatsDb& db) {
  std::mt19937 rng(42);
  const auto& ids = core::lessonIds();
  const int64_t today = *core::dayNumber("2024-05-10");
  core::StatsDb::Transaction tx(db);
  for (int uid = 1; uid <= 6; ++uid) {
    for (int64_t d = today - 3 * 365; d <= today; ++d) {
      std::string date = core::dateOfDay(d);
      for (int v = 0; v < 15; ++v) {
        int right = int(rng() % 20), wrong = int(rng() % 6);
        db.init(uid, ids[rng() % ids.size()], date, 1 + int64_t(rng() % 8), right, wrong);
      }
    }
  }
  tx.commit();
  db.checkpoint();
}

// A database of its own folder with the log silenced; `filled`: three years of play.
struct Bench {
  struct Silent {
    Silent() { core::setLogSink([](const std::string&) {}); }
  } silent;
  Folder folder;
  UtcClock clock;
  core::StatsDb db;
  explicit Bench(bool filled = true) : db(folder.path, clock) {
    if (filled) fill(db);
  }
};

void BM_RecordAnswer(benchmark::State& state) {
  Bench b(state.range(0) != 0);
  b.db.startLesson(3, "addsub");
  bool right = false;
  timeEach(state, [&] { b.db.addStat(3, "addsub", (right = !right) ? "correct" : "wrong"); });
  state.counters["rows"] = state.range(0) ? 98610 : 1;
}
BENCHMARK(BM_RecordAnswer)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_StartVisit(benchmark::State& state) {
  Bench b;
  timeEach(state, [&] { b.db.startLesson(2, "spelling"); });
}
BENCHMARK(BM_StartVisit)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Every figure of the progress report, for all six learners. Arg 1: each pass from an empty page
// cache, as the first report after a game is (the checkpointer's write empties the app's cache).
// One untimed pass first: the bulk fill's checkpoint has just written 100 MB, and the pass right
// after it is sometimes twice as slow, for reasons of the machine, not of the figures.
void BM_AllReportFigures(benchmark::State& state) {
  Bench b;
  auto all = [&] {
    for (int uid = 1; uid <= 6; ++uid) benchmark::DoNotOptimize(b.db.buildReport(uid));
  };
  all();
  const bool cold = state.range(0) != 0;
  std::vector<double> ms;
  for (auto _ : state) {
    if (cold) sqlite3_db_release_memory(b.db.handle());
    auto t0 = std::chrono::steady_clock::now();
    all();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  setPercentiles(state, ms);
}
BENCHMARK(BM_AllReportFigures)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);

// The Progress Report opening for one learner (or switching to another in its drop-down).
void BM_OneLearnerReport(benchmark::State& state) {
  Bench b;
  int uid = 0;
  timeEach(state, [&] {
    uid = uid % 6 + 1;
    auto report = b.db.buildReport(uid);
    benchmark::DoNotOptimize(report);
  });
}
BENCHMARK(BM_OneLearnerReport)->Iterations(60)->Unit(benchmark::kMillisecond);

// The kids' star chart of every learner.
void BM_StarSummaries(benchmark::State& state) {
  Bench b;
  timeEach(state, [&] {
    for (int uid = 1; uid <= 6; ++uid) benchmark::DoNotOptimize(b.db.getStars(uid));
  });
}
BENCHMARK(BM_StarSummaries)->Iterations(30)->Unit(benchmark::kMillisecond);

// The main menu's tiles: each game's stars for the current learner.
void BM_TileStars(benchmark::State& state) {
  Bench b;
  timeEach(state, [&] {
    for (const auto& id : core::lessonIds()) benchmark::DoNotOptimize(b.db.getStarsSpecificLesson(4, id));
  });
}
BENCHMARK(BM_TileStars)->Iterations(30)->Unit(benchmark::kMillisecond);

// The worst of a counter over the runs whose name starts with `prefix`, or -1.
double worst(const bench::Collect& c, const std::string& prefix, const std::string& counter) {
  double w = -1;
  for (const auto& [name, counters] : c.counters)
    if (name.rfind(prefix, 0) == 0)
      if (auto it = counters.find(counter); it != counters.end()) w = std::max(w, it->second);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::Collect collect;
  benchmark::RunSpecifiedBenchmarks(&collect);
  benchmark::Shutdown();
  double report = worst(collect, "BM_AllReportFigures", "max_ms");
  if (report >= 0)
    bench::result("all report figures, 6 learners x 3 years, slowest pass", "< 20 ms", bench::fmt("%.1f ms", report),
                  report < 20);
  double answer = worst(collect, "BM_RecordAnswer/1", "max_ms");
  if (answer >= 0)
    bench::result("recording an answer, worst case (full database)", "< 2 ms", bench::fmt("%.2f ms", answer),
                  answer < 2);
  return 0;
}
