// The scroll bar and the label in the page. The page draws the bar and turns what
// the user does into the desktop bar's actions (a step, a page, an end, a drag); the
// value, its limits and the events are ScrollState's, as in the Win32 bar.
#include "platform/core/scroll_state.h"
#include "platform/web/web_internal.h"

#include <emscripten.h>

#include <string>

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
  ScrollState state;

  void Show() const { kp_set_scroll_bar(id, state.Min(), state.Max(), state.Value()); }

  // The page numbers its actions as ScrollState does (web_internal.h).
  void OnAction(int action, int position) {
    if (action < SCROLL_LINE_LEFT || action > SCROLL_POSITION) return;
    const ScrollState::Event event = state.Apply(static_cast<ScrollState::Action>(action), position);
    Show();
    Raise(*owner, event);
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
