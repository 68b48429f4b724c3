// InitOpenGL and EndOpenGL: the rendering context of the program's drawing surface.
#include "host/module1.h"

#include "platform/wgl.h"

#include <GL/gl.h>

namespace Module1 {

HGLRC hRC = nullptr;

namespace {
const char* g_failure = nullptr;

// Notes the pixel-format layer's reason for the step that just failed.
bool StepFailed() {
  g_failure = WglLastError();
  if (!g_failure) g_failure = "the pixel-format layer gave no reason";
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
  if (format == 0) return StepFailed();
  // The same request again, not a description of the chosen format.
  if (!SetPixelFormat(dc, format, &request)) return StepFailed();
  hRC = wglCreateContext(dc);
  if (!hRC) return StepFailed();
  // A context that cannot be made current would leave every frame drawing into
  // nothing, so that counts as a failed start too.
  if (!wglMakeCurrent(dc, hRC)) return StepFailed();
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
