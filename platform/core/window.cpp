// The window's life, its drawing surfaces, the display, the pump and the message box,
// the same on every system; each side's table does what needs the system.
#include "platform/core/core.h"
#include "platform/core/side_calls.h"

#include <algorithm>

namespace platform {

namespace {

const Side* g_side = nullptr;       // UseSide's choice; the system's when null
std::string g_program = "kestova";  // as OpenDisplay was given it, for the start-failure line
std::vector<Window::Impl*> g_windows;
Window::Impl* g_key_window = nullptr;

}  // namespace

const Side& CurrentSide() {
  static constexpr Side SYSTEM = SideTable<SystemCalls>();
  return g_side != nullptr ? *g_side : SYSTEM;
}
void UseSide(const Side& side) { g_side = &side; }

Window::Impl* KeyWindow() { return g_key_window; }

PixelRect ToPixels(const TwipsRect& t) {
  return {TwipsToPixels(t.Left), TwipsToPixels(t.Top), TwipsToPixels(t.Width), TwipsToPixels(t.Height)};
}

// --- the display, the pump, the message box -------------------------------------------

bool OpenDisplay(const char* program) {
  g_program = program ? program : "";
  return CurrentSide().OpenDisplay(g_program.c_str());
}

void ReportStartFailure(const char* cause) {
  CurrentSide().ReportStartFailure(g_program.c_str(), cause && *cause ? cause : "no reason was given");
}

void PumpEvents() { CurrentSide().Poll(); }

void RunUntilNoWindow() {
  // The last window usually closes inside this wait, in the frame loop that runs from
  // Timer1's handler; the wait is bounded, so that a window gone in there ends this too.
  constexpr int NO_WINDOW_WAIT_MS = 100;
  const auto any_shown = [] {
    return std::any_of(g_windows.begin(), g_windows.end(),
                       [](const Window::Impl* w) { return w->shown && !w->unloaded; });
  };
  while (any_shown()) CurrentSide().Wait(NO_WINDOW_WAIT_MS);
}

void MessageBox(const std::string& text, const std::string& title) {
  // Owned by the window once it shows; before that (a failed start) by nothing.
  Window::Impl* owner = g_key_window;
  const bool owned = owner != nullptr && owner->shown && !owner->unloaded;
  CurrentSide().ShowMessageBox(owned ? owner->side : nullptr, text, title);
}

// --- the top-level window -------------------------------------------------------------

void Window::Impl::SizeOrStateMayHaveChanged() {
  if (!shown || unloaded) return;
  int w = 0, h = 0;
  side_table->ClientSize(side, &w, &h);
  const bool minimised = side_table->State(side) == WindowState::Minimized;
  if (w == last_w && h == last_h && minimised == last_minimised) return;
  last_w = w;
  last_h = h;
  last_minimised = minimised;
  if (events.Resize) events.Resize();
}

bool Window::Impl::Key(std::int16_t key_code, std::int16_t shift) {
  if (!loaded || unloaded) return false;
  if (events.KeyDown) events.KeyDown(key_code, shift);
  // An unloaded window takes no further keys, and Esc never reaches the system's own
  // close-on-Esc.
  return unloaded || key_code == VK_ESCAPE;
}

Window::Window(const char* caption, const TwipsRect& client, BorderStyle border) : impl_(new Impl) {
  impl_->owner = this;
  impl_->side_table = &CurrentSide();
  impl_->caption = caption;
  impl_->border = border;
  impl_->side = impl_->side_table->MakeWindow(*impl_, impl_->caption.c_str(), ToPixels(client), border);
  g_windows.push_back(impl_.get());
}

Window::~Window() {
  if (g_key_window == impl_.get()) g_key_window = nullptr;
  g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), impl_.get()), g_windows.end());
  // Its timers disarm themselves as they go, which is before it: they are made on it.
  impl_->side_table->FreeWindow(impl_->side);
}

void Window::SetEvents(WindowEvents events) { impl_->events = std::move(events); }

