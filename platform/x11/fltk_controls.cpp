// The scroll bar and the label over FLTK 1.3: Fl_Scrollbar with the stepping and
// events of a classic desktop scroll bar, and Fl_Box in the Japanese UI face.
#include "platform/x11/fltk_internal.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

namespace platform {
namespace {

constexpr double TROUGH_FIRST_REPEAT_S = 0.5;  // hold a trough click this long to repeat
constexpr double TROUGH_REPEAT_S = 0.05;

class BarWidget;

// FLTK's up and down boxes, which the bars' arrows and thumb are drawn with, are two
// 1-pixel rings; these draw each ring as thick as the desktop's scale asks, the
// outer one taking the odd pixel, as the drawing surface's sunken border does. The
// down box comes right after the (even-numbered) up box, where fl_down looks for it.
constexpr Fl_Boxtype SCALED_UP_BOX = FL_FREE_BOXTYPE;
// FLTK numbers the box types a program adds past the enum's names, by design.
constexpr auto SCALED_DOWN_BOX =
    static_cast<Fl_Boxtype>(FL_FREE_BOXTYPE + 1);  // NOLINT(clang-analyzer-optin.core.EnumCastOutOfRange)
constexpr int BEVEL_AT_96_DPI = 2;

// fl_frame2 takes one letter of the grey ramp per side of a ring: bottom, right,
// top, left.
void DrawBevelBox(const char* outer, const char* inner, int x, int y, int w, int h, Fl_Color c) {
  const int thickness = ScaledPixels(BEVEL_AT_96_DPI);
  std::string rings;
  for (int i = 0; i < (thickness + 1) / 2; ++i) rings += outer;
  for (int i = 0; i < thickness / 2; ++i) rings += inner;
  fl_frame2(rings.c_str(), x, y, w, h);
  fl_color(Fl::draw_box_active() ? c : fl_inactive(c));
  fl_rectf(x + thickness, y + thickness, w - 2 * thickness, h - 2 * thickness);
}
// The rings of FL_UP_BOX and FL_DOWN_BOX.
void DrawScaledUpBox(int x, int y, int w, int h, Fl_Color c) { DrawBevelBox("AAWW", "MMTT", x, y, w, h, c); }
void DrawScaledDownBox(int x, int y, int w, int h, Fl_Color c) { DrawBevelBox("WWMM", "PPAA", x, y, w, h, c); }

Fl_Boxtype ScaledUpBox() {
  const auto t = static_cast<uchar>(ScaledPixels(BEVEL_AT_96_DPI));
  Fl::set_boxtype(SCALED_UP_BOX, DrawScaledUpBox, t, t, 2 * t, 2 * t);
  Fl::set_boxtype(SCALED_DOWN_BOX, DrawScaledDownBox, t, t, 2 * t, 2 * t);
  return SCALED_UP_BOX;
}

}  // namespace

struct SideBar {
  ScrollBar::Impl* core = nullptr;
  BarWidget* widget = nullptr;  // null once the window has deleted it
  int small_change = 1;
  int large_change = 1;
  ~SideBar();
};

namespace {

// FLTK's own trough click steps by the slider size (never less than the line size)
// and its horizontal keyboard has only Left and Right; this widget steps the trough
// by exactly the large change and tells a drag of the thumb from everything else.
class BarWidget final : public Fl_Scrollbar {
 public:
  BarWidget(SideBar* owner, const PixelRect& r) : Fl_Scrollbar(r.x, r.y, r.w, r.h), owner_(owner) {
    type(FL_HORIZONTAL);
    slider(ScaledUpBox());
    callback(OnCallback, this);
    when(FL_WHEN_CHANGED);
    UpdateThumbSize();
  }
  ~BarWidget() override {
    Fl::remove_timeout(OnTroughRepeat, this);
    if (owner_) owner_->widget = nullptr;
  }
  void Detach() { owner_ = nullptr; }

  // A square thumb as wide as the bar is high, as classic scroll bars have.
  void UpdateThumbSize() {
    const int trough = TroughWidth();
    slider_size(trough > 0 ? std::min(1.0, double(h()) / trough) : 1.0);
  }

  void resize(int X, int Y, int W, int H) override {
    Fl_Scrollbar::resize(X, Y, W, H);
    UpdateThumbSize();
  }

