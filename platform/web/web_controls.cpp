// The scroll bar and the label in the page. The page draws the bar and turns what
// the user does into the desktop bar's actions (a step, a page, an end, a drag); the
// value, its limits and the events live here, as in the Win32 bar.
#include "platform/web/web_internal.h"

#include <emscripten.h>

#include <algorithm>

// clang-format off
EM_JS(int, kp_add_scroll_bar, (int x, int y, int w, int h), { return Module.kp.addScrollBar(x, y, w, h); });
EM_JS(void, kp_set_scroll_bar, (int id, int min, int max, int value), {
  Module.kp.setScrollBar(id, min, max, value);
});
EM_JS(int, kp_add_label, (int x, int y, int w, int h, int font_pixels, const char* text), {
  return Module.kp.addLabel(x, y, w, h, font_pixels, UTF8ToString(text));
});
EM_JS(void, kp_set_label, (int id, const char* text), { Module.kp.setLabel(id, UTF8ToString(text)); });
// clang-format on

namespace platform {

namespace {
constexpr int LABEL_FONT_PIXELS_AT_96_DPI = 12;  // 9 pt
}  // namespace

struct ScrollBar::Impl {
  ScrollBar* owner = nullptr;
  int id = -1;
  int min = 0, max = 0, value = 0;
  int small_change = 1, large_change = 1;
  bool dragging = false;
  int drag_start = 0;

  int Clamp(int v) const { return std::clamp(v, min, std::max(min, max)); }
  void Show() const { kp_set_scroll_bar(id, min, std::max(min, max), value); }
  void Step(int target) {
    const int v = Clamp(target);
    if (v == value) return;
    value = v;
    Show();
    if (owner->Change) owner->Change();
  }

  void OnAction(int action, int position) {
    switch (action) {
      case SCROLL_LINE_LEFT: Step(value - small_change); break;
      case SCROLL_LINE_RIGHT: Step(value + small_change); break;
      case SCROLL_PAGE_LEFT: Step(value - large_change); break;
      case SCROLL_PAGE_RIGHT: Step(value + large_change); break;
      case SCROLL_LEFT: Step(min); break;
      case SCROLL_RIGHT: Step(max); break;
      case SCROLL_TRACK: {
        if (!dragging) {
          dragging = true;
          drag_start = value;
        }
        const int v = Clamp(position);
        if (v == value) break;
        value = v;
        Show();
        if (owner->Scroll) owner->Scroll();
        break;
      }
      case SCROLL_POSITION: {
        // A finished drag that moved the value is one change.
        const bool moved = dragging && value != drag_start;
        dragging = false;
        Show();
        if (moved && owner->Change) owner->Change();
        break;
      }
      default: break;
    }
  }
};

ScrollBar::ScrollBar(Window& /*parent*/, const TwipsRect& rect) : impl_(new Impl) {
  impl_->owner = this;
  const PixelRect r = ToPixels(rect);
  impl_->id = kp_add_scroll_bar(r.x, r.y, r.w, r.h);
  Impl* impl = impl_.get();
  RegisterScrollBar(impl_->id, [impl](int action, int position) { impl->OnAction(action, position); });
  impl_->Show();
}

ScrollBar::~ScrollBar() { UnregisterScrollBar(impl_->id); }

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

struct Label::Impl {
  int id = -1;
  std::string caption;
};

Label::Label(Window& /*parent*/, const TwipsRect& rect, const std::string& text) : impl_(new Impl) {
  const PixelRect r = ToPixels(rect);
  impl_->caption = text;
  impl_->id = kp_add_label(r.x, r.y, r.w, r.h, ScaledPixels(LABEL_FONT_PIXELS_AT_96_DPI), text.c_str());
}

Label::~Label() = default;

void Label::SetCaption(const std::string& utf8) {
  impl_->caption = utf8;
  kp_set_label(impl_->id, utf8.c_str());
}

std::string Label::Caption() const { return impl_->caption; }

}  // namespace platform
