// Pixel formats and rendering contexts over GLX 1.3. A pixel format is a 1-based
// index into the screen's FBConfigs; only those of the surface window's own visual
// can be set on it, since an X window's visual is fixed when it is made.
#include "platform/core/core.h"
#include "platform/wgl.h"
#include "platform/x11/device_context.h"
#include "platform/x11/x_error_trap.h"

#include <GL/glx.h>

#include <climits>
#include <cstdlib>
#include <cstring>

struct RenderContext {
  Display* display;
  GLXContext context;
  GLXFBConfig config;  // the format it was made for; GLX keeps it for the display's life
};

namespace {

// The thread's current context and the surface it is current on; null when none.
platform::SideSurface* g_current_dc = nullptr;
RenderContext* g_current_rc = nullptr;
bool g_swapped_since_bind = false;   // the current drawable has presented a frame
const char* g_last_error = nullptr;  // WglLastError
bool g_debug_requested = false;      // WglRequestDebugContext

// Records why a call failed (null when it succeeded) for WglLastError and returns its result.
template <typename T>
T Outcome(const char* why, T result) {
  g_last_error = why;
  return result;
}

struct Configs {
  GLXFBConfig* list = nullptr;
  int count = 0;
  Configs(Display* display, int screen) { list = glXGetFBConfigs(display, screen, &count); }
  ~Configs() {
    if (list) XFree(static_cast<void*>(list));  // an array of pointers, freed as one block
  }
  Configs(const Configs&) = delete;
  Configs& operator=(const Configs&) = delete;
};

bool HasGlx(Display* display) {
  int error_base = 0, event_base = 0;
  return glXQueryExtension(display, &error_base, &event_base) == True;
}

bool WindowVisual(const platform::SideSurface* dc, VisualID* visual, int* screen) {
  XWindowAttributes attributes{};
  XErrorTrap trap(dc->display);
  const Status ok = XGetWindowAttributes(dc->display, dc->window, &attributes);
  if (!ok || trap.Failed()) return false;
  *visual = XVisualIDFromVisual(attributes.visual);
  *screen = XScreenNumberOfScreen(attributes.screen);
  return true;
}

int Attribute(Display* display, GLXFBConfig config, int name) {
  int value = 0;
  glXGetFBConfigAttrib(display, config, name, &value);
  return value;
}

// How far an offered format is from the request; -1 when it cannot serve at all.
long Distance(Display* display, GLXFBConfig config, VisualID visual, const PIXELFORMATDESCRIPTOR& r) {
  if (static_cast<VisualID>(Attribute(display, config, GLX_VISUAL_ID)) != visual) return -1;
  if (!(Attribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT)) return -1;
  if (!(Attribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT)) return -1;
  const bool wants_double = (r.dwFlags & PFD_DOUBLEBUFFER) != 0;
  if ((Attribute(display, config, GLX_DOUBLEBUFFER) == True) != wants_double) return -1;
  long distance = 0;
  distance += 16L * std::labs(Attribute(display, config, GLX_BUFFER_SIZE) - r.cColorBits);
  const int depth = Attribute(display, config, GLX_DEPTH_SIZE);
  distance += depth < r.cDepthBits ? 100000L : 4L * (depth - r.cDepthBits);
  distance += std::labs(Attribute(display, config, GLX_STENCIL_SIZE) - r.cStencilBits);
  distance += std::labs(Attribute(display, config, GLX_ACCUM_RED_SIZE) - r.cAccumRedBits);
  distance += 8L * std::labs(Attribute(display, config, GLX_AUX_BUFFERS) - r.cAuxBuffers);
  distance += 4L * Attribute(display, config, GLX_SAMPLE_BUFFERS);
  if (Attribute(display, config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG) distance += 1000000L;
  return distance;
}

bool HasGlxExtension(Display* display, int screen, const char* name) {
  const char* list = glXQueryExtensionsString(display, screen);
  if (list == nullptr) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
  }
  return false;
}

// A debug context through GLX_ARB_create_context, or null where the server offers
// none; the caller traps X errors and falls back to a plain context.
GLXContext CreateDebugContext(Display* display, int screen, GLXFBConfig config) {
  if (!HasGlxExtension(display, screen, "GLX_ARB_create_context")) return nullptr;
  const auto create = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
      glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
  if (create == nullptr) return nullptr;
  // No version asked for: the highest compatible with OpenGL 1.1, as a plain context.
  const int attributes[] = {GLX_CONTEXT_FLAGS_ARB, GLX_CONTEXT_DEBUG_BIT_ARB, None};
  return create(display, config, nullptr, True, attributes);
}

// Unbinds the thread's current context and destroys the drawable it drew through.
// The caller traps X errors.
void Unbind() {
  if (!g_current_dc) return;
  platform::SideSurface* dc = g_current_dc;
  glXMakeContextCurrent(dc->display, None, None, nullptr);
  if (dc->glx_window) glXDestroyWindow(dc->display, dc->glx_window);
  dc->glx_window = 0;
  dc->resized = nullptr;
  g_current_dc = nullptr;
  g_current_rc = nullptr;
}

void ReleaseCurrent() {
  if (!g_current_dc) return;
  XErrorTrap trap(g_current_dc->display);
  Unbind();
}

bool Bind(platform::SideSurface* dc, RenderContext* context);

// Mesa's software path (llvmpipe) reads a drawable's size when the context is made
// current on it, and again only at the first drawing after a swap. A frame drawn
// after a resize with no swap since the make-current (the first frame, drawn from
// the resize that showing the window raises) would fill only the old size; a
// fresh drawable is sized anew. After a swap Mesa follows the resize itself: the
// programs draw whole frames, each ending in a swap, so nothing has drawn at the
// old size since. A fresh drawable costs a GLX window and Mesa's buffers for it (a
// soak's hundreds of resizes add a few megabytes that way, which the allocator
// keeps), so one is made only when needed.
void Rebind(DeviceContext* device) {
  platform::SideSurface* dc = XSurfaceOf(device);
  if (dc != nullptr && g_current_dc == dc && !g_swapped_since_bind) Bind(dc, g_current_rc);
}

// Makes the context current on a GLX drawable made now for the surface's window.
bool Bind(platform::SideSurface* dc, RenderContext* context) {
  XErrorTrap trap(dc->display);
  Unbind();  // GLX allows one GLX window per X window at a time
  const GLXWindow drawable = glXCreateWindow(dc->display, context->config, dc->window, nullptr);
  const Bool made = drawable && glXMakeContextCurrent(dc->display, drawable, drawable, context->context);
  if (!made || trap.Failed()) {
    if (made) glXMakeContextCurrent(dc->display, None, None, nullptr);
    if (drawable) glXDestroyWindow(dc->display, drawable);
    return false;
  }
  dc->glx_window = drawable;
  dc->resized = Rebind;
  g_current_dc = dc;
  g_current_rc = context;
  g_swapped_since_bind = false;
  return true;
}

}  // namespace

