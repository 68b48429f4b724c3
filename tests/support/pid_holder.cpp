// pid_holder RELEASE_FILE PID...: waits for each PID to come round again and holds
// it with a process that is no child of the caller, then reports every signal those
// processes get until RELEASE_FILE exists. A test hands it PIDs a script has
// already collected, so that a clean-up that signals a stale PID is caught.
//
// New PIDs are handed out in turn, so the way to a given free PID is to start
// processes until one gets it: short-lived children that share our memory until they
// end (as with vfork), each gone at once unless its PID is one of those asked for;
// that one becomes the holder. The work runs in a child started untraced, so that
// under strace -f (tracing which test signals what) the tens of thousands of
// processes are not each followed, which would take minutes; none of them signals.
//
// Prints "holding PID..." once all are held. Exit status: 0 when no holder was
// signalled, 1 when one was (each such signal is printed), 2 when the PIDs could not
// all be taken in time (another process got one first and keeps it).
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int kTakeSeconds = 20;  // to bring every PID round
constexpr int kTurnSeconds = 60;  // to wait for another pid_holder to finish taking
constexpr int kHoldSeconds = 60;  // a holder's own limit, if the release never comes

volatile sig_atomic_t caught[NSIG];

void Record(int signal) { caught[signal] = 1; }

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The holder: catches every signal it can, and waits for the release. SIGKILL and
// SIGSTOP cannot be caught; the parent sees a SIGKILL in the holder's status.
int Hold(const char* release) {
  struct sigaction action = {};
  action.sa_handler = Record;
  sigemptyset(&action.sa_mask);
  for (int s = 1; s < NSIG; ++s) {
    if (s != SIGKILL && s != SIGSTOP) sigaction(s, &action, nullptr);
  }
  // Gone with the parent, so a holder never outlives the test.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() == 1) return 0;
  const double end = Now() + kHoldSeconds;
  while (access(release, F_OK) != 0 && Now() < end) {
    timespec pause{0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  int count = 0;
  for (int s = 1; s < NSIG; ++s) {
    if (caught[s]) {
      std::printf("PID %d: got signal %d (%s)\n", static_cast<int>(getpid()), s, strsignal(s));
      ++count;
    }
  }
  return count;
}

std::vector<pid_t> held;
std::vector<pid_t> left;
char** hold_argv = nullptr;

// A short-lived child: becomes the holder if it got a wanted PID, else ends.
int Child(void*) {
  const pid_t mine = getpid();
  for (pid_t want : left) {
    if (want == mine) {
      execv("/proc/self/exe", hold_argv);
      _exit(127);
    }
  }
  _exit(0);
}

alignas(16) char child_stack[64 * 1024];

void EndHolders(int) {
  // Our own children, not yet collected: their PIDs are still theirs.
  for (pid_t pid : held) kill(pid, SIGKILL);
  _exit(3);
}

// Only one pid_holder on the machine brings PIDs round at a time: two at once
// each keep handing the other's PIDs to their short-lived children. The turn is
// an abstract socket name, which the kernel frees when its holder closes or dies.
int TakeTurn() {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un name{};
  name.sun_family = AF_UNIX;
  const char id[] = "kestova-pid_holder";
  std::memcpy(name.sun_path + 1, id, sizeof id - 1);
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + sizeof id - 1);
  const double end = Now() + kTurnSeconds;
  while (bind(fd, reinterpret_cast<sockaddr*>(&name), length) != 0) {
    if (errno != EADDRINUSE || Now() > end) {
      close(fd);
      return -1;
    }
    timespec pause{0, 50 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return fd;
}

pid_t worker = 0;

void EndWorker(int) {
  // Our own child, not yet collected.
  kill(worker, SIGTERM);
}

// Runs the rest of main in an untraced child and returns its exit status here; in
// that child it returns -1.
int InWorker() {
  std::fflush(nullptr);
  worker = static_cast<pid_t>(syscall(SYS_clone, CLONE_UNTRACED | SIGCHLD, nullptr, nullptr, nullptr, 0L));
  if (worker < 0) {
    std::perror("pid_holder: clone");
    return 2;
  }
  if (worker == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    return -1;
  }
  signal(SIGTERM, EndWorker);
  signal(SIGINT, EndWorker);
  int status = 0;
  while (waitpid(worker, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) return Hold(argv[2]);
  if (argc < 3) {
    std::fprintf(stderr, "usage: pid_holder RELEASE_FILE PID...\n");
    return 2;
  }
  const int status = InWorker();
  if (status >= 0) return status;
  std::vector<pid_t> wanted;
  for (int i = 2; i < argc; ++i) wanted.push_back(static_cast<pid_t>(std::atol(argv[i])));
  // Static: the forks read it through hold_argv long after this point.
  static char hold[] = "--hold";
  static char* hold_args[] = {nullptr, hold, nullptr, nullptr};
  hold_args[0] = argv[0];
  hold_args[2] = argv[1];
  hold_argv = hold_args;

  signal(SIGTERM, EndHolders);
  signal(SIGINT, EndHolders);
  std::fflush(stdout);
  const int turn = TakeTurn();
  if (turn < 0) {
    std::fprintf(stderr, "pid_holder: no turn within %d s: another pid_holder keeps it\n", kTurnSeconds);
    return 2;
  }
  const double end = Now() + kTakeSeconds;
  left = wanted;
  while (!left.empty() && Now() < end) {
    for (int i = 0; i < 256; ++i) {
      // We wait until the child has exec'd or ended, so one stack serves them all.
      pid_t pid = clone(Child, child_stack + sizeof child_stack, CLONE_VM | CLONE_VFORK | CLONE_UNTRACED | SIGCHLD,
                        nullptr);
      if (pid < 0) {
        if (errno == EAGAIN) continue;
        std::perror("pid_holder: clone");
        EndHolders(0);
      }
      bool is_wanted = false;
      for (size_t k = 0; k < left.size(); ++k) {
        if (left[k] == pid) {
          is_wanted = true;
          left.erase(left.begin() + static_cast<long>(k));
          break;
        }
      }
      if (is_wanted) {
        held.push_back(pid);
        if (left.empty()) break;
      } else {
        waitpid(pid, nullptr, 0);
      }
    }
  }
  close(turn);
  if (!left.empty()) {
    std::fprintf(stderr, "pid_holder: within %d s another process took PID", kTakeSeconds);
    for (pid_t pid : left) std::fprintf(stderr, " %d", static_cast<int>(pid));
    std::fprintf(stderr, " first\n");
    for (pid_t pid : held) kill(pid, SIGKILL);
    for (pid_t pid : held) waitpid(pid, nullptr, 0);
    return 2;
  }
  std::printf("holding");
  for (pid_t pid : held) std::printf(" %d", static_cast<int>(pid));
  std::printf("\n");
  std::fflush(stdout);

  int status_all = 0;
  for (pid_t pid : held) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
      std::printf("PID %d: killed by signal %d (%s)\n", static_cast<int>(pid), WTERMSIG(status),
                  strsignal(WTERMSIG(status)));
      status_all = 1;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
      std::printf("PID %d: the holder did not start\n", static_cast<int>(pid));
      status_all = 2;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && status_all == 0) {
      status_all = 1;
    }
  }
  return status_all;
}
