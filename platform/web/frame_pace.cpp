// The page's pump wait, apart from the page so that a test can drive it with a
// scripted clock.
#include "platform/web/frame_pace.h"

namespace platform {
namespace {
// The hosts draw a frame every 18 ms. The pump sleeps until just before then, not
// past it: the loop still reads the clock itself, so frames stay at least 18 ms apart.
constexpr double PACE_MS = 17;
}  // namespace

int PumpYieldMs(double frame_began, double now) {
  const double left = frame_began + PACE_MS - now;
  // The browser's timers count whole milliseconds; less than one is no sleep.
  return left >= 1 ? static_cast<int>(left) : 0;
}

}  // namespace platform
