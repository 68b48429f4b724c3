// The Windows side: the system calls the platform core's table is made of, over
// Win32. The system keeps what it does itself: its window classes and controls (the
// scroll bar control, the static label, a child window with the sunken client edge
// and CS_OWNDC for each drawing surface), WGL and GDI behind the programs' own calls,
// and winmm's clock.
//
// It implements: the display (the system's dpi, or KESTOVA_DPI), the form with its
// key preview, tab order and focus, drawing surfaces, thread timers, a polling pump
// over PeekMessageW, the failure box (win32_message_box.cpp), and (in
// win32_controls.cpp and win32_picture.cpp) scroll bars, labels and the picture holder.
// It lacks: a clock and presents of its own (the system's timeGetTime and
// SwapBuffers, which WglObservePresents does not see); telling whether a surface is
// on screen, and reading what it shows.
#include "platform/mmtime.h"
#include "platform/win32/win32_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace platform {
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

struct SideSurface {
  HWND hwnd = nullptr;
  HDC dc = nullptr;  // the class's own: valid as long as the window
};

struct SideWindow {
  Window::Impl* core = nullptr;
  HWND hwnd = nullptr;
  std::vector<SideSurface*> surfaces;
  std::vector<HWND> tab_stops;
  HWND saved_focus = nullptr;  // the child that had the focus when the form last lost it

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

SideWindow* FormOf(HWND hwnd) { return reinterpret_cast<SideWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  SideWindow* form = FormOf(hwnd);
  switch (message) {
    case WM_CLOSE:
      if (form) form->core->owner->Unload();
      return 0;
    case WM_SIZE:
      if (form) form->core->SizeOrStateMayHaveChanged();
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
  Window::Impl* form = KeyWindow();
  if (!form || form->unloaded || GetAncestor(m.hwnd, GA_ROOT) != form->side->hwnd) return false;
  const auto key = static_cast<std::int16_t>(m.wParam);
  if (form->Key(key, ModifierMask())) return true;
  if (key == VK_TAB) {
    form->side->MoveFocus(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  return false;
}

}  // namespace

SideWindow* SystemCalls::MakeWindow(Window::Impl& core, const char* caption, const PixelRect& r,
                                    BorderStyle border) {
  RegisterClasses();
  auto* window = new SideWindow;
  window->core = &core;
  const DWORD style = border == BorderStyle::FixedSingle
                          ? WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN
                          : WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  RECT outer = {0, 0, r.w, r.h};
  AdjustWindowRectEx(&outer, style, FALSE, 0);
  window->hwnd = CreateWindowExW(0, FORM_CLASS, Widen(caption).c_str(), style, r.x, r.y, outer.right - outer.left,
                                 outer.bottom - outer.top, nullptr, nullptr, Instance(), window);
  return window;
}

void SystemCalls::FreeWindow(SideWindow* window) {
  SetWindowLongPtrW(window->hwnd, GWLP_USERDATA, 0);
  DestroyWindow(window->hwnd);
  delete window;
}

void SystemCalls::LoadWindow(SideWindow* /*window*/) {}

// The system's ShowWindow by its full name: SystemCalls' own hides it here.
void SystemCalls::ShowWindow(SideWindow* window) {
  ::ShowWindow(window->hwnd, SW_SHOWNORMAL);
  UpdateWindow(window->hwnd);
  // At start the drawing surface has the focus: arrows move no bar.
  if (!window->surfaces.empty()) SetFocus(window->surfaces.front()->hwnd);
}

void SystemCalls::Shown(SideWindow* /*window*/) {}
void SystemCalls::HideWindow(SideWindow* window) { ::ShowWindow(window->hwnd, SW_HIDE); }

void SystemCalls::ClientSize(SideWindow* window, int* w, int* h) {
  RECT r{};
  GetClientRect(window->hwnd, &r);
  *w = r.right;
  *h = r.bottom;
}

WindowState SystemCalls::State(SideWindow* window) {
  if (IsIconic(window->hwnd)) return WindowState::Minimized;
  if (IsZoomed(window->hwnd)) return WindowState::Maximized;
  return WindowState::Normal;
}

// --- the drawing surface ------------------------------------------------------------

// The system's sunken client edge: 2 pixels, at any dpi.
SideSurface* SystemCalls::MakeSurface(SideWindow* window, const PixelRect& r, int /*edge*/) {
  auto* surface = new SideSurface;
  surface->hwnd = CreateWindowExW(WS_EX_CLIENTEDGE, SURFACE_CLASS, L"",
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, r.x, r.y,
                                  r.w, r.h, window->hwnd, nullptr, Instance(), nullptr);
  surface->dc = GetDC(surface->hwnd);
  window->surfaces.push_back(surface);
  AddTabStop(window, surface->hwnd);
  return surface;
}

// The window and its device context go with the form.
void SystemCalls::FreeSurface(SideSurface* surface) { delete surface; }
void SystemCalls::PlaceSurface(SideSurface* surface, const PixelRect& r) {
  MoveWindow(surface->hwnd, r.x, r.y, r.w, r.h, TRUE);
}
HDC SystemCalls::SurfaceDc(SideSurface* surface) { return surface->dc; }

// The system's edge: its client area.
void SystemCalls::SurfaceInner(SideSurface* surface, int* w, int* h) {
  RECT r{};
  GetClientRect(surface->hwnd, &r);
  *w = std::max(0, static_cast<int>(r.right));
  *h = std::max(0, static_cast<int>(r.bottom));
}

bool SystemCalls::SurfaceOnScreen(SideSurface* /*surface*/) { return false; }
bool SystemCalls::ReadSurface(SideSurface* /*surface*/, int /*width*/, int /*height*/, std::uint32_t* /*out*/) {
  return false;
}

// --- timer ----------------------------------------------------------------------------

namespace {

std::map<UINT_PTR, Timer*> g_timers;  // by the system's timer id

void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  const auto found = g_timers.find(id);
  if (found != g_timers.end() && found->second->OnTick) found->second->OnTick();
}

std::string g_program;  // for the start-failure line and the face report

}  // namespace

// A thread timer: it repeats by itself, so a handler that disables its timer
// leaves nothing armed that could enter it again.
bool SystemCalls::StartTimer(Timer* timer, int ms) {
  const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(std::max(1, ms)), OnTimer);
  if (id == 0) return false;
  g_timers[id] = timer;
  return true;
}

void SystemCalls::StopTimer(Timer* timer) {
  for (auto it = g_timers.begin(); it != g_timers.end(); ++it) {
    if (it->second != timer) continue;
    KillTimer(nullptr, it->first);
    g_timers.erase(it);
    return;
  }
}

// --- display, pump, message box ------------------------------------------------------

bool SystemCalls::OpenDisplay(const char* program) {
  g_program = program;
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

void SystemCalls::ReportStartFailure(const char* program, const char* cause) {
  // Seen when started from a console (or with its output redirected); a program
  // started from the Start menu has no standard error, and the box says it all.
  std::fprintf(stderr, "%s: OpenGL could not start: %s\n", program, cause);
  std::fflush(stderr);
}

void SystemCalls::Poll() {
  MSG m{};
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (PreviewKey(m)) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

void SystemCalls::Wait(int ms) {
  MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  Poll();
}

// Owned by the form once it shows; before that (a failed start) modal to the task.
void SystemCalls::ShowMessageBox(SideWindow* owner, const std::string& text, const std::string& title) {
  ShowFailureBox(owner != nullptr ? owner->hwnd : nullptr, Widen(text), Widen(title));
}

// winmm's, which the frame loop reads itself as timeGetTime.
DWORD SystemCalls::Clock() { return timeGetTime(); }

const char* ProgramName() { return g_program.c_str(); }
HWND FormHandle(SideWindow* window) { return window->hwnd; }
void AddTabStop(SideWindow* window, HWND child) { window->tab_stops.push_back(child); }

}  // namespace platform
