// Preloaded into a program whose start-up is measured: at the first glXSwapBuffers
// onto a window that is on screen, once the X server has the frame, it writes the
// monotonic time in nanoseconds (8 bytes) to the file descriptor named by
// KESTOVA_FIRST_FRAME_FD. Everything else passes through untouched.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {
bool g_reported = false;
}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  using Swap = void (*)(Display*, GLXDrawable);
  static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
  if (real) real(display, drawable);
  if (g_reported) return;
  // A frame swapped onto a window that is not yet mapped is never seen.
  XSync(display, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, drawable, &attributes) || attributes.map_state != IsViewable) return;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::int64_t ns = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  g_reported = true;
  const char* fd = std::getenv("KESTOVA_FIRST_FRAME_FD");
  if (fd && *fd) {
    const int out = std::atoi(fd);
    if (write(out, &ns, sizeof ns) == static_cast<ssize_t>(sizeof ns)) close(out);
  }
}
