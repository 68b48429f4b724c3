// Our own calls beside the system's WGL on Windows: the reason for a failed
// pixel-format or context call (the system keeps none of ours, so the host names
// the step that failed), and what the GL check asks of WGL.
#include "platform/wgl.h"

#include <GL/gl.h>

#include <cstdint>

const char* WglLastError() { return nullptr; }

// A debug context would need WGL_ARB_create_context, reached only through a
// context made first; the check reads glGetError there, and the driver's messages
// where it gives them to a plain context.
void WglRequestDebugContext(bool /*request*/) {}

void* WglProcAddress(const char* name) {
  const PROC address = wglGetProcAddress(name);
  // Some drivers answer a missing name with a small number rather than null.
  const auto value = reinterpret_cast<std::intptr_t>(address);
  if (value >= -1 && value <= 3) return nullptr;
  return reinterpret_cast<void*>(address);
}
