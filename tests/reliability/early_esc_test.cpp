// Esc the moment the window maps, before Timer1 has fired: the window unloads, the
// program would end, and the frame loop never starts, so no loop frame is drawn.
// Real windows and Mesa contexts of every program, under a window manager.
#include <gtest/gtest.h>  // before Xlib, whose macros clash with it

#include "host/form1.h"
#include "platform/toolkit.h"
#include "platform/x11/device_context.h"
#include "samples/programs.h"
#include "tests/support/x_window.h"

#include <FL/Fl.H>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What the window did, seen from outside the host: every DrawFrame call, and which
// of them ran inside Timer1's handler (the frame loop).
struct Observed {
  int ticks = 0;        // Timer1 ticks
  int frames = 0;       // DrawFrame calls
  int loop_frames = 0;  // DrawFrame calls from inside the frame loop
  bool in_loop = false;
  int ticks_at_unload = -1;
};

bool Viewable(Display* display, ::Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// A key press and release of Esc, as a user's keyboard would deliver them to the
// window; sent by the server to the client that owns it.
void SendEsc(Display* display, ::Window window) {
  for (int type : {KeyPress, KeyRelease}) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, XK_Escape);
    XSendEvent(display, window, False, 0, &event);
  }
  XSync(display, False);
}

enum class Attempt { Done, TimerWasFirst };

// One window: load, show, wait for the map without running any handler, press Esc,
// then pump as the program would until no window is left, and on for a while after,
// long past the moment Timer1 would have fired.
Attempt EscAtMap(SampleDefinition definition, Observed& seen, std::int32_t& frame_count) {
  const auto draw = definition.DrawFrame;
  definition.DrawFrame = [&seen, draw](Form1& form) {
    ++seen.frames;
    if (seen.in_loop) ++seen.loop_frames;
    draw(form);
    // A loop that should never have started is ended after a few frames, so a
    // failure shows as loop frames, not as a test that never returns.
    if (seen.loop_frames >= 3) form.EndRequested = true;
  };
  Form1 form(definition);
  form.Timer1.OnTick = [&seen, &form] {
    ++seen.ticks;
    seen.in_loop = true;
    form.Timer1_Timer();
    seen.in_loop = false;
  };

  form.Window().Load();
  const auto armed = Clock::now();  // Load arms Timer1 as it returns
  EXPECT_FALSE(form.StartFailed) << definition.Name << ": OpenGL did not come up";
  if (form.StartFailed) return Attempt::Done;
  form.Window().Show();

  const DeviceContext& dc = *form.Picture1.hDC();
  const ::Window top = TopLevelOf(dc);
  EXPECT_NE(top, 0u);
  while (!Viewable(dc.surface->display, top) && Clock::now() - armed < std::chrono::seconds(5)) {
    XSync(dc.surface->display, False);
  }
  EXPECT_TRUE(Viewable(dc.surface->display, top)) << definition.Name << ": the window never mapped";
  SendEsc(dc.surface->display, top);
  // FLTK runs expired timers before it reads events: past the timer's interval the
  // tick would come first and this attempt would test nothing.
  if (Clock::now() - armed > std::chrono::milliseconds(40)) {
    form.Window().Unload();  // releases its context before the next attempt
    return Attempt::TimerWasFirst;
  }

  // The Esc is queued now, and the timer has not expired: the first pump handles
  // the key before the timer could tick.
  platform::PumpEvents();
  const auto until = Clock::now() + std::chrono::seconds(2);
  while (!form.Window().Unloaded() && Clock::now() < until) platform::PumpEvents();
  seen.ticks_at_unload = seen.ticks;
  EXPECT_TRUE(form.Window().Unloaded()) << definition.Name << ": Esc did not unload the window";
  EXPECT_TRUE(form.EndRequested);
  EXPECT_EQ(Fl::first_window(), nullptr) << definition.Name << ": a window is left, so the program would not end";
  // Three times the timer's interval: a timer left armed would fire in here.
  const auto after = Clock::now() + std::chrono::milliseconds(150);
  while (Clock::now() < after) Fl::wait(0.01);
  frame_count = form.FrameCount;
  return Attempt::Done;
}

// The first frames a process draws pay for Mesa's start-up and for compiling their
// shaders, far more under the sanitizers; on a busy machine that can outlast the
// timer's 50 ms in every attempt. A window of each scene shown and closed first
// leaves the attempts timing the mapping alone.
void ShowAndClose(const SampleDefinition& definition) {
  Form1 form(definition);
  form.Window().Load();
  if (!form.StartFailed) form.Window().Show();
  form.Window().Unload();
  platform::PumpEvents();
}

struct Case {
  const char* name;
  std::function<SampleDefinition()> definition;
};

// The host alone: no resize handling and no set-up, so nothing but the loop would
// ever draw.
SampleDefinition BareHost() {
  return {"kestova-bare",
          "bare host",
          {1500, 1500, 6000, 4500},
          platform::BorderStyle::Sizable,
          false,
          {0, 0, 3000, 3000},
          nullptr,
          nullptr,
          [](Form1& form) { form.CountFrame(); }};
}

TEST(EarlyEsc, EndsTheProgramBeforeTheFrameLoopDrawsAnything) {
  ASSERT_TRUE(platform::OpenDisplay("early_esc_test"));
  std::vector<Case> cases = {{"bare host", BareHost}};
  for (const Program& p : Programs()) cases.push_back({p.name, p.make});
  for (const Case& c : cases) ShowAndClose(c.definition());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Observed seen;
    std::int32_t frame_count = -1;
    Attempt attempt = Attempt::TimerWasFirst;
    // A loaded machine may let the timer's 50 ms pass before Esc is in; then the
    // attempt tests nothing and is made again with a fresh window. Showing draws a
    // full first frame inside those 50 ms, which in the sanitized build on a busy
    // machine takes most of them, so many attempts may be needed.
    int tries = 0;
    while (tries < 20 && attempt == Attempt::TimerWasFirst) {
      ++tries;
      seen = Observed{};
      attempt = EscAtMap(c.definition(), seen, frame_count);
    }
    // Twenty windows each slower to show than the timer's 50 ms is a machine too
    // busy for this case to be arranged, not a fault: said as a skip, not a pass.
    if (attempt != Attempt::Done) GTEST_SKIP() << c.name << ": Esc never got in before the timer's 50 ms";
    std::printf("%s: Esc handled before Timer1 in attempt %d; %d frame(s) drawn, none by the loop\n", c.name,
                tries, seen.frames);
    EXPECT_EQ(seen.ticks_at_unload, 0) << "the frame loop started before Esc was handled";
    EXPECT_EQ(seen.ticks, 0) << "Timer1 fired: an unloaded window left it armed";
    EXPECT_EQ(seen.loop_frames, 0);
    // Only the frames of the first show or of the set-up, none of the loop.
    EXPECT_EQ(frame_count, seen.frames);
    EXPECT_LE(seen.frames, 2);
    if (std::string(c.name) == "bare host") {
      EXPECT_EQ(frame_count, 0);
    }
  }
}

}  // namespace
