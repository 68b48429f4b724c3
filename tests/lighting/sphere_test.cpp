// DrawSphere against the recorded GL: the exact calls of small spheres, the counts
// and edges of the scene's 40 x 40 sphere, and the degenerate arguments.
#include "samples/lighting/sphere.h"
#include "tests/support/gl_trace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using gltrace::Call;
using Vec = std::array<float, 3>;

class Sphere : public ::testing::Test {
 protected:
  void SetUp() override { gltrace::Reset(); }
};

// The vertex positions of each strip, in order; fails the test on any call that is
// not part of a strip's normal-then-vertex pattern.
std::vector<std::vector<Vec>> Strips() {
  std::vector<std::vector<Vec>> strips;
  const auto& calls = gltrace::Calls();
  bool open = false;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Call& c = calls[i];
    if (c.name == "glBegin") {
      EXPECT_FALSE(open) << "call " << i;
      EXPECT_EQ(c.args, std::vector<double>{GL_QUAD_STRIP}) << "call " << i;
      strips.emplace_back();
      open = true;
    } else if (c.name == "glEnd") {
      EXPECT_TRUE(open) << "call " << i;
      open = false;
    } else if (c.name == "glNormal3f") {
      EXPECT_TRUE(open) << "call " << i;
      if (!(i + 1 < calls.size() && calls[i + 1].name == "glVertex3f")) {
        ADD_FAILURE() << "normal without its vertex at call " << i;
        continue;
      }
      // The normal is the position itself, component for component.
      EXPECT_EQ(c.args, calls[i + 1].args) << "call " << i;
      const auto& v = calls[i + 1].args;
      if (!strips.empty()) strips.back().push_back(Vec{float(v[0]), float(v[1]), float(v[2])});
      ++i;
    } else {
      ADD_FAILURE() << "unexpected " << c.name << " at call " << i;
    }
  }
  EXPECT_FALSE(open);
  return strips;
}

TEST_F(Sphere, FourByTwoIssuesExactlyTheWorkedExample) {
  const std::vector<Vec> equator = {{1, 0, 0},
                                    {-4.37113883e-08f, 0, 1},
                                    {-1, 0, -8.74227766e-08f},
                                    {1.19248806e-08f, 0, -1},
                                    {1, 0, 1.74845553e-07f}};
  const Vec bottom = {0, -1, 0}, top = {0, 1, 0};
  std::vector<Call> expected;
  auto pair = [&](const Vec& v) {
    std::vector<double> args{v[0], v[1], v[2]};
    expected.push_back({"glNormal3f", args, {}});
    expected.push_back({"glVertex3f", args, {}});
  };
  for (int band = 0; band < 2; ++band) {
    expected.push_back({"glBegin", {GL_QUAD_STRIP}, {}});
    for (int j = 0; j <= 4; ++j) {
      pair(band == 0 ? equator[j] : top);
      pair(band == 0 ? bottom : equator[j]);
    }
    expected.push_back({"glEnd", {}, {}});
  }

  DrawSphere(4, 2);

  const auto& calls = gltrace::Calls();
  ASSERT_EQ(calls.size(), expected.size()) << gltrace::Dump();
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].name, expected[i].name) << "call " << i;
    // Exact comparison: +0 and -0 compare equal, every other bit must match.
    EXPECT_EQ(calls[i].args, expected[i].args) << "call " << i << "\n" << gltrace::Dump(40);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Sphere, ArgumentsDecideHowManyStripsAndVertices) {
  struct Case {
    std::int32_t div1, div2;
    std::size_t strips, vertices_per_strip;
  };
  const Case cases[] = {
      {40, 40, 40, 82}, {4, 3, 3, 10}, {1, 1, 1, 4}, {40, 0, 0, 0}, {40, -3, 0, 0},  // no band: no call at all
      {-1, 3, 3, 0},  // each band still opens and closes its strip
      {0, 3, 0, 0},   // no segments: nothing at all, by our choice
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "DrawSphere(" << c.div1 << ", " << c.div2 << ")");
    gltrace::Reset();
    DrawSphere(c.div1, c.div2);
    auto strips = Strips();
    ASSERT_EQ(strips.size(), c.strips);
    if (c.strips == 0) {
      EXPECT_TRUE(gltrace::Calls().empty()) << gltrace::Dump();
    }
    for (const auto& strip : strips) EXPECT_EQ(strip.size(), c.vertices_per_strip);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
}

