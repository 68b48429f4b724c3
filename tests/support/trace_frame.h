// What scene trace tests share: one frame of a form drawn on a fresh recording, and
// the names of recorded calls.
#pragma once

#include "host/form1.h"
#include "tests/support/gl_check.h"
#include "tests/support/gl_trace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gltrace {

inline std::vector<std::string> Names(const std::vector<Call>& calls) {
  std::vector<std::string> names;
  names.reserve(calls.size());
  for (const Call& c : calls) names.push_back(c.name);
  return names;
}

// Draws frame n (the frame counts itself, so the count starts at n - 1) on a fresh
// recording and returns its calls; GL must hold no error after it.
inline std::vector<Call> DrawFrameNumber(Form1& form, std::int32_t n) {
  form.FrameCount = n - 1;
  Reset();
  form.DrawFrame();
  EXPECT_NO_GL_ERROR() << "after frame " << n << ":\n" << Dump();
  return Calls();
}

}  // namespace gltrace
