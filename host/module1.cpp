// InitOpenGL and EndOpenGL: the rendering context of the program's drawing surface.
#include "host/module1.h"

#include "platform/wgl.h"

#include <GL/gl.h>

namespace Module1 {

HGLRC hRC = nullptr;

bool InitOpenGL(HDC dc) {
  PIXELFORMATDESCRIPTOR request{};  // every field not set below stays 0
  request.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = 32;
  request.cDepthBits = 16;
  request.iLayerType = PFD_MAIN_PLANE;

  const int format = ChoosePixelFormat(dc, &request);
  if (format == 0) return false;
  // The same request again, not a description of the chosen format.
  if (!SetPixelFormat(dc, format, &request)) return false;
  hRC = wglCreateContext(dc);
  if (!hRC) return false;
  // A context that cannot be made current would leave every frame drawing into
  // nothing, so that counts as a failed start too.
  if (!wglMakeCurrent(dc, hRC)) return false;
  // So does one that is current but reports no version: an indirect context on a
  // server whose indirect renderer is broken comes up that way and draws nothing.
  const GLubyte* version = glGetString(GL_VERSION);
  return version != nullptr && version[0] != '\0';
}

void EndOpenGL() {
  wglMakeCurrent(nullptr, nullptr);
  if (hRC) wglDeleteContext(hRC);
  hRC = nullptr;  // a deleted handle is never used again
}

}  // namespace Module1
