// kestova3 frames rendered by Mesa: what the light's colours do to the spheres.
#include "samples/lighting/lighting_scene.h"
#include "tests/support/live_form.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int SIZE = 400;   // the inner area of Picture1
constexpr int RADIUS = 80;  // 0.4 of the half-width
struct Disc {
  int x, y;           // centre in pixels, rows from the top
  double ambient[3];  // the material's ambient colour
};
const Disc DISCS[4] = {
    {300, 100, {0.7, 0.7, 0.7}},  // upper right
    {300, 300, {0.5, 0.5, 1.0}},  // lower right
    {100, 100, {0.2, 0.2, 0.2}},  // upper left
    {100, 300, {0.2, 0.2, 0.2}},  // lower left
};

bool Black(const Rgb& c) { return c.r == 0 && c.g == 0 && c.b == 0; }

struct LightingPixels : ::testing::Test {
  std::shared_ptr<LightingState> scene = std::make_shared<LightingState>();
  LiveForm live{LightingSample(scene)};

  void SetBars(const BarValues& values) {
    for (int i = 0; i < BAR_COUNT; ++i) scene->HScroll1[i]->SetValue(values[i]);
  }
};

TEST_F(LightingPixels, AllBarsAtZeroGiveABlackPicture) {
  SetBars({0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (const std::int32_t frame : {2, 77}) {
    const Image image = live.Frame(frame);
    ASSERT_EQ(image.width, SIZE);
    ASSERT_EQ(image.height, SIZE);
    int lit = 0;
    for (int y = 0; y < SIZE; ++y)
      for (int x = 0; x < SIZE; ++x) lit += !Black(image.At(x, y));
    EXPECT_EQ(lit, 0) << "frame " << frame;
  }
}

TEST_F(LightingPixels, AmbientAloneGivesFlatDiscsOfMaterialTimesLight) {
  const int light[3] = {255, 128, 50};
  SetBars({0, 0, 0, 0, 0, 0, light[0], light[1], light[2]});
  for (const std::int32_t frame : {2, 150}) {  // the tumble must not matter
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    const Image image = live.Frame(frame);
    for (const Disc& d : DISCS) {
      const int want[3] = {int(std::lround(d.ambient[0] * light[0])), int(std::lround(d.ambient[1] * light[1])),
                           int(std::lround(d.ambient[2] * light[2]))};
      for (int dy = -70; dy <= 70; dy += 10)
        for (int dx = -70; dx <= 70; dx += 10) {
          if (dx * dx + dy * dy > 70 * 70) continue;
          const Rgb c = image.At(d.x + dx, d.y + dy);
          ASSERT_LE(std::abs(c.r - want[0]) + std::abs(c.g - want[1]) + std::abs(c.b - want[2]), 3)
              << "at (" << d.x + dx << ", " << d.y + dy << "): " << c.r << " " << c.g << " " << c.b;
        }
      // Just outside the disc is background.
      EXPECT_TRUE(Black(image.At(d.x + RADIUS + 3, d.y)));
      EXPECT_TRUE(Black(image.At(d.x, d.y - RADIUS - 3)));
    }
    EXPECT_TRUE(Black(image.At(SIZE / 2, SIZE / 2)));
  }
}

TEST_F(LightingPixels, SpheresStayPutWhileTheirLightingTumbles) {
  // The starting colours: every sphere pixel gets at least some ambient light.
  const Image first = live.Frame(1);
  const Image later = live.Frame(100);
  int moved = 0, relit = 0, covered = 0;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const Rgb a = first.At(x, y), b = later.At(x, y);
      moved += Black(a) != Black(b);
      relit += a.r != b.r || a.g != b.g || a.b != b.b;
      covered += !Black(a);
    }
  EXPECT_EQ(moved, 0);
  EXPECT_GT(relit, 1000);
  // Four discs of radius 80: about 4 * pi * 80^2 pixels.
  EXPECT_NEAR(covered, 4 * M_PI * RADIUS * RADIUS, 4 * 2 * M_PI * RADIUS * 2);
}

}  // namespace
