// When the frame loop starts: Timer1 is armed once, when loading is over, with a
// 50 ms interval, and the loop's first frame comes from that timer. On the null side,
// which records every timer it is asked to start and runs a clock of its own: no
// system clock decides.
#include <gtest/gtest.h>

#include "host/form1.h"
#include "platform/null/null_side.h"
#include "platform/toolkit.h"

#include <vector>

namespace {

long g_set_up_at = -1;  // the null side's call count when SetUp ran

TEST(Timer1, ArmedAtLoadWithFiftyMillisecondsAndItStartsTheLoop) {
  platform::null::Use();
  ASSERT_TRUE(platform::OpenDisplay("timer1_start_test"));
  int frames = 0;
  DWORD first_frame_at = 0;
  SampleDefinition definition{"kestova-timer1",
                              "timer1 test",
                              {1500, 1500, 6000, 4500},
                              platform::BorderStyle::Sizable,
                              false,
                              {0, 0, 6000, 4500},
                              nullptr,
                              [](Form1&) { g_set_up_at = platform::null::Calls(); },
                              [&](Form1& form) {
                                if (++frames == 1) first_frame_at = platform::null::Now();
                                form.EndRequested = true;  // one loop frame is enough
                              }};
  Form1 form(definition);
  const auto timer1_armed = [&] {
    std::vector<platform::null::TimerStart> found;
    for (const platform::null::TimerStart& t : platform::null::TimerStarts())
      if (t.timer == &form.Timer1) found.push_back(t);
    return found;
  };
  EXPECT_TRUE(timer1_armed().empty()) << "armed before the window loads";

  const DWORD loaded_at = platform::null::Now();
  form.Window().Load();
  ASSERT_FALSE(form.StartFailed) << "OpenGL did not come up";
  const std::vector<platform::null::TimerStart> armed = timer1_armed();
  ASSERT_EQ(armed.size(), 1u) << "Timer1 is armed once at load";
  EXPECT_EQ(armed[0].ms, 50);
  EXPECT_GT(armed[0].call, g_set_up_at) << "armed before Form_Load's set-up had run";
  EXPECT_EQ(frames, 0) << "a loop frame before the timer fired";

  // Each pump is a millisecond of the null side's clock; the limit is only against a hang.
  form.Window().Show();
  for (int i = 0; i < 1000 && frames == 0; ++i) platform::PumpEvents();
  EXPECT_EQ(frames, 1) << "Timer1 never started the loop";
  EXPECT_GE(first_frame_at - loaded_at, 50u) << "the loop started before Timer1's 50 ms had passed";
  EXPECT_FALSE(form.Timer1.Enabled()) << "the loop leaves Timer1 disabled";
  EXPECT_EQ(timer1_armed().size(), 1u) << "Timer1 armed again";
  form.Window().Unload();
}

}  // namespace
