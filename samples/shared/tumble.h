// The tumbling rotation that the lighting and texture scenes share.
#pragma once

#include <cstdint>

// Turns the current modelview matrix by three rotations that follow the frame count:
// FrameCount degrees about (0.5, 0.5, 0.5), then sin(FrameCount / 100) * 180 degrees
// about (0.5, 1, -0.5), then cos(FrameCount / 100 + 1) * 180 degrees about
// (-0.5, 0.15, 0.2).
void ApplyTumble(std::int32_t FrameCount);

// The three angles in degrees, as they reach glRotatef.
struct TumbleAngles {
  float first, second, third;
};
TumbleAngles TumbleAnglesFor(std::int32_t FrameCount);
