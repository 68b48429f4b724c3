// The frame loop's pace on Windows: kestova1 with the real clock (timeGetTime),
// the real event pump and the system's OpenGL, until 40 loop frames are drawn.
// Each frame starts at least 18 ms after the clock reading taken before the one
// before it, and the loop ends when the window goes.
#include "samples/draw2d/draw2d_scene.h"

#include "platform/mmtime.h"
#include "platform/toolkit.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Pacing, LoopFramesAreAtLeast18MsApartOnTheSystemClock) {
  ASSERT_TRUE(platform::OpenDisplay("pacing_test"));
  constexpr std::size_t FRAMES = 40;
  std::vector<DWORD> starts;  // the clock reading each loop frame was paced from
  DWORD last_reading = 0;
  bool read_since_frame = false;

  SampleDefinition definition = Draw2DSample();
  const auto draw = definition.DrawFrame;
  definition.DrawFrame = [&](Form1& form) {
    // Frames drawn outside the loop (the first show's resize) read no clock.
    if (read_since_frame) starts.push_back(last_reading);
    read_since_frame = false;
    draw(form);
    if (starts.size() == FRAMES) form.Window().Unload();
  };
  Form1 form(definition);
  form.Clock = [&] {
    last_reading = timeGetTime();
    read_since_frame = true;
    return last_reading;
  };
  form.Window().Load();
  ASSERT_FALSE(form.StartFailed);
  form.Window().Show();
  platform::RunUntilNoWindow();

  ASSERT_EQ(starts.size(), FRAMES);
  for (std::size_t i = 1; i < starts.size(); ++i)
    EXPECT_GE(starts[i] - starts[i - 1], FRAME_INTERVAL_MS) << "between frames " << i << " and " << i + 1;
}
