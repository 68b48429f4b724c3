// InitOpenGL and EndOpenGL: the rendering context of the program's drawing surface.
#include "host/module1.h"

#include "platform/wgl.h"

#include <GL/gl.h>

namespace Module1 {

HGLRC hRC = nullptr;

namespace {
const char* g_failure = nullptr;

// Notes why the step that just failed did: the pixel-format layer's own reason when
// it has one (it can tell a display without GLX from one with no matching format),
// else what the step was for.
bool StepFailed(const char* step) {
  g_failure = WglLastError();
  if (!g_failure) g_failure = step;
  return false;
}
}  // namespace

const char* InitFailure() { return g_failure; }

bool InitOpenGL(HDC dc) {
  g_failure = nullptr;
  PIXELFORMATDESCRIPTOR request{};  // every field not set below stays 0
  request.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = 32;
  request.cDepthBits = 16;
  request.iLayerType = PFD_MAIN_PLANE;

  const int format = ChoosePixelFormat(dc, &request);
  if (format == 0) return StepFailed("no pixel format matches");
  // The same request again, not a description of the chosen format.
  if (!SetPixelFormat(dc, format, &request)) return StepFailed("the pixel format could not be set");
  hRC = wglCreateContext(dc);
  if (!hRC) return StepFailed("the context could not be made");
  // A context that cannot be made current would leave every frame drawing into
  // nothing, so that counts as a failed start too.
  if (!wglMakeCurrent(dc, hRC)) return StepFailed("the context could not be made current");
  // So does one that is current but reports no version: an indirect context on a
  // server whose indirect renderer is broken comes up that way and draws nothing.
  const GLubyte* version = glGetString(GL_VERSION);
  if (version != nullptr && version[0] != '\0') return true;
  g_failure = "the context reports no OpenGL version";
  return false;
}

void EndOpenGL() {
  wglMakeCurrent(nullptr, nullptr);
  if (hRC) wglDeleteContext(hRC);
  hRC = nullptr;  // a deleted handle is never used again
}

}  // namespace Module1
