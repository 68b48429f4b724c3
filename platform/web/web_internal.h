// What the browser-side platform files share. Only platform files include this.
//
// The page (platform/web/page.js, reached as Module.kp) owns the DOM: the window,
// its controls and the queue of user events. These files keep the program's state
// and run the handlers when the event pump reads the queue.
#pragma once

#include "platform/core/core.h"
#include "platform/core/side_calls.h"

#include <functional>
#include <string>

namespace platform {

// The kinds of event the page queues, as page.js numbers them.
enum EventKind { EVENT_KEY = 1, EVENT_CLOSE = 2, EVENT_RESIZE = 3, EVENT_TIMER = 4, EVENT_SCROLL = 5 };
// A scroll bar's actions, the same numbers as in page.js and as ScrollState's.
enum ScrollAction {
  SCROLL_LINE_LEFT = static_cast<int>(ScrollState::Action::LineLeft),
  SCROLL_LINE_RIGHT = static_cast<int>(ScrollState::Action::LineRight),
  SCROLL_PAGE_LEFT = static_cast<int>(ScrollState::Action::PageLeft),
  SCROLL_PAGE_RIGHT = static_cast<int>(ScrollState::Action::PageRight),
  SCROLL_LEFT = static_cast<int>(ScrollState::Action::Left),
  SCROLL_RIGHT = static_cast<int>(ScrollState::Action::Right),
  SCROLL_TRACK = static_cast<int>(ScrollState::Action::Track),
  SCROLL_POSITION = static_cast<int>(ScrollState::Action::EndTrack)
};
static_assert(SCROLL_POSITION == 7, "page.js numbers the actions 0 to 7 in this order");

// Gives a scroll bar's actions to it; its page id is the index.
void RegisterScrollBar(int id, std::function<void(int action, int position)> handler);
void UnregisterScrollBar(int id);

// The edge round a drawing surface or picture, 2 pixels at 96 dpi.
int SunkenEdge();

// The moment the pump last gave control back to the program, for pacing its waits.
void NotePresented();

// Says on the console that the GL check is on. It prints nothing else while GL makes
// no error, and a page's reader cannot see that ?check took otherwise.
void NoteGlCheckOn();

}  // namespace platform
