// kestova1 frames rendered by Mesa and read back.
#include "samples/draw2d/draw2d_scene.h"
#include "tests/support/live_form.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

bool IsWhite(Rgb p) { return p.r > 240 && p.g > 240 && p.b > 240; }
bool IsBlack(Rgb p) { return p.r < 10 && p.g < 10 && p.b < 10; }

TEST(Draw2DPixels, CrossOnTheCentreLinesAndCornerColoursOnTheEllipse) {
  LiveForm live(Draw2DSample());
  // The first show stretched the surface over the 454 x 394 client area.
  const Image frame = live.Frame(1);
  ASSERT_EQ(frame.width, 450);
  ASSERT_EQ(frame.height, 390);

  // Two-pixel lines on the centre lines, edge to edge, away from the triangle.
  for (int x : {0, 5, 449}) {
    EXPECT_TRUE(IsWhite(frame.At(x, 194)) && IsWhite(frame.At(x, 195))) << "row 194/195 at x " << x;
    EXPECT_TRUE(IsBlack(frame.At(x, 192)) && IsBlack(frame.At(x, 197))) << "around the line at x " << x;
  }
  for (int y : {0, 389}) {
    EXPECT_TRUE(IsWhite(frame.At(224, y)) && IsWhite(frame.At(225, y))) << "column 224/225 at y " << y;
    EXPECT_TRUE(IsBlack(frame.At(222, y)) && IsBlack(frame.At(227, y)));
  }

  // Each corner, a few pixels in towards the centre, is mostly its own colour.
  // Corners of frame 1 at NDC (0.796, 0.080), (-0.467, 0.649), (-0.329, -0.729).
  struct Corner {
    double x, y;
    int channel;
  };
  const Corner corners[] = {{0.796, 0.080, 0}, {-0.467, 0.649, 1}, {-0.329, -0.729, 2}};
  for (const Corner& c : corners) {
    const double in_x = c.x * 0.9, in_y = c.y * 0.9;
    const int px = static_cast<int>((in_x + 1) / 2 * 450), py = static_cast<int>((1 - in_y) / 2 * 390);
    const Rgb p = frame.At(px, py);
    const int v[3] = {p.r, p.g, p.b};
    EXPECT_GT(v[c.channel], 150) << "corner " << c.channel;
    EXPECT_LT(v[(c.channel + 1) % 3], 60);
    EXPECT_LT(v[(c.channel + 2) % 3], 60);
  }
}

}  // namespace
