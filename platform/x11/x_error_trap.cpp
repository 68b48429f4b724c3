// XErrorTrap: a scoped X error handler that records instead of reporting.
#include "platform/x11/x_error_trap.h"

namespace {
// X error handlers are process-wide C callbacks; traps do not nest across threads,
// and the programs have one thread.
bool g_error_seen = false;

int RecordError(Display*, XErrorEvent*) {
  g_error_seen = true;
  return 0;
}
}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
  XSync(display_, False);  // errors of earlier requests are not ours
  g_error_seen = false;
  previous_ = XSetErrorHandler(RecordError);
}

XErrorTrap::~XErrorTrap() {
  XSync(display_, False);
  XSetErrorHandler(previous_);
}

bool XErrorTrap::Failed() {
  XSync(display_, False);
  return g_error_seen;
}