int ChoosePixelFormat(HDC device, const PIXELFORMATDESCRIPTOR* request) {
  platform::SideSurface* const dc = XSurfaceOf(device);
  if (!dc || !dc->display || !dc->window || !request) return Outcome("no drawing surface", 0);
  if (!HasGlx(dc->display)) return Outcome("no GLX extension on the display", 0);
  VisualID visual = 0;
  int screen = 0;
  if (!WindowVisual(dc, &visual, &screen)) return Outcome("the drawing surface's window is gone", 0);
  Configs configs(dc->display, screen);
  int best = 0;
  long best_distance = LONG_MAX;
  for (int i = 0; i < configs.count; ++i) {
    const long d = Distance(dc->display, configs.list[i], visual, *request);
    if (d >= 0 && d < best_distance) {
      best_distance = d;
      best = i + 1;
    }
  }
  return Outcome(best == 0 ? "no pixel format matches" : nullptr, best);
}

BOOL SetPixelFormat(HDC device, int format, const PIXELFORMATDESCRIPTOR* request) {
  platform::SideSurface* const dc = XSurfaceOf(device);
  const char* const CANNOT_SET = "the pixel format could not be set";
  if (!dc || !dc->display || !dc->window || !request || dc->pixel_format != 0) return Outcome(CANNOT_SET, 0);
  if (!HasGlx(dc->display)) return Outcome("no GLX extension on the display", 0);
  VisualID visual = 0;
  int screen = 0;
  if (!WindowVisual(dc, &visual, &screen)) return Outcome(CANNOT_SET, 0);
  Configs configs(dc->display, screen);
  if (format < 1 || format > configs.count) return Outcome(CANNOT_SET, 0);
  if (static_cast<VisualID>(Attribute(dc->display, configs.list[format - 1], GLX_VISUAL_ID)) != visual) {
    return Outcome(CANNOT_SET, 0);
  }
  dc->pixel_format = format;
  return Outcome(nullptr, 1);
}

