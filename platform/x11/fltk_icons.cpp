// The program's icon on each of its windows (title bar, task bar, Alt-Tab), in every
// size the package installs, from the pixels compiled into the program, written as
// the window's _NET_WM_ICON.
#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/x11/fltk_internal.h"
#include "platform/x11/program_icons.h"

#include <FL/x.H>
#include <X11/Xatom.h>

namespace platform {
namespace {

// Set before main by the program's own table; constant-initialised, so never read
// before it is written.
const char* g_icons_program = nullptr;
const ProgramIcon* g_icons = nullptr;
std::size_t g_icon_count = 0;

}  // namespace

bool UseProgramIcons(const char* program, const ProgramIcon* icons, std::size_t count) {
  g_icons_program = program;
  g_icons = icons;
  g_icon_count = count;
  return true;
}

// The property is built whole and sent in as few requests as the server takes: sent
// a row at a time, the server copied the growing property again for each row and
// answered each with an event, milliseconds for every window.
void SetProgramIcons(unsigned long xid, const char* program) {
  if (!g_icons || !program || std::strcmp(g_icons_program, program) != 0) return;
  Display* const display = fl_display;
  const ::Window window = xid;
  // Format 32 items are longs in Xlib's hands: each icon's size, then one 0xAARRGGBB
  // a pixel, rows top-down, the icons one after another.
  std::vector<long> property;
  for (std::size_t i = 0; i < g_icon_count; ++i) {
    const ProgramIcon& icon = g_icons[i];
    property.push_back(icon.width);
    property.push_back(icon.height);
    property.insert(property.end(), icon.argb, icon.argb + static_cast<std::size_t>(icon.width) * icon.height);
  }
  if (property.empty()) return;
  const std::size_t items = property.size();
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
