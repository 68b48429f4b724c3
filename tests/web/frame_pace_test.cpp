// The page's pump on a scripted clock: the wait it asks the browser for, and the
// host's frame loop on that pump, which sleeps between frames instead of spinning a
// core, and does not sleep when a frame has overrun its time.
#include "platform/web/frame_pace.h"

#include "host/form1.h"
#include "tests/support/bare_sample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(FramePace, ThePumpWaitsWhatIsLeftOf17MsSinceTheFrameBegan) {
  const struct {
    double frame_began, now;
    int wait;
  } cases[] = {
      {1000, 1000, 17},  {1000, 1000.4, 16}, {1000, 1005.5, 11}, {1000, 1016, 1},
      {1000, 1016.2, 0}, {1000, 1017, 0},    {1000, 1040, 0},    {-1e9, 250, 0},  // before the first frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame began " << c.frame_began << ", now " << c.now);
    EXPECT_EQ(platform::PumpYieldMs(c.frame_began, c.now), c.wait);
  }
}

// The page as the pump sees it: performance.now() in fractions of a millisecond, a
// turn of the browser that takes what the pump asked for and a little more, and
// frames that take `draw_ms` to draw.
struct ScriptedPage {
  double now = 5000;
  double draw_ms = 2;
  double pump_returned = 0, frame_began = -1e9;  // as the page's pump keeps them
  std::vector<double> frame_starts;
  std::vector<int> asked_per_frame;  // milliseconds of sleep asked since the frame before
  int asked = 0;

  void Run(int frames) {
    SampleDefinition d = BareSample();
    d.DrawFrame = [this, frames](Form1& form) {
      form.CountFrame();
      frame_starts.push_back(now);
      asked_per_frame.push_back(asked);
      asked = 0;
      frame_began = pump_returned;  // what presenting a frame records
      now += draw_ms;
      if (static_cast<int>(frame_starts.size()) == frames) form.EndRequested = true;
    };
    Form1 form(d);
    form.Clock = [this] { return static_cast<DWORD>(std::floor(now)); };
    form.PumpEvents = [this] {
      const int ms = platform::PumpYieldMs(frame_began, now);
      asked += ms;
      // A timer fires a little late; a message turn at once comes back in a few us.
      now += ms > 0 ? ms + 0.3 : 0.005;
      pump_returned = now;
    };
    form.Timer1_Timer();
  }
};

TEST(FramePace, TheLoopSleepsBetweenFramesAndNotWhenAFrameHasOverrun) {
  const struct {
    const char* what;
    double draw_ms;
    int least_asked, most_asked;  // sleep asked for between two frames
    double longest_gap;           // from one frame's start to the next's
  } cases[] = {
      // Awake for the frame and the last millisecond before the next, asleep otherwise.
      {"frames of 2 ms", 2, 14, 15, 19.5},
      // Behind already: the next frame at once, no sleep.
      {"frames of 25 ms", 25, 0, 0, 25.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPage page;
    page.draw_ms = c.draw_ms;
    page.Run(40);
    ASSERT_EQ(page.frame_starts.size(), 40u);
    for (std::size_t i = 1; i < page.frame_starts.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << i + 1);
      EXPECT_GE(page.asked_per_frame[i], c.least_asked);
      EXPECT_LE(page.asked_per_frame[i], c.most_asked);
      const double gap = page.frame_starts[i] - page.frame_starts[i - 1];
      EXPECT_GE(gap, FRAME_INTERVAL_MS - 1);  // the loop's clock counts whole milliseconds
      EXPECT_LE(gap, c.longest_gap);
    }
  }
}

}  // namespace