HGLRC wglCreateContext(HDC device) {
  platform::SideSurface* const dc = XSurfaceOf(device);
  const char* const CANNOT_MAKE = "the context could not be made";
  HGLRC none = nullptr;
  if (!dc || !dc->display || dc->pixel_format == 0) return Outcome(CANNOT_MAKE, none);
  VisualID visual = 0;
  int screen = 0;
  if (!WindowVisual(dc, &visual, &screen)) return Outcome(CANNOT_MAKE, none);
  Configs configs(dc->display, screen);
  if (dc->pixel_format > configs.count) return Outcome(CANNOT_MAKE, none);
  const GLXFBConfig config = configs.list[dc->pixel_format - 1];
  GLXContext context = nullptr;
  if (g_debug_requested) {
    XErrorTrap debug_trap(dc->display);
    context = CreateDebugContext(dc->display, screen, config);
    if (debug_trap.Failed() && context) {
      glXDestroyContext(dc->display, context);
      context = nullptr;
    }
  }
  XErrorTrap trap(dc->display);
  if (!context) context = glXCreateNewContext(dc->display, config, GLX_RGBA_TYPE, nullptr, True);
  if (trap.Failed() || !context) {
    if (context) glXDestroyContext(dc->display, context);
    return Outcome(CANNOT_MAKE, none);
  }
  return Outcome(nullptr, new RenderContext{dc->display, context, config});
}

BOOL wglMakeCurrent(HDC device, HGLRC context) {
  platform::SideSurface* const dc = XSurfaceOf(device);
  const char* const CANNOT_BIND = "the context could not be made current";
  if (!device && !context) {
    ReleaseCurrent();
    return Outcome(nullptr, 1);
  }
  if (!dc || !context || !dc->window || dc->pixel_format == 0 || dc->display != context->display) {
    ReleaseCurrent();  // a failed call leaves no context current
    return Outcome(CANNOT_BIND, 0);
  }
  return Bind(dc, context) ? Outcome(nullptr, 1) : Outcome(CANNOT_BIND, 0);
}

BOOL wglDeleteContext(HGLRC context) {
  if (!context) return 0;
  {
    XErrorTrap trap(context->display);
    if (context == g_current_rc) Unbind();  // a current context is released first
    glXDestroyContext(context->display, context->context);
  }
  delete context;
  return 1;
}

// Only the drawable a context draws through has buffers to present.
BOOL SwapBuffers(HDC device) {
  platform::SideSurface* const dc = XSurfaceOf(device);
  platform::NotePresent(device);
  if (!dc || !dc->display || !dc->glx_window) return 0;
  glXSwapBuffers(dc->display, dc->glx_window);
  if (dc == g_current_dc) g_swapped_since_bind = true;
  return 1;
}

const char* WglLastError() { return g_last_error; }

void WglRequestDebugContext(bool request) { g_debug_requested = request; }

void* WglProcAddress(const char* name) {
  return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}
