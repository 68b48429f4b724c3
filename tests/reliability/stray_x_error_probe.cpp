// kestova1, whose tenth frame also sends requests that fail outside any error trap:
// twice a destroy of a window that does not exist, a geometry query on a drawable
// that does not exist, and an MIT-SHM detach of a segment that does not exist.
#include "host/form1.h"
#include "platform/x11/device_context.h"
#include "samples/draw2d/draw2d_scene.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdio>

namespace {

void SendFailingRequests(Display* display) {
  // Ids from the client's own range that name nothing: no other client can have them.
  const XID no_window = XAllocID(display);
  XDestroyWindow(display, no_window);
  XDestroyWindow(display, no_window);  // the same kind again: no second line
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  XGetGeometry(display, XAllocID(display), &root, &x, &y, &w, &h, &border, &depth);
  XShmSegmentInfo segment{};
  segment.shmseg = XAllocID(display);
  XShmDetach(display, &segment);
  XFlush(display);
}

}  // namespace

int main() {
  SampleDefinition definition = Draw2DSample();
  const auto draw = definition.DrawFrame;
  definition.DrawFrame = [draw](Form1& form) {
    draw(form);
    if (form.FrameCount != 10) return;
    Display* display = form.Picture1.hDC()->surface->display;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(display, &major, &minor, &pixmaps)) {
      std::fputs("stray_x_error_probe: the display has no MIT-SHM\n", stderr);
      form.EndRequested = true;
      return;
    }
    SendFailingRequests(display);
  };
  return RunSample(definition);
}
