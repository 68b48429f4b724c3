// What a drawing surface's device context stands for on X: the surface's own X window,
// which exists from load to close, and what the GLX layer keeps on it. Only platform
// files and the tests that look at X themselves include this.
#pragma once

#include "platform/core/device_context.h"

#include <X11/Xlib.h>

namespace platform {

struct SideSurface {
  DeviceContext dc;  // its surface is this
  Display* display = nullptr;
  ::Window window = 0;
  int pixel_format = 0;  // 1-based, 0 while unset
  // While a context is current on the surface, the GLX drawable it draws through.
  // It is remade when a new size needs it (glx_context.cpp); the handle never changes.
  XID glx_window = 0;
  // Called by the toolkit once it has resized the surface's window; set by the GLX
  // layer while a context is current on it.
  void (*resized)(DeviceContext* dc) = nullptr;

  SideSurface() { dc.surface = this; }
  SideSurface(const SideSurface&) = delete;
  SideSurface& operator=(const SideSurface&) = delete;
};

}  // namespace platform

// The X side of a device context: null for a memory or picture context.
inline platform::SideSurface* XSurfaceOf(HDC dc) { return dc != nullptr ? dc->surface : nullptr; }
