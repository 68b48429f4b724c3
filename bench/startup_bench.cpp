// Start-up: from just before a program's process is spawned to its first frame on
// screen, for each program, beside a minimal GLX program that opens a window of the
// same client size, makes a context and swaps once, and beside the same minimal
// program making that program's own load and first-frame GL calls before its swap
// (what is left is the program's own overhead, beyond the GL work of its frame). The moment of the first frame,
// and where the time before it went, come from first_frame_shim, preloaded into
// the child; the breakdown by phase goes to stdout and to the file named by
// KESTOVA_BENCH_STARTUP_PHASES.
#include "bench/results.h"
#include "bench/startup_trace.h"
#include "samples/programs.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>  // after the benchmark library, which its macros would clash with

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int FIRST_FRAME_TIMEOUT_MS = 20000;

std::int64_t MonotonicNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// One start's phases in seconds, in the order of the breakdown's columns.
constexpr const char* PHASE_NAMES[] = {"to main", "display",  "fonts",     "window", "context",
                                       "set-up",  "1st swap", "to screen", "other",  "total"};
constexpr int PHASES = sizeof PHASE_NAMES / sizeof PHASE_NAMES[0];
using Phases = std::vector<double>;

// Every start's phases, by benchmark name.
std::map<std::string, std::vector<Phases>> g_phases;

// A replay's reading of its call file is left out: no program spends that time.
Phases PhasesOf(const StartupTrace& trace, std::int64_t start) {
  const double total = static_cast<double>(trace.shown - start - trace.untimed_ns) * 1e-9;
  const double to_main = trace.main_entered ? static_cast<double>(trace.main_entered - start) * 1e-9 : 0;
  Phases p = {to_main};
  for (int i = 0; i < static_cast<int>(StartupPhase::Count); ++i)
    p.push_back(static_cast<double>(trace.phase_ns[i]) * 1e-9);
  // the order of StartupPhase: display, fonts, window, context, first swap
  const double first_swap = p.back();
  p.pop_back();
  p.push_back(static_cast<double>(trace.setup_ns) * 1e-9);
  p.push_back(first_swap);
  p.push_back(static_cast<double>(trace.to_screen_ns) * 1e-9);
  double counted = 0;
  for (double v : p) counted += v;
  p.push_back(total - counted);  // the program's own code, widgets, waits between calls
  p.push_back(total);
  return p;
}

// Seconds from spawning argv to its first frame on screen; negative with a reason
// when there was none.
double TimeToFirstFrame(const std::vector<std::string>& args, std::string& why, Phases& phases) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    why = "no pipe";
    return -1;
  }
  const int read_end = pipe_fds[0], write_end = pipe_fds[1];
  fcntl(write_end, F_SETFD, 0);  // the child keeps this one

  std::vector<std::string> env_strings;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "KESTOVA_FIRST_FRAME_FD=", 23) != 0)
      env_strings.push_back(*e);
  const char* preload = std::getenv("LD_PRELOAD");
  env_strings.push_back(std::string("LD_PRELOAD=") + KESTOVA_FIRST_FRAME_SHIM +
                        (preload && *preload ? std::string(":") + preload : std::string()));
  env_strings.push_back("KESTOVA_FIRST_FRAME_FD=" + std::to_string(write_end));
  std::vector<char*> envp, argv;
  for (std::string& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args_copy = args;
  for (std::string& s : args_copy) argv.push_back(s.data());
  argv.push_back(nullptr);

  const std::int64_t start = MonotonicNs();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data());
  close(write_end);
  if (spawned != 0) {
    close(read_end);
    why = "cannot start " + args[0];
    return -1;
  }
  StartupTrace trace{};
  pollfd wait_for{read_end, POLLIN, 0};
  const bool got = poll(&wait_for, 1, FIRST_FRAME_TIMEOUT_MS) == 1 &&
                   read(read_end, &trace, sizeof trace) == static_cast<ssize_t>(sizeof trace);
  close(read_end);
  kill(pid, SIGKILL);  // the programs run until ended; this one cannot be caught, so waitpid returns
  int status = 0;
  waitpid(pid, &status, 0);
  if (!got) {
    why = args[0] + " showed no frame";
    return -1;
  }
  phases = PhasesOf(trace, start);
  return phases.back();
}

