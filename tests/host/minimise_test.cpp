// Form_Resize around a minimise on a real window under a window manager: while the
// window is minimised Picture1 keeps its size and no frame is drawn, even when the
// window's size changes meanwhile; after a restore Picture1 follows and it draws.
#include <gtest/gtest.h>  // before Xlib, whose macros clash with it

#include "host/form1.h"
#include "platform/toolkit.h"
#include "platform/x11/device_context.h"
#include "tests/support/x_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

// The window manager's word on the window: WM_STATE's first field, read from the
// server (1 Normal, 3 Iconic, -1 when there is none).
long WmState(Display* display, ::Window window) {
  const Atom wm_state = XInternAtom(display, "WM_STATE", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  long state = -1;
  if (XGetWindowProperty(display, window, wm_state, 0, 2, False, wm_state, &type, &format, &items, &left, &data) ==
          Success &&
      data) {
    if (format == 32 && items >= 1) state = reinterpret_cast<long*>(data)[0];
    XFree(data);
  }
  return state;
}

// Pumps events until the condition holds or five seconds pass; then pumps a little
// longer, so whatever the change brings has arrived too.
bool PumpUntil(const std::function<bool()>& done) {
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (!done() && Clock::now() < until) platform::PumpEvents();
  const auto settle = Clock::now() + std::chrono::milliseconds(300);
  while (Clock::now() < settle) platform::PumpEvents();
  return done();
}

TEST(Minimise, NoResizeOfPicture1AndNoFrameWhileMinimisedThenItDrawsAgain) {
  ASSERT_TRUE(platform::OpenDisplay("minimise_test"));
  int frames = 0;
  // Only Form_Resize draws here: Timer1's loop is replaced by nothing.
  SampleDefinition definition{"kestova-minimise",
                              "minimise test",
                              {1500, 1500, 6000, 4500},
                              platform::BorderStyle::Sizable,
                              true,
                              {0, 0, 3000, 3000},
                              nullptr,
                              nullptr,
                              [&frames](Form1&) { ++frames; }};
  Form1 form(definition);
  form.Timer1.OnTick = [] {};
  form.Window().Load();
  ASSERT_FALSE(form.StartFailed) << "OpenGL did not come up";
  form.Window().Show();

  const DeviceContext& dc = *form.Picture1.hDC();
  Display* display = dc.surface->display;
  const ::Window top = TopLevelOf(dc);
  ASSERT_NE(top, 0u);
  ASSERT_TRUE(PumpUntil([&] { return WmState(display, top) == NormalState && frames >= 1; }));
  EXPECT_EQ(form.Picture1.Width(), 400);  // the client area, 6000 x 4500 twips
  EXPECT_EQ(form.Picture1.Height(), 300);
  const int shown_frames = frames;

  XIconifyWindow(display, top, DefaultScreen(display));
  ASSERT_TRUE(PumpUntil([&] { return WmState(display, top) == IconicState; })) << "never minimised";
  EXPECT_EQ(form.Window().State(), platform::WindowState::Minimized);
  EXPECT_EQ(frames, shown_frames) << "a frame from Form_Resize while minimised";

  // A new size while minimised reaches the window but not Picture1.
  XResizeWindow(display, top, 500, 350);
  ASSERT_TRUE(PumpUntil([&] { return form.Window().ClientWidth() == 500; })) << "the resize never came";
  EXPECT_EQ(WmState(display, top), IconicState);
  EXPECT_EQ(form.Picture1.Width(), 400);
  EXPECT_EQ(form.Picture1.Height(), 300);
  EXPECT_EQ(frames, shown_frames) << "a frame from Form_Resize while minimised";

  // Mapping an iconic window asks the window manager to restore it.
  XMapWindow(display, top);
  ASSERT_TRUE(PumpUntil([&] { return WmState(display, top) == NormalState && frames > shown_frames; }))
      << "no frame after the restore";
  EXPECT_EQ(form.Picture1.Width(), 500);
  EXPECT_EQ(form.Picture1.Height(), 350);

  // Round after round, neither minimising nor restoring ends the program: nothing
  // unloads the window or asks the loop to end, and the window stays on the server.
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE(round);
    XIconifyWindow(display, top, DefaultScreen(display));
    ASSERT_TRUE(PumpUntil([&] { return WmState(display, top) == IconicState; })) << "never minimised";
    EXPECT_FALSE(form.Window().Unloaded());
    EXPECT_FALSE(form.EndRequested);
    XMapWindow(display, top);
    ASSERT_TRUE(PumpUntil([&] { return WmState(display, top) == NormalState; })) << "never restored";
    EXPECT_FALSE(form.Window().Unloaded());
    EXPECT_FALSE(form.EndRequested);
    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(display, top, &attributes), 0) << "the window is gone";
  }
  form.Window().Unload();
}

}  // namespace
