// The window's life as the platform core keeps it, on the null side, whose events a
// test feeds in: when Resize is raised, Unload and its Cancel, timers armed after load
// and disarmed at unload, the last loop's wait, and sizes from twips at the desktop's dpi.
#include <gtest/gtest.h>

#include "platform/null/null_side.h"
#include "platform/toolkit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::BorderStyle;
namespace null = platform::null;

// A window with a surface and a timer, whose handlers write what they see.
struct Fixture {
  platform::Window window{"life", {0, 0, 6810, 5910}, BorderStyle::Sizable};
  platform::DrawingSurface surface{window, {0, 0, 3540, 2820}};
  platform::Timer timer{window};
  std::vector<std::string> seen;
  int cancels_left = 0;

  Fixture() {
    timer.SetInterval(50);
    timer.SetEnabled(true);
    timer.OnTick = [this] { seen.push_back("tick"); };
    platform::WindowEvents events;
    events.Load = [this] { seen.push_back("load"); };
    events.Resize = [this] {
      seen.push_back(window.State() == platform::WindowState::Minimized
                         ? "resize minimised"
                         : "resize " + std::to_string(window.ClientWidth()) + "x" +
                               std::to_string(window.ClientHeight()));
    };
    events.KeyDown = [this](std::int16_t key, std::int16_t) { seen.push_back("key " + std::to_string(key)); };
    events.Unload = [this](std::int16_t& cancel) {
      seen.push_back("unload");
      if (cancels_left > 0) --cancels_left, cancel = 1;
    };
    window.SetEvents(events);
  }
};

class WindowLife : public ::testing::Test {
 protected:
  void SetUp() override {
    null::Use();
    ASSERT_TRUE(platform::OpenDisplay("window_life_test"));
  }
};

TEST_F(WindowLife, ResizeIsRaisedOnlyWhenTheSizeOrTheMinimisedStateChanged) {
  Fixture f;
  f.window.Load();
  f.window.Show();
  null::Resize(454, 394);  // the size it has: nothing
  null::Resize(640, 480);
  null::Minimise(true);
  null::Resize(640, 480);  // minimised already, same size: nothing
  null::Minimise(false);
  platform::PumpEvents();
  const std::vector<std::string> expected = {"load", "resize 454x394", "resize 640x480", "resize minimised",
                                             "resize 640x480"};
  EXPECT_EQ(f.seen, expected);
}

TEST_F(WindowLife, KeysReachTheWindowOnlyWhileItIsLoaded) {
  Fixture f;
  null::Key(65);
  platform::PumpEvents();
  f.window.Load();
  null::Key(platform::VK_ESCAPE, 1);
  platform::PumpEvents();
  f.window.Unload();
  null::Key(66);
  platform::PumpEvents();
  const std::vector<std::string> expected = {"load", "key 27", "unload"};
  EXPECT_EQ(f.seen, expected);
}

TEST_F(WindowLife, ACancelledUnloadLeavesTheWindowAndItsTimerAsTheyWere) {
  Fixture f;
  f.cancels_left = 1;
  f.window.Load();
  f.window.Show();
  ASSERT_EQ(null::TimerStarts().size(), 1u);
  null::Close();
  platform::PumpEvents();
  EXPECT_FALSE(f.window.Unloaded());
  EXPECT_EQ(null::TimerStops(), 0) << "a cancelled unload disarmed the timer";
  EXPECT_EQ(null::Hides(), 0);

  f.window.Unload();
  EXPECT_TRUE(f.window.Unloaded());
  EXPECT_EQ(null::TimerStops(), 1) << "the timer outlived its window";
  EXPECT_EQ(null::Hides(), 1);
  f.window.Unload();  // once unloaded, nothing more is raised
  const std::vector<std::string> expected = {"load", "resize 454x394", "unload", "unload"};
  EXPECT_EQ(f.seen, expected);
}

TEST_F(WindowLife, AWindowThatUnloadsWhileLoadingNeverArmsItsTimerNorShows) {
  Fixture f;
  platform::WindowEvents events;
  events.Load = [&f] { f.window.Unload(); };  // as a failed start does
  f.window.SetEvents(events);
  f.window.Load();
  f.window.Show();
  EXPECT_TRUE(null::TimerStarts().empty());
  EXPECT_EQ(null::Shows(), 0);
  platform::RunUntilNoWindow();  // returns at once: no window is shown
}

TEST_F(WindowLife, TheLastLoopWaitsUntilNoWindowIsShown) {
  Fixture f;
  f.timer.OnTick = [&f] { f.window.Unload(); };
  f.window.Load();
  f.window.Show();
  const DWORD shown_at = null::Now();
  platform::RunUntilNoWindow();
  EXPECT_TRUE(f.window.Unloaded());
  EXPECT_GE(null::Now() - shown_at, 50u) << "it returned before the timer closed the window";
}

TEST_F(WindowLife, SizesComeFromTwipsAtTheDesktopsDotsPerInch) {
  struct Case {
    int dpi;
    int width, height, inner_width, inner_height;
  } cases[] = {{96, 236, 188, 232, 184}, {144, 354, 282, 348, 276}, {192, 472, 376, 464, 368}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    platform::SetDisplayDpi(c.dpi);
    Fixture f;
    EXPECT_EQ(f.surface.Width(), c.width);
    EXPECT_EQ(f.surface.Height(), c.height);
    EXPECT_EQ(f.surface.ScaleWidth(), c.inner_width);
    EXPECT_EQ(f.surface.ScaleHeight(), c.inner_height);
    f.surface.SetWidth(-5);
    EXPECT_EQ(f.surface.Width(), 0);
    EXPECT_EQ(f.surface.ScaleWidth(), 0);
  }
  platform::SetDisplayDpi(platform::DEFAULT_DPI);
}

}  // namespace
