// The scripted pixel-format and context calls and version string of fake_wgl.h.
#include "tests/support/fake_wgl.h"

#include "tests/support/gl_trace.h"
#include "tests/support/win32_import.h"

#include <GL/gl.h>

// Answers each pixel-format, context and version call from one shared script and notes it in one
// shared log, so a test sets the script, runs the code under test and then reads the log. The
// choose, set, create and make-current calls also leave a failure reason for WglLastError. Both
// records outlive a single test, so Reset has to run between tests.
struct RenderContext {
  int serial;  // only its address matters
};

namespace fakewgl {
namespace {
Script g_script;
Log g_log;
const char* g_last_error = nullptr;
RenderContext g_context{1};
}  // namespace

Script& script() { return g_script; }
Log& log() { return g_log; }
void Reset() {
  g_script = Script{};
  g_log = Log{};
  g_last_error = nullptr;
}

// Each call's own reason when it fails, so a test can tell whose reason came through.
template <typename T>
T Result(T result, bool ok, const char* why) {
  // A success clears the previous reason, so the text must be read before the next call that
  // passes through here.
  g_last_error = ok ? nullptr : why;
  return result;
}

}  // namespace fakewgl

using fakewgl::log;
using fakewgl::script;

int ChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR* request) {
  log().calls.push_back("ChoosePixelFormat");
  log().requests.push_back(*request);
  // The address is kept for comparison only; the descriptor may be gone by the time the log is
  // read, which is why its contents are copied as well.
  log().request_addresses.push_back(request);
  return fakewgl::Result(script().choose_result, script().choose_result != 0, "fake: no format chosen");
}

BOOL SetPixelFormat(HDC, int format, const PIXELFORMATDESCRIPTOR* request) {
  log().calls.push_back("SetPixelFormat");
  log().requests.push_back(*request);
  log().request_addresses.push_back(request);
  log().set_format = format;
  return fakewgl::Result(script().set_result, script().set_result != 0, "fake: format not set");
}

HGLRC wglCreateContext(HDC) {
  log().calls.push_back("wglCreateContext");
  // Every successful creation hands out the same address, so created and deleted can be compared
  // but two contexts cannot be told apart.
  log().created = script().create_fails ? nullptr : reinterpret_cast<HGLRC>(&fakewgl::g_context);
  return fakewgl::Result(log().created, !script().create_fails, "fake: no context made");
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
  log().calls.push_back(dc == nullptr && context == nullptr ? "wglMakeCurrent(null)" : "wglMakeCurrent");
  // Releasing succeeds even with make_current_result at 0, and so wipes the reason of a failed
  // bind before it.
  const BOOL result = dc == nullptr && context == nullptr ? 1 : script().make_current_result;
  return fakewgl::Result(result, result != 0, "fake: not made current");
}

const char* WglLastError() { return fakewgl::g_last_error; }

// The GL check's requests: a scripted GL has no debug context and no extensions.
void WglRequestDebugContext(bool) {}
void* WglProcAddress(const char*) { return nullptr; }

BOOL wglDeleteContext(HGLRC context) {
  log().calls.push_back("wglDeleteContext");
  log().deleted = context;
  return 1;
}

BOOL SwapBuffers(HDC) {
  log().calls.push_back("SwapBuffers");
  // Goes into the GL trace too, which places the swap among the recorded GL calls.
  gltrace::Record("SwapBuffers", {});
  return 1;
}

const GLubyte* glGetString(GLenum name) {
  log().calls.push_back(name == GL_VERSION ? "glGetString(GL_VERSION)" : "glGetString");
  return name == GL_VERSION ? reinterpret_cast<const GLubyte*>(script().version) : nullptr;
}

#ifdef _WIN32
KESTOVA_IMPORT_POINTER(ChoosePixelFormat)
KESTOVA_IMPORT_POINTER(SetPixelFormat)
KESTOVA_IMPORT_POINTER(wglCreateContext)
KESTOVA_IMPORT_POINTER(wglMakeCurrent)
KESTOVA_IMPORT_POINTER(wglDeleteContext)
KESTOVA_IMPORT_POINTER(SwapBuffers)
KESTOVA_IMPORT_POINTER(glGetString)
#endif
