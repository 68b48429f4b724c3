// pid_space COMMAND [ARG...]: runs COMMAND in a PID namespace of its own, with a /proc
// of its own, so that a number its processes signal can only name one of them. Wine's
// server signals its processes by the numbers they had: once one has gone, it asks
// after that number for a while and kills whatever answers. In the machine's one PID
// space a number that has come round belongs to anyone: another test's process, or a
// new thread, whose whole process the signal then kills. In a namespace of its own a
// number comes round only after pid_max new processes and threads, far more than a
// test makes.
//
// The namespace's first process is this program's: it starts COMMAND, collects
// whatever is left to it, and ends when COMMAND ends, and the kernel then kills what
// is left of the namespace, so nothing there outlives COMMAND. It ends with this
// program too, should that be killed (CTest's time-out). Without root a user
// namespace holding only the caller's own user and group comes first. SIGTERM, SIGINT
// and SIGHUP are passed on to COMMAND. Exits with COMMAND's status (128 + N when
// signal N ended it); 2 with one line when the namespace cannot be made.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

volatile sig_atomic_t g_child = 0;  // the process signals are passed on to, until it has ended

void PassOn(int signal) {
  if (g_child > 0) kill(static_cast<pid_t>(g_child), signal);
}

void PassOnSignals() {
  struct sigaction pass_on = {};
  pass_on.sa_handler = PassOn;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &pass_on, nullptr);
}

// Waits for CHILD, which g_child names, and returns its status as a shell gives it.
// Every other child that ends meanwhile is collected too. CHILD is seen ended before
// it is collected, so its PID stays its own while PassOn may still use it.
int WaitFor(pid_t child) {
  for (;;) {
    siginfo_t ended{};
    if (waitid(P_ALL, 0, &ended, WEXITED | WNOWAIT) != 0) {
      if (errno == EINTR) continue;
      return 2;
    }
    if (ended.si_pid == child) g_child = 0;
    int status = 0;
    waitpid(ended.si_pid, &status, 0);
    if (ended.si_pid == child) return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }
}

bool WriteFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

// Maps the caller's own user and group into the first process's user namespace.
bool MapUser(pid_t first, uid_t uid, gid_t gid) {
  const std::string proc = "/proc/" + std::to_string(first) + "/";
  return WriteFile((proc + "setgroups").c_str(), "deny") &&
         WriteFile((proc + "uid_map").c_str(), std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
         WriteFile((proc + "gid_map").c_str(), std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

// The namespace's first process. A byte from PARENT says it may go on (its user is
// mapped); after that the pipe ends only with the parent, which may have gone before
// the death signal was asked for.
int FirstProcess(char** command, int parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  char go = 0;
  if (read(parent, &go, 1) != 1) return 2;
  pollfd gone{parent, POLLIN, 0};
  if (poll(&gone, 1, 0) != 0) return 2;
  close(parent);
  // A mount namespace of its own, and there a /proc that lists this namespace's
  // processes alone; the parent keeps the machine's. The /proc below is made private
  // first, so the new one shows nowhere else. (Not "/": in a chroot that is no mount.)
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/proc", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
    std::fprintf(stderr, "pid_space: cannot mount a /proc of its own: %s\n", std::strerror(errno));
    return 2;
  }
  PassOnSignals();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("pid_space: fork");
    return 2;
  }
  if (child == 0) {
    execvp(command[0], command);
    std::fprintf(stderr, "pid_space: cannot run %s: %s\n", command[0], std::strerror(errno));
    _exit(127);
  }
  g_child = child;
  return WaitFor(child);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: pid_space COMMAND [ARG...]\n", stderr);
    return 2;
  }
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  int parent[2];
  if (pipe2(parent, O_CLOEXEC) != 0) {
    std::perror("pid_space: pipe");
    return 2;
  }
  PassOnSignals();
  // Only the first process is made in the new namespaces, as fork makes a child: this
  // one keeps its own, so what it starts later (a sanitizer's thread) starts here.
  long flags = CLONE_NEWPID | SIGCHLD;
  if (uid != 0) flags |= CLONE_NEWUSER;
  const auto first = static_cast<pid_t>(syscall(SYS_clone, flags, nullptr, nullptr, nullptr, 0L));
  if (first < 0) {
    std::fprintf(stderr, "pid_space: cannot make a PID namespace: %s\n", std::strerror(errno));
    return 2;
  }
  if (first == 0) {
    close(parent[1]);
    _exit(FirstProcess(argv + 1, parent[0]));
  }
  close(parent[0]);
  g_child = first;
  if (uid != 0 && !MapUser(first, uid, gid)) {
    std::fprintf(stderr, "pid_space: cannot map the user into its namespace: %s\n", std::strerror(errno));
    kill(first, SIGKILL);  // our own child, not yet collected
    WaitFor(first);
    return 2;
  }
  if (write(parent[1], "", 1) != 1) {
    std::perror("pid_space: write");
    return 2;
  }
  return WaitFor(first);
}
