// Start-up: from just before a program's process is spawned to its first frame on
// screen, for each program, beside a minimal GLX program that opens a window of the
// same client size, makes a context and swaps once. The moment of the first frame
// comes from first_frame_shim, preloaded into the child.
#include "bench/programs.h"
#include "bench/results.h"

#include <benchmark/benchmark.h>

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

// Seconds from spawning argv to its first frame on screen; negative with a reason
// when there was none.
double TimeToFirstFrame(const std::vector<std::string>& args, std::string& why) {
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
  std::int64_t shown = 0;
  pollfd wait_for{read_end, POLLIN, 0};
  const bool got = poll(&wait_for, 1, FIRST_FRAME_TIMEOUT_MS) == 1 &&
                   read(read_end, &shown, sizeof shown) == static_cast<ssize_t>(sizeof shown);
  close(read_end);
  kill(pid, SIGKILL);  // the programs run until ended; this one cannot be caught, so waitpid returns
  int status = 0;
  waitpid(pid, &status, 0);
  if (!got) {
    why = args[0] + " showed no frame";
    return -1;
  }
  return static_cast<double>(shown - start) * 1e-9;
}

void BM_Startup(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state) {
    std::string why;
    const double seconds = TimeToFirstFrame(args, why);
    if (seconds < 0) {
      state.SkipWithError(why.c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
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
    benchmark::RegisterBenchmark((std::string("startup/") + p.name).c_str(), BM_Startup,
                                 std::vector<std::string>{std::string(KESTOVA_PROGRAM_DIR) + "/" + p.name})
        ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    const std::string size = ClientSize(p);
    if (std::find(sizes.begin(), sizes.end(), size) != sizes.end()) continue;
    sizes.push_back(size);
    const platform::PixelRect client = platform::ToPixels(p.make().ClientArea);
    benchmark::RegisterBenchmark(("startup/glx_minimal_" + size).c_str(), BM_Startup,
                                 std::vector<std::string>{KESTOVA_GLX_MINIMAL, std::to_string(client.w),
                                                          std::to_string(client.h)})
        ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
  Results results;
  if (!RunBenchmarks(argc, argv, results)) return 2;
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
  }
  return all ? 0 : 1;
}
