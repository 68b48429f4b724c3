// The scroll bar and the label, the same on every system: the bar's value, limits and
// steps and the events they raise, the label's text; each side shows them.
#include "platform/core/core.h"
#include "platform/core/side_calls.h"

namespace platform {
namespace {
// The system's table is made here, so that only a program with controls links them.
const SideControls& ControlsOf(const Window& window) {
  static constexpr SideControls SYSTEM = ControlsTable<SystemCalls>();
  const Side& side = *const_cast<Window&>(window).impl().side_table;
  return side.controls != nullptr ? *side.controls : SYSTEM;
}
}  // namespace

// --- scroll bar -----------------------------------------------------------------------

void ScrollBar::Impl::Show() const { side_table->ShowScrollBar(side, state); }

void ScrollBar::Impl::Act(ScrollState::Action action, int position) {
  const ScrollState::Event event = state.Apply(action, position);
  // The end of a scroll changes nothing to show.
  if (action != ScrollState::Action::EndScroll) Show();
  Raise(*owner, event);
}

void ScrollBar::Impl::Moved(int value, bool dragging) {
  const ScrollState::Event event = dragging ? state.Apply(ScrollState::Action::Track, value) : state.Set(value);
  Raise(*owner, event);
}

void ScrollBar::Impl::DragEnded() { Raise(*owner, state.Apply(ScrollState::Action::EndTrack)); }

ScrollBar::ScrollBar(Window& parent, const TwipsRect& rect) : impl_(new Impl) {
  impl_->owner = this;
  impl_->side_table = &ControlsOf(parent);
  impl_->side = impl_->side_table->MakeScrollBar(parent.impl().side, *impl_, ToPixels(rect));
  impl_->Show();
}

ScrollBar::~ScrollBar() { impl_->side_table->FreeScrollBar(impl_->side); }

void ScrollBar::SetRange(int min, int max) {
  impl_->state.SetRange(min, max);
  impl_->Show();
}

void ScrollBar::SetSmallChange(int step) {
  impl_->state.SetSmallChange(step);
  impl_->side_table->SetScrollSteps(impl_->side, step, impl_->state.LargeChange());
}

void ScrollBar::SetLargeChange(int step) {
  impl_->state.SetLargeChange(step);
  impl_->side_table->SetScrollSteps(impl_->side, impl_->state.SmallChange(), step);
}

int ScrollBar::Value() const { return impl_->state.Value(); }

void ScrollBar::SetValue(int value) {
  impl_->state.SetValue(value);
  impl_->Show();
}

// --- label ----------------------------------------------------------------------------

struct Label::Impl {
  const SideControls* side_table = nullptr;
  SideLabel* side = nullptr;
  std::string caption;
};

Label::Label(Window& parent, const TwipsRect& rect, const std::string& text) : impl_(new Impl) {
  impl_->side_table = &ControlsOf(parent);
  impl_->side =
      impl_->side_table->MakeLabel(parent.impl().side, ToPixels(rect), ScaledPixels(LABEL_FONT_PIXELS_AT_96_DPI));
  SetCaption(text);
}

Label::~Label() { impl_->side_table->FreeLabel(impl_->side); }

void Label::SetCaption(const std::string& utf8) {
  impl_->caption = utf8;
  impl_->side_table->SetLabelText(impl_->side, utf8);
}

std::string Label::Caption() const { return impl_->caption; }

}  // namespace platform
