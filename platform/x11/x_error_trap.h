// X errors never end the program. A scoped trap turns the errors of a stretch of
// calls into a result the caller can test; outside any trap, the process-wide
// report says one line for each kind of error and lets the program go on.
#pragma once

#include <X11/Xlib.h>

class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Waits for the server to answer everything sent so far; true if any of it failed.
  bool Failed();

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*);
  bool outer_seen_;  // what a trap around this one had recorded when this one began
};

namespace platform {

// Makes the report the process-wide X error handler; every trap hands back to it
// when it ends, whatever handler a library has set since. The line reads
// "<program>: X error on display <display>: BadWindow in X_DestroyWindow (ignored)".
void InstallXErrorReport(const char* program, const char* display_name);

// Prints the line of each kind (request, error) first seen since the last call;
// a kind seen before is not printed again. Xlib's handler may make no requests,
// and naming an extension's request takes some, so the handler only records and
// the event pump calls this.
void PrintXErrorReport(Display* display);

}  // namespace platform
