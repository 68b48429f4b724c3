// prefix_killer PREFIX: sends SIGKILL to every process whose environment names PREFIX
// as its WINEPREFIX, and prints how many it signalled. with_wine ends what is left of a
// test's Wine prefix with it: Wine double-forks its server, services and installers
// away from the test, so they are no children of anyone who could signal them safely.
//
// No bare PID is ever signalled. Each process is held by a pidfd from before its
// environment is read until the signal, which goes through the pidfd: should the
// process end in between and its PID come round to another, the read may see the
// other's environment, but the signal reaches no one and is not counted. A signal
// that arrives shows the process was not yet collected when it was read, so the
// environment read was its own. Exit status: 0, or 1 when /proc cannot be read.
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The process's PID held as a file descriptor, closed when it goes.
class Pidfd {
 public:
  explicit Pidfd(pid_t pid) : fd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}
  ~Pidfd() {
    if (fd_ >= 0) close(fd_);
  }
  Pidfd(const Pidfd&) = delete;
  Pidfd& operator=(const Pidfd&) = delete;

  bool Held() const { return fd_ >= 0; }
  bool Signal(int signal) const { return syscall(SYS_pidfd_send_signal, fd_, signal, nullptr, 0) == 0; }

 private:
  int fd_;
};

// The value of the first WINEPREFIX in the environment PID was started with, or
// false when there is none or it cannot be read (a zombie's reads empty).
bool ReadPrefix(const char* pid, std::string* prefix) {
  const std::string path = std::string("/proc/") + pid + "/environ";
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string environment;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    environment.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  static const std::string kName = "WINEPREFIX=";
  for (std::size_t at = 0; at < environment.size();) {
    std::size_t end = environment.find('\0', at);
    if (end == std::string::npos) end = environment.size();
    if (environment.compare(at, kName.size(), kName) == 0) {
      prefix->assign(environment, at + kName.size(), end - at - kName.size());
      return true;
    }
    at = end + 1;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fputs("usage: prefix_killer PREFIX\n", stderr);
    return 2;
  }
  const std::string want = argv[1];
  DIR* proc = opendir("/proc");
  if (!proc) {
    std::fprintf(stderr, "prefix_killer: cannot list /proc: %s\n", std::strerror(errno));
    return 1;
  }
  const pid_t self = getpid();
  int signalled = 0;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0' || pid == self) continue;
    const Pidfd held(static_cast<pid_t>(pid));
    if (!held.Held()) continue;  // gone already
    std::string prefix;
    if (!ReadPrefix(entry->d_name, &prefix) || prefix != want) continue;
    if (held.Signal(SIGKILL)) ++signalled;
  }
  closedir(proc);
  std::printf("%d\n", signalled);
  return 0;
}
