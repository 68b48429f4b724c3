// docs/kestova3.md works GL's lighting sum through at one vertex: the front of the
// upper-right sphere at frame 20. This computes each term from the formula with the
// scene's numbers, checks them against the guide's, and checks the sum against the
// pixels of Mesa's frame at that vertex; the same with a light colour turned off.
#include "samples/lighting/lighting_scene.h"
#include "tests/docs/gl_formulas.h"
#include "tests/support/live_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {
using namespace formulas;

// The scene's numbers for sphere 1 and the light, as the guide quotes them.
constexpr double MATERIAL_AMBIENT_AND_DIFFUSE = 0.7f, MATERIAL_SPECULAR = 0.4f, SHININESS = 30;
const Vec3 LIGHT_TOWARDS = {-1, 1, 1};  // GL_POSITION with w = 0, before the tumble
constexpr int SIZE = 400;               // Picture1's inner area

struct Terms {
  double n_dot_l, n_dot_h, emission, ambient, diffuse, specular;
  double Sum() const { return std::fmin(1.0, emission + ambient + diffuse + specular); }
};

// The lighting sum for one grey channel, directional light, viewer at infinity: a
// vertex whose eye-space normal is n, under light colours of the given bar values.
Terms Light(std::int32_t frame, const Vec3& n, int diffuse_bar, int specular_bar, int ambient_bar) {
  // gluLookAt only moves the eye along z, which no direction feels: the light's
  // direction is the tumble's alone.
  const Vec3 l = Normalised(Apply(Tumble(frame), LIGHT_TOWARDS));
  const Vec3 h = Normalised(Add(l, {0, 0, 1}));
  Terms t{};
  t.n_dot_l = Dot(n, l);
  t.n_dot_h = Dot(n, h);
  const double light_diffuse = static_cast<float>(diffuse_bar) / 255.0f;
  const double light_specular = static_cast<float>(specular_bar) / 255.0f;
  const double light_ambient = static_cast<float>(ambient_bar) / 255.0f;
  t.emission = 0;  // the material's default, and the global ambient light is black
  t.ambient = MATERIAL_AMBIENT_AND_DIFFUSE * light_ambient;
  t.diffuse = MATERIAL_AMBIENT_AND_DIFFUSE * light_diffuse * std::fmax(t.n_dot_l, 0);
  t.specular =
      t.n_dot_l > 0 ? MATERIAL_SPECULAR * light_specular * std::pow(std::fmax(t.n_dot_h, 0), SHININESS) : 0;
  return t;
}

struct LightingMaths : ::testing::Test {
  std::shared_ptr<LightingState> scene = std::make_shared<LightingState>();
  LiveForm live{LightingSample(scene)};

  void SetBars(int diffuse, int specular, int ambient) {
    for (int i = 0; i < BAR_COUNT; ++i) scene->HScroll1[i]->SetValue(i < 3 ? diffuse : i < 6 ? specular : ambient);
  }
  // The vertex at the front of sphere 1, centre (0.5, 0.5), radius 0.4, lies at the
  // window's (300, 300) from its bottom-left corner: the corner of four pixels, whose
  // mean is the vertex's colour as Gouraud shading spreads it around.
  double AtTheVertex(std::int32_t frame) {
    const Image image = live.Frame(frame);
    EXPECT_EQ(image.width, SIZE);
    EXPECT_EQ(image.height, SIZE);
    double sum = 0;
    for (int y : {99, 100})
      for (int x : {299, 300}) {
        const Rgb c = image.At(x, y);
        EXPECT_EQ(c.r, c.g) << "a grey sphere under white light";
        EXPECT_EQ(c.g, c.b) << "a grey sphere under white light";
        sum += c.g;
      }
    return sum / 4;
  }
};

TEST_F(LightingMaths, TheGuidesVertexTermByTerm) {
  const Vec3 front = {0, 0, 1};
  const Terms t = Light(20, front, 255, 255, 50);
  std::printf(
      "frame 20: N.L %.4f  N.H %.4f  (N.H)^30 %.4f  ambient %.4f  diffuse %.4f  specular %.4f  sum %.4f"
      "  x 255 = %.1f\n",
      t.n_dot_l, t.n_dot_h, std::pow(t.n_dot_h, SHININESS), t.ambient, t.diffuse, t.specular, t.Sum(),
      t.Sum() * 255);
  // The guide's numbers, to the places it gives them.
  EXPECT_NEAR(t.n_dot_l, 0.7781, 0.00005);
  EXPECT_NEAR(t.n_dot_h, 0.9429, 0.00005);
  EXPECT_NEAR(t.ambient, 0.1373, 0.00005);
  EXPECT_NEAR(t.diffuse, 0.5446, 0.00005);
  EXPECT_NEAR(t.specular, 0.0685, 0.00005);
  EXPECT_NEAR(t.Sum(), 0.7504, 0.00005);
  // And Mesa's frame, within two steps of 255.
  EXPECT_NEAR(AtTheVertex(20), t.Sum() * 255, 2.0);
  EXPECT_NEAR(t.Sum() * 255, 191.4, 0.05) << "the guide's 191";
}

TEST_F(LightingMaths, EachTermShowsAlone) {
  const Vec3 front = {0, 0, 1};
  // frame, bars (diffuse, specular, ambient), and the sum the guide's table gives.
  const struct {
    std::int32_t frame;
    int diffuse, specular, ambient;
    double guide;
  } cases[] = {
      {20, 255, 0, 50, 0.6819},     // no specular light: ambient and diffuse
      {20, 0, 255, 50, 0.2058},     // no diffuse light: ambient and the highlight
      {20, 0, 0, 0, 0.0},           // no light at all: black, as the global ambient is
      {100, 255, 255, 50, 0.1373},  // the light behind: N.L < 0, ambient alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << ", bars " << c.diffuse << " " << c.specular << " "
                                    << c.ambient);
    SetBars(c.diffuse, c.specular, c.ambient);
    const Terms t = Light(c.frame, front, c.diffuse, c.specular, c.ambient);
    EXPECT_NEAR(t.Sum(), c.guide, 0.00005);
    EXPECT_NEAR(AtTheVertex(c.frame), t.Sum() * 255, 2.0);
  }
}

TEST_F(LightingMaths, BehindTheSurfaceTheHighlightIsZeroEvenWhereNdotHIsNot) {
  // At frame 100 the light is behind the front vertex; its half vector still leans
  // towards the normal, but a surface the light cannot see gets no highlight.
  const Terms t = Light(100, {0, 0, 1}, 255, 255, 50);
  EXPECT_LT(t.n_dot_l, 0);
  EXPECT_GT(t.n_dot_h, 0);
  EXPECT_EQ(t.specular, 0);
  EXPECT_EQ(t.diffuse, 0);
}

}  // namespace
