// The browser's side of the inspector: its capture is built in (web_gl.cpp), so
// there is nothing to put in place; a frame is drawn again through the page's GL
// layer; source lines come from the DWARF of the program's twin built for them
// (NAME-lines, see cmake/web.cmake), which the page runs and fetches only when the
// stepper or the check is asked for; and the stepper is the page's
// (platform/web/site/stepper.js), which reaches the session through the exports below.
#include "inspect/gl_functions.h"
#include "inspect/line_table.h"
#include "inspect/session.h"
#include "inspect/web/web_site.h"
#include "platform/web/web_context.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// clang-format off
EM_JS(void, kp_stepper_shown, (int frame, int position, int count), {
  if (Module.kp && Module.kp.stepper) Module.kp.stepper.shown(frame, position, count);
});
EM_ASYNC_JS(void, kp_stepper_wait, (int ms), { await Module.kp.waitEvent(ms); });
// clang-format on

namespace inspect {
namespace {

// WebAssembly's sections: an id, its size, its bytes; a custom section (id 0) starts
// with its name.
struct Sections {
  std::size_t code = 0;  // where the code section's contents begin, in the module
  DebugSections debug;
};

bool Uleb(const std::vector<std::uint8_t>& b, std::size_t& at, std::uint64_t& v) {
  v = 0;
  for (int shift = 0; shift < 64 && at < b.size(); shift += 7) {
    const std::uint8_t byte = b[at++];
    v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

void ReadSections(const std::vector<std::uint8_t>& module, Sections& out) {
  std::size_t at = 8;  // past the magic number and the version
  while (at < module.size()) {
    const std::uint8_t id = module[at++];
    std::uint64_t size = 0;
    if (!Uleb(module, at, size) || size > module.size() - at) return;
    const std::size_t end = at + static_cast<std::size_t>(size);
    if (id == 10) out.code = at;
    if (id == 0) {
      std::size_t p = at;
      std::uint64_t length = 0;
      if (Uleb(module, p, length) && length <= end - p) {
        const auto begin = module.begin() + static_cast<long>(p);
        const std::string name(begin, begin + static_cast<long>(length));
        const std::vector<std::uint8_t> bytes(begin + static_cast<long>(length),
                                              module.begin() + static_cast<long>(end));
        if (name == ".debug_line") out.debug.line = bytes;
        if (name == ".debug_line_str") out.debug.line_str = bytes;
        if (name == ".debug_str") out.debug.str = bytes;
      }
    }
    at = end;
  }
}

// What the page has asked the stepper for, done in the program's own turn.
struct Requests {
  bool resume = false;
} g_requests;

class PageStepper final : public StepperView {
 public:
  void Shown(Session& session) override {
    kp_stepper_shown(session.Held().number, static_cast<int>(session.Position()),
                     static_cast<int>(session.Held().calls.size()));
  }
  void Poll(Session& session) override {
    if (g_requests.resume) {
      g_requests.resume = false;
      session.Resume();
      return;
    }
    // The browser's turn: its events, and the page's buttons and keys.
    kp_stepper_wait(30);
  }
};

class WebSide final : public Side {
 public:
  bool Install(std::string& /*why*/) override { return true; }
  void* Real(Fn fn) override { return LayerEntry(fn); }
  void Present() override { webgl::Flush(); }
  // The caller's frame, or, where the entry point was inlined into its caller, the
  // entry point's own: the first of the two that is not the capture's or the
  // platform's. DWARF numbers a module's code from the start of its code section.
  SourceLine Where(Site site) override {
    const SourceLine inner = Find(static_cast<std::uint32_t>(site));
    const bool ours =
        inner.file.find("/inspect/") != std::string::npos || inner.file.find("/platform/") != std::string::npos;
    if (!inner.file.empty() && !ours) return inner;
    return Find(static_cast<std::uint32_t>(site >> 32));
  }
  StepperView* View() override { return &view_; }
  StackLimits Limits() override { return {32, 4, 4}; }  // gl_fixed.cpp's stacks

  // The program's module and the sections of its DWARF that hold the lines, as
  // the page fetched them.
  std::vector<std::uint8_t> module, debug;
  bool ReadLines() {
    Sections main, dwarf;
    ReadSections(module, main);
    ReadSections(debug, dwarf);
    code_ = main.code;
    lines_ = LineTable{};
    lines_.Read(dwarf.debug);
    module.clear();
    debug.clear();
    return !lines_.Empty();
  }

 private:
  SourceLine Find(std::uint32_t offset) const {
    if (offset == 0 || offset < code_ || lines_.Empty()) return {};
    return lines_.Find(offset - code_);
  }
  LineTable lines_;
  std::size_t code_ = 0;
  PageStepper view_;
};

WebSide g_side;

std::string g_text;  // what the last export that returns text returned

}  // namespace

void UseWebSide() { UseSide(&g_side); }

}  // namespace inspect

using inspect::Current;
using inspect::g_side;
using inspect::g_text;

extern "C" {

// Room for the page to copy the program's module (0) and its line tables (1) into.
EMSCRIPTEN_KEEPALIVE std::uint8_t* kestova_line_buffer(int which, int size) {
  std::vector<std::uint8_t>& buffer = which == 0 ? g_side.module : g_side.debug;
  buffer.assign(static_cast<std::size_t>(size > 0 ? size : 0), 0);
  return buffer.data();
}
// Takes them in: 1 when they name lines.
EMSCRIPTEN_KEEPALIVE int kestova_read_lines() { return g_side.ReadLines() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int kestova_holding() { return Current() && Current()->Holding() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int kestova_held_frame() { return Current() ? Current()->Held().number : 0; }
EMSCRIPTEN_KEEPALIVE int kestova_held_calls() {
  return Current() ? static_cast<int>(Current()->Held().calls.size()) : 0;
}
EMSCRIPTEN_KEEPALIVE int kestova_position() { return Current() ? static_cast<int>(Current()->Position()) : 0; }
// Call `index` (from 0) of the held frame as its trace line.
EMSCRIPTEN_KEEPALIVE const char* kestova_trace_line(int index) {
  g_text.clear();
  inspect::Session* s = Current();
  if (s != nullptr && index >= 0 && static_cast<std::size_t>(index) < s->Held().calls.size())
    g_text = s->TraceLine(s->Held().calls[static_cast<std::size_t>(index)]);
  return g_text.c_str();
}
// The state the current call met, in the lines the desktop's stepper prints.
EMSCRIPTEN_KEEPALIVE const char* kestova_state() {
  g_text = Current() ? inspect::Describe(Current()->StateMet()) : std::string();
  return g_text.c_str();
}
EMSCRIPTEN_KEEPALIVE void kestova_step(int position) {
  if (Current() && position > 0) Current()->StepTo(static_cast<std::size_t>(position));
}
// Draws the held frame after its first `position` calls at once, for the page's
// benchmark, which times it beside the program's own frames.
EMSCRIPTEN_KEEPALIVE void kestova_draw_to(int position) {
  if (Current() && Current()->Holding() && position > 0) Current()->DrawTo(static_cast<std::size_t>(position));
}
EMSCRIPTEN_KEEPALIVE void kestova_pause() {
  if (Current()) Current()->Pause();
}
EMSCRIPTEN_KEEPALIVE void kestova_resume() { inspect::g_requests.resume = true; }

}  // extern "C"
