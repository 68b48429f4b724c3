// The scroll bar and the label in the page. The page draws the bar and turns what
// the user does into the desktop bar's actions (a step, a page, an end, a drag); the
// value, its limits and the events are ScrollState's, as in the Win32 bar.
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

struct SideBar {
  ScrollBar::Impl* core = nullptr;
  int id = -1;
};

struct SideLabel {
  int id = -1;
};

// The page numbers its actions as ScrollState does (web_internal.h).
SideBar* SystemCalls::MakeScrollBar(SideWindow* /*window*/, ScrollBar::Impl& core, const PixelRect& r) {
  auto* bar = new SideBar{&core, kp_add_scroll_bar(r.x, r.y, r.w, r.h)};
  RegisterScrollBar(bar->id, [bar](int action, int position) {
    if (action < SCROLL_LINE_LEFT || action > SCROLL_POSITION) return;
    bar->core->Act(static_cast<ScrollState::Action>(action), position);
  });
  return bar;
}

void SystemCalls::FreeScrollBar(SideBar* bar) {
  UnregisterScrollBar(bar->id);
  delete bar;
}

void SystemCalls::ShowScrollBar(SideBar* bar, const ScrollState& state) {
  kp_set_scroll_bar(bar->id, state.Min(), state.Max(), state.Value());
}

// The core keeps the steps; the bar is shown from its value alone.
void SystemCalls::SetScrollSteps(SideBar* /*bar*/, int /*small_change*/, int /*large_change*/) {}

SideLabel* SystemCalls::MakeLabel(SideWindow* /*window*/, const PixelRect& r, int font_pixels) {
  return new SideLabel{kp_add_label(r.x, r.y, r.w, r.h, font_pixels, "")};
}

void SystemCalls::FreeLabel(SideLabel* label) { delete label; }
void SystemCalls::SetLabelText(SideLabel* label, const std::string& utf8) {
  kp_set_label(label->id, utf8.c_str());
}

}  // namespace platform
