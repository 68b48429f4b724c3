// The cost of one frame of a program on a real Mesa context at its designed size,
// beside the floor of the same surface: a frame that only clears and swaps.
//   kestova_bench_frames PROGRAM [benchmark flags]
// One program a process: its window stays open for all repetitions, and with
// random interleaving the floor and the frame take turns.
#include "bench/results.h"
#include "harness/live_window.h"
#include "samples/programs.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <string>

namespace {

Form1* g_form = nullptr;

void BM_Floor(benchmark::State& state) {
  for (auto _ : state) PresentFloor(*g_form);
}

void BM_Frame(benchmark::State& state) {
  for (auto _ : state) PresentFrame(*g_form);
}

}  // namespace

int main(int argc, char** argv) {
  const Program* program = argc > 1 ? ProgramNamed(argv[1]) : nullptr;
  if (!program) {
    std::string names;
    for (const Program& p : Programs()) names += (names.empty() ? "" : "|") + std::string(p.name);
    std::fprintf(stderr, "usage: kestova_bench_frames %s [benchmark flags]\n", names.c_str());
    return 2;
  }
  argv[1] = argv[0];  // the rest are the library's flags
  --argc;
  ++argv;
  if (!OpenLiveDisplay("kestova_bench")) return 1;
  LiveWindow live(program->make());
  g_form = live.form();
  if (!g_form) {
    std::fprintf(stderr, "kestova_bench_frames: OpenGL did not come up for %s\n", program->name);
    return 1;
  }
  // For the table's description of the machine.
  const GLubyte* renderer = glGetString(GL_RENDERER);
  std::fprintf(stderr, "OpenGL renderer: %s\n", renderer ? reinterpret_cast<const char*>(renderer) : "unknown");
  // Wall time: llvmpipe rasterizes on threads of its own.
  const std::string floor = std::string("floor/") + program->name;
  const std::string frame = std::string("frame/") + program->name;
  benchmark::RegisterBenchmark(floor.c_str(), BM_Floor)->Unit(benchmark::kMicrosecond)->UseRealTime();
  benchmark::RegisterBenchmark(frame.c_str(), BM_Frame)->Unit(benchmark::kMicrosecond)->UseRealTime();

  Results results;
  if (!RunBenchmarks(argc, argv, results)) return 2;
  if (!results.Has(floor) || !results.Has(frame)) return 1;
  const std::string size =
      std::to_string(g_form->Picture1.ScaleWidth()) + "x" + std::to_string(g_form->Picture1.ScaleHeight());
  WriteRow(std::string("Frame: ") + program->name + " DrawFrame at " + size + " vs clear and swap",
           Ratio(results.Median(frame), results.Median(floor)),
           "frame " + Duration(results.Median(frame)) + ", floor " + Duration(results.Median(floor)));
  return 0;
}
