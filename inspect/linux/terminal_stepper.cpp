// TerminalStepper: raw mode and its undoing, the keys' escape sequences, and the
// lines each step prints.
#include "inspect/linux/terminal_stepper.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace inspect {
namespace {

// The terminal as it was, and whether it is in raw mode now. Signal handlers read
// them, so they are plain data.
termios g_saved{};
volatile std::sig_atomic_t g_raw = 0;

void Restore() {
  if (g_raw == 0) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);  // safe in a signal handler
  g_raw = 0;
}

void EnterRaw() {
  if (g_raw != 0) return;
  termios raw = g_saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);  // Ctrl+C still interrupts
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) g_raw = 1;
}

// The signals that end or stop the program, and what was done with each before.
constexpr int ENDING[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_before[64];

void OnEndingSignal(int signal) {
  Restore();
  // Then whatever would have happened: the handler there was, or the default.
  sigaction(signal, &g_before[signal], nullptr);
  raise(signal);
}

void OnStop(int /*signal*/) {
  Restore();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
}

void OnContinue(int /*signal*/) {
  EnterRaw();
  signal(SIGTSTP, OnStop);
}

// Raw mode, once, when stdin is a terminal; undone at exit and on every signal.
void TakeTerminal() {
  static bool taken = false;
  if (taken) return;
  taken = true;
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
  std::atexit(Restore);
  for (int signal : ENDING) {
    struct sigaction action = {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &g_before[signal]);
  }
  signal(SIGTSTP, OnStop);
  signal(SIGCONT, OnContinue);
  EnterRaw();
}

bool IsEnd(const Call& c) { return c.fn == Fn::End || c.fn == Fn::SwapBuffers; }

}  // namespace

void TerminalStepper::Shown(Session& session) {
  const Frame& frame = session.Held();
  if (!told_) {
    told_ = true;
    std::printf(
        "%s: frame %ld is held, %zu calls. "
        "Keys here: Right and Left step one call, Down and Up go to the next and the previous glEnd, "
        "End and Home to the last call and the first. "
        "The window's keys are its own: Esc there ends the program.\n",
        session.program(), static_cast<long>(frame.number), frame.calls.size());
  }
  const std::size_t at = session.Position();
  std::printf("\nframe %ld, call %zu of %zu: %s\nthe state it met:\n%s", static_cast<long>(frame.number), at,
              frame.calls.size(), session.TraceLine(frame.calls[at - 1]).c_str(),
              Describe(session.StateMet()).c_str());
  std::fflush(stdout);
}

void TerminalStepper::Poll(Session& session) {
  TakeTerminal();
  pollfd in{STDIN_FILENO, POLLIN, 0};
  // A short wait, so the window's events still come at once.
  constexpr int WAIT_MS = 15;
  if (input_ended_) {
    poll(nullptr, 0, WAIT_MS);
    return;
  }
  if (poll(&in, 1, WAIT_MS) <= 0) {
    if (pending_ == "\x1b") pending_.clear();  // a lone Esc: not the start of a key
    return;
  }
  char bytes[64];
  const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  if (got <= 0) {
    input_ended_ = got == 0 || (in.revents & (POLLHUP | POLLERR)) != 0;
    return;
  }
  pending_.append(bytes, static_cast<std::size_t>(got));
  // Escape sequences: ESC [ letter, ESC O letter, or ESC [ digits ~.
  while (!pending_.empty()) {
    if (pending_[0] != '\x1b') {
      pending_.erase(0, 1);
      continue;
    }
    if (pending_.size() < 3) return;
    std::size_t end = 2;
    if (pending_[1] == '[')
      while (end < pending_.size() && pending_[end] >= '0' && pending_[end] <= '9') ++end;
    if (end >= pending_.size()) return;
    Key(session, pending_.substr(0, end + 1));
    pending_.erase(0, end + 1);
  }
}

void TerminalStepper::Key(Session& session, const std::string& key) {
  const std::vector<Call>& calls = session.Held().calls;
  const std::size_t at = session.Position(), last = calls.size();
  const char k = key.back();
  if (k == 'C') {
    session.StepTo(at + 1);
  } else if (k == 'D') {
    session.StepTo(at > 1 ? at - 1 : 1);
  } else if (k == 'B') {
    std::size_t to = at + 1;
    while (to < last && !IsEnd(calls[to - 1])) ++to;
    session.StepTo(to);
  } else if (k == 'A') {
    std::size_t to = at > 1 ? at - 1 : 1;
    while (to > 1 && !IsEnd(calls[to - 1])) --to;
    session.StepTo(to);
  } else if (k == 'H' || key == "\x1b[1~" || key == "\x1b[7~") {
    session.StepTo(1);
  } else if (k == 'F' || key == "\x1b[4~" || key == "\x1b[8~") {
    session.StepTo(last);
  }
}

}  // namespace inspect
