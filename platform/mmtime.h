// The multimedia millisecond clock: on Windows the system's (winmm); elsewhere
// the side's clock, through core/clock.cpp.
#pragma once

#include "platform/handles.h"

#ifdef _WIN32
#include <mmsystem.h>
#else

// Milliseconds on a monotonic clock, truncated to 32 bits: it wraps to 0 after
// 2^32 - 1, as the frame loop expects.
DWORD timeGetTime();

#endif  // _WIN32
