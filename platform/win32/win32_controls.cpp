// The scroll bar and the label over Win32: the system's own SCROLLBAR and STATIC
// controls, children of the form.
#include "platform/win32/win32_internal.h"

#include <algorithm>

namespace platform {

struct ScrollBar::Impl {
  ScrollBar* owner = nullptr;
  HWND hwnd = nullptr;
  int min = 0, max = 0;
  int value = 0;  // kept here too, so that it reads the same after the window is gone
  int small_change = 1;
  int large_change = 1;
  bool dragging = false;
  int drag_start = 0;

  int Clamp(int v) const { return std::clamp(v, min, std::max(min, max)); }
  void Show() {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = min;
    info.nMax = max;
    info.nPage = 0;  // a thumb of the system's own size, not a page-wide one
    info.nPos = value;
    if (hwnd) SetScrollInfo(hwnd, SB_CTL, &info, TRUE);
  }
  // The user changed the value: moves the thumb, and raises Change when it moved.
  void Step(int target) {
    const int v = Clamp(target);
    if (v == value) return;
    value = v;
    Show();
    if (owner->Change) owner->Change();
  }

  void OnMessage(int code) {
    switch (code) {
      case SB_LINELEFT: Step(value - small_change); break;
      case SB_LINERIGHT: Step(value + small_change); break;
      case SB_PAGELEFT: Step(value - large_change); break;
      case SB_PAGERIGHT: Step(value + large_change); break;
      case SB_LEFT: Step(min); break;
      case SB_RIGHT: Step(max); break;
      case SB_THUMBTRACK: {
        if (!dragging) {
          dragging = true;
          drag_start = value;
        }
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd, SB_CTL, &info);
        const int v = Clamp(info.nTrackPos);
        if (v == value) break;
        value = v;
        Show();
        if (owner->Scroll) owner->Scroll();
        break;
      }
      case SB_THUMBPOSITION: {
        // A finished drag that moved the value is one change.
        const bool moved = dragging && value != drag_start;
        dragging = false;
        Show();
        if (moved && owner->Change) owner->Change();
        break;
      }
      case SB_ENDSCROLL: dragging = false; break;
      default: break;
    }
  }
};

void OnScrollBarMessage(HWND bar, int code) {
  auto* impl = reinterpret_cast<ScrollBar::Impl*>(GetWindowLongPtrW(bar, GWLP_USERDATA));
  if (impl) impl->OnMessage(code);
}

ScrollBar::ScrollBar(Window& parent, const TwipsRect& rect) : impl_(new Impl) {
  impl_->owner = this;
  const PixelRect r = ToPixels(rect);
  impl_->hwnd = CreateWindowExW(0, L"SCROLLBAR", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, r.x, r.y, r.w,
                                r.h, FormHandle(parent), nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(impl_->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl_.get()));
  impl_->Show();
  AddTabStop(parent, impl_->hwnd);
}

ScrollBar::~ScrollBar() {
  if (IsWindow(impl_->hwnd)) SetWindowLongPtrW(impl_->hwnd, GWLP_USERDATA, 0);
}

void ScrollBar::SetRange(int min, int max) {
  impl_->min = min;
  impl_->max = max;
  impl_->value = impl_->Clamp(impl_->value);
  impl_->Show();
}

void ScrollBar::SetSmallChange(int step) { impl_->small_change = step; }
void ScrollBar::SetLargeChange(int step) { impl_->large_change = step; }
int ScrollBar::Value() const { return impl_->value; }

void ScrollBar::SetValue(int value) {
  impl_->value = impl_->Clamp(value);
  impl_->Show();
}

// --- label ------------------------------------------------------------------------

struct Label::Impl {
  HWND hwnd = nullptr;
  std::string caption;
};

Label::Label(Window& parent, const TwipsRect& rect, const std::string& text) : impl_(new Impl) {
  const PixelRect r = ToPixels(rect);
  // No prefix: an & in the text is drawn as it is, not as an underlined shortcut.
  impl_->hwnd = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, r.x, r.y, r.w,
                                r.h, FormHandle(parent), nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(impl_->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(UiFont()), FALSE);
  SetCaption(text);
}

Label::~Label() = default;

void Label::SetCaption(const std::string& utf8) {
  impl_->caption = utf8;
  SetWindowTextW(impl_->hwnd, Widen(utf8).c_str());
}

std::string Label::Caption() const { return impl_->caption; }

}  // namespace platform