  int handle(int event) override {
    switch (event) {
      case FL_FOCUS:
        // Taken by a click or by Tab, or kept when the window gains the focus again;
        // never handed out afresh when the window gains it: the drawing surface has
        // it then, and arrows move no bar.
        if (Fl::event() != FL_PUSH && Fl::event() != FL_KEYBOARD && Fl::focus() != this) return 0;
        redraw();
        return 1;
      case FL_UNFOCUS: redraw(); return 1;
      case FL_SHORTCUT: return 0;  // keys only reach the bar that has the focus
      case FL_KEYBOARD: return HandleKey(Fl::event_key());
      case FL_PUSH:
        if (Fl::visible_focus()) take_focus();
        return HandlePush();
      case FL_DRAG:
        if (trough_direction_ != 0) {
          pointer_x_ = Fl::event_x();
          return 1;
        }
        return Fl_Scrollbar::handle(event);
      case FL_RELEASE: return HandleRelease();
      default: return Fl_Scrollbar::handle(event);
    }
  }

  void draw() override {
    Fl_Scrollbar::draw();
    if (Fl::focus() == this && Fl::visible_focus()) draw_focus(FL_FLAT_BOX, x(), y(), w(), h());
  }

 private:
  int Arrow() const { return w() >= 3 * h() ? h() : 0; }
  int TroughWidth() const { return w() - 2 * Arrow(); }

  // The thumb's left edge and width in window coordinates, placed as Fl_Slider draws it.
  void Thumb(int* left, int* width) const {
    const int ww = TroughWidth();
    // Rounded as Fl_Slider::draw rounds (not lround), so the thumb hit is the thumb drawn.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings,bugprone-narrowing-conversions)
    int S = int(slider_size() * ww + 0.5);
    S = std::max(S, h() / 2 + 1);
    double val = 0.5;
    if (maximum() != minimum()) {
      val = std::clamp((value() - minimum()) / (maximum() - minimum()), 0.0, 1.0);
    }
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): Fl_Slider::draw's rounding, as above
    *left = x() + Arrow() + int(val * (ww - S) + 0.5);
    *width = S;
  }

  int HandleKey(int key) {
    const int small = owner_ ? owner_->small_change : 1;
    const int large = owner_ ? owner_->large_change : 1;
    double target = value();
    switch (key) {
      case FL_Left:
      case FL_Up: target -= small; break;
      case FL_Right:
      case FL_Down: target += small; break;
      case FL_Page_Up: target -= large; break;
      case FL_Page_Down: target += large; break;
      case FL_Home: target = minimum(); break;
      case FL_End: target = maximum(); break;
      default: return 0;
    }
    handle_drag(clamp(target));  // calls back only when the value changed
    return 1;
  }

  int HandlePush() {
    const int ex = Fl::event_x();
    const int arrow = Arrow();
    const bool on_arrow = arrow > 0 && (ex < x() + arrow || ex >= x() + w() - arrow);
    int thumb_left = 0, thumb_width = 0;
    Thumb(&thumb_left, &thumb_width);
    if (!on_arrow && Fl::event_button() == FL_LEFT_MOUSE && (ex < thumb_left || ex >= thumb_left + thumb_width)) {
      trough_direction_ = ex < thumb_left ? -1 : 1;
      pointer_x_ = ex;
      StepTrough();
      Fl::add_timeout(TROUGH_FIRST_REPEAT_S, OnTroughRepeat, this);
      return 1;
    }
    // The thumb, or a middle click that moves it to the pointer: a drag starts.
    thumb_press_ = !on_arrow;
    return Fl_Scrollbar::handle(FL_PUSH);
  }

  int HandleRelease() {
    if (trough_direction_ != 0) {
      Fl::remove_timeout(OnTroughRepeat, this);
      trough_direction_ = 0;
      return 1;
    }
    const int result = Fl_Scrollbar::handle(FL_RELEASE);
    if (thumb_press_) {
      thumb_press_ = false;
      // A finished drag that moved the value is one change.
      if (owner_) owner_->core->DragEnded();
    }
    return result;
  }

  void StepTrough() {
    const int large = owner_ ? owner_->large_change : 1;
    handle_drag(clamp(value() + trough_direction_ * large));
  }

