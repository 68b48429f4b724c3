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
  // While a context is current on the surface, the GLX drawable it draws through.
  // It is remade when a new size needs it (glx_context.cpp); the handle never changes.
  XID glx_window = 0;
  // Called by the toolkit once it has resized the surface's window; set by the GLX
  // layer while a context is current on it.
  void (*resized)(DeviceContext* dc) = nullptr;

  // A memory context: the bitmap selected into it, and what it held before.
  HGDIOBJ selected = nullptr;

  // A picture holder's persistent image: reads a rectangle of it as 32-bit words
  // 0x00RRGGBB, rows top-down. Empty on other contexts.
  std::function<bool(int x, int y, int w, int h, DWORD* out)> read_image;
};
