// A scroll bar's value and what the user's actions do to it, as the desktop bar
// behaves: kept by the core for every side. Each side shows the value, and the core
// raises the events this returns.
#pragma once

#include "platform/toolkit.h"

namespace platform {

class ScrollState {
 public:
  enum class Action { LineLeft, LineRight, PageLeft, PageRight, Left, Right, Track, EndTrack, EndScroll };
  enum class Event { None, Scroll, Change };

  void SetRange(int min, int max);
  void SetSmallChange(int step) { small_change_ = step; }
  void SetLargeChange(int step) { large_change_ = step; }
  int SmallChange() const { return small_change_; }
  int LargeChange() const { return large_change_; }
  void SetValue(int value) { value_ = Clamp(value); }
  int Value() const { return value_; }
  int Min() const { return min_; }
  int Max() const;  // never below Min()

  // Applies one action (position: where a dragged thumb is, for Track). A step, a
  // page or an end that moves the value is a Change; a drag's moves are Scrolls, and
  // its end a Change when it left the value elsewhere than it found it.
  Event Apply(Action action, int position = 0);
  // A bar of the system's own that moved itself (arrows, trough, keys) to value: a
  // Change when that moves the value.
  Event Set(int value) { return MoveTo(value, Event::Change); }

 private:
  int Clamp(int v) const;
  Event MoveTo(int target, Event event);

  int min_ = 0, max_ = 0, value_ = 0;
  int small_change_ = 1, large_change_ = 1;
  bool dragging_ = false;
  int drag_start_ = 0;
};

// Calls the bar's handler for an event Apply returned, if it has one.
inline void Raise(ScrollBar& bar, ScrollState::Event event) {
  if (event == ScrollState::Event::Scroll && bar.Scroll) bar.Scroll();
  if (event == ScrollState::Event::Change && bar.Change) bar.Change();
}

}  // namespace platform
