// The collecting reporter and the table rows.
#include "bench/results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace {

double SecondsPer(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return 1e-9;
    case benchmark::kMicrosecond: return 1e-6;
    case benchmark::kMillisecond: return 1e-3;
    case benchmark::kSecond: return 1;
  }
  return 1;
}

// Whether a run has no time, and why. Google Benchmark 1.8 replaced a run's
// error_occurred and error_message by skipped and skip_message; whichever pair this
// version's Run has is the overload that compiles.
template <typename R>
auto Failed(const R& run, std::string& why, int) -> decltype(run.skip_message, bool()) {
  why = run.skip_message;
  return run.skipped;
}
template <typename R>
auto Failed(const R& run, std::string& why, long) -> decltype(run.error_message, bool()) {
  why = run.error_message;
  return run.error_occurred;
}

// The console output as usual, and every repetition kept for the table. Without
// colour: a reporter passed in takes its options from its constructor, never from
// --benchmark_color, and the output goes to log files.
class Collector : public benchmark::ConsoleReporter {
 public:
  explicit Collector(Results& results) : ConsoleReporter(OO_Tabular), results_(results) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;  // medians are ours
      const std::string name = run.run_name.function_name;
      std::string why;
      if (Failed(run, why, 0)) {
        results_.errors[name] = why;
        continue;
      }
      results_.seconds[name].push_back(run.GetAdjustedRealTime() * SecondsPer(run.time_unit));
      results_.counters[name] = run.counters;
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  Results& results_;
};

}  // namespace

double Results::Median(const std::string& name) const {
  const auto found = seconds.find(name);
  if (found == seconds.end() || found->second.empty()) return 0;
  std::vector<double> v = found->second;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Results::Counter(const std::string& name, const std::string& counter) const {
  const auto found = counters.find(name);
  if (found == counters.end()) return 0;
  const auto c = found->second.find(counter);
  return c == found->second.end() ? 0 : c->second.value;
}

bool RunBenchmarks(int& argc, char** argv, Results& results) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  Collector collector(results);
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  for (const auto& [name, message] : results.errors)
    std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
  return true;
}

void WriteRow(const std::string& figure, const std::string& ratio, const std::string& absolute) {
  const std::string line = figure + "\t" + ratio + "\t" + absolute + "\n";
  const char* path = std::getenv("KESTOVA_BENCH_ROWS");
  if (path && *path) {
    std::ofstream(path, std::ios::app) << line;
  } else {
    std::cout << line;
  }
}

std::string Ratio(double numerator, double denominator) {
  if (denominator <= 0 || numerator <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx", numerator / denominator);
  return text;
}

std::string Duration(double seconds) {
  char text[32];
  if (seconds <= 0) return "-";
  if (seconds < 1e-6) {
    std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
  } else if (seconds < 1e-3) {
    std::snprintf(text, sizeof text, "%.0f us", seconds * 1e6);
  } else if (seconds < 1e-2) {
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  } else if (seconds < 1) {
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  }
  return text;
}
