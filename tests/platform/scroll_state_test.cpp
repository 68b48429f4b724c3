// The value and events of the bars that keep their own state (Win32's and the page's).
#include "platform/core/scroll_state.h"

#include <gtest/gtest.h>

namespace {

using platform::ScrollState;
using A = ScrollState::Action;
using E = ScrollState::Event;

// A bar of 0 to 100, steps of 1 and 10, at 50.
ScrollState Bar() {
  ScrollState bar;
  bar.SetRange(0, 100);
  bar.SetSmallChange(1);
  bar.SetLargeChange(10);
  bar.SetValue(50);
  return bar;
}

TEST(ScrollState, StepsPagesAndEndsAreChangesThatStopAtTheLimits) {
  struct Case {
    int from;
    A action;
    int value;
    E event;
  };
  const Case cases[] = {
      {50, A::LineLeft, 49, E::Change},   {50, A::LineRight, 51, E::Change}, {50, A::PageLeft, 40, E::Change},
      {50, A::PageRight, 60, E::Change},  {50, A::Left, 0, E::Change},       {50, A::Right, 100, E::Change},
      {95, A::PageRight, 100, E::Change},  // a page past the end stops at it
      {100, A::LineRight, 100, E::None},   // nothing moved, nothing raised
      {0, A::PageLeft, 0, E::None},       {0, A::Left, 0, E::None},
  };
  for (const Case& c : cases) {
    ScrollState bar = Bar();
    bar.SetValue(c.from);
    EXPECT_EQ(bar.Apply(c.action), c.event) << "from " << c.from << ", action " << static_cast<int>(c.action);
    EXPECT_EQ(bar.Value(), c.value) << "from " << c.from << ", action " << static_cast<int>(c.action);
  }
}

TEST(ScrollState, ADragScrollsAndChangesOnceAtItsEndOnlyIfItMoved) {
  ScrollState bar = Bar();
  EXPECT_EQ(bar.Apply(A::Track, 70), E::Scroll);
  EXPECT_EQ(bar.Apply(A::Track, 70), E::None);
  EXPECT_EQ(bar.Apply(A::Track, 500), E::Scroll);  // held to the end
  EXPECT_EQ(bar.Value(), 100);
  EXPECT_EQ(bar.Apply(A::EndTrack), E::Change);
  EXPECT_EQ(bar.Apply(A::EndScroll), E::None);

  // Dragged away and back: no change.
  EXPECT_EQ(bar.Apply(A::Track, 20), E::Scroll);
  EXPECT_EQ(bar.Apply(A::Track, 100), E::Scroll);
  EXPECT_EQ(bar.Apply(A::EndTrack), E::None);
  // An end of a drag with no drag: nothing.
  EXPECT_EQ(bar.Apply(A::EndTrack), E::None);
}

TEST(ScrollState, ARangeThatShrinksOrIsUpsideDownHoldsTheValue) {
  ScrollState bar = Bar();
  bar.SetRange(0, 30);
  EXPECT_EQ(bar.Value(), 30);
  bar.SetRange(40, 10);  // max below min: the bar is min alone
  EXPECT_EQ(bar.Max(), 40);
  EXPECT_EQ(bar.Value(), 40);
  EXPECT_EQ(bar.Apply(A::Right), E::None);
}

}  // namespace
