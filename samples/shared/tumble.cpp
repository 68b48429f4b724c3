// The tumble: three glRotatef calls whose angles come from the frame count alone.
#include "samples/shared/tumble.h"

#include <GL/gl.h>

#include <cmath>

TumbleAngles TumbleAnglesFor(std::int32_t FrameCount) {
  // The sine and cosine are taken in double precision and only the finished angle
  // is rounded to single, so the values match to the last bit of a float.
  const double t = static_cast<double>(FrameCount) / 100.0;
  return TumbleAngles{static_cast<float>(FrameCount), static_cast<float>(std::sin(t) * 180.0),
                      static_cast<float>(std::cos(t + 1.0) * 180.0)};
}

void ApplyTumble(std::int32_t FrameCount) {
  const TumbleAngles a = TumbleAnglesFor(FrameCount);
  glRotatef(a.first, 0.5f, 0.5f, 0.5f);
  glRotatef(a.second, 0.5f, 1.0f, -0.5f);
  glRotatef(a.third, -0.5f, 0.15f, 0.2f);
}
