// A scripted stand-in for the pixel-format and context calls, and for the context's
// version string: each result can be set, each call is logged, and SwapBuffers also
// lands in the GL trace.
#pragma once

#include "platform/wgl.h"

#include <string>
#include <vector>

namespace fakewgl {

struct Script {
  int choose_result = 1;
  BOOL set_result = 1;
  bool create_fails = false;
  BOOL make_current_result = 1;
  const char* version = "1.1 fake";  // what the current context reports as GL_VERSION
};

struct Log {
  std::vector<std::string> calls;               // "ChoosePixelFormat", "wglMakeCurrent(null)", ...
  std::vector<PIXELFORMATDESCRIPTOR> requests;  // as passed to Choose, then Set
  std::vector<const PIXELFORMATDESCRIPTOR*> request_addresses;
  int set_format = 0;
  HGLRC created = nullptr;
  HGLRC deleted = nullptr;
};

Script& script();
Log& log();
void Reset();

}  // namespace fakewgl
