// The program's icon on each of its windows (title bar, task bar, Alt-Tab), in every
// size the package installs, decoded from the PNG files compiled in and written as
// the window's _NET_WM_ICON.
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/x11/fltk_internal.h"
#include "platform/x11/program_icons.h"

#define STBI_NO_STDIO  // as in stb_image_png.cpp
#include <stb/stb_image.h>

#include <FL/x.H>
#include <X11/Xatom.h>

namespace platform {

// The property is built whole and sent in as few requests as the server takes: sent
// a row at a time, the server copied the growing property again for each row and
// answered each with an event, milliseconds for every window.
void SetProgramIcons(unsigned long xid, const char* program) {
  Display* const display = fl_display;
  const ::Window window = xid;
  struct Decoded {
    stbi_uc* rgba = nullptr;
    int w = 0, h = 0;
  };
  std::vector<Decoded> icons;
  std::size_t items = 0;
  for (std::size_t i = 0; i < PROGRAM_ICON_COUNT; ++i) {
    const ProgramIcon& icon = PROGRAM_ICONS[i];
    if (std::strcmp(icon.program, program) != 0) continue;
    Decoded d;
    int channels = 0;
    d.rgba = stbi_load_from_memory(icon.png, static_cast<int>(icon.size), &d.w, &d.h, &channels, 4);
    if (!d.rgba) continue;           // a broken icon costs the icon, never the start
    if (d.w > 1024 || d.h > 1024) {  // larger than any window manager shows
      stbi_image_free(d.rgba);
      continue;
    }
    items += 2 + static_cast<std::size_t>(d.w) * static_cast<std::size_t>(d.h);
    icons.push_back(d);
  }
  // Format 32 items are longs in Xlib's hands: each icon's size, then one 0xAARRGGBB
  // a pixel, rows top-down, the icons one after another.
  std::vector<long> property;
  property.reserve(items);
  for (const Decoded& d : icons) {
    property.push_back(d.w);
    property.push_back(d.h);
    const stbi_uc* p = d.rgba;
    for (long n = static_cast<long>(d.w) * d.h; n > 0; --n, p += 4) {
      property.push_back((long{p[3]} << 24) | (long{p[0]} << 16) | (long{p[1]} << 8) | long{p[2]});
    }
    stbi_image_free(d.rgba);
  }
  if (property.empty()) return;
  // A request holds at most the server's limit in 4-byte units, less its own header.
  long limit = XExtendedMaxRequestSize(display);
  if (limit <= 0) limit = XMaxRequestSize(display);
  const std::size_t chunk = static_cast<std::size_t>(limit > 1024 ? limit - 64 : 960);
  const Atom net_wm_icon = XInternAtom(display, "_NET_WM_ICON", False);
  int mode = PropModeReplace;
  for (std::size_t sent = 0; sent < items; sent += chunk) {
    const std::size_t n = items - sent < chunk ? items - sent : chunk;
    XChangeProperty(display, window, net_wm_icon, XA_CARDINAL, 32, mode,
                    reinterpret_cast<const unsigned char*>(property.data() + sent), static_cast<int>(n));
    mode = PropModeAppend;
  }
}

}  // namespace platform
