// GLX's drawable fills the drawing surface at its size of the moment, on a real X
// server: the first frame, drawn as the window is shown, and the frame a resize draws
// (after a swap, and after the context was made current again), read back from the
// back buffer before they are presented. What the host draws at each size is
// surface_size_test's, on the null side.
#include <gtest/gtest.h>  // before Xlib, whose macros clash with it

#include "host/module1.h"
#include "platform/toolkit.h"
#include "platform/wgl.h"
#include "platform/x11/device_context.h"
#include "samples/cube3d/cube3d_scene.h"
#include "samples/draw2d/draw2d_scene.h"
#include "samples/texture/texture_scene.h"
#include "tests/support/live_form.h"
#include "tests/support/x_window.h"

#include <GL/gl.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each frame's back buffer at the moment of its swap, sized as the X server has
// the surface's window then.
std::vector<Image> g_frames;

Image ReadBackBuffer(HDC dc) {
  Image image;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!XGetGeometry(dc->surface->display, dc->surface->window, &root, &x, &y, &w, &h, &border, &depth)) {
    ADD_FAILURE() << "cannot read the surface's geometry";
    return image;
  }
  image.width = static_cast<int>(w);
  image.height = static_cast<int>(h);
  // Pixels GL cannot supply stay black, as a buffer too small would leave them.
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 3, 0);
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  // GL's rows run bottom-up; Image's top-down.
  image.rgb.resize(rows.size());
  const std::size_t stride = static_cast<std::size_t>(w) * 3;
  for (unsigned r = 0; r < h; ++r) {
    std::copy_n(&rows[(h - 1 - r) * stride], stride, &image.rgb[r * stride]);
  }
  return image;
}

// Each frame is read just before it is presented (WglObservePresents).
void ReadBeforePresent(HDC dc) { g_frames.push_back(ReadBackBuffer(dc)); }

}  // namespace

namespace {

bool Near(Rgb p, int r, int g, int b) {
  return std::abs(p.r - r) < 16 && std::abs(p.g - g) < 16 && std::abs(p.b - b) < 16;
}

// Some pixel of the two-pixel line on a centre line, at a given edge.
bool WhiteNearColumn(const Image& f, int y) {
  for (int x = f.width / 2 - 2; x <= f.width / 2 + 1; ++x) {
    if (Near(f.At(x, y), 255, 255, 255)) return true;
  }
  return false;
}
bool WhiteNearRow(const Image& f, int x) {
  for (int y = f.height / 2 - 2; y <= f.height / 2 + 1; ++y) {
    if (Near(f.At(x, y), 255, 255, 255)) return true;
  }
  return false;
}

// The white lines on both centre lines reach all four edges.
std::string CrossReachesTheEdges(const Image& f) {
  std::string missing;
  if (!WhiteNearColumn(f, 0)) missing += " top";
  if (!WhiteNearColumn(f, f.height - 1)) missing += " bottom";
  if (!WhiteNearRow(f, 0)) missing += " left";
  if (!WhiteNearRow(f, f.width - 1)) missing += " right";
  return missing;
}

// The grey background reaches all four corners.
std::string GreyInTheCorners(const Image& f) {
  std::string missing;
  const int right = f.width - 1, bottom = f.height - 1;
  if (!Near(f.At(0, 0), 128, 128, 128)) missing += " top-left";
  if (!Near(f.At(right, 0), 128, 128, 128)) missing += " top-right";
  if (!Near(f.At(0, bottom), 128, 128, 128)) missing += " bottom-left";
  if (!Near(f.At(right, bottom), 128, 128, 128)) missing += " bottom-right";
  return missing;
}

struct Case {
  const char* name;
  std::function<SampleDefinition()> sample;
  std::function<std::string(const Image&)> fills;  // what the frame misses; empty when full
};

TEST(GlxSurfaceSize, FramesFillTheSurfaceAtTheSizeItHasWhenTheyAreDrawn) {
  const Case cases[] = {
      {"kestova1", [] { return Draw2DSample(); }, CrossReachesTheEdges},
      {"kestova2", [] { return Cube3DSample(); }, CrossReachesTheEdges},
      {"kestova4", [] { return TextureSample(); }, GreyInTheCorners},
  };
  WglObservePresents(ReadBeforePresent);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_frames.clear();
    const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int failures_before = result->total_part_count();
    LiveForm live(c.sample());
    if (result->total_part_count() != failures_before) continue;  // the window did not come up
    const HDC dc = live.form().Picture1.hDC();

    // Frame 1 comes from the resize that showing the window raises: the surface was
    // made at its designed size and stretched over the 454 x 394 client area.
    ASSERT_FALSE(g_frames.empty()) << "showing the window drew no frame";
    EXPECT_EQ(g_frames[0].width, 450);
    EXPECT_EQ(g_frames[0].height, 390);
    for (std::size_t i = 0; i < g_frames.size(); ++i) {
      EXPECT_EQ(c.fills(g_frames[i]), "") << "frame " << i + 1 << " of " << g_frames[i].width << " x "
                                          << g_frames[i].height << " misses these edges";
    }

    // A resize after a swap, and one after the context was made current again (as
    // at load), with no swap between: each frame the resize draws fills the surface.
    const struct {
      const char* after;
      int width, height;
    } resizes[] = {{"a swap", 640, 520}, {"a make-current", 760, 600}};
    for (const auto& r : resizes) {
      SCOPED_TRACE(std::string("a resize after ") + r.after);
      if (r.after == std::string("a make-current")) {
        ASSERT_NE(wglMakeCurrent(dc, Module1::hRC), 0);
      }
      g_frames.clear();
      XResizeWindow(dc->surface->display, TopLevelOf(*dc), static_cast<unsigned>(r.width),
                    static_cast<unsigned>(r.height));
      XFlush(dc->surface->display);
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < until &&
             (g_frames.empty() || g_frames.back().width != r.width - 4)) {
        platform::PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ASSERT_FALSE(g_frames.empty()) << "the resize drew no frame";
      EXPECT_EQ(g_frames.back().width, r.width - 4);
      EXPECT_EQ(g_frames.back().height, r.height - 4);
      for (const Image& frame : g_frames) {
        EXPECT_EQ(c.fills(frame), "") << "a resize frame of " << frame.width << " x " << frame.height
                                      << " misses these edges";
      }
    }
  }
}

}  // namespace
