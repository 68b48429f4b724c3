// docs/kestova4.md works one pixel of frame 128 through the blend: each face's
// fragment is its texel times the tint, with alpha the texel's times the opacity
// 128/255, and GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA lays it over what is there as
// source x alpha + destination x (1 - alpha), the far face first. This works the
// pixel out from the formula, the frame's tumble and the texture GL holds, checks the
// guide's numbers, and checks the sum against Mesa's frame.
#include "samples/texture/texture_scene.h"
#include "tests/docs/gl_formulas.h"
#include "tests/support/gl_check.h"
#include "tests/support/live_form.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {
using namespace formulas;

constexpr int WIDTH = 450, HEIGHT = 390, TEXTURE_SIZE = 128;
constexpr std::int32_t FRAME = 128;
constexpr double GREY = 128 / 255.0;  // the clear colour 0.5 as the 8-bit buffer holds it

// The solid as the frame gives it: positions, tints, texture coordinates, and the
// faces of its two fans.
constexpr double POSITION[4][3] = {{0.5, 0.5, -0.5}, {-0.5, 0.5, 0.5}, {0.5, -0.5, 0.5}, {-0.5, -0.5, -0.5}};
constexpr double TINT[4][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr double TEX[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
constexpr int FACES[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {1, 3, 2}};
const char* const FACE_NAMES[4] = {"A-B-C", "A-C-D", "A-D-B", "B-D-C"};

// One face's fragment at a pixel, as GL_MODULATE makes it.
struct Fragment {
  int face = -1;
  bool front = false;
  double s = 0, t = 0;
  double tint[3]{}, texel[4]{};  // the texel as GL reads it: red, green, blue, alpha, 0 to 1
  int alpha_zero = 0;            // of the four texels the linear filter mixes, those of alpha 0
  double colour[3]{}, alpha = 0;
  double margin = 0;  // the least barycentric weight: how far inside the face
};

struct Pixel {
  Fragment far, near;
  double after_far[3]{}, after_near[3]{};
};

class Model {
 public:
  explicit Model(const std::vector<std::uint8_t>& texels) : texels_(texels) {
    const Mat3 m = Tumble(FRAME);
    for (int i = 0; i < 4; ++i) {
      const Vec3 e = Apply(m, {POSITION[i][0], POSITION[i][1], POSITION[i][2]});
      x_[i] = (e[0] + 1) / 2 * WIDTH;  // the box is -1..1, so the viewport alone maps it
      y_[i] = (e[1] + 1) / 2 * HEIGHT;
    }
  }

  // Pixel (column, row from the bottom), both fragments and the blends they make.
  Pixel At(int column, int row) const {
    Pixel p;
    const double opacity = static_cast<float>((FRAME % 256) / 255.0);
    for (int f = 0; f < 4; ++f) {
      Fragment g = Fragmented(f, column + 0.5, row + 0.5, opacity);
      if (g.margin <= 0) continue;
      (g.front ? p.near : p.far) = g;
    }
    for (int ch = 0; ch < 3; ++ch) {
      // Each pass lands in the 8-bit buffer before the next reads it.
      p.after_far[ch] = Blend(p.far, ch, GREY);
      p.after_near[ch] = Blend(p.near, ch, p.after_far[ch]);
    }
    return p;
  }

 private:
  static double Blend(const Fragment& f, int ch, double destination) {
    if (f.face < 0) return destination;
    return std::round((f.colour[ch] * f.alpha + destination * (1 - f.alpha)) * 255) / 255;
  }

  double Texel(int s, int t, int ch) const {
    s = (s % TEXTURE_SIZE + TEXTURE_SIZE) % TEXTURE_SIZE;  // GL_REPEAT
    t = (t % TEXTURE_SIZE + TEXTURE_SIZE) % TEXTURE_SIZE;
    return texels_[(static_cast<std::size_t>(t) * TEXTURE_SIZE + s) * 4 + ch] / 255.0;
  }

  Fragment Fragmented(int f, double px, double py, double opacity) const {
    const int a = FACES[f][0], b = FACES[f][1], c = FACES[f][2];
    Fragment g;
    g.face = f;
    const double d = (x_[b] - x_[a]) * (y_[c] - y_[a]) - (x_[c] - x_[a]) * (y_[b] - y_[a]);
    g.front = d > 0;  // counter-clockwise in the window: GL's front face
    const double l1 = ((px - x_[a]) * (y_[c] - y_[a]) - (x_[c] - x_[a]) * (py - y_[a])) / d;
    const double l2 = ((x_[b] - x_[a]) * (py - y_[a]) - (px - x_[a]) * (y_[b] - y_[a])) / d;
    const double l0 = 1 - l1 - l2;
    g.margin = std::fmin(l0, std::fmin(l1, l2));
    g.s = l0 * TEX[a][0] + l1 * TEX[b][0] + l2 * TEX[c][0];
    g.t = l0 * TEX[a][1] + l1 * TEX[b][1] + l2 * TEX[c][1];
    for (int ch = 0; ch < 3; ++ch) g.tint[ch] = l0 * TINT[a][ch] + l1 * TINT[b][ch] + l2 * TINT[c][ch];
    // GL_LINEAR: the four texels around the sample point, by their distances.
    const double u = g.s * TEXTURE_SIZE - 0.5, v = g.t * TEXTURE_SIZE - 0.5;
    const int s0 = static_cast<int>(std::floor(u)), t0 = static_cast<int>(std::floor(v));
    const double fs = u - s0, ft = v - t0;
    for (int ds = 0; ds < 2; ++ds)
      for (int dt = 0; dt < 2; ++dt) {
        const double w = (ds ? fs : 1 - fs) * (dt ? ft : 1 - ft);
        for (int ch = 0; ch < 4; ++ch) g.texel[ch] += w * Texel(s0 + ds, t0 + dt, ch);
        g.alpha_zero += Texel(s0 + ds, t0 + dt, 3) == 0;
      }
    for (int ch = 0; ch < 3; ++ch) g.colour[ch] = g.texel[ch] * g.tint[ch];
    g.alpha = g.texel[3] * opacity;
    return g;
  }

  const std::vector<std::uint8_t>& texels_;
  double x_[4], y_[4];
};

struct BlendMaths : ::testing::Test {
  std::shared_ptr<TextureState> state = std::make_shared<TextureState>();
  LiveForm live{TextureSample(state)};
  std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(TEXTURE_SIZE * TEXTURE_SIZE * 4);

  void SetUp() override {
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_NO_GL_ERROR() << "reading the texture back";
  }
};

void Print(const char* what, const Fragment& f) {
  std::printf(
      "%s: face %s, (s, t) (%.3f, %.3f), tint (%.3f, %.3f, %.3f), texel (%.0f, %.0f, %.0f, %.0f), "
      "alpha %.4f\n",
      what, FACE_NAMES[f.face], f.s, f.t, f.tint[0], f.tint[1], f.tint[2], f.texel[0] * 255, f.texel[1] * 255,
      f.texel[2] * 255, f.texel[3] * 255, f.alpha);
}

// The guide's two pixels, by column and row from the bottom of the window: the
// texel and tint of each face there (a far face of the key colour has neither), and
// the buffer's colour after each pass.
struct Worked {
  int column, row;
  bool far_is_key;
  double far_texel[3], far_tint[3], after_far[3];
  double near_texel[3], near_tint[3], after_near[3];
};
const Worked WORKED[] = {
    {230, 220, true, {}, {}, {128, 128, 128}, {181, 191, 196}, {0.139, 0.492, 0.647}, {76, 111, 127}},
    {300,
     150,
     false,
     {131, 139, 143},
     {0.439, 0.825, 0.264},
     {93, 121, 83},
     {233, 236, 237},
     {0.262, 0.885, 0.377},
     {77, 165, 86}},
};

TEST_F(BlendMaths, TheGuidesPixels) {
  const Image image = live.Frame(FRAME);
  const Model model(texels);
  for (const Worked& w : WORKED) {
    SCOPED_TRACE(testing::Message() << "pixel (" << w.column << ", " << w.row << ")");
    const Pixel p = model.At(w.column, w.row);
    ASSERT_GE(p.far.face, 0);
    ASSERT_GE(p.near.face, 0);
    Print("far", p.far);
    Print("near", p.near);
    // A key-colour texel has alpha 0: its face leaves the buffer as it was.
    EXPECT_EQ(p.far.alpha_zero, w.far_is_key ? 4 : 0);
    EXPECT_EQ(p.near.alpha_zero, 0);
    EXPECT_NEAR(p.near.alpha, 0.50196, 0.000005) << "an opaque texel times the opacity 128/255";
    EXPECT_NEAR(p.far.alpha, w.far_is_key ? 0 : 0.50196, 0.000005);
    const Rgb got = image.At(w.column, HEIGHT - 1 - w.row);
    const double frame[3] = {double(got.r), double(got.g), double(got.b)};
    for (int ch = 0; ch < 3; ++ch) {
      SCOPED_TRACE(testing::Message() << "channel " << ch);
      if (!w.far_is_key) {
        EXPECT_NEAR(p.far.texel[ch] * 255, w.far_texel[ch], 0.5);
        EXPECT_NEAR(p.far.tint[ch], w.far_tint[ch], 0.0005);
      }
      EXPECT_NEAR(p.after_far[ch] * 255, w.after_far[ch], 1e-9);
      EXPECT_NEAR(p.near.texel[ch] * 255, w.near_texel[ch], 0.5);
      EXPECT_NEAR(p.near.tint[ch], w.near_tint[ch], 0.0005);
      EXPECT_NEAR(p.after_near[ch] * 255, w.after_near[ch], 1e-9);
      // Mesa's filter and colour interpolation round in 8 bits: within 2 steps.
      EXPECT_NEAR(frame[ch], w.after_near[ch], 2);
    }
  }
}

}  // namespace
