// The null side, for tests: windows, surfaces, timers and controls in memory, with no
// system behind them. A test feeds the events in and reads what was called.
#pragma once

#include "platform/handles.h"
#include "platform/toolkit.h"

#include <cstdint>
#include <vector>

namespace platform::null {

// Every object made from now on, the pump and the clock are the null side's; the
// record below starts again. Call it before OpenDisplay, with no window alive.
void Use();

// The clock: a millisecond count that moves only when told, or by PollStep at each
// pump (1 by default, so that a paced loop moves on).
DWORD Now();
void Advance(DWORD ms);
void SetPollStep(DWORD ms);

// Events, delivered to the window loaded last by the next pump, as a system queues
// them: a new client size, minimising and restoring, a key, the close button.
void Resize(int width, int height);
void Minimise(bool minimised);
void Key(std::int16_t key_code, std::int16_t shift = 0);
void Close();

// What was called, in order: each entry numbered by one count of every side call, so
// that a test can tell what came before what.
struct TimerStart {
  const Timer* timer;
  int ms;
  long call;
};
struct Present {
  HDC dc;
  int width, height;  // the surface's inner area when it was presented
  long call;
};
long Calls();
const std::vector<TimerStart>& TimerStarts();
int TimerStops();
int Polls();
int Shows();
int Hides();
int MessageBoxes();
const std::vector<Present>& Presents();

}  // namespace platform::null
