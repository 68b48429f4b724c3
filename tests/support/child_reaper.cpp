// child_reaper COMMAND [ARG...]: runs COMMAND as a child subreaper, so that whatever
// it leaves behind becomes a child of this program instead of init's, and ends it
// when COMMAND ends: first SIGTERM, then SIGKILL for whatever is still there two
// seconds later. A compositor's X server is the reason: weston starts Xwayland
// itself, so a test that ends weston cannot signal its Xwayland, an orphan from then
// on, which has SIGTERM blocked under weston 10. As this program's own unreaped
// child, its PID cannot have come round to anyone else when it is signalled.
// SIGTERM, SIGINT and SIGHUP are passed on to COMMAND. Exits with COMMAND's status
// (128 + N when signal N ended it).
#include <dirent.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

volatile sig_atomic_t g_command = 0;  // COMMAND's PID until it has ended

void PassOn(int signal) {
  if (g_command > 0) kill(static_cast<pid_t>(g_command), signal);
}

// This process's children that it has not collected, running or not: every process
// whose parent it is.
std::vector<pid_t> Children() {
  std::vector<pid_t> children;
  DIR* proc = opendir("/proc");
  if (!proc) return children;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...; comm may hold spaces and parentheses.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && parent == self) {
      children.push_back(static_cast<pid_t>(pid));
    }
  }
  closedir(proc);
  return children;
}

// Ends every child left, and the children theirs leave in turn, until none is left.
void EndTheRest() {
  constexpr auto GRACE = std::chrono::seconds(2);
  std::map<pid_t, Clock::time_point> termed;
  for (;;) {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    const std::vector<pid_t> children = Children();
    if (children.empty()) {
      // None left unless one ended between the collection and the listing.
      if (waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) return;
      continue;
    }
    const auto now = Clock::now();
    for (pid_t child : children) {
      const auto seen = termed.find(child);
      if (seen == termed.end()) {
        kill(child, SIGTERM);
        termed[child] = now;
      } else if (now - seen->second > GRACE) {
        kill(child, SIGKILL);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: child_reaper COMMAND [ARG...]\n", stderr);
    return 2;
  }
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
    std::perror("child_reaper: cannot become a subreaper");
    return 2;
  }
  struct sigaction pass_on = {};
  pass_on.sa_handler = PassOn;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &pass_on, nullptr);

  const pid_t command = fork();
  if (command < 0) {
    std::perror("child_reaper: fork");
    return 2;
  }
  if (command == 0) {
    execvp(argv[1], argv + 1);
    std::perror("child_reaper: cannot run the command");
    _exit(127);
  }
  g_command = command;

  int status = 0;
  for (;;) {
    // Seen ended but not yet collected, so its PID stays its own while PassOn may
    // still use it; collected only once PassOn no longer can.
    siginfo_t ended{};
    if (waitid(P_ALL, 0, &ended, WEXITED | WNOWAIT) != 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ended.si_pid == command) g_command = 0;
    int ended_status = 0;
    waitpid(ended.si_pid, &ended_status, 0);
    if (ended.si_pid == command) {
      status = ended_status;
      break;
    }
  }
  EndTheRest();
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
