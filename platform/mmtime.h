// The multimedia millisecond clock.
#pragma once

#include "platform/handles.h"

// Milliseconds on a monotonic clock, truncated to 32 bits: it wraps to 0 after
// 2^32 - 1, as the frame loop expects.
DWORD timeGetTime();
