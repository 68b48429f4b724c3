// The window, the drawing surface, the timer, the event pump and the message box in
// a browser tab. The page keeps the DOM and queues what the user does; the pump
// gives the browser its turn (the program's stack is kept by ASYNCIFY meanwhile)
// and then runs the handlers of every queued event, as a desktop pump does.
#include "platform/mmtime.h"
#include "platform/web/frame_pace.h"
#include "platform/web/web_context.h"
#include "platform/web/web_internal.h"
#include "platform/x11/device_context.h"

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

namespace {
DWORD g_last_reading = 0;      // the clock's last reading: the loop's, just before a frame
double g_last_reading_at = 0;  // performance.now() at that reading, to the page's finer clock
}  // namespace

// performance.now() in whole milliseconds, truncated to 32 bits as the frame loop
// expects: it counts from the page's start, not the machine's.
DWORD timeGetTime() {
  g_last_reading_at = kp_now();
  g_last_reading = static_cast<DWORD>(static_cast<std::uint64_t>(std::floor(g_last_reading_at)));
  return g_last_reading;
}

namespace platform {

PixelRect ToPixels(const TwipsRect& t) {
  return {TwipsToPixels(t.Left), TwipsToPixels(t.Top), TwipsToPixels(t.Width), TwipsToPixels(t.Height)};
}

int SunkenEdge() { return ScaledPixels(2); }

namespace {

constexpr int NO_WINDOW_WAIT_MS = 100;

std::string g_program;
double g_pump_returned = 0;  // performance.now() when the pump last returned
double g_frame_began = -1e9;

std::map<int, std::function<void(int, int)>>& ScrollBars() {
  static std::map<int, std::function<void(int, int)>> bars;
  return bars;
}

std::map<HDC, int>& Canvases() {
  static std::map<HDC, int> canvases;
  return canvases;
}

std::map<int, Timer*>& Timers() {
  static std::map<int, Timer*> timers;
  return timers;
}

}  // namespace

int CanvasOf(HDC dc) {
  const auto found = Canvases().find(dc);
  return found == Canvases().end() ? -1 : found->second;
}

void RegisterScrollBar(int id, std::function<void(int, int)> handler) { ScrollBars()[id] = std::move(handler); }
void UnregisterScrollBar(int id) { ScrollBars().erase(id); }

void NotePresented() {
  g_frame_began = g_pump_returned;
  // With the clock reading the frame was started at (no scene reads the clock while
  // it draws), so the page can tell when each frame began.
  kp_presented(static_cast<double>(g_last_reading), g_last_reading_at);
}

// --- the drawing surface -------------------------------------------------------------

struct DrawingSurface::Impl {
  int id = -1;
  DeviceContext dc;
  int x = 0, y = 0, width = 0, height = 0;  // outer size
  int Inner(int outer) const { return std::max(0, outer - 2 * SunkenEdge()); }
};

// --- the top-level window -----------------------------------------------------------

struct Window::Impl {
  Window* owner = nullptr;
  BorderStyle border = BorderStyle::Sizable;
  WindowEvents events;
  std::vector<Timer*> timers;
  bool loaded = false, shown = false, unloaded = false;
  int last_w = -1, last_h = -1;
  bool last_hidden = false;

  void RaiseResizeIfChanged() {
    if (!shown || unloaded) return;
    const int w = kp_client_width(), h = kp_client_height();
    const bool hidden = kp_hidden() != 0;
    if (w == last_w && h == last_h && hidden == last_hidden) return;
    last_w = w;
    last_h = h;
    last_hidden = hidden;
    if (events.Resize) events.Resize();
  }
};

namespace {
std::vector<Window::Impl*> g_windows;
Window::Impl* g_current = nullptr;  // the one window a page holds
}  // namespace

DrawingSurface::DrawingSurface(Window& /*parent*/, const TwipsRect& rect) : impl_(new Impl) {
  const PixelRect r = ToPixels(rect);
  impl_->x = r.x;
  impl_->y = r.y;
  impl_->width = r.w;
  impl_->height = r.h;
  impl_->id = kp_add_surface(r.x, r.y, r.w, r.h, SunkenEdge());
  Canvases()[&impl_->dc] = impl_->id;
}

DrawingSurface::~DrawingSurface() { Canvases().erase(&impl_->dc); }

HDC DrawingSurface::hDC() const { return &impl_->dc; }
int DrawingSurface::Width() const { return impl_->width; }
int DrawingSurface::Height() const { return impl_->height; }
int DrawingSurface::ScaleWidth() const { return impl_->Inner(impl_->width); }
int DrawingSurface::ScaleHeight() const { return impl_->Inner(impl_->height); }
void DrawingSurface::SetWidth(int pixels) {
  impl_->width = std::max(0, pixels);
  kp_set_surface(impl_->id, impl_->x, impl_->y, impl_->width, impl_->height);
}
void DrawingSurface::SetHeight(int pixels) {
  impl_->height = std::max(0, pixels);
  kp_set_surface(impl_->id, impl_->x, impl_->y, impl_->width, impl_->height);
}

Window::Window(const char* caption, const TwipsRect& client, BorderStyle border) : impl_(new Impl) {
  impl_->owner = this;
  impl_->border = border;
  const PixelRect r = ToPixels(client);
  kp_create_window(caption, r.w, r.h, border == BorderStyle::Sizable ? 1 : 0);
  g_windows.push_back(impl_.get());
  g_current = impl_.get();
}

Window::~Window() {
  if (g_current == impl_.get()) g_current = nullptr;
  g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), impl_.get()), g_windows.end());
  for (Timer* timer : impl_->timers) timer->Disarm();
  if (!impl_->unloaded) kp_unload();
}

