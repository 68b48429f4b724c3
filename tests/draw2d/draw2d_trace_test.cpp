// kestova1's set-up and frames as recorded GL calls.
#include "samples/draw2d/draw2d_scene.h"
#include "tests/support/fake_wgl.h"
#include "tests/support/gl_check.h"
#include "tests/support/gl_trace.h"
#include "tests/support/trace_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using gltrace::Call;
using gltrace::Names;

// Checks the exact GL calls recorded for the cross and the turning triangle. The recording is
// cleared after the form is built, but no set-up is run here; the one test about set-up calls it
// itself. Frames can do without it because the recorded arguments are those passed to GL, before
// any matrix applies.
struct Draw2DTrace : ::testing::Test {
  Form1 form{Draw2DSample()};
  void SetUp() override {
    gltrace::Reset();
    fakewgl::Reset();
  }
  std::vector<Call> DrawFrameNumber(std::int32_t n) { return gltrace::DrawFrameNumber(form, n); }
};

TEST_F(Draw2DTrace, SetUpOnlyMultipliesTheModelviewMatrixByTheOrthographicBox) {
  Draw2DSample().SetUp(form);
  EXPECT_NO_GL_ERROR() << "after set-up";
  // No glMatrixMode or glLoadIdentity comes first, so the box lands on GL's initial matrix mode,
  // modelview, and multiplies what is there; a second set-up on the same context would multiply it
  // again.
  ASSERT_EQ(gltrace::Calls().size(), 1u) << gltrace::Dump();
  const Call& ortho = gltrace::Calls()[0];
  EXPECT_EQ(ortho.name, "glOrtho");
  EXPECT_EQ(ortho.args, (std::vector<double>{-1, 1, -1, 1, -999, 999}));
}

TEST_F(Draw2DTrace, AFrameIsTheCrossThenTheTriangleThenASwap) {
  const std::vector<Call> calls = DrawFrameNumber(1);
  // Later checks rely on positions in this list: 1 is the viewport and 12 the red corner. Each
  // colour stands just before its corner because GL gives a vertex the colour current at that
  // moment.
  EXPECT_EQ(Names(calls),
            (std::vector<std::string>{"glClear", "glViewport", "glColor3f", "glLineWidth", "glBegin", "glVertex2f",
                                      "glVertex2f", "glVertex2f", "glVertex2f", "glEnd", "glBegin", "glColor3f",
                                      "glVertex2f", "glColor3f", "glVertex2f", "glColor3f", "glVertex2f", "glEnd",
                                      "SwapBuffers"}));
  EXPECT_EQ(calls[0].args, std::vector<double>{GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT});
  EXPECT_EQ(calls[2].args, (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(calls[3].args, std::vector<double>{2});
  EXPECT_EQ(calls[4].args, std::vector<double>{GL_LINES});
  EXPECT_EQ(calls[5].args, (std::vector<double>{-1, 0}));
  EXPECT_EQ(calls[6].args, (std::vector<double>{1, 0}));
  EXPECT_EQ(calls[7].args, (std::vector<double>{0, 1}));
  EXPECT_EQ(calls[8].args, (std::vector<double>{0, -1}));
  EXPECT_EQ(calls[10].args, std::vector<double>{GL_TRIANGLES});
  EXPECT_EQ(calls[11].args, (std::vector<double>{1, 0, 0}));
  EXPECT_EQ(calls[13].args, (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(calls[15].args, (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(form.FrameCount, 1);
}

TEST_F(Draw2DTrace, CornersFollowTheFrameCountInSinglePrecision) {
  // Each corner is cos and sin of its single-precision angle, times 0.8, rounded to
  // single precision: worked out apart from the program, to the last bit.
  struct Case {
    std::int32_t n;
    float x[3], y[3];
  };
  // The first corner's angle is n * 0.1 radians and the others follow a third of a turn apart: n =
  // 1 gives cos(0.1) * 0.8 = 0.796 for the first x. Nine significant digits pin down a float
  // exactly.
  const Case cases[] = {
      {1, {0.796003342f, -0.467168272f, -0.32883504f}, {0.0798667371f, 0.649425745f, -0.729292452f}},
      {10, {0.432241857f, -0.799109101f, 0.366867363f}, {0.673176765f, 0.0377439782f, -0.710920751f}},
  };
  for (const Case& c : cases) {
    const std::vector<Call> corners = DrawFrameNumber(c.n);
    std::vector<Call> vertices;
    for (const Call& call : corners) {
      if (call.name == "glVertex2f") vertices.push_back(call);
    }
    ASSERT_EQ(vertices.size(), 7u);
    for (int k = 0; k < 3; ++k) {
      // The first four vertices are the ends of the cross's lines, so the corners are 4, 5 and 6.
      const Call& v = vertices[4 + k];
      EXPECT_EQ(v.args[0], static_cast<double>(c.x[k])) << "n " << c.n << " corner " << k;
      EXPECT_EQ(v.args[1], static_cast<double>(c.y[k])) << "n " << c.n << " corner " << k;
    }
  }
}

TEST_F(Draw2DTrace, TheAngleIsHeldInSinglePrecisionOnLongRuns) {
  // Near 10^6 single-precision angles are 0.0625 apart, so the red corner sits at
  // these exact angles rather than n * 0.1.
  const struct {
    std::int32_t n;
    float angle;
  } cases[] = {{10000001, 1000000.125f}, {10000002, 1000000.1875f}};
  // 10000001 * 0.1 is 1000000.1, whose nearest multiple of 0.0625 is 1000000.125; for 10000002 it
  // is 1000000.1875.
  for (const auto& c : cases) {
    const std::vector<Call> calls = DrawFrameNumber(c.n);
    const Call& red = calls[12];
    ASSERT_EQ(red.name, "glVertex2f");
    // Cosine and product are worked out in double and rounded to float once, at the end; rounding
    // earlier could change the last bit.
    EXPECT_EQ(red.args[0], static_cast<double>(static_cast<float>(std::cos(static_cast<double>(c.angle)) * 0.8)));
    EXPECT_EQ(red.args[1], static_cast<double>(static_cast<float>(std::sin(static_cast<double>(c.angle)) * 0.8)));
  }
}

TEST_F(Draw2DTrace, TheViewportFollowsTheSurfaceOnEveryFrame) {
  // Lowered first, so a viewport recorded by the next frames cannot be due to the flag.
  form.ViewportDirty = false;
  EXPECT_EQ(DrawFrameNumber(1)[1].args, (std::vector<double>{0, 0, 232, 184}));  // designed 236 x 188
  form.Picture1.SetWidth(454);
  form.Picture1.SetHeight(394);
  EXPECT_EQ(DrawFrameNumber(2)[1].args, (std::vector<double>{0, 0, 450, 390}));
  EXPECT_FALSE(form.ViewportDirty) << "the flag is neither read nor cleared";
  form.ViewportDirty = true;
  DrawFrameNumber(3);
  EXPECT_TRUE(form.ViewportDirty);
}

}  // namespace
