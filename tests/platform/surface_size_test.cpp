// Every frame is drawn at the drawing surface's size of the moment: the first, drawn as
// the window is shown, and the frame each resize draws. On the null side with the
// recording GL: the viewport in force at each present, against the surface's inner
// size as the null side had it then. That GLX's drawable follows is glx_surface_size_test's.
#include <gtest/gtest.h>

#include "host/form1.h"
#include "platform/null/null_side.h"
#include "platform/toolkit.h"
#include "platform/wgl.h"
#include "samples/cube3d/cube3d_scene.h"
#include "samples/draw2d/draw2d_scene.h"
#include "samples/texture/texture_scene.h"
#include "tests/support/gl_trace.h"

#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// How many GL calls had been made at each present, in order (WglObservePresents).
std::vector<std::size_t> g_calls_at_present;
void NoteCallsAtPresent(HDC /*dc*/) { g_calls_at_present.push_back(gltrace::Calls().size()); }

struct Viewport {
  int x = -1, y = -1, width = -1, height = -1;  // all -1 before any was set
};

// The viewport in force after the first `calls` GL calls.
Viewport ViewportAfter(std::size_t calls) {
  Viewport viewport;
  const std::vector<gltrace::Call>& all = gltrace::Calls();
  for (std::size_t i = 0; i < calls && i < all.size(); ++i) {
    const gltrace::Call& c = all[i];
    if (c.name != "glViewport" || c.args.size() != 4) continue;
    viewport = {static_cast<int>(c.args[0]), static_cast<int>(c.args[1]), static_cast<int>(c.args[2]),
                static_cast<int>(c.args[3])};
  }
  return viewport;
}

// Each present whose viewport is not the surface's inner area at that present; empty
// when all are.
std::string PresentsNotDrawnAtTheirSize() {
  const std::vector<platform::null::Present>& presents = platform::null::Presents();
  std::ostringstream out;
  for (std::size_t i = 0; i < presents.size() && i < g_calls_at_present.size(); ++i) {
    const Viewport v = ViewportAfter(g_calls_at_present[i]);
    if (v.x != 0 || v.y != 0 || v.width != presents[i].width || v.height != presents[i].height)
      out << " present " << i + 1 << ": viewport (" << v.x << ", " << v.y << ") " << v.width << " x " << v.height
          << " on a surface of " << presents[i].width << " x " << presents[i].height << ";";
  }
  return out.str();
}

struct Step {
  const char* what;
  void (*feed)();
  int width, height;  // the inner size its last frame is drawn at; 0 when it draws none
};

// The client area is 454 x 394 at 96 dpi; the surface's edge is 2 pixels.
const Step STEPS[] = {
    {"a larger client area", [] { platform::null::Resize(640, 520); }, 636, 516},
    {"a smaller one", [] { platform::null::Resize(300, 200); }, 296, 196},
    {"a resize while minimised",
     [] {
       platform::null::Minimise(true);
       platform::null::Resize(500, 400);
     },
     0, 0},
    {"the restore after it", [] { platform::null::Minimise(false); }, 496, 396},
};

struct Case {
  const char* name;
  std::function<SampleDefinition()> sample;
};

TEST(SurfaceSize, EachFrameIsDrawnAtTheSurfacesSizeWhenItIsPresented) {
  const Case cases[] = {
      {"kestova1", [] { return Draw2DSample(); }},
      {"kestova2", [] { return Cube3DSample(); }},
      {"kestova4", [] { return TextureSample(); }},
  };
  WglObservePresents(NoteCallsAtPresent);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::null::Use();
    // The clock stands still: Timer1 never starts the loop, and the only frames are
    // those the window's events draw.
    platform::null::SetPollStep(0);
    gltrace::Reset();
    g_calls_at_present.clear();
    ASSERT_TRUE(platform::OpenDisplay(c.name));
    Form1 form(c.sample());
    const std::vector<platform::null::Present>& presents = platform::null::Presents();

    form.Window().Load();
    ASSERT_FALSE(form.StartFailed) << "OpenGL did not come up";
    EXPECT_TRUE(presents.empty()) << "a frame before the window was shown";
    // Frame 1 comes from the resize that showing the window raises: the surface was
    // made at its designed size and stretched over the 454 x 394 client area.
    form.Window().Show();
    ASSERT_FALSE(presents.empty()) << "showing the window drew no frame";
    EXPECT_EQ(presents.front().width, 450);
    EXPECT_EQ(presents.front().height, 390);

    for (const Step& step : STEPS) {
      SCOPED_TRACE(step.what);
      const std::size_t before = presents.size();
      step.feed();
      platform::PumpEvents();
      if (step.width == 0) {
        EXPECT_EQ(presents.size(), before) << "a frame drawn while minimised";
        continue;
      }
      ASSERT_GT(presents.size(), before) << "the resize drew no frame";
      EXPECT_EQ(presents.back().width, step.width);
      EXPECT_EQ(presents.back().height, step.height);
    }

    ASSERT_EQ(g_calls_at_present.size(), presents.size()) << "the observer missed a present";
    EXPECT_EQ(PresentsNotDrawnAtTheirSize(), "") << gltrace::Dump();
    form.Window().Unload();
  }
  WglObservePresents(nullptr);
}

}  // namespace
