// What a device-context handle stands for on the sides that are not Windows (there it
// is the system's own). Only platform files include this.
#pragma once

#include "platform/handles.h"

#include <functional>

#ifndef _WIN32

namespace platform {
struct SideSurface;  // what a side keeps of a drawing surface: defined by each side
}  // namespace platform

struct DeviceContext {
  // A drawing surface's: its side's own record of it (its X window, its canvas).
  platform::SideSurface* surface = nullptr;

  // A memory context: the bitmap selected into it.
  HGDIOBJ selected = nullptr;

  // A picture holder's persistent image: reads a rectangle of it as 32-bit words
  // 0x00RRGGBB, rows top-down. Empty on other contexts.
  std::function<bool(int x, int y, int w, int h, DWORD* out)> read_image;
};

#endif  // _WIN32