void BM_Startup(benchmark::State& state, const std::string& name, const std::vector<std::string>& args) {
  for (auto _ : state) {
    std::string why;
    Phases phases;
    const double seconds = TimeToFirstFrame(args, why, phases);
    if (seconds < 0) {
      state.SkipWithError(why.c_str());
      break;
    }
    state.SetIterationTime(seconds);
    g_phases[name].push_back(phases);
  }
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One line per benchmark: the median of each phase in milliseconds. Each column is
// a median of its own, so a line need not add up to its total exactly.
std::string Breakdown() {
  std::ostringstream out;
  char cell[32];
  out << "Start-up by phase, milliseconds, medians of each column over the starts:\n";
  std::snprintf(cell, sizeof cell, "%-26s", "");
  out << cell;
  for (const char* name : PHASE_NAMES) {
    std::snprintf(cell, sizeof cell, " %9s", name);
    out << cell;
  }
  out << "\n";
  for (const auto& [name, starts] : g_phases) {
    std::snprintf(cell, sizeof cell, "%-26s", name.c_str());
    out << cell;
    for (int i = 0; i < PHASES; ++i) {
      std::vector<double> column;
      for (const Phases& p : starts) column.push_back(p[static_cast<std::size_t>(i)]);
      std::snprintf(cell, sizeof cell, " %9.1f", Median(column) * 1e3);
      out << cell;
    }
    out << "\n";
  }
  return out.str();
}

// The client size of a program's window, in pixels, as "WxH".
std::string ClientSize(const Program& program) {
  const platform::PixelRect client = platform::ToPixels(program.make().ClientArea);
  return std::to_string(client.w) + "x" + std::to_string(client.h);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> sizes;
  for (const Program& p : Programs()) {
    const std::string program_name = std::string("startup/") + p.name;
    benchmark::RegisterBenchmark(program_name.c_str(), BM_Startup, program_name,
                                 std::vector<std::string>{std::string(KESTOVA_PROGRAM_DIR) + "/" + p.name})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    const std::string size = ClientSize(p);
    const platform::PixelRect client = platform::ToPixels(p.make().ClientArea);
    const std::string replay_name = std::string("startup/glx_replay_") + p.name;
    benchmark::RegisterBenchmark(
        replay_name.c_str(), BM_Startup, replay_name,
        std::vector<std::string>{KESTOVA_GLX_MINIMAL, std::to_string(client.w), std::to_string(client.h),
                                 std::string(KESTOVA_FIRST_FRAMES) + "/first_frame_" + p.name + ".txt"})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    if (std::find(sizes.begin(), sizes.end(), size) != sizes.end()) continue;
    sizes.push_back(size);
    const std::string minimal_name = "startup/glx_minimal_" + size;
    benchmark::RegisterBenchmark(
        minimal_name.c_str(), BM_Startup, minimal_name,
        std::vector<std::string>{KESTOVA_GLX_MINIMAL, std::to_string(client.w), std::to_string(client.h)})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  // Held open while the starts run. An X server whose last client leaves resets
  // itself, and the next start's XOpenDisplay waits for that: about 20 ms of every
  // start on a virtual server of its own. A desktop's server, with clients of its
  // own, never resets between starts.
  Display* const held = XOpenDisplay(nullptr);
  Results results;
  const bool ran = RunBenchmarks(argc, argv, results);
  if (held) XCloseDisplay(held);
  if (!ran) return 2;
  const std::string breakdown = Breakdown();
  std::cout << "\n" << breakdown;
  const char* phases_path = std::getenv("KESTOVA_BENCH_STARTUP_PHASES");
  if (phases_path && *phases_path) std::ofstream(phases_path) << breakdown;
  bool all = true;
  for (const Program& p : Programs()) {
    const std::string size = ClientSize(p);
    const double program = results.Median(std::string("startup/") + p.name);
    const double minimal = results.Median("startup/glx_minimal_" + size);
    if (program <= 0 || minimal <= 0) {
      all = false;
      continue;
    }
    WriteRow("Start-up: " + std::string(p.name) + " to first frame on screen vs minimal GLX " + size,
             Ratio(program, minimal),
             p.name + std::string(" ") + Duration(program) + ", minimal " + Duration(minimal));
    // kestova3's first frame on screen is its timer's, about 50 ms after its set-up
    // frame (drawn before its window maps); the replay draws both frames but waits
    // for no timer, so that wait stays in kestova3's share.
    const double replay = results.Median(std::string("startup/glx_replay_") + p.name);
    if (replay <= 0) {
      all = false;
      continue;
    }
    const bool timer = std::string(p.name) == "kestova3";
    WriteRow("Start-up: " + std::string(p.name) + " vs minimal GLX drawing its first frame" +
                 (timer ? " (its 50 ms timer not replayed)" : ""),
             Ratio(program, replay),
             p.name + std::string(" ") + Duration(program) + ", minimal drawing it " + Duration(replay));
  }
  return all ? 0 : 1;
}