  // Held down, the trough keeps paging until the thumb reaches the pointer.
  static void OnTroughRepeat(void* data) {
    auto* self = static_cast<BarWidget*>(data);
    if (self->trough_direction_ == 0) return;
    int thumb_left = 0, thumb_width = 0;
    self->Thumb(&thumb_left, &thumb_width);
    const bool short_of_pointer =
        self->trough_direction_ < 0 ? self->pointer_x_ < thumb_left : self->pointer_x_ >= thumb_left + thumb_width;
    if (!short_of_pointer) return;  // no more stepping; the release ends the press
    self->StepTrough();
    Fl::repeat_timeout(TROUGH_REPEAT_S, OnTroughRepeat, data);
  }

  // The value FLTK moved to goes to the core, which raises the events: Scroll while
  // the thumb is dragged, Change otherwise.
  static void OnCallback(Fl_Widget*, void* data) {
    auto* self = static_cast<BarWidget*>(data);
    if (self->owner_) self->owner_->core->Moved(static_cast<int>(self->value()), self->thumb_press_);
  }

  SideBar* owner_;
  int trough_direction_ = 0;  // -1 or +1 while a trough click is held
  int pointer_x_ = 0;
  bool thumb_press_ = false;
};

}  // namespace

SideBar::~SideBar() {
  // A bar that goes before its window takes its widget with it.
  if (!widget) return;
  widget->Detach();
  if (widget->parent()) widget->parent()->remove(widget);
  delete widget;
}

SideBar* SystemCalls::MakeScrollBar(SideWindow* window, ScrollBar::Impl& core, const PixelRect& rect) {
  auto* bar = new SideBar;
  bar->core = &core;
  Fl_Group::current(nullptr);
  bar->widget = new BarWidget(bar, rect);
  AddToWindow(window, bar->widget);
  return bar;
}

void SystemCalls::FreeScrollBar(SideBar* bar) { delete bar; }

void SystemCalls::ShowScrollBar(SideBar* bar, const ScrollState& state) {
  if (!bar->widget) return;
  bar->widget->bounds(state.Min(), state.Max());
  bar->widget->value(state.Value());
  bar->widget->redraw();
}

void SystemCalls::SetScrollSteps(SideBar* bar, int small_change, int large_change) {
  bar->small_change = small_change;
  bar->large_change = large_change;
  if (bar->widget) bar->widget->linesize(small_change);
}

// --- label ------------------------------------------------------------------------

namespace {
class LabelWidget;
}  // namespace

struct SideLabel {
  LabelWidget* widget = nullptr;  // null once the window has deleted it
  ~SideLabel();
};

namespace {

class LabelWidget final : public Fl_Box {
 public:
  LabelWidget(SideLabel* owner, const PixelRect& r, int font_pixels)
      : Fl_Box(FL_FLAT_BOX, r.x, r.y, r.w, r.h, nullptr), owner_(owner) {
    // A flat box repaints its background, so a shorter text leaves nothing behind.
    labelfont(UI_FONT);
    labelsize(font_pixels);
    align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  }
  ~LabelWidget() override {
    if (owner_) owner_->widget = nullptr;
  }
  void Detach() { owner_ = nullptr; }
  void draw() override {
    UseUiFont();
    Fl_Box::draw();
  }

 private:
  SideLabel* owner_;
};

// FLTK reads '@' in a label as the start of a symbol; doubled, it is drawn as is.
std::string Literal(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '@') out += '@';
  }
  return out;
}

}  // namespace

SideLabel::~SideLabel() {
  if (!widget) return;
  widget->Detach();
  if (widget->parent()) widget->parent()->remove(widget);
  delete widget;
}

SideLabel* SystemCalls::MakeLabel(SideWindow* window, const PixelRect& rect, int font_pixels) {
  PrepareFonts();  // the face is looked up when the label is first drawn
  auto* label = new SideLabel;
  Fl_Group::current(nullptr);
  label->widget = new LabelWidget(label, rect, font_pixels);
  AddToWindow(window, label->widget);
  return label;
}

void SystemCalls::FreeLabel(SideLabel* label) { delete label; }

void SystemCalls::SetLabelText(SideLabel* label, const std::string& utf8) {
  if (!label->widget) return;
  label->widget->copy_label(Literal(utf8).c_str());
  label->widget->redraw();
}

}  // namespace platform
