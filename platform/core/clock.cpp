// What the system has of its own on Windows and the core gives the other sides: the
// multimedia clock the frame loop reads (the side's, in milliseconds, wrapping at 32
// bits), and the observer of presents.
#include "platform/core/core.h"
#include "platform/mmtime.h"
#include "platform/wgl.h"

DWORD timeGetTime() { return platform::CurrentSide().Clock(); }

namespace {
PresentObserver g_observer = nullptr;
}  // namespace

void WglObservePresents(PresentObserver observer) { g_observer = observer; }

namespace platform {
void NotePresent(HDC dc) {
  if (g_observer != nullptr) g_observer(dc);
}
}  // namespace platform
