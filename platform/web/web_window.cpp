// The browser side: the system calls the platform core's table is made of, in a
// browser tab. The page (page.js) keeps the DOM and queues what the user does; the
// pump gives the browser its turn (the program's stack is kept by ASYNCIFY meanwhile)
// and then runs the handlers of every queued event, as a desktop pump does.
//
// It implements: the display (its dpi from the page's pixel ratio), one window per
// page with its caption, drawing surfaces as canvases (WebGL behind them in
// web_context.cpp and gl_fixed.cpp), the page's timers, a pump that yields to the
// browser between frames, the message box, and (in web_controls.cpp and
// web_picture.cpp) scroll bars, labels and the picture holder.
// It lacks: more than one window; a maximised state (a page cannot be maximised;
// a hidden page is the minimised window); window icons; telling whether a surface
// is on screen, and reading what it shows.
#include "platform/core/device_context.h"
#include "platform/web/frame_pace.h"
#include "platform/web/web_context.h"
#include "platform/web/web_internal.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

// --- the page's side, through Module.kp -----------------------------------------------

// clang-format off
EM_JS(double, kp_device_pixel_ratio, (), {
  return Module.kp ? Module.kp.dpr : 1;
});
EM_JS(void, kp_create_window, (const char* caption, int w, int h, int sizable), {
  Module.kp.createWindow(UTF8ToString(caption), w, h, sizable !== 0);
});
EM_JS(void, kp_show, (), { Module.kp.show(); });
EM_JS(void, kp_unload, (), { Module.kp.unload(); });
EM_JS(int, kp_client_width, (), { return Module.kp.clientSize()[0]; });
EM_JS(int, kp_client_height, (), { return Module.kp.clientSize()[1]; });
EM_JS(int, kp_hidden, (), { return Module.kp.hidden(); });
EM_JS(int, kp_add_surface, (int x, int y, int w, int h, int edge), {
  return Module.kp.addSurface(x, y, w, h, edge);
});
EM_JS(void, kp_set_surface, (int id, int x, int y, int w, int h), { Module.kp.setSurface(id, x, y, w, h); });
EM_JS(int, kp_next_event, (int* out), {
  const e = Module.kp.nextEvent();
  if (!e) return 0;
  HEAP32[(out >> 2) + 0] = e[1];
  HEAP32[(out >> 2) + 1] = e[2];
  HEAP32[(out >> 2) + 2] = e[3];
  return e[0];
});
EM_JS(int, kp_start_timer, (int ms), { return Module.kp.startTimer(ms); });
EM_JS(void, kp_stop_timer, (int id), { Module.kp.stopTimer(id); });
EM_JS(void, kp_presented, (double clock, double read_at), { Module.kp.presented(clock, read_at); });
EM_JS(void, kp_console_error, (const char* line), { console.error(UTF8ToString(line)); });
EM_JS(void, kp_console_info, (const char* line), { console.info(UTF8ToString(line)); });
EM_ASYNC_JS(void, kp_wait_event, (int ms), { await Module.kp.waitEvent(ms); });
EM_ASYNC_JS(void, kp_yield_turn, (int ms), { await Module.kp.yieldTurn(ms); });
EM_ASYNC_JS(void, kp_message_box, (const char* text, const char* title), {
  await Module.kp.messageBox(UTF8ToString(text), UTF8ToString(title));
});
EM_JS(double, kp_now, (), { return performance.now(); });
// clang-format on

// --- the clock ----------------------------------------------------------------------