void Window::SetEvents(WindowEvents events) { impl_->events = std::move(events); }

void Window::Load() {
  impl_->loaded = true;
  if (impl_->events.Load) impl_->events.Load();
  if (!impl_->unloaded) {
    for (Timer* timer : impl_->timers) timer->Arm();
  }
}

void Window::Show() {
  if (impl_->unloaded) return;
  impl_->shown = true;
  kp_show();
  impl_->RaiseResizeIfChanged();  // the first show counts as a resize
}

void Window::Unload() {
  if (impl_->unloaded) return;
  std::int16_t cancel = 0;
  if (impl_->events.Unload) impl_->events.Unload(cancel);
  if (cancel != 0) return;
  impl_->unloaded = true;
  for (Timer* timer : impl_->timers) timer->Disarm();
  kp_unload();
}

bool Window::Unloaded() const { return impl_->unloaded; }
int Window::ClientWidth() const { return impl_->unloaded ? 0 : kp_client_width(); }
int Window::ClientHeight() const { return impl_->unloaded ? 0 : kp_client_height(); }

// A hidden page is the minimised window; a page cannot be maximised.
WindowState Window::State() const {
  return !impl_->unloaded && kp_hidden() != 0 ? WindowState::Minimized : WindowState::Normal;
}

// --- timer ----------------------------------------------------------------------------

Timer::Timer(Window& parent) { parent.impl().timers.push_back(this); }

bool Timer::Start() {
  const int id = kp_start_timer(std::max(1, interval_ms_));
  Timers()[id] = this;
  return true;
}

void Timer::Stop() {
  for (auto it = Timers().begin(); it != Timers().end(); ++it) {
    if (it->second != this) continue;
    kp_stop_timer(it->first);
    Timers().erase(it);
    return;
  }
}

void Timer::Fire(void* self) {
  auto* timer = static_cast<Timer*>(self);
  if (timer->OnTick) timer->OnTick();
}

// --- display, pump, message box ------------------------------------------------------

namespace {

void Dispatch(int kind, const int (&arg)[3]) {
  Window::Impl* w = g_current;
  switch (kind) {
    case EVENT_KEY:
      if (w && w->loaded && !w->unloaded && w->events.KeyDown)
        w->events.KeyDown(static_cast<std::int16_t>(arg[0]), static_cast<std::int16_t>(arg[1]));
      break;
    case EVENT_CLOSE:
      if (w) w->owner->Unload();
      break;
    case EVENT_RESIZE:
      if (w) w->RaiseResizeIfChanged();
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

bool OpenDisplay(const char* program) {
  g_program = program ? program : "";
  // Device pixels: a CSS pixel at 96 dpi, times the page's pixel ratio.
  SetDisplayDpi(static_cast<int>(std::lround(DEFAULT_DPI * kp_device_pixel_ratio())));
  return true;
}

void ReportStartFailure(const char* cause) {
  char line[256];
  std::snprintf(line, sizeof line, "%s: OpenGL could not start: %s", g_program.c_str(),
                cause && *cause ? cause : "no reason was given");
  // The page's standard error is its console; under node, the process's.
  kp_console_error(line);
}

void NoteGlCheckOn() {
  const std::string line = g_program + ": the GL check is on: each new GL error is printed here once";
  kp_console_info(line.c_str());
}

void PumpEvents() {
  kp_yield_turn(PumpYieldMs(g_frame_began, kp_now()));
  RunQueued();
  g_pump_returned = kp_now();
}

void RunUntilNoWindow() {
  auto any_shown = [] {
    for (const Window::Impl* w : g_windows)
      if (w->shown && !w->unloaded) return true;
    return false;
  };
  while (any_shown()) {
    kp_wait_event(NO_WINDOW_WAIT_MS);
    RunQueued();
  }
}

void MessageBox(const std::string& text, const std::string& title) { kp_message_box(text.c_str(), title.c_str()); }

}  // namespace platform