TEST_F(Sphere, SceneSphereStartsAtTheBottomPoleAndClosesEachRingBesideItsStart) {
  DrawSphere(40, 40);
  auto strips = Strips();
  ASSERT_EQ(strips.size(), 40u);

  // Band 0, column 0 and column 1, upper vertices (even positions in the strip).
  EXPECT_EQ(strips[0][0], (Vec{0.312249929f, -0.949999988f, 0}));
  EXPECT_EQ(strips[0][2], (Vec{0.308405608f, -0.949999988f, 0.0488466546f}));

  for (std::size_t band = 0; band < strips.size(); ++band) {
    SCOPED_TRACE(testing::Message() << "band " << band);
    const auto& s = strips[band];
    ASSERT_EQ(s.size(), 82u);
    // Equal heights in y, the upper edge first in every pair.
    EXPECT_NEAR(double(s[0][1]) - s[1][1], 0.05, 1e-6);
    for (const Vec& v : s) {
      double length2 = double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2];
      EXPECT_NEAR(length2, 1.0, 1e-6);
    }
    for (int edge = 0; edge < 2; ++edge) {
      const Vec& first = s[edge];
      const Vec& last = s[80 + edge];
      EXPECT_EQ(last[0], first[0]);
      EXPECT_EQ(last[1], first[1]);
      EXPECT_EQ(first[2], 0.0f);
    }
  }
  // Heights and the closing column's z at a few bands, worked out apart from the
  // code: y = (band + 1) / 20 - 1 above, band / 20 - 1 below; the closing angle is the
  // float nearest 2 pi, so z is its small sine times the ring's radius.
  const struct {
    std::size_t band;
    float upper, lower, closing_z_upper, closing_z_lower;
  } worked[] = {
      {0, -0.949999988f, -1.0f, 5.45955139e-08f, 0.0f},
      {19, 0.0f, -0.0500000007f, 1.74845553e-07f, 1.74626862e-07f},
      {20, 0.0500000007f, 0.0f, 1.74626862e-07f, 1.74845553e-07f},
      {39, 1.0f, 0.949999988f, 0.0f, 5.45955139e-08f},
  };
  for (const auto& w : worked) {
    SCOPED_TRACE(testing::Message() << "band " << w.band);
    const auto& s = strips[w.band];
    EXPECT_EQ(s[0][1], w.upper);
    EXPECT_EQ(s[1][1], w.lower);
    EXPECT_EQ(s[80][2], w.closing_z_upper);
    EXPECT_EQ(s[81][2], w.closing_z_lower);
  }
  // The outer edges are the poles: every vertex there is (0, -1, 0) or (0, 1, 0).
  for (std::size_t k = 0; k < 41; ++k) {
    EXPECT_EQ(strips.front()[2 * k + 1], (Vec{0, -1, 0})) << "column " << k;
    EXPECT_EQ(strips.back()[2 * k], (Vec{0, 1, 0})) << "column " << k;
  }
  // No matrix is touched: the caller places each sphere.
  EXPECT_EQ(gltrace::CurrentMatrix(GL_MODELVIEW)[0], 1.0);
  EXPECT_EQ(gltrace::StackDepth(GL_MODELVIEW), 1);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Sphere, FourByThreeInnerEdgesSitAtOneThird) {
  DrawSphere(4, 3);
  auto strips = Strips();
  ASSERT_EQ(strips.size(), 3u);
  // Band 0's upper edge and band 1's lower edge are the same ring, likewise above.
  EXPECT_EQ(strips[0][0], (Vec{0.942809045f, -0.333333343f, 0}));
  EXPECT_EQ(strips[1][1], (Vec{0.942809045f, -0.333333343f, 0}));
  EXPECT_EQ(strips[1][0], (Vec{0.942809045f, 0.333333343f, 0}));
  EXPECT_EQ(strips[2][1], (Vec{0.942809045f, 0.333333343f, 0}));
  // Column 1 is a quarter turn on: from +x towards +z.
  EXPECT_EQ(strips[1][2][2], 0.942809045f);
}

}  // namespace
