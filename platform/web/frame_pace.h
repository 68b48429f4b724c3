// How long the page's event pump gives the browser its turn for: the time left until
// the next frame is due, so that the page sleeps between frames instead of spinning.
#pragma once

namespace platform {

// Whole milliseconds the pump yields for when the last frame began at `frame_began`
// and the clock now reads `now` (both performance.now(), in milliseconds): what is
// left of 17 ms since that frame began, or 0 once less than a millisecond is left.
int PumpYieldMs(double frame_began, double now);

}  // namespace platform
