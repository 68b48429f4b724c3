// The scroll bar and the label over Win32: the system's own SCROLLBAR and STATIC
// controls, children of the form.
#include "platform/win32/win32_internal.h"

#include <string>

namespace platform {

struct SideBar {
  ScrollBar::Impl* core = nullptr;
  HWND hwnd = nullptr;
};

struct SideLabel {
  HWND hwnd = nullptr;
};

void SystemCalls::ShowScrollBar(SideBar* bar, const ScrollState& state) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  info.nMin = state.Min();
  info.nMax = state.Max();
  info.nPage = 0;  // a thumb of the system's own size, not a page-wide one
  info.nPos = state.Value();
  if (bar->hwnd) SetScrollInfo(bar->hwnd, SB_CTL, &info, TRUE);
}

void OnScrollBarMessage(HWND hwnd, int code) {
  auto* bar = reinterpret_cast<SideBar*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!bar) return;
  using A = ScrollState::Action;
  A a = A::EndScroll;
  int position = 0;
  switch (code) {
    case SB_LINELEFT: a = A::LineLeft; break;
    case SB_LINERIGHT: a = A::LineRight; break;
    case SB_PAGELEFT: a = A::PageLeft; break;
    case SB_PAGERIGHT: a = A::PageRight; break;
    case SB_LEFT: a = A::Left; break;
    case SB_RIGHT: a = A::Right; break;
    case SB_THUMBTRACK: {
      a = A::Track;
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(hwnd, SB_CTL, &info);
      position = info.nTrackPos;
      break;
    }
    case SB_THUMBPOSITION: a = A::EndTrack; break;
    case SB_ENDSCROLL: a = A::EndScroll; break;
    default: return;
  }
  bar->core->Act(a, position);
}

SideBar* SystemCalls::MakeScrollBar(SideWindow* window, ScrollBar::Impl& core, const PixelRect& r) {
  auto* bar = new SideBar;
  bar->core = &core;
  bar->hwnd = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, r.x, r.y, r.w,
                              r.h, FormHandle(window), nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(bar->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(bar));
  AddTabStop(window, bar->hwnd);
  return bar;
}

void SystemCalls::FreeScrollBar(SideBar* bar) {
  if (IsWindow(bar->hwnd)) SetWindowLongPtrW(bar->hwnd, GWLP_USERDATA, 0);
  delete bar;
}

// The core keeps the steps; the bar is shown from its value alone.
void SystemCalls::SetScrollSteps(SideBar* /*bar*/, int /*small_change*/, int /*large_change*/) {}

// --- label ------------------------------------------------------------------------

SideLabel* SystemCalls::MakeLabel(SideWindow* window, const PixelRect& r, int /*font_pixels*/) {
  auto* label = new SideLabel;
  // No prefix: an & in the text is drawn as it is, not as an underlined shortcut.
  label->hwnd = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, r.x, r.y, r.w,
                                r.h, FormHandle(window), nullptr, GetModuleHandleW(nullptr), nullptr);
  // The system's own size for 9 pt at the desktop's scale.
  SendMessageW(label->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
  return label;
}

void SystemCalls::FreeLabel(SideLabel* label) { delete label; }
void SystemCalls::SetLabelText(SideLabel* label, const std::string& utf8) {
  SetWindowTextW(label->hwnd, Widen(utf8).c_str());
}

}  // namespace platform
