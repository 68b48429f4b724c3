// The null side's pixel formats, contexts and presents: one format, contexts that
// are made current in memory, and a present that records the surface's size. No GL
// stands behind them: the one GL call a context answers for itself here is its
// version; a test links the recording GL (tests/support/gl_trace) for the rest.
#include "platform/core/core.h"
#include "platform/core/device_context.h"
#include "platform/wgl.h"

#include <GL/gl.h>

struct RenderContext {
  HDC dc = nullptr;
};

namespace platform::null {
void NotePresentOf(HDC dc);  // null_side.cpp
}  // namespace platform::null

namespace {

const char* g_last_error = nullptr;
HGLRC g_current = nullptr;

bool IsSurface(HDC dc) { return dc != nullptr && dc->surface != nullptr; }

template <typename T>
T Outcome(const char* why, T result) {
  g_last_error = why;
  return result;
}

}  // namespace

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  if (!IsSurface(dc) || request == nullptr) return Outcome("no drawing surface", 0);
  return Outcome(nullptr, 1);
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request) {
  if (!IsSurface(dc) || request == nullptr || format != 1) return Outcome("the pixel format could not be set", 0);
  return Outcome(nullptr, 1);
}

HGLRC wglCreateContext(HDC dc) {
  HGLRC none = nullptr;
  if (!IsSurface(dc)) return Outcome("the context could not be made", none);
  return Outcome(nullptr, new RenderContext{dc});
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
  if (dc == nullptr && context == nullptr) {
    g_current = nullptr;
    return Outcome(nullptr, 1);
  }
  if (!IsSurface(dc) || context == nullptr) return Outcome("the context could not be made current", 0);
  g_current = context;
  return Outcome(nullptr, 1);
}

BOOL wglDeleteContext(HGLRC context) {
  if (context == nullptr) return 0;
  if (context == g_current) g_current = nullptr;
  delete context;
  return 1;
}

BOOL SwapBuffers(HDC dc) {
  if (!IsSurface(dc)) return 0;
  platform::NotePresent(dc);
  platform::null::NotePresentOf(dc);
  return 1;
}

// What the current context reports, as a driver's would; nothing without one.
const GLubyte* glGetString(GLenum name) {
  static const GLubyte VERSION[] = "1.1 null";
  return g_current != nullptr && name == GL_VERSION ? VERSION : nullptr;
}

const char* WglLastError() { return g_last_error; }
void WglRequestDebugContext(bool /*request*/) {}
void* WglProcAddress(const char* /*name*/) { return nullptr; }
