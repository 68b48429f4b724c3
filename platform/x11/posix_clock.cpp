// The X side's clock: the POSIX monotonic clock in milliseconds.
#include "platform/x11/fltk_internal.h"

#include <cstdint>
#include <time.h>

namespace platform {

DWORD MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto ms =
      static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms);  // keeps the low 32 bits: the clock wraps
}

}  // namespace platform
