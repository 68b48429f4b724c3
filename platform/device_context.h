// What a device-context handle stands for. Only platform files include this.
#pragma once

#include "platform/handles.h"

#include <X11/Xlib.h>

#include <functional>

struct DeviceContext {
  // A drawing surface: its X window, which exists from load to close, and the
  // pixel format set on it (1-based, 0 while unset).
  Display* display = nullptr;
  ::Window window = 0;
  int pixel_format = 0;

  // A memory context: the bitmap selected into it, and what it held before.
  HGDIOBJ selected = nullptr;

  // A picture holder's persistent image: reads a rectangle of it as 32-bit words
  // 0x00RRGGBB, rows top-down. Empty on other contexts.
  std::function<bool(int x, int y, int w, int h, DWORD* out)> read_image;
};
