// When the frame loop starts, on a real window: Timer1 is armed once, when loading
// is over, with a 50 ms timeout, and the loop's first frame comes from that
// timeout. FLTK's timeout calls are wrapped at link time (see CMakeLists.txt), so
// the interval is read as FLTK is given it, whichever layer computed it, and no
// clock is read.
#include <gtest/gtest.h>

#include "host/form1.h"
#include "platform/toolkit.h"

#include <chrono>
#include <vector>

namespace {

struct Armed {
  double seconds;
  void* data;
  bool loaded;  // SetUp had run: loading was over
};
std::vector<Armed> g_armed;
bool g_loaded = false;

}  // namespace

extern "C" {
// The linker's --wrap names for Fl::add_timeout.
// NOLINTBEGIN(bugprone-reserved-identifier)
void __real__ZN2Fl11add_timeoutEdPFvPvES0_(double, void (*)(void*), void*);
void __wrap__ZN2Fl11add_timeoutEdPFvPvES0_(double seconds, void (*callback)(void*), void* data) {
  g_armed.push_back({seconds, data, g_loaded});
  __real__ZN2Fl11add_timeoutEdPFvPvES0_(seconds, callback, data);
}
// NOLINTEND(bugprone-reserved-identifier)
}

namespace {

TEST(Timer1, ArmedAtLoadWithFiftyMillisecondsAndItStartsTheLoop) {
  ASSERT_TRUE(platform::OpenDisplay("timer1_start_test"));
  int frames = 0;
  SampleDefinition definition{"kestova-timer1",
                              "timer1 test",
                              {1500, 1500, 6000, 4500},
                              platform::BorderStyle::Sizable,
                              false,
                              {0, 0, 6000, 4500},
                              nullptr,
                              [](Form1&) { g_loaded = true; },
                              [&frames](Form1& form) {
                                ++frames;
                                form.EndRequested = true;  // one loop frame is enough
                              }};
  Form1 form(definition);
  const auto timer1_armed = [&] {
    std::vector<Armed> found;
    for (const Armed& a : g_armed)
      if (a.data == &form.Timer1) found.push_back(a);
    return found;
  };
  EXPECT_TRUE(timer1_armed().empty()) << "armed before the window loads";

  form.Window().Load();
  ASSERT_FALSE(form.StartFailed) << "OpenGL did not come up";
  const std::vector<Armed> armed = timer1_armed();
  ASSERT_EQ(armed.size(), 1u) << "Timer1 is armed once at load";
  EXPECT_DOUBLE_EQ(armed[0].seconds, 0.050);
  EXPECT_TRUE(armed[0].loaded) << "armed before Form_Load's set-up had run";
  EXPECT_EQ(frames, 0) << "a loop frame before the timer fired";

  // No clock decides the pass: the test waits on the frame, with a limit only
  // against a hang.
  form.Window().Show();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (frames == 0 && std::chrono::steady_clock::now() < until) platform::PumpEvents();
  EXPECT_EQ(frames, 1) << "Timer1 never started the loop";
  EXPECT_FALSE(form.Timer1.Enabled()) << "the loop leaves Timer1 disabled";
  EXPECT_EQ(timer1_armed().size(), 1u) << "Timer1 armed again";
  form.Window().Unload();
}

}  // namespace
