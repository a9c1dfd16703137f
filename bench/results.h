#pragma once
// The figures a bench hands to `./dev bench`'s closing table: one line per figure appended to
// $PELLUX_BENCH_RESULTS as "figure<TAB>goal<TAB>value<TAB>holds". Unset: nothing is written.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bench {

// A bench draws on SDL's dummy video and hears nothing, unless the environment says otherwise.
inline void startSdl() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  SDL_Init(SDL_INIT_EVENTS);
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

inline void row(const std::string& figure, const std::string& goal, const std::string& value, const char* holds) {
  const char* path = std::getenv("PELLUX_BENCH_RESULTS");
  if (!path || !*path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\t%s\t%s\t%s\n", figure.c_str(), goal.c_str(), value.c_str(), holds);
    std::fclose(f);
  }
}

inline void result(const std::string& figure, const std::string& goal, const std::string& value, bool holds) {
  std::printf("%s: %s (goal %s) %s\n", figure.c_str(), value.c_str(), goal.c_str(), holds ? "holds" : "MISSED");
  row(figure, goal, value, holds ? "yes" : "NO");
}

// A figure shown beside the goals without one of its own.
inline void shown(const std::string& figure, const std::string& value) {
  std::printf("%s: %s\n", figure.c_str(), value.c_str());
  row(figure, "-", value, "-");
}

// The benches that play the app need its generated pictures; without them they say so and pass.
inline bool haveAssets(const char* bench) {
  if (std::filesystem::exists(std::string(PELLUX_ASSETS) + "/images")) return true;
  std::printf("%s: no generated assets in %s (./dev assets)\n", bench, PELLUX_ASSETS);
  return false;
}

inline std::string fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// Console output as usual, and every run's counters kept by benchmark name for the table.
class Collect : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      auto& c = counters[r.benchmark_name()];
      for (const auto& [k, v] : r.counters) c[k] = v.value;
      c["real_ms"] = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond   ? 1
                                                : r.time_unit == benchmark::kMicrosecond ? 1e-3
                                                : r.time_unit == benchmark::kNanosecond  ? 1e-6
                                                                                         : 1e3);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // A counter of a benchmark that ran, or -1.
  double get(const std::string& bench, const std::string& counter) const {
    auto b = counters.find(bench);
    if (b == counters.end()) return -1;
    auto c = b->second.find(counter);
    return c == b->second.end() ? -1 : c->second;
  }
  std::map<std::string, std::map<std::string, double>> counters;
};

}  // namespace bench
