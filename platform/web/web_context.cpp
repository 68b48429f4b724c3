// Pixel formats and rendering contexts on a drawing surface's canvas: one format,
// double-buffered RGBA with a depth buffer, and a WebGL 1 context per surface.
#include "platform/web/web_context.h"

#include "platform/web/web_internal.h"
#include "platform/wgl.h"

#include <emscripten/html5_webgl.h>

#include <map>
#include <string>

struct RenderContext {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = 0;
};

namespace {

const char* g_last_error = nullptr;
constexpr const char* NO_WEBGL = "WebGL is not available";

// What this side knows of a surface: its canvas, and the pixel format once set.
struct Surface {
  int id = -1;
  int pixel_format = 0;
  bool depth = false;
};

std::map<HDC, Surface>& Surfaces() {
  static std::map<HDC, Surface> surfaces;
  return surfaces;
}

Surface* Find(HDC dc) {
  const int id = platform::CanvasOf(dc);
  if (id < 0) return nullptr;
  Surface& surface = Surfaces()[dc];
  if (surface.id != id) surface = Surface{id, 0, false};  // a new surface at a reused address
  return &surface;
}

// clang-format off
EM_JS(int, kp_webgl_offered, (), { return typeof WebGLRenderingContext !== 'undefined' ? 1 : 0; });
// clang-format on

BOOL Fail(const char* why) {
  g_last_error = why;
  return 0;
}

}  // namespace

const char* WglLastError() { return g_last_error; }

// Our GL layer keeps its errors for glGetError but has no debug output to ask for, so
// the GL check reads the errors alone here. The check asks for one only when it is on.
void WglRequestDebugContext(bool request) {
  if (request) platform::NoteGlCheckOn();
}
void* WglProcAddress(const char* /*name*/) { return nullptr; }

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  g_last_error = nullptr;
  if (request == nullptr || Find(dc) == nullptr) return Fail("the surface has no canvas");
  if (kp_webgl_offered() == 0) return Fail(NO_WEBGL);
  return 1;  // the page offers one format: RGBA, double-buffered, with or without depth
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request) {
  g_last_error = nullptr;
  Surface* surface = Find(dc);
  if (surface == nullptr || request == nullptr || format != 1) return Fail("no pixel format matches");
  if (surface->pixel_format != 0) return Fail("the pixel format could not be set");
  surface->pixel_format = format;
  surface->depth = request->cDepthBits > 0;
  return 1;
}

HGLRC wglCreateContext(HDC dc) {
  g_last_error = nullptr;
  Surface* surface = Find(dc);
  if (surface == nullptr || surface->pixel_format == 0) {
    Fail("the surface has no pixel format");
    return nullptr;
  }
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = false;  // the page shows no alpha channel
  attributes.depth = surface->depth;
  attributes.stencil = false;
  attributes.antialias = false;  // the desktop formats are single-sampled
  attributes.premultipliedAlpha = false;
  attributes.preserveDrawingBuffer = false;  // a swap presents and leaves the back buffer undefined
  attributes.majorVersion = 1;
  attributes.minorVersion = 0;
  // Our GL layer uses WebGL 1's core alone. Left on, emscripten would ask the browser
  // for each of its thirty-odd extensions as the context is made, a round trip to the
  // GPU process each, before the first frame.
  attributes.enableExtensionsByDefault = false;
  const std::string target = "#kestova-canvas-" + std::to_string(surface->id);
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(target.c_str(), &attributes);
  if (handle <= 0) {
    Fail(NO_WEBGL);
    return nullptr;
  }
  auto* context = new RenderContext;
  context->handle = handle;
  return context;
}

namespace {
HGLRC g_current = nullptr;
}  // namespace

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
  g_last_error = nullptr;
  if (context == nullptr) {
    if (g_current != nullptr) webgl::Stop();
    g_current = nullptr;
    emscripten_webgl_make_context_current(0);
    return 1;
  }
  if (Find(dc) == nullptr) return Fail("the surface has no canvas");
  if (emscripten_webgl_make_context_current(context->handle) != EMSCRIPTEN_RESULT_SUCCESS)
    return Fail("the context could not be made current");
  if (g_current != context) {
    g_current = context;
    webgl::Start();
  }
  return 1;
}

BOOL wglDeleteContext(HGLRC context) {
  if (context == nullptr) return 0;
  if (context == g_current) wglMakeCurrent(nullptr, nullptr);
  emscripten_webgl_destroy_context(context->handle);
  delete context;
  return 1;
}

// WebGL presents the drawing buffer when the program next gives the browser its
// turn, which the event pump does before every frame.
BOOL SwapBuffers(HDC dc) {
  if (Find(dc) == nullptr) return 0;
  platform::NotePresent(dc);
  if (g_current != nullptr) webgl::Flush();
  platform::NotePresented();
  return 1;
}
