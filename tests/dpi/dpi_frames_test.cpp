// At any desktop scale every program records the same GL calls as at 96 dpi but for
// the viewport, which follows the drawing surface's size in pixels, and kestova4
// uploads the same texture byte for byte.
#include "platform/toolkit.h"
#include "samples/programs.h"
#include "samples/texture/texture_scene.h"
#include "tests/support/fake_wgl.h"
#include "tests/support/gl_trace.h"
#include "tests/support/trace_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using gltrace::Call;

constexpr int DPIS[] = {96, 144, 192};

struct Recording {
  std::vector<Call> setup, frame;
};

// The set-up and frame 2 of a program made at `dpi`, on a fresh recording each.
Recording Record(const std::function<SampleDefinition()>& make, int dpi) {
  platform::SetDisplayDpi(dpi);
  SampleDefinition sample = make();
  Form1 form(sample);
  fakewgl::Reset();
  gltrace::Reset();
  sample.SetUp(form);
  Recording r;
  r.setup = gltrace::Calls();
  form.ViewportDirty = true;  // as a resize leaves it, so every program sets it
  r.frame = gltrace::DrawFrameNumber(form, 2);
  platform::SetDisplayDpi(platform::DEFAULT_DPI);
  return r;
}

std::vector<double> Viewport(const std::vector<Call>& calls) {
  for (const Call& c : calls)
    if (c.name == "glViewport") return c.args;
  return {};
}

// Where two recordings differ, other than in the viewport's size; empty when nowhere.
std::string Difference(const std::vector<Call>& a, const std::vector<Call>& b) {
  if (a.size() != b.size())
    return std::to_string(a.size()) + " calls against " + std::to_string(b.size()) + "\n" + gltrace::Dump();
  for (std::size_t i = 0; i < a.size(); ++i) {
    const bool viewport = a[i].name == "glViewport";
    if (a[i].name != b[i].name || (!viewport && a[i].args != b[i].args) || a[i].data != b[i].data)
      return "call " + std::to_string(i) + ": " + a[i].name + " against " + b[i].name;
  }
  return {};
}

struct DpiFrames : ::testing::Test {
  static void SetUpTestSuite() { ASSERT_TRUE(platform::OpenDisplay("dpi_frames_test")); }
};

TEST_F(DpiFrames, EveryFrameIsTheSameButForTheViewport) {
  // At 96, 144 and 192 dpi, the surface's inner area as designed, before any resize:
  // kestova3's beside its panel, and the one every other program shares.
  using Viewports = std::vector<double>[3];
  const Viewports panel = {{0, 0, 400, 400}, {0, 0, 600, 600}, {0, 0, 800, 800}};
  const Viewports shared = {{0, 0, 232, 184}, {0, 0, 348, 276}, {0, 0, 464, 368}};
  for (const Program& p : Programs()) {
    SCOPED_TRACE(p.name);
    const Viewports& viewport = std::string(p.name) == "kestova3" ? panel : shared;
    const Recording at96 = Record(p.make, 96);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(DPIS[i]);
      const Recording r = i == 0 ? at96 : Record(p.make, DPIS[i]);
      EXPECT_EQ(Viewport(r.frame), viewport[i]);
      EXPECT_EQ(Difference(r.frame, at96.frame), "") << "frame 2";
      EXPECT_EQ(Difference(r.setup, at96.setup), "") << "the set-up";
    }
  }
}

TEST_F(DpiFrames, Kestova4UploadsTheSameTextureAtEveryScale) {
  std::vector<std::uint8_t> at96;
  for (int dpi : DPIS) {
    SCOPED_TRACE(dpi);
    const std::vector<Call> setup = Record([] { return TextureSample(); }, dpi).setup;
    std::vector<std::uint8_t> texels;
    for (const Call& c : setup)
      if (c.name == "glTexImage2D") texels = c.data;
    ASSERT_EQ(texels.size(), 128u * 128u * 4u) << "one 128 x 128 RGBA upload";
    if (dpi == 96) at96 = texels;
    EXPECT_TRUE(texels == at96) << "the texture's bytes are the same as at 96 dpi";
  }
}

}  // namespace
