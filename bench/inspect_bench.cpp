// What the inspector costs a program, on a real Mesa context at its designed size:
// a step of the stepper at the frame's last call (GL put back into the state the
// frame began with, every call made again, presented) beside the program drawing
// that frame itself; and the GL check's model and rules over the frame's calls
// beside the same frame drawn.
//   kestova_bench_inspect PROGRAM [benchmark flags]
// The stepper holds frame 1 (KESTOVA_STEP=1); then the capture is taken out again,
// so the program's own frames go to libGL as they do with nothing asked.
#include "bench/results.h"
#include "harness/live_window.h"
#include "inspect/session.h"
#include "samples/programs.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

Form1* g_form = nullptr;
inspect::Session* g_session = nullptr;

void BM_Frame(benchmark::State& state) {
  for (auto _ : state) PresentFrame(*g_form);
}

// The whole frame again, finished as PresentFrame finishes the program's own.
void BM_Step(benchmark::State& state) {
  const std::size_t last = g_session->Held().calls.size();
  for (auto _ : state) {
    g_session->DrawTo(last);
    glFinish();
  }
}

void BM_Check(benchmark::State& state) {
  for (auto _ : state) g_session->CheckHeld();
}

}  // namespace

int main(int argc, char** argv) {
  const Program* program = argc > 1 ? ProgramNamed(argv[1]) : nullptr;
  if (!program) {
    std::string names;
    for (const Program& p : Programs()) names += (names.empty() ? "" : "|") + std::string(p.name);
    std::fprintf(stderr, "usage: kestova_bench_inspect %s [benchmark flags]\n", names.c_str());
    return 2;
  }
  argv[1] = argv[0];
  --argc;
  ++argv;
  setenv("KESTOVA_STEP", "1", 1);
  if (!OpenLiveDisplay("kestova_bench")) return 1;
  LiveWindow live(program->make());
  g_form = live.form();
  g_session = inspect::Current();
  if (!g_form || !g_session || !g_session->Holding()) {
    std::fprintf(stderr, "kestova_bench_inspect: %s did not come up with frame 1 held\n", program->name);
    return 1;
  }
  inspect::StopCapture();
  const std::string frame = std::string("frame/") + program->name;
  const std::string step = std::string("step/") + program->name;
  const std::string check = std::string("check/") + program->name;
  benchmark::RegisterBenchmark(frame.c_str(), BM_Frame)->Unit(benchmark::kMicrosecond)->UseRealTime();
  benchmark::RegisterBenchmark(step.c_str(), BM_Step)->Unit(benchmark::kMicrosecond)->UseRealTime();
  benchmark::RegisterBenchmark(check.c_str(), BM_Check)->Unit(benchmark::kMicrosecond)->UseRealTime();

  Results results;
  if (!RunBenchmarks(argc, argv, results)) return 2;
  if (!results.Has(frame) || !results.Has(step) || !results.Has(check)) return 1;
  const std::string calls = std::to_string(g_session->Held().calls.size());
  WriteRow(std::string("Step: ") + program->name + " frame 1 replayed to its last call (" + calls +
               " calls) vs drawn by DrawFrame",
           Ratio(results.Median(step), results.Median(frame)),
           "step " + Duration(results.Median(step)) + ", frame " + Duration(results.Median(frame)));
  WriteRow(std::string("Check: ") + program->name + " frame 1's calls through the model and rules vs drawn",
           Ratio(results.Median(check), results.Median(frame)),
           "check " + Duration(results.Median(check)) + ", frame " + Duration(results.Median(frame)));
  return 0;
}
