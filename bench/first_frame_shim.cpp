// Preloaded into a program whose start-up is measured: at the first glXSwapBuffers
// onto a window that is on screen, once the X server has the frame, it writes the
// monotonic time in nanoseconds (8 bytes) to the file descriptor named by
// KESTOVA_FIRST_FRAME_FD. Everything else passes through untouched; GLX windows
// are followed to the X windows they were made for.
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>

namespace {
bool g_reported = false;
// The programs draw through GLX windows; what the user sees is the X window each
// was made for.
std::map<GLXDrawable, Window> g_windows;

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" GLXWindow glXCreateWindow(Display* display, GLXFBConfig config, Window window, const int* attributes) {
  using Create = GLXWindow (*)(Display*, GLXFBConfig, Window, const int*);
  static const Create real = Next<Create>("glXCreateWindow");
  const GLXWindow made = real ? real(display, config, window, attributes) : 0;
  if (made) g_windows[made] = window;
  return made;
}

extern "C" void glXDestroyWindow(Display* display, GLXWindow drawable) {
  using Destroy = void (*)(Display*, GLXWindow);
  static const Destroy real = Next<Destroy>("glXDestroyWindow");
  g_windows.erase(drawable);
  if (real) real(display, drawable);
}

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  using Swap = void (*)(Display*, GLXDrawable);
  static const Swap real = Next<Swap>("glXSwapBuffers");
  if (real) real(display, drawable);
  if (g_reported) return;
  // A frame swapped onto a window that is not yet mapped is never seen.
  XSync(display, False);
  const auto made_for = g_windows.find(drawable);
  const Window window = made_for != g_windows.end() ? made_for->second : drawable;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return;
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
