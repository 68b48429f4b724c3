// One GL call as the inspector keeps it, and one frame of them.
#pragma once

#include "inspect/gl_functions.h"

#include <cstdint>
#include <vector>

namespace inspect {

// Where a call was made: the address it returns to on the desktop; in the page,
// the offsets in the module of the calling instructions of the innermost two frames
// (the second in the upper half), for the capture's own frame may be inlined into
// its caller's. 0 when not known. The sides turn it into a file and line.
using Site = std::uint64_t;

// Each number the call was given, exactly (floats widened to double), then the
// values behind a pointer parameter; a texture's bytes are in the frame's store.
struct Call {
  Fn fn = Fn::Count;
  std::uint8_t count = 0;  // numbers in args
  double args[MAX_ARGS] = {};
  // glTexImage2D's image: its size, and where its bytes are in Frame::bytes when the
  // frame keeps them (NOT_KEPT when it does not).
  std::uint32_t data_size = 0, data_at = NOT_KEPT;
  Site site = 0;
  static constexpr std::uint32_t NOT_KEPT = 0xFFFFFFFF;
};

// The calls of frame `number`, in order, from call 1 (calls[0]); frame 0 is the
// set-up's calls before the first frame.
struct Frame {
  std::int32_t number = 0;
  std::vector<Call> calls;
  std::vector<std::uint8_t> bytes;
};

}  // namespace inspect
