// The program's last loop ends once its window is gone, even when the window goes
// inside a timer's handler that has itself taken every event the closing caused:
// the frame loop does exactly that when Esc or the close button ends it.
#include <gtest/gtest.h>  // before Xlib, whose macros clash with it

#include "platform/toolkit.h"
#include "platform/x11/device_context.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace {

TEST(RunUntilNoWindow, ReturnsWhenTheLastWindowClosesInsideATimerHandler) {
  ASSERT_TRUE(platform::OpenDisplay("run_until_no_window_test"));
  platform::Window window("run until no window", {0, 0, 3000, 3000}, platform::BorderStyle::Sizable);
  platform::DrawingSurface surface(window, {0, 0, 1500, 1500});
  platform::Timer timer(window);
  bool closed = false;
  timer.SetInterval(50);
  timer.SetEnabled(true);
  timer.OnTick = [&] {
    window.Unload();
    // As the frame loop's pump would: every event of the closing is read here.
    XSync(surface.hDC()->surface->display, False);
    for (int i = 0; i < 20; ++i) platform::PumpEvents();
    closed = true;
  };
  window.Load();
  window.Show();
  // Without an end the process would sleep for good; the alarm turns that into a
  // failure of this test rather than a run that never finishes.
  alarm(20);
  platform::RunUntilNoWindow();
  alarm(0);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(window.Unloaded());
}

}  // namespace
