// The top-level window, drawing surfaces, timer, message box and event pump over
// Win32.
#include "platform/win32/win32_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace platform {

PixelRect ToPixels(const TwipsRect& t) {
  return {TwipsToPixels(t.Left), TwipsToPixels(t.Top), TwipsToPixels(t.Width), TwipsToPixels(t.Height)};
}

namespace {

constexpr wchar_t FORM_CLASS[] = L"KestovaForm";
constexpr wchar_t SURFACE_CLASS[] = L"KestovaSurface";

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

std::int16_t ModifierMask() {
  return static_cast<std::int16_t>((GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
                                   (GetKeyState(VK_MENU) < 0 ? 4 : 0));
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK SurfaceProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

void RegisterClasses() {
  RegisterWindowClass(FORM_CLASS, FormProc, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                      LoadIconW(Instance(), MAKEINTRESOURCEW(1)));
  // Its own device context, the same from load to close, as OpenGL wants; no
  // background brush: OpenGL owns its pixels, so no erasing to grey.
  RegisterWindowClass(SURFACE_CLASS, SurfaceProc, CS_OWNDC, nullptr);
}

}  // namespace

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(const std::wstring& utf16) {
  if (utf16.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
  return out;
}

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, UINT style, HBRUSH background, HICON icon) {
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  if (GetClassInfoExW(Instance(), name, &c)) return;
  c.style = style;
  c.lpfnWndProc = procedure;
  c.hInstance = Instance();
  c.hIcon = icon;
  c.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  c.hbrBackground = background;
  c.lpszClassName = name;
  RegisterClassExW(&c);
}

// --- the top-level window ---------------------------------------------------------

struct Window::Impl {
  Window* owner = nullptr;
  HWND hwnd = nullptr;
  BorderStyle border = BorderStyle::Sizable;
  WindowEvents events;
  std::vector<DrawingSurface::Impl*> surfaces;
  std::vector<Timer*> timers;
  std::vector<HWND> tab_stops;
  HWND saved_focus = nullptr;  // the child that had the focus when the form last lost it
  bool loaded = false;
  bool shown = false;
  bool unloaded = false;
  // What the last Resize was raised for, so that a message that changes neither
  // size nor minimised state raises none.
  int last_w = -1, last_h = -1;
  bool last_minimised = false;

  void RaiseResizeIfChanged() {
    if (!shown || unloaded) return;
    RECT r{};
    GetClientRect(hwnd, &r);
    const bool minimised = IsIconic(hwnd) != 0;
    if (r.right == last_w && r.bottom == last_h && minimised == last_minimised) return;
    last_w = r.right;
    last_h = r.bottom;
    last_minimised = minimised;
    if (events.Resize) events.Resize();
  }

  // Tab and Shift+Tab walk the tab stops in the order they were made.
  void MoveFocus(bool backwards) {
    if (tab_stops.empty()) return;
    const HWND focus = GetFocus();
    const auto at = std::find(tab_stops.begin(), tab_stops.end(), focus);
    std::size_t next = 0;
    const std::size_t n = tab_stops.size();
    if (at == tab_stops.end()) {
      next = backwards ? n - 1 : 0;
    } else {
      const std::size_t i = static_cast<std::size_t>(at - tab_stops.begin());
      next = backwards ? (i + n - 1) % n : (i + 1) % n;
    }
    SetFocus(tab_stops[next]);
  }
};

namespace {

std::vector<Window::Impl*> g_windows;
Window::Impl* g_preview = nullptr;  // the one window whose keys are previewed

Window::Impl* FormOf(HWND hwnd) { return reinterpret_cast<Window::Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  Window::Impl* form = FormOf(hwnd);
  switch (message) {
    case WM_CLOSE:
      if (form) form->owner->Unload();
      return 0;
    case WM_SIZE:
      if (form) form->RaiseResizeIfChanged();
      return 0;
    case WM_ACTIVATE:
      // The focus goes back to the child that had it, as in a dialog box.
      if (form && LOWORD(wparam) == WA_INACTIVE) {
        form->saved_focus = GetFocus();
      } else if (form && form->saved_focus && IsChild(hwnd, form->saved_focus) && !IsIconic(hwnd)) {
        SetFocus(form->saved_focus);
        return 0;
      }
      return DefWindowProcW(hwnd, message, wparam, lparam);
    case WM_HSCROLL:
      if (lparam != 0) OnScrollBarMessage(reinterpret_cast<HWND>(lparam), LOWORD(wparam));
      return 0;
    case WM_CTLCOLORSTATIC: {
      // Labels on the form's own face colour.
      const HDC dc = reinterpret_cast<HDC>(wparam);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    default: return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

LRESULT CALLBACK SurfaceProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      // The next frame repaints it.
      PAINTSTRUCT paint{};
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    default: return DefWindowProcW(hwnd, message, wparam, lparam);
  }
}

// Key preview: the form sees every key before the focused control does. True when
// the key is taken: Esc, Tab, or any key after which the window is gone.
bool PreviewKey(const MSG& m) {
  if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
  Window::Impl* form = g_preview;
  if (!form || form->unloaded || GetAncestor(m.hwnd, GA_ROOT) != form->hwnd) return false;
  const auto key = static_cast<std::int16_t>(m.wParam);
  if (form->events.KeyDown) form->events.KeyDown(key, ModifierMask());
  if (form->unloaded || key == VK_ESCAPE) return true;
  if (key == VK_TAB) {
    form->MoveFocus(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  return false;
}

}  // namespace

HWND FormHandle(Window& window) { return window.impl().hwnd; }

void AddTabStop(Window& window, HWND child) { window.impl().tab_stops.push_back(child); }

// --- the drawing surface ------------------------------------------------------------

struct DrawingSurface::Impl {
  HWND hwnd = nullptr;
  HDC dc = nullptr;  // the class's own: valid as long as the window
  int x = 0, y = 0;
  int width = 0, height = 0;  // outer size

  void Layout() { MoveWindow(hwnd, x, y, width, height, TRUE); }
  int Inner(bool horizontal) const {
    RECT r{};
    GetClientRect(hwnd, &r);
    return std::max(0, static_cast<int>(horizontal ? r.right : r.bottom));
  }
};

DrawingSurface::DrawingSurface(Window& parent, const TwipsRect& rect) : impl_(new Impl) {
  const PixelRect r = ToPixels(rect);
  impl_->x = r.x;
  impl_->y = r.y;
  impl_->width = r.w;
  impl_->height = r.h;
  // The system's sunken client edge: 2 pixels.
  impl_->hwnd = CreateWindowExW(WS_EX_CLIENTEDGE, SURFACE_CLASS, L"",
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, r.x, r.y,
                                r.w, r.h, FormHandle(parent), nullptr, Instance(), nullptr);
  impl_->dc = GetDC(impl_->hwnd);
  parent.impl().surfaces.push_back(impl_.get());
  AddTabStop(parent, impl_->hwnd);
}

DrawingSurface::~DrawingSurface() = default;

HDC DrawingSurface::hDC() const { return impl_->dc; }
int DrawingSurface::Width() const { return impl_->width; }
int DrawingSurface::Height() const { return impl_->height; }
int DrawingSurface::ScaleWidth() const { return impl_->Inner(true); }
int DrawingSurface::ScaleHeight() const { return impl_->Inner(false); }
void DrawingSurface::SetWidth(int pixels) {
  impl_->width = std::max(0, pixels);
  impl_->Layout();
}
void DrawingSurface::SetHeight(int pixels) {
  impl_->height = std::max(0, pixels);
  impl_->Layout();
}

// --- the window's life --------------------------------------------------------------

Window::Window(const char* caption, const TwipsRect& client, BorderStyle border) : impl_(new Impl) {
  RegisterClasses();
  impl_->owner = this;
  impl_->border = border;
  const DWORD style = border == BorderStyle::FixedSingle
                          ? WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN
                          : WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  const PixelRect r = ToPixels(client);
  RECT outer = {0, 0, r.w, r.h};
  AdjustWindowRectEx(&outer, style, FALSE, 0);
  impl_->hwnd = CreateWindowExW(0, FORM_CLASS, Widen(caption).c_str(), style, r.x, r.y, outer.right - outer.left,
                                outer.bottom - outer.top, nullptr, nullptr, Instance(), impl_.get());
  g_windows.push_back(impl_.get());
}

Window::~Window() {
  if (g_preview == impl_.get()) g_preview = nullptr;
  g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), impl_.get()), g_windows.end());
  for (Timer* timer : impl_->timers) timer->Disarm();
  SetWindowLongPtrW(impl_->hwnd, GWLP_USERDATA, 0);
  DestroyWindow(impl_->hwnd);
}

void Window::SetEvents(WindowEvents events) { impl_->events = std::move(events); }

void Window::Load() {
  g_preview = impl_.get();
  impl_->loaded = true;
  if (impl_->events.Load) impl_->events.Load();
  // Timers start once loading is over: a modal box shown from Load must not let
  // a timer of a window that never finished loading fire.
  if (!impl_->unloaded) {
    for (Timer* timer : impl_->timers) timer->Arm();
  }
}

void Window::Show() {
  if (impl_->unloaded) return;
  impl_->shown = true;
  ShowWindow(impl_->hwnd, SW_SHOWNORMAL);
  UpdateWindow(impl_->hwnd);
  // At start the drawing surface has the focus: arrows move no bar.
  if (!impl_->surfaces.empty()) SetFocus(impl_->surfaces.front()->hwnd);
  impl_->RaiseResizeIfChanged();  // the first show counts as a resize
}

void Window::Unload() {
  if (impl_->unloaded) return;
  std::int16_t cancel = 0;
  if (impl_->events.Unload) impl_->events.Unload(cancel);
  if (cancel != 0) return;
  impl_->unloaded = true;
  for (Timer* timer : impl_->timers) timer->Disarm();
  ShowWindow(impl_->hwnd, SW_HIDE);
}

bool Window::Unloaded() const { return impl_->unloaded; }

int Window::ClientWidth() const {
  RECT r{};
  GetClientRect(impl_->hwnd, &r);
  return r.right;
}

int Window::ClientHeight() const {
  RECT r{};
  GetClientRect(impl_->hwnd, &r);
  return r.bottom;
}

WindowState Window::State() const {
  if (IsIconic(impl_->hwnd)) return WindowState::Minimized;
  if (IsZoomed(impl_->hwnd)) return WindowState::Maximized;
  return WindowState::Normal;
}

// --- timer ----------------------------------------------------------------------------

namespace {

std::map<UINT_PTR, Timer*> g_timers;  // by the system's timer id

void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  const auto found = g_timers.find(id);
  if (found != g_timers.end() && found->second->OnTick) found->second->OnTick();
}

UINT_PTR IdOf(const Timer* timer) {
  for (const auto& [id, t] : g_timers)
    if (t == timer) return id;
  return 0;
}

}  // namespace

Timer::Timer(Window& parent) { parent.impl().timers.push_back(this); }

bool Timer::Start() {
  // A thread timer: it repeats by itself, so a handler that disables its timer
  // leaves nothing armed that could enter it again.
  const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(std::max(1, interval_ms_)), OnTimer);
  if (id == 0) return false;
  g_timers[id] = this;
  return true;
}

