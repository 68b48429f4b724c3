// The scroll bar and the label over Win32: the system's own SCROLLBAR and STATIC
// controls, children of the form.
#include "platform/core/scroll_state.h"
#include "platform/win32/win32_internal.h"

#include <string>

namespace platform {

struct ScrollBar::Impl {
  ScrollBar* owner = nullptr;
  HWND hwnd = nullptr;
  ScrollState state;  // kept here, so that the value reads the same after the window is gone

  void Show() {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = state.Min();
    info.nMax = state.Max();
    info.nPage = 0;  // a thumb of the system's own size, not a page-wide one
    info.nPos = state.Value();
    if (hwnd) SetScrollInfo(hwnd, SB_CTL, &info, TRUE);
  }

  void OnMessage(int code) {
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
    const ScrollState::Event event = state.Apply(a, position);
    if (code != SB_ENDSCROLL) Show();
    Raise(*owner, event);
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
  impl_->state.SetRange(min, max);
  impl_->Show();
}

void ScrollBar::SetSmallChange(int step) { impl_->state.SetSmallChange(step); }
void ScrollBar::SetLargeChange(int step) { impl_->state.SetLargeChange(step); }
int ScrollBar::Value() const { return impl_->state.Value(); }

void ScrollBar::SetValue(int value) {
  impl_->state.SetValue(value);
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
