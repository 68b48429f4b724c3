// What first_frame_shim reports of one start, written whole to the benchmark's pipe
// at the first frame on screen. Times are CLOCK_MONOTONIC nanoseconds.
#pragma once

#include <cstdint>

// Each phase is the time spent inside the library calls that make it up; time in a
// call of one phase made from inside another counts for the inner one.
enum class StartupPhase : int {
  Display,    // XOpenDisplay, and FLTK's set-up of the display
  Fonts,      // fontconfig's configuration and matching, opening Xft faces
  Window,     // making, mapping and reparenting the windows; the GLX window
  Context,    // GLX queries, the frame-buffer configurations, the context
  FirstSwap,  // the first glXSwapBuffers, until the server has it
  Count
};

struct StartupTrace {
  std::int64_t shown;         // the moment of the first frame on screen
  std::int64_t main_entered;  // the moment main was entered; 0 if never seen
  std::int64_t phase_ns[static_cast<int>(StartupPhase::Count)];
  // From the context first being current to the first swap, less the phases within.
  std::int64_t setup_ns;
  // From the end of the first swap to the first frame on screen, less the phases within.
  std::int64_t to_screen_ns;
  // Time the child told the shim is no part of any program's start-up: the minimal
  // program reading a file of calls to replay. Left out of the total.
  std::int64_t untimed_ns;
};

// Defined by the shim; a child calls it, if the shim is loaded, with time to leave out.
extern "C" void kestova_first_frame_untimed(std::int64_t ns) __attribute__((weak));
