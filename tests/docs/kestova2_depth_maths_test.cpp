// docs/kestova2.md works through the projection and the depth test: the matrix
// glOrtho(-1, 1, -1, 1, -999, 999) builds, the depth a point at eye z gets,
// 0.5 - z / 1998, and which of two fragments the test keeps. This checks the matrix
// GL holds, the depth buffer of Mesa's frames against depths worked out from the
// cube's faces, and the colour each comparison leaves, at the guide's two pixels
// and along the axis where it crosses the cube.
#include "samples/cube3d/cube3d_scene.h"
#include "tests/docs/gl_formulas.h"
#include "tests/support/live_form.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
using namespace formulas;

constexpr int WIDTH = 450, HEIGHT = 390;  // Picture1's inner area as the window shows
constexpr double S = 0.2f;                // the cube's half-edge

// The window depth of a point at eye z, from the projection's third row and the
// default depth range 0 to 1.
double DepthOf(double z) { return (-z / 999 + 1) / 2; }

struct Surface {
  double z;       // eye z of the nearest face at the pixel
  int face;       // which of the six: +z, -z, +y, -y, +x, -x
  double margin;  // pixels from the nearest edge of that face's outline
};

// The faces of the cube turned by frame n's angle: for the pixel's centre, the
// nearest face along the line of sight (parallel to z, as the view is orthographic).
std::optional<Surface> NearestFace(std::int32_t n, int column, int row) {
  const double x = (column + 0.5) / WIDTH * 2 - 1, y = 1 - (row + 0.5) / HEIGHT * 2;
  const Mat3 r = Rotation(static_cast<float>(n), 0.5, 0.5, 0.5);
  std::optional<Surface> best;
  for (int face = 0; face < 6; ++face) {
    const int axis = 2 - face / 2;  // z, y, x
    const double side = face % 2 ? -1 : 1;
    Vec3 normal{}, centre{};
    normal[axis] = side;
    centre[axis] = side * S;
    const Vec3 nrm = Apply(r, normal), mid = Apply(r, centre);
    if (std::fabs(nrm[2]) < 1e-9) continue;
    const double z = (Dot(nrm, mid) - nrm[0] * x - nrm[1] * y) / nrm[2];
    // Inside the face: within S of its centre along both of its own edges' axes.
    const Vec3 offset = {x - mid[0], y - mid[1], z - mid[2]};
    double margin = 1e9;
    bool inside = true;
    for (int other = 0; other < 3; ++other) {
      if (other == axis) continue;
      Vec3 e{};
      e[other] = 1;
      const Vec3 edge = Apply(r, e);
      const double along = Dot(offset, edge);
      inside = inside && std::fabs(along) < S;
      // How far, in pixels, the point lies from that pair of edges on the screen.
      const double px = std::hypot(edge[0] * WIDTH / 2, edge[1] * HEIGHT / 2);
      margin = std::fmin(margin, (S - std::fabs(along)) * px);
    }
    if (inside && (!best || z > best->z)) best = Surface{z, face, margin};
  }
  return best;
}

constexpr int FACE_RGB[6][3] = {{255, 0, 0},   {0, 255, 255}, {0, 255, 0},
                                {255, 0, 255}, {0, 0, 255},   {255, 255, 0}};

struct DepthMaths : ::testing::Test {
  LiveForm live{Cube3DSample()};
  // The depth buffer as the frame left it; rows from the top, as Image holds them.
  double DepthAt(int column, int row) {
    GLfloat d = -1;
    glReadPixels(column, HEIGHT - 1 - row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
  }
  double Step() {
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    return 2.0 / std::ldexp(1.0, bits);  // two steps of the buffer
  }
};

TEST_F(DepthMaths, TheProjectionMatrixIsTheGuides) {
  GLdouble m[16];
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  const double guide[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.001001001, 0, 0, 0, 0, 1};  // column by column
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], guide[i], 1e-9) << "element " << i;
}

TEST_F(DepthMaths, TheGuidesTwoPixels) {
  // Frame 1, the window's centre: the red face, turned by 1 degree, in front of the
  // axes' crossing at z = 0.
  const Image first = live.Frame(1);
  const auto centre = NearestFace(1, 225, 194);
  if (!centre) FAIL() << "no face of the cube at the window's centre";
  std::printf("frame 1, pixel (225, 194): face %d at z %.6f, depth %.7f\n", centre->face, centre->z,
              DepthOf(centre->z));
  EXPECT_EQ(centre->face, 0) << "the red face";
  EXPECT_NEAR(centre->z, 0.20002, 0.000005) << "the guide's z";
  EXPECT_NEAR(DepthOf(centre->z), 0.4998999, 0.00000005) << "the guide's depth";
  EXPECT_NEAR(DepthAt(225, 194), DepthOf(centre->z), Step());
  const Rgb red = first.At(225, 194);
  EXPECT_TRUE(red.r == 255 && red.g == 0 && red.b == 0) << red.r << " " << red.g << " " << red.b;

  // Frame 78, on the horizontal axis: the cube's surface there lies behind z = 0, so
  // the axis's depth 0.5 is the smaller and the white line stays.
  const Image turned = live.Frame(78);
  const auto behind = NearestFace(78, 285, 194);
  if (!behind) FAIL() << "no face of the cube on the horizontal axis at (285, 194)";
  std::printf("frame 78, pixel (285, 194): face %d at z %.6f, depth %.7f\n", behind->face, behind->z,
              DepthOf(behind->z));
  EXPECT_EQ(behind->face, 0) << "the red face";
  EXPECT_NEAR(behind->z, -0.0468, 0.00005) << "the guide's z";
  EXPECT_NEAR(DepthOf(behind->z), 0.5000234, 0.00000005) << "the guide's depth";
  EXPECT_NEAR(DepthAt(285, 194), 0.5, Step()) << "the axis's depth, which the face could not beat";
  const Rgb white = turned.At(285, 194);
  EXPECT_TRUE(white.r == 255 && white.g == 255 && white.b == 255) << white.r << " " << white.g << " " << white.b;
}

TEST_F(DepthMaths, AlongTheAxisTheSmallerDepthWinsAtEveryPixel) {
  for (const std::int32_t n : {1, 40, 78, 150}) {
    SCOPED_TRACE(testing::Message() << "frame " << n);
    const Image image = live.Frame(n);
    int compared = 0, axis_shows = 0;
    for (int column = 0; column < WIDTH; ++column) {
      const auto surface = NearestFace(n, column, 194);
      if (!surface || surface->margin < 1.5 || std::fabs(surface->z) < 0.002) continue;  // edges, ties
      ++compared;
      const bool axis_wins = DepthOf(0) < DepthOf(surface->z);
      axis_shows += axis_wins;
      EXPECT_NEAR(DepthAt(column, 194), axis_wins ? 0.5 : DepthOf(surface->z), Step()) << "column " << column;
      const Rgb c = image.At(column, 194);
      const int* want = FACE_RGB[surface->face];
      if (axis_wins) {
        EXPECT_TRUE(c.r == 255 && c.g == 255 && c.b == 255) << "column " << column << ": the axis";
      } else {
        EXPECT_TRUE(c.r == want[0] && c.g == want[1] && c.b == want[2])
            << "column " << column << ": face " << surface->face;
      }
    }
    EXPECT_GE(compared, 60) << "the cube spans the axis";
    if (n == 78) {
      EXPECT_GE(axis_shows, 8) << "where the surface dips behind z = 0";
    }
  }
}

}  // namespace
