// The frame loop and handlers of Form1, driven by a scripted clock and event pump.
#include "host/form1.h"
#include "tests/support/bare_sample.h"
#include "tests/support/fake_wgl.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

namespace {

// A loop under test: the clock advances by `pump_cost` on every pump and by
// `frame_cost` during every frame; the loop ends after `frames` frames.
struct ScriptedLoop {
  DWORD now = 0;
  DWORD pump_cost = 1;
  DWORD frame_cost = 0;
  int frames = 10;
  std::vector<DWORD> frame_times;  // the clock as each frame starts
  std::vector<int> pumps_before;   // pumps since the previous frame
  int pumps = 0;
  std::function<void(Form1&)> on_pump;  // extra script for one pump

  SampleDefinition Definition() {
    SampleDefinition d = BareSample();
    d.DrawFrame = [this](Form1& form) {
      form.CountFrame();
      frame_times.push_back(now);
      pumps_before.push_back(pumps);
      pumps = 0;
      now += frame_cost;
      if (static_cast<int>(frame_times.size()) == frames) form.EndRequested = true;
    };
    return d;
  }

  void Run(Form1& form) {
    form.Clock = [this] { return now; };
    form.PumpEvents = [this, &form] {
      ++pumps;
      now += pump_cost;
      if (on_pump) on_pump(form);
    };
    form.Timer1_Timer();
  }
};

void ExpectPaced(const ScriptedLoop& loop) {
  for (std::size_t i = 1; i < loop.frame_times.size(); ++i) {
    EXPECT_GE(static_cast<DWORD>(loop.frame_times[i] - loop.frame_times[i - 1]), FRAME_INTERVAL_MS)
        << "frame " << i;
  }
  for (std::size_t i = 0; i < loop.pumps_before.size(); ++i) {
    EXPECT_GE(loop.pumps_before[i], 1) << "no pump before frame " << i;
  }
}

TEST(FrameLoop, FramesAreAtLeastTheIntervalApartWithAPumpBeforeEach) {
  struct Case {
    const char* name;
    DWORD start, pump_cost, frame_cost;
  };
  const Case cases[] = {
      {"cheap frames", 1000, 1, 0},
      {"coarse pump", 1000, 7, 0},
      {"frames that overrun the interval", 1000, 1, 40},
      {"across the 32-bit wrap", 0xFFFFFFF0u, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedLoop loop;
    loop.now = c.start;
    loop.pump_cost = c.pump_cost;
    loop.frame_cost = c.frame_cost;
    Form1 form(loop.Definition());
    loop.Run(form);
    ASSERT_EQ(loop.frame_times.size(), 10u);
    ExpectPaced(loop);
    // Never more than one pump step late: the poll does not stall, not even at the wrap.
    for (std::size_t i = 1; i < loop.frame_times.size(); ++i) {
      const DWORD gap = loop.frame_times[i] - loop.frame_times[i - 1];
      EXPECT_LE(gap, std::max<DWORD>(FRAME_INTERVAL_MS, c.frame_cost) + c.pump_cost) << "frame " << i;
    }
  }
}

TEST(FrameLoop, FirstFrameFollowsTheFirstPumpUnlessTheClockReadsUnderTheInterval) {
  ScriptedLoop early;  // the last frame time starts at 0
  early.now = 1000;
  early.frames = 1;
  Form1 form(early.Definition());
  early.Run(form);
  EXPECT_EQ(early.pumps_before.at(0), 1);

  ScriptedLoop young;  // a clock reading 5 waits until it reads 18
  young.now = 5;
  young.frames = 1;
  Form1 form2(young.Definition());
  young.Run(form2);
  EXPECT_EQ(young.frame_times.at(0), FRAME_INTERVAL_MS);
  EXPECT_EQ(young.pumps_before.at(0), 13);
}

TEST(FrameLoop, EndRequestedIsSeenAfterAPumpAndJustBeforeAFrame) {
  ScriptedLoop loop;  // a pump that ends the program, mid-wait
  loop.now = 1000;
  loop.on_pump = [&loop](Form1& form) {
    if (loop.frame_times.size() == 3 && loop.pumps == 2) form.EndRequested = true;
  };
  Form1 form(loop.Definition());
  loop.Run(form);
  EXPECT_EQ(loop.frame_times.size(), 3u);

  // A request that arrives between the pacing check and the frame (here from the
  // clock read itself) still stops the frame.
  ScriptedLoop late;
  late.now = 1000;
  Form1 form2(late.Definition());
  int reads = 0;
  form2.Clock = [&] {
    if (++reads == 3) form2.EndRequested = true;  // the pacing read before frame 2
    return late.now;
  };
  form2.PumpEvents = [&] { late.now += 20; };
  form2.Timer1_Timer();
  EXPECT_EQ(late.frame_times.size(), 1u);
}

TEST(FrameLoop, DisablesTimer1BeforeItsFirstPump) {
  ScriptedLoop loop;
  loop.frames = 1;
  bool enabled_during_pump = true;
  loop.on_pump = [&](Form1& form) { enabled_during_pump = form.Timer1.Enabled(); };
  Form1 form(loop.Definition());
  ASSERT_TRUE(form.Timer1.Enabled());
  loop.Run(form);
  EXPECT_FALSE(enabled_during_pump);
}

TEST(FrameLoop, NoFrameAfterTheWindowUnloadsInsideThePump) {
  fakewgl::Reset();
  ScriptedLoop loop;
  loop.frames = 1000;
  std::size_t calls_at_unload = 0;
  loop.on_pump = [&](Form1& form) {
    if (loop.frame_times.size() == 2 && calls_at_unload == 0) {
      form.Window().Unload();  // the close button, as the pump would deliver it
      calls_at_unload = fakewgl::log().calls.size();
    }
  };
  Form1 form(loop.Definition());
  loop.Run(form);
  EXPECT_TRUE(form.EndRequested);
  EXPECT_EQ(loop.frame_times.size(), 2u);
  ASSERT_EQ(fakewgl::log().calls, std::vector<std::string>{"wglMakeCurrent(null)"});
}

TEST(Form1, EscWithAnyModifiersEndsTheProgramAndOtherKeysDoNothing) {
  struct Case {
    std::int16_t key, shift;
    bool ends;
  };
  const Case cases[] = {{27, 0, true},   {27, 1, true},  {27, 7, true},
                        {'A', 0, false}, {13, 2, false}, {0, 0, false}};
  for (const Case& c : cases) {
    ScriptedLoop loop;
    Form1 form(loop.Definition());
    form.Form_KeyDown(c.key, c.shift);
    EXPECT_EQ(form.EndRequested, c.ends) << "key " << c.key << " shift " << c.shift;
    EXPECT_EQ(form.Window().Unloaded(), c.ends);
  }
}

TEST(Form1, EveryDrawnFrameCountsAndTheCountRestartsAtOneAfterItsMaximum) {
  ScriptedLoop loop;
  Form1 form(loop.Definition());
  EXPECT_EQ(form.FrameCount, 0);
  EXPECT_EQ(form.CountFrame(), 1);
  form.FrameCount = INT32_MAX - 1;
  EXPECT_EQ(form.CountFrame(), INT32_MAX);
  EXPECT_EQ(form.CountFrame(), 1);
  EXPECT_EQ(form.CountFrame(), 2);
}

}  // namespace