void Window::Load() {
  impl_->side_table->LoadWindow(impl_->side);
  g_key_window = impl_.get();
  impl_->loaded = true;
  if (impl_->events.Load) impl_->events.Load();
  // Timers start once loading is over: a modal box shown from Load must not let a
  // timer of a window that never finished loading fire.
  if (!impl_->unloaded) {
    for (Timer* timer : impl_->timers) timer->Arm();
  }
}

void Window::Show() {
  if (impl_->unloaded) return;
  impl_->shown = true;
  impl_->side_table->ShowWindow(impl_->side);
  impl_->SizeOrStateMayHaveChanged();  // the first show counts as a resize
  if (!impl_->unloaded) impl_->side_table->Shown(impl_->side);
}

void Window::Unload() {
  if (impl_->unloaded) return;
  std::int16_t cancel = 0;
  if (impl_->events.Unload) impl_->events.Unload(cancel);
  if (cancel != 0) return;
  impl_->unloaded = true;
  for (Timer* timer : impl_->timers) timer->Disarm();
  impl_->side_table->HideWindow(impl_->side);
}

bool Window::Unloaded() const { return impl_->unloaded; }

int Window::ClientWidth() const {
  int w = 0, h = 0;
  impl_->side_table->ClientSize(impl_->side, &w, &h);
  return w;
}

int Window::ClientHeight() const {
  int w = 0, h = 0;
  impl_->side_table->ClientSize(impl_->side, &w, &h);
  return h;
}

WindowState Window::State() const { return impl_->side_table->State(impl_->side); }

// --- the drawing surface --------------------------------------------------------------

struct DrawingSurface::Impl {
  const Side* side_table = nullptr;
  SideSurface* side = nullptr;
  PixelRect outer{};
  int edge = 0;

  void Place() const { side_table->PlaceSurface(side, outer); }
  void Inner(int* w, int* h) const {
    *w = std::max(0, outer.w - 2 * edge);
    *h = std::max(0, outer.h - 2 * edge);
    side_table->SurfaceInner(side, w, h);  // where the system draws the edge, its own
  }
};

DrawingSurface::DrawingSurface(Window& parent, const TwipsRect& rect) : impl_(new Impl) {
  impl_->side_table = parent.impl().side_table;
  impl_->outer = ToPixels(rect);
  impl_->edge = ScaledPixels(SURFACE_EDGE_AT_96_DPI);
  impl_->side = impl_->side_table->MakeSurface(parent.impl().side, impl_->outer, impl_->edge);
}

DrawingSurface::~DrawingSurface() { impl_->side_table->FreeSurface(impl_->side); }

HDC DrawingSurface::hDC() const { return impl_->side_table->SurfaceDc(impl_->side); }
int DrawingSurface::Width() const { return impl_->outer.w; }
int DrawingSurface::Height() const { return impl_->outer.h; }

void DrawingSurface::SetWidth(int pixels) {
  impl_->outer.w = std::max(0, pixels);
  impl_->Place();
}

void DrawingSurface::SetHeight(int pixels) {
  impl_->outer.h = std::max(0, pixels);
  impl_->Place();
}

int DrawingSurface::ScaleWidth() const {
  int w = 0, h = 0;
  impl_->Inner(&w, &h);
  return w;
}

int DrawingSurface::ScaleHeight() const {
  int w = 0, h = 0;
  impl_->Inner(&w, &h);
  return h;
}

bool DrawingSurface::OnScreen() const { return impl_->side_table->SurfaceOnScreen(impl_->side); }

bool DrawingSurface::ReadShown(std::vector<std::uint32_t>& pixels) const {
  int w = 0, h = 0;
  impl_->Inner(&w, &h);
  pixels.assign(static_cast<std::size_t>(w) * h, 0);
  if (w == 0 || h == 0) return true;
  return impl_->side_table->ReadSurface(impl_->side, w, h, pixels.data());
}

// --- timers ---------------------------------------------------------------------------

Timer::Timer(Window& parent) { parent.impl().timers.push_back(this); }

bool Timer::Start() { return CurrentSide().StartTimer(this, interval_ms_); }
void Timer::Stop() { CurrentSide().StopTimer(this); }

}  // namespace platform
