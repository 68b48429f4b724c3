// kestova2's set-up and frames as recorded GL calls.
#include "samples/cube3d/cube3d_scene.h"
#include "tests/support/fake_wgl.h"
#include "tests/support/gl_check.h"
#include "tests/support/gl_trace.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using gltrace::Call;
using Args = std::vector<double>;

// Checks the exact GL calls that the turning cube's set-up and frames record. The recording is
// cleared after the form is built, so it starts with the sample's own set-up. Frames then add to
// that same recording, and each frame's calls are cut out of it by position.
struct Cube3DTrace : ::testing::Test {
  Form1 form{Cube3DSample()};
  void SetUp() override {
    gltrace::Reset();
    fakewgl::Reset();
    Cube3DSample().SetUp(form);
    EXPECT_NO_GL_ERROR() << "after set-up:\n" << gltrace::Dump();
  }
  std::vector<Call> DrawFrameNumber(std::int32_t n) {
    // Drawing adds one to the count before using it as the angle, so starting from n - 1 gives
    // frame n whatever was drawn before.
    form.FrameCount = n - 1;
    // Kept as an index, since iterators into a vector may not survive its growth.
    const std::size_t before = gltrace::Calls().size();
    form.DrawFrame();
    EXPECT_NO_GL_ERROR() << "after frame " << n << ":\n" << gltrace::Dump();
    return {gltrace::Calls().begin() + static_cast<std::ptrdiff_t>(before), gltrace::Calls().end()};
  }
};

TEST_F(Cube3DTrace, SetUpPutsTheBoxOnTheProjectionAndEnablesDepthTesting) {
  const std::vector<Call>& calls = gltrace::Calls();
  ASSERT_EQ(calls.size(), 6u) << gltrace::Dump();
  // The order matters: glOrtho multiplies the current matrix, so the projection must be selected
  // and reset first, and ending on modelview lets a frame's rotation land there.
  const std::pair<const char*, Args> expected[] = {
      {"glMatrixMode", {GL_PROJECTION}}, {"glLoadIdentity", {}}, {"glOrtho", {-1, 1, -1, 1, -999, 999}},
      {"glMatrixMode", {GL_MODELVIEW}},  {"glLoadIdentity", {}}, {"glEnable", {GL_DEPTH_TEST}},
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].name, expected[i].first);
    EXPECT_EQ(calls[i].args, expected[i].second) << calls[i].name;
  }
}

TEST_F(Cube3DTrace, AFrameDrawsTheAxesThenTheTurnedCubeFaceByFace) {
  // A float, because glVertex3f takes floats: 0.2f widened to double does not equal the double
  // 0.2.
  const float s = 0.2f;
  const struct {
    Args colour;
    std::array<Args, 4> corners;
  } faces[6] = {
      {{1, 0, 0}, {{{s, s, s}, {s, -s, s}, {-s, -s, s}, {-s, s, s}}}},
      {{0, 1, 1}, {{{s, s, -s}, {s, -s, -s}, {-s, -s, -s}, {-s, s, -s}}}},
      {{0, 1, 0}, {{{s, s, s}, {s, s, -s}, {-s, s, -s}, {-s, s, s}}}},
      {{1, 0, 1}, {{{s, -s, s}, {s, -s, -s}, {-s, -s, -s}, {-s, -s, s}}}},
      {{0, 0, 1}, {{{s, s, s}, {s, s, -s}, {s, -s, -s}, {s, -s, s}}}},
      {{1, 1, 0}, {{{-s, s, s}, {-s, s, -s}, {-s, -s, -s}, {-s, -s, s}}}},
  };
  // With the flag down no glViewport is recorded, which leaves 9 calls for the clear and the axes,
  // 3 to open the cube, 5 for each of 6 faces and 3 to finish: 45.
  form.ViewportDirty = false;
  const std::vector<Call> calls = DrawFrameNumber(1);
  ASSERT_EQ(calls.size(), 9u + 3 + 6 * 5 + 3) << gltrace::Dump();
  std::size_t i = 0;
  auto next = [&](const char* name, const Args& args) {
    ASSERT_LT(i, calls.size());
    EXPECT_EQ(calls[i].name, name) << "call " << i;
    EXPECT_EQ(calls[i].args, args) << "call " << i << " " << name;
    ++i;
  };
  next("glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT});
  next("glColor3f", {1, 1, 1});
  next("glLineWidth", {2});
  next("glBegin", {GL_LINES});
  next("glVertex2f", {-9, 0});
  next("glVertex2f", {9, 0});
  next("glVertex2f", {0, 9});
  next("glVertex2f", {0, -9});
  next("glEnd", {});
  next("glPushMatrix", {});
  next("glRotatef", {1, 0.5, 0.5, 0.5});
  next("glBegin", {GL_QUADS});
  for (const auto& face : faces) {
    next("glColor3f", face.colour);
    for (const Args& corner : face.corners) next("glVertex3f", corner);
  }
  next("glEnd", {});
  next("glPopMatrix", {});
  next("SwapBuffers", {});
}

TEST_F(Cube3DTrace, TheTurnIsTheFrameCountAndNothingAccumulates) {
  // 16777217 is 2^24 + 1, which rounds to 16777216 as a float, so that is the angle expected for
  // it.
  for (std::int32_t n : {1, 2, 360, 16777217}) {
    const std::vector<Call> calls = DrawFrameNumber(n);
    const std::vector<Call> rotations = [&] {
      std::vector<Call> r;
      for (const Call& c : calls)
        if (c.name == "glRotatef") r.push_back(c);
      return r;
    }();
    ASSERT_EQ(rotations.size(), 1u);
    EXPECT_EQ(rotations[0].args[0], static_cast<double>(static_cast<float>(n))) << "angle in single precision";
    EXPECT_EQ(gltrace::StackDepth(GL_MODELVIEW), 1);
    const std::array<double, 16> m = gltrace::CurrentMatrix(GL_MODELVIEW);
    // Elements 0, 5, 10 and 15 are the diagonal, so this demands the identity: a turn left behind
    // would be added to the next frame's.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(m[k], k % 5 == 0 ? 1.0 : 0.0) << "modelview after frame " << n;
  }
}

TEST_F(Cube3DTrace, OnlyTheFirstFrameAfterTheFlagSetsTheViewport) {
  auto viewports = [](const std::vector<Call>& calls) {
    std::vector<Args> v;
    for (const Call& c : calls)
      if (c.name == "glViewport") v.push_back(c.args);
    return v;
  };
  form.ViewportDirty = true;
  EXPECT_EQ(viewports(DrawFrameNumber(1)), (std::vector<Args>{{0, 0, 232, 184}}));
  EXPECT_FALSE(form.ViewportDirty);
  EXPECT_TRUE(viewports(DrawFrameNumber(2)).empty());
  // The viewport is the surface's inner area, 4 less than the control each way: 300 x 101 comes to
  // 296 x 97.
  form.Picture1.SetWidth(300);
  form.Picture1.SetHeight(101);
  EXPECT_TRUE(viewports(DrawFrameNumber(3)).empty()) << "a new size alone does not set it";
  form.ViewportDirty = true;
  EXPECT_EQ(viewports(DrawFrameNumber(4)), (std::vector<Args>{{0, 0, 296, 97}}));
}

}  // namespace
