/*
 * Turns range changes and user actions into a clamped value and the event to raise. Actions that
 * move the value share one path, which reports None when it stays put. A drag is remembered
 * between calls, from its first Track until EndTrack or EndScroll.
 */
#include "platform/core/scroll_state.h"

#include <algorithm>

namespace platform {

void ScrollState::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  value_ = Clamp(value_);
}

// With max below min the range shrinks to min alone; std::clamp requires ordered bounds.
int ScrollState::Max() const { return std::max(min_, max_); }
int ScrollState::Clamp(int v) const { return std::clamp(v, min_, Max()); }

ScrollState::Event ScrollState::MoveTo(int target, Event event) {
  const int v = Clamp(target);
  if (v == value_) return Event::None;
  value_ = v;
  return event;
}

ScrollState::Event ScrollState::Apply(Action action, int position) {
  switch (action) {
    case Action::LineLeft: return MoveTo(value_ - small_change_, Event::Change);
    case Action::LineRight: return MoveTo(value_ + small_change_, Event::Change);
    case Action::PageLeft: return MoveTo(value_ - large_change_, Event::Change);
    case Action::PageRight: return MoveTo(value_ + large_change_, Event::Change);
    case Action::Left: return MoveTo(min_, Event::Change);
    case Action::Right: return MoveTo(max_, Event::Change);
    case Action::Track:
      if (!dragging_) {
        dragging_ = true;
        drag_start_ = value_;
      }
      return MoveTo(position, Event::Scroll);
    case Action::EndTrack: {
      // Dragged from 10 to 40, this gives Change; dragged back to 10 before release, None.
      const bool moved = dragging_ && value_ != drag_start_;
      dragging_ = false;
      return moved ? Event::Change : Event::None;
    }
    case Action::EndScroll: dragging_ = false; return Event::None;
  }
  return Event::None;
}

}  // namespace platform