void Timer::Stop() {
  const UINT_PTR id = IdOf(this);
  if (id == 0) return;
  KillTimer(nullptr, id);
  g_timers.erase(id);
}

void Timer::Fire(void* self) {
  auto* timer = static_cast<Timer*>(self);
  if (timer->OnTick) timer->OnTick();
}

// --- display, pump, message box ------------------------------------------------------

namespace {
std::string g_program;  // for the start-failure line
}  // namespace

const char* ProgramName() { return g_program.c_str(); }

bool OpenDisplay(const char* program) {
  g_program = program ? program : "";
  // The manifest declares the programs system-dpi-aware, so this is the system's
  // dpi, not a virtualised 96.
  int dpi = 0;
  if (const char* text = std::getenv(DPI_VARIABLE)) dpi = ParseDpi(text, false);
  if (dpi == 0) {
    const HDC screen = GetDC(nullptr);
    dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
  }
  SetDisplayDpi(dpi);
  RegisterClasses();
  return true;
}

void ReportStartFailure(const char* cause) {
  // Seen when started from a console (or with its output redirected); a program
  // started from the Start menu has no standard error, and the box says it all.
  std::fprintf(stderr, "%s: OpenGL could not start: %s\n", g_program.c_str(),
               cause && *cause ? cause : "no reason was given");
  std::fflush(stderr);
}

void PumpEvents() {
  MSG m{};
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (PreviewKey(m)) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

void RunUntilNoWindow() {
  // The last window usually closes inside the frame loop that runs from Timer1's
  // handler; the wait is bounded so that a window gone in there ends this too.
  auto any_shown = [] {
    for (const Window::Impl* w : g_windows)
      if (w->shown && !w->unloaded) return true;
    return false;
  };
  while (any_shown()) {
    MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    PumpEvents();
  }
}

void MessageBox(const std::string& text, const std::string& title) {
  // Owned by the form once it shows; before that (a failed start) modal to the task.
  const bool owned = g_preview && g_preview->shown && !g_preview->unloaded;
  ShowMessageBox(owned ? g_preview->hwnd : nullptr, Widen(text), Widen(title));
}

}  // namespace platform
