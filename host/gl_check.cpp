// GlCheck: the inspector's mistakes as they are found, glGetError after each step, and
// the driver's own messages through KHR_debug where it has them, as lines on stderr.
#include "host/gl_check.h"

#include "host/gl_error_name.h"
#include "inspect/call_format.h"
#include "inspect/session.h"
#include "platform/wgl.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace GlCheck {
namespace {

// KHR_debug's names, spelled out here: the GL 1.1 headers of every system do not
// all carry them.
constexpr GLenum DEBUG_OUTPUT_SYNCHRONOUS = 0x8242;
constexpr GLenum DEBUG_OUTPUT = 0x92E0;
constexpr GLenum DEBUG_TYPE_ERROR = 0x824C;
using DebugProc = void(APIENTRY*)(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                                  const char* message, const void* user);
using DebugMessageCallback = void(APIENTRY*)(DebugProc callback, const void* user);

// A GL that never clears its flags (one without a current context, say) must not
// keep the check reading for ever.
constexpr int MAX_ERRORS_READ = 8;

const char* g_program = "kestova";
std::int32_t g_frame = 0;
const char* g_phase = "SetUp";
std::set<std::string> g_printed;  // phase and what was said, of every line printed so far

// "kestova1: frame 1, DrawFrame: GL_INVALID_OPERATION", once per phase and what it
// says (key; the text itself unless told otherwise).
void PrintOnce(const std::string& text, const std::string& key = {}) {
  if (!g_printed.insert(std::string(g_phase) + '\n' + (key.empty() ? text : key)).second) return;
  if (g_frame == 0) {
    std::fprintf(stderr, "%s: before frame 1, %s: %s\n", g_program, g_phase, text.c_str());
  } else {
    std::fprintf(stderr, "%s: frame %ld, %s: %s\n", g_program, static_cast<long>(g_frame), g_phase, text.c_str());
  }
  std::fflush(stderr);
}

void APIENTRY OnDriverMessage(GLenum /*source*/, GLenum type, GLuint /*id*/, GLenum /*severity*/, GLsizei length,
                              const char* message, const void* /*user*/) {
  // Only errors: a debug context also reports notes on performance and the like.
  if (type != DEBUG_TYPE_ERROR || message == nullptr) return;
  const std::size_t size = length >= 0 ? static_cast<std::size_t>(length) : std::strlen(message);
  const std::string driver = "driver: " + std::string(message, size);
  // The driver speaks while the call runs: the inspector knows which call that is,
  // and whether a rule has named it already.
  inspect::Session* session = inspect::Current();
  if (session != nullptr && session->Quieted()) return;  // about the check's own calls
  const inspect::Call* call = session ? session->CurrentCall() : nullptr;
  if (call == nullptr) {
    PrintOnce(driver);
    return;
  }
  if (session->CurrentExplained()) return;
  const std::string where = session->Where(call->site);
  PrintOnce((where.empty() ? std::string() : where + ": ") + inspect::FormatCall(*call) + ": " + driver,
            where + '\n' + driver);
}

void OnMistake(const inspect::Mistake& mistake) { PrintOnce(inspect::Current()->Explain(mistake)); }

bool HasExtension(const char* name) {
  const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (list == nullptr) return false;
  const std::size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == ' ' || at[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

bool Requested() {
  const char* value = std::getenv("KESTOVA_GL_CHECK");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

void Start(const char* program) {
  g_program = program;
  g_printed.clear();
  inspect::Session* session = inspect::Current();
  if (session != nullptr) session->OnMistake(OnMistake);
  // The check's own calls are no part of the program's frames.
  const inspect::Session::Quiet quiet(session);
  if (!HasExtension("GL_KHR_debug")) return;
  auto set_callback = reinterpret_cast<DebugMessageCallback>(WglProcAddress("glDebugMessageCallback"));
  if (set_callback == nullptr) return;
  set_callback(OnDriverMessage, nullptr);
  // On in a debug context already; a driver may report in another one too when asked.
  glEnable(DEBUG_OUTPUT);
  // Each message while its call runs, so it lands in the phase that made it.
  glEnable(DEBUG_OUTPUT_SYNCHRONOUS);
}

void Enter(std::int32_t frame, const char* phase) {
  g_frame = frame;
  g_phase = phase;
}

void Drain() {
  inspect::Session* session = inspect::Current();
  // With a glBegin open GL refuses glGetError too: the primitive's rule has named it,
  // and GL's errors are read once it is closed.
  if (session != nullptr && session->InsideBegin()) return;
  const inspect::Session::Quiet quiet(session);
  // What GL refused that a rule named, with its file and line: glGetError would only
  // say it again, without them.
  const std::set<std::uint32_t> explained = session ? session->TakeRefused() : std::set<std::uint32_t>{};
  for (int i = 0; i < MAX_ERRORS_READ; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    if (explained.count(error) != 0) continue;
    const char* name = GlErrorName(error);
    char unknown[32];
    if (name == nullptr) {
      std::snprintf(unknown, sizeof unknown, "GL error 0x%04X", static_cast<unsigned>(error));
      name = unknown;
    }
    PrintOnce(name);
  }
}

const char* Phase() { return g_phase; }
std::int32_t Frame() { return g_frame; }

}  // namespace GlCheck
