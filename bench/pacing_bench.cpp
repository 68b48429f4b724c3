// The real frame loop, with the real clock and event pump, for 300 frames of each
// program: the spacing of the clock readings taken just before frames, against 18 ms.
#include "bench/results.h"
#include "harness/live_window.h"
#include "samples/programs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t FRAMES = 300;

// The nearest-rank quantile: the smallest value with a share p of them at or below it.
double Quantile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
  rank = std::clamp<std::size_t>(rank, 1, values.size());
  return values[rank - 1];
}

std::vector<double> Intervals(const std::vector<double>& readings) {
  std::vector<double> out;
  for (std::size_t i = 1; i < readings.size(); ++i) out.push_back(readings[i] - readings[i - 1]);
  return out;
}

double SteadyMs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double, std::milli>(now).count();
}

void BM_Pacing(benchmark::State& state, const Program* program) {
  // The loop's own clock readings (whole milliseconds) that came just before a
  // frame, and a finer clock read at the same moment.
  std::vector<double> clock_ms, steady_ms;
  DWORD last_reading = 0;
  double last_steady = 0;
  bool in_pump = false;
  bool recording = false;

  SampleDefinition definition = program->make();
  const auto draw = definition.DrawFrame;
  definition.DrawFrame = [&](Form1& form) {
    // Frames drawn from handlers inside the pump (resize, scroll bars) are not
    // loop frames; the loop's frames follow its clock reading directly.
    if (recording && !in_pump) {
      clock_ms.push_back(static_cast<double>(last_reading));
      steady_ms.push_back(last_steady);
      if (clock_ms.size() > FRAMES) form.EndRequested = true;  // the loop returns before the next
    }
    draw(form);
  };
  LiveWindow live(definition);
  Form1* form = live.form();
  if (!form) {
    state.SkipWithError("OpenGL did not come up");
    return;
  }
  const auto clock = form->Clock;
  const auto pump = form->PumpEvents;
  form->Clock = [&] {
    last_reading = clock();
    last_steady = SteadyMs();
    return last_reading;
  };
  form->PumpEvents = [&] {
    in_pump = true;
    pump();
    in_pump = false;
  };
  for (auto _ : state) {
    recording = true;
    form->Timer1_Timer();  // the loop itself; it returns once EndRequested is set
    recording = false;
  }
  const std::vector<double> coarse = Intervals(clock_ms);
  const std::vector<double> fine = Intervals(steady_ms);
  state.counters["frames"] = static_cast<double>(coarse.size());
  state.counters["median_ms"] = Quantile(coarse, 0.5);
  state.counters["p99_ms"] = Quantile(coarse, 0.99);
  state.counters["max_ms"] = Quantile(coarse, 1.0);
  state.counters["fine_median_ms"] = Quantile(fine, 0.5);
  state.counters["fine_p99_ms"] = Quantile(fine, 0.99);
  state.counters["fine_max_ms"] = Quantile(fine, 1.0);
}

std::string Ms(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", ms);
  return text;
}

std::string FineMs(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", ms);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (!OpenLiveDisplay("kestova_bench")) return 1;
  for (const Program& p : Programs())
    benchmark::RegisterBenchmark((std::string("pacing/") + p.name).c_str(), BM_Pacing, &p)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  Results results;
  if (!RunBenchmarks(argc, argv, results)) return 2;
  const double interval = static_cast<double>(FRAME_INTERVAL_MS);
  bool all = true;
  for (const Program& p : Programs()) {
    const std::string name = std::string("pacing/") + p.name;
    if (!results.Has(name)) {
      all = false;
      continue;
    }
    const auto c = [&](const char* counter) { return results.Counter(name, counter); };
    const std::string fine = " (finer clock " + FineMs(c("fine_median_ms")) + " / " + FineMs(c("fine_p99_ms")) +
                             " / " + FineMs(c("fine_max_ms")) + " ms)";
    WriteRow("Pacing: " + std::string(p.name) + " frame interval median / p99 / max vs 18 ms",
             Ratio(c("median_ms"), interval) + " / " + Ratio(c("p99_ms"), interval) + " / " +
                 Ratio(c("max_ms"), interval),
             Ms(c("median_ms")) + " / " + Ms(c("p99_ms")) + " / " + Ms(c("max_ms")) + " ms" + fine);
  }
  return all ? 0 : 1;
}