namespace platform {
namespace {

DWORD g_last_reading = 0;      // the clock's last reading: the loop's, just before a frame
double g_last_reading_at = 0;  // performance.now() at that reading, to the page's finer clock

}  // namespace

// performance.now() in whole milliseconds, truncated to 32 bits as the frame loop
// expects: it counts from the page's start, not the machine's.
DWORD SystemCalls::Clock() {
  g_last_reading_at = kp_now();
  g_last_reading = static_cast<DWORD>(static_cast<std::uint64_t>(std::floor(g_last_reading_at)));
  return g_last_reading;
}

namespace {

std::string g_program;
double g_pump_returned = 0;  // performance.now() when the pump last returned
double g_frame_began = -1e9;

std::map<int, std::function<void(int, int)>>& ScrollBars() {
  static std::map<int, std::function<void(int, int)>> bars;
  return bars;
}

std::map<int, Timer*>& Timers() {
  static std::map<int, Timer*> timers;
  return timers;
}

}  // namespace

int SunkenEdge() { return ScaledPixels(SURFACE_EDGE_AT_96_DPI); }

void RegisterScrollBar(int id, std::function<void(int, int)> handler) { ScrollBars()[id] = std::move(handler); }
void UnregisterScrollBar(int id) { ScrollBars().erase(id); }

void NotePresented() {
  g_frame_began = g_pump_returned;
  // With the clock reading the frame was started at (no scene reads the clock while
  // it draws), so the page can tell when each frame began.
  kp_presented(static_cast<double>(g_last_reading), g_last_reading_at);
}

// --- the window and its drawing surfaces ----------------------------------------------

struct SideWindow {
  Window::Impl* core = nullptr;
};

struct SideSurface {
  DeviceContext dc;
  int id = -1;  // the page's canvas
  SideSurface() { dc.surface = this; }
};

int CanvasOf(HDC dc) { return dc != nullptr && dc->surface != nullptr ? dc->surface->id : -1; }

namespace {

SideWindow* g_current = nullptr;  // the one window a page holds

}  // namespace

SideWindow* SystemCalls::MakeWindow(Window::Impl& core, const char* caption, const PixelRect& r,
                                    BorderStyle border) {
  kp_create_window(caption, r.w, r.h, border == BorderStyle::Sizable ? 1 : 0);
  g_current = new SideWindow{&core};
  return g_current;
}

void SystemCalls::FreeWindow(SideWindow* window) {
  if (!window->core->unloaded) kp_unload();
  if (g_current == window) g_current = nullptr;
  delete window;
}

void SystemCalls::LoadWindow(SideWindow* /*window*/) {}
void SystemCalls::ShowWindow(SideWindow* /*window*/) { kp_show(); }
void SystemCalls::Shown(SideWindow* /*window*/) {}
void SystemCalls::HideWindow(SideWindow* /*window*/) { kp_unload(); }

void SystemCalls::ClientSize(SideWindow* window, int* w, int* h) {
  const bool gone = window->core->unloaded;
  *w = gone ? 0 : kp_client_width();
  *h = gone ? 0 : kp_client_height();
}

// A hidden page is the minimised window; a page cannot be maximised.
WindowState SystemCalls::State(SideWindow* window) {
  return !window->core->unloaded && kp_hidden() != 0 ? WindowState::Minimized : WindowState::Normal;
}

SideSurface* SystemCalls::MakeSurface(SideWindow* /*window*/, const PixelRect& r, int edge) {
  auto* surface = new SideSurface;
  surface->id = kp_add_surface(r.x, r.y, r.w, r.h, edge);
  return surface;
}

void SystemCalls::FreeSurface(SideSurface* surface) { delete surface; }
void SystemCalls::PlaceSurface(SideSurface* surface, const PixelRect& r) {
  kp_set_surface(surface->id, r.x, r.y, r.w, r.h);
}
HDC SystemCalls::SurfaceDc(SideSurface* surface) { return &surface->dc; }
// The page draws the edge as the core has it, and cannot say what a canvas shows.
void SystemCalls::SurfaceInner(SideSurface* /*surface*/, int* /*width*/, int* /*height*/) {}
bool SystemCalls::SurfaceOnScreen(SideSurface* /*surface*/) { return false; }
bool SystemCalls::ReadSurface(SideSurface* /*surface*/, int /*width*/, int /*height*/, std::uint32_t* /*out*/) {
  return false;
}

// --- timers ---------------------------------------------------------------------------

bool SystemCalls::StartTimer(Timer* timer, int ms) {
  Timers()[kp_start_timer(std::max(1, ms))] = timer;
  return true;
}

void SystemCalls::StopTimer(Timer* timer) {
  for (auto it = Timers().begin(); it != Timers().end(); ++it) {
    if (it->second != timer) continue;
    kp_stop_timer(it->first);
    Timers().erase(it);
    return;
  }
}

// --- display, pump, message box ------------------------------------------------------

namespace {

void Dispatch(int kind, const int (&arg)[3]) {
  Window::Impl* w = g_current != nullptr ? g_current->core : nullptr;
  switch (kind) {
    case EVENT_KEY:
      if (w) w->Key(static_cast<std::int16_t>(arg[0]), static_cast<std::int16_t>(arg[1]));
      break;
    case EVENT_CLOSE:
      if (w) w->owner->Unload();
      break;
    case EVENT_RESIZE:
      if (w) w->SizeOrStateMayHaveChanged();
      break;
    case EVENT_TIMER: {
      const auto found = Timers().find(arg[0]);
      if (found != Timers().end() && found->second->OnTick) found->second->OnTick();
      break;
    }
    case EVENT_SCROLL: {
      const auto found = ScrollBars().find(arg[0]);
      if (found != ScrollBars().end()) found->second(arg[1], arg[2]);
      break;
    }
    default: break;
  }
}

void RunQueued() {
  int arg[3] = {0, 0, 0};
  for (int kind = kp_next_event(arg); kind != 0; kind = kp_next_event(arg)) Dispatch(kind, arg);
}

}  // namespace

bool SystemCalls::OpenDisplay(const char* program) {
  g_program = program;
  // Device pixels: a CSS pixel at 96 dpi, times the page's pixel ratio.
  SetDisplayDpi(static_cast<int>(std::lround(DEFAULT_DPI * kp_device_pixel_ratio())));
  return true;
}

void SystemCalls::ReportStartFailure(const char* program, const char* cause) {
  char line[256];
  std::snprintf(line, sizeof line, "%s: OpenGL could not start: %s", program, cause);
  // The page's standard error is its console; under node, the process's.
  kp_console_error(line);
}

void SystemCalls::Poll() {
  kp_yield_turn(PumpYieldMs(g_frame_began, kp_now()));
  RunQueued();
  g_pump_returned = kp_now();
}

void SystemCalls::Wait(int ms) {
  kp_wait_event(ms);
  RunQueued();
}

void SystemCalls::ShowMessageBox(SideWindow* /*owner*/, const std::string& text, const std::string& title) {
  kp_message_box(text.c_str(), title.c_str());
}

void NoteGlCheckOn() {
  const std::string line = g_program + ": the GL check is on: each new GL error is printed here once";
  kp_console_info(line.c_str());
}

}  // namespace platform
