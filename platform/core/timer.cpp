// A timer's state, the same on every system: enabled or not, its window loaded or
// not, armed or not. Each side starts and stops its own system timer (core/window.cpp).
#include "platform/toolkit.h"

namespace platform {

Timer::~Timer() { Disarm(); }

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled_) {
    Disarm();
  } else if (window_loaded_) {
    Arm();
  }
}

void Timer::Arm() {
  window_loaded_ = true;
  if (!enabled_ || armed_) return;
  armed_ = Start();
}

void Timer::Disarm() {
  if (!armed_) return;
  Stop();
  armed_ = false;
}

}  // namespace platform
