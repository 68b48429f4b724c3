// kestova2 frames rendered by Mesa and read back.
#include "samples/cube3d/cube3d_scene.h"
#include "tests/support/live_form.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

bool Same(Rgb p, int r, int g, int b) {
  return std::abs(p.r - r) < 16 && std::abs(p.g - g) < 16 && std::abs(p.b - b) < 16;
}
bool IsWhite(Rgb p) { return Same(p, 255, 255, 255); }

struct Cube3DPixels : ::testing::Test {
  LiveForm live{Cube3DSample()};
};

TEST_F(Cube3DPixels, EachThirdOfATurnBringsTheNextFaceToTheFront) {
  // A turn of 120 degrees about the body diagonal carries +y to +z, 240 carries +x.
  const struct {
    std::int32_t n;
    int r, g, b;
  } cases[] = {{1, 255, 0, 0}, {120, 0, 255, 0}, {240, 0, 0, 255}, {360, 255, 0, 0}};
  for (const auto& c : cases) {
    const Image frame = live.Frame(c.n);
    EXPECT_TRUE(Same(frame.At(215, 180), c.r, c.g, c.b)) << "frame " << c.n;
    EXPECT_TRUE(Same(frame.At(10, 10), 0, 0, 0)) << "background, frame " << c.n;
  }
}

TEST_F(Cube3DPixels, TheCubeIsStretchedWithTheSurface) {
  // At a whole turn the front face is axis-aligned: 0.4 of the box's width of 2
  // and of its height, on a 450 x 390 surface.
  const Image frame = live.Frame(360);
  int width = 0, height = 0;
  for (int x = 0; x < frame.width; ++x) width += Same(frame.At(x, 180), 255, 0, 0);
  for (int y = 0; y < frame.height; ++y) height += Same(frame.At(240, y), 255, 0, 0);
  EXPECT_NEAR(width, 90, 2);
  EXPECT_NEAR(height, 78, 2);
}

// Pixels of the horizontal axis that show across the cube.
int AxisPixelsOverTheCube(const Image& frame) {
  int count = 0;
  for (int x = 0; x < frame.width; ++x) {
    const bool cube_here = !Same(frame.At(x, 190), 0, 0, 0) && !Same(frame.At(x, 199), 0, 0, 0);
    if (cube_here && IsWhite(frame.At(x, 194)) && IsWhite(frame.At(x, 195))) ++count;
  }
  return count;
}

TEST_F(Cube3DPixels, AxesShowWhereTheCubeLiesBehindTheirPlane) {
  // Nearly square on, the front face lies at z = +0.2 and covers the axis.
  EXPECT_EQ(AxisPixelsOverTheCube(live.Frame(1)), 0);
  // Turned, the visible surface dips behind z = 0 towards its outline, and there
  // the axis crosses the cube; at the centre the cube still covers it.
  const Image turned = live.Frame(78);
  EXPECT_FALSE(IsWhite(turned.At(225, 195))) << "the centre is covered";
  EXPECT_GE(AxisPixelsOverTheCube(turned), 8);
}

}  // namespace
