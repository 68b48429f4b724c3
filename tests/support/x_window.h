// X facts the window tests read from the server about a drawing surface.
#pragma once

#include "platform/x11/device_context.h"

#include <X11/Xlib.h>

// The X window of the top-level that holds a drawing surface: the surface's parent
// (the client window, not the window manager's frame around it). 0 on error.
inline ::Window TopLevelOf(const DeviceContext& dc) {
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(dc.surface->display, dc.surface->window, &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return parent;
}
