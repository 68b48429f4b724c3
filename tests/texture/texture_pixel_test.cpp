// kestova4's frames as Mesa renders them: grey alone when the opacity is 0, and at
// full opacity the moon on the near faces with the background showing through both
// the key-colour surround and the key-colour lettering.
#include "samples/texture/texture_scene.h"
#include "tests/support/gl_check.h"
#include "tests/support/live_form.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int TEXTURE_SIZE = 128;

// Picture2 (132 x 132 at the client's corner) lies above the surface, whose inner area
// starts 2 pixels in: GL owns no pixels there, and what reads back is undefined.
bool UnderPicture2(int x, int y) { return x < 130 && y < 130; }

bool IsGrey(const Rgb& c, int tolerance) {
  return std::abs(c.r - 128) <= tolerance && std::abs(c.g - 128) <= tolerance &&
         std::abs(c.b - 128) <= tolerance;
}

struct TextureScenePixels : ::testing::Test {
  static LiveForm* live;
  static void SetUpTestSuite() { live = new LiveForm(TextureSample()); }
  static void TearDownTestSuite() {
    delete live;
    live = nullptr;
  }
};
LiveForm* TextureScenePixels::live = nullptr;

TEST_F(TextureScenePixels, OpacityZeroLeavesOnlyTheGreyBackground) {
  for (std::int32_t frame : {256, 512}) {
    const Image image = live->Frame(frame);
    ASSERT_EQ(image.width, 450);
    ASSERT_EQ(image.height, 390);
    int other = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) other += !UnderPicture2(x, y) && !IsGrey(image.At(x, y), 1);
    EXPECT_EQ(other, 0) << "frame " << frame;
  }
}

TEST_F(TextureScenePixels, TheFirstFrameIsAlmostInvisible) {
  const Image image = live->Frame(1);
  int other = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) other += !UnderPicture2(x, y) && !IsGrey(image.At(x, y), 1);
  EXPECT_EQ(other, 0) << "1/255 opacity moves no channel by more than one step";
}

// What each face of the tetrahedron shows at a point of the window, worked out from
// the modelview matrix and the loaded texture as GL holds them.
struct Face {
  int v[3];
};
constexpr Face FACES[] = {{{0, 1, 2}}, {{0, 2, 3}}, {{0, 3, 1}}, {{1, 3, 2}}};
constexpr float POSITIONS[4][3] = {
    {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f}};
constexpr float TEX[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
constexpr float TINT[4][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

enum class Sample { Key, Opaque, Mixed };
struct Hit {
  bool front;
  Sample sample;
  bool inside_moon;    // the texel lies well inside the moon's disc
  double expected[3];  // an opaque sample: texel times tint, as GL_MODULATE makes it
};

struct Counts {
  int see_through_lettering = 0, moon = 0, moon_as_expected = 0, key_not_grey = 0;
};

Counts CountFullOpacityFrame(LiveForm& live, std::int32_t frame) {
  const Image image = live.Frame(frame);
  std::array<GLfloat, 16> m{};
  glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
  std::vector<std::uint8_t> texels(TEXTURE_SIZE * TEXTURE_SIZE * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  EXPECT_NO_GL_ERROR() << "after reading the matrix and the texture back";

  // Window position of each vertex; the box is -1..1 on both axes, so x and y pass
  // straight through to the viewport.
  double wx[4], wy[4];
  for (int i = 0; i < 4; ++i) {
    const float* p = POSITIONS[i];
    const double ex = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
    const double ey = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
    wx[i] = (ex + 1) / 2 * image.width;
    wy[i] = (1 - ey) / 2 * image.height;  // rows from the top, as the image holds them
  }
  auto texel = [&](int s, int t, int channel) {
    s = (s % TEXTURE_SIZE + TEXTURE_SIZE) % TEXTURE_SIZE;  // repeat
    t = (t % TEXTURE_SIZE + TEXTURE_SIZE) % TEXTURE_SIZE;
    return texels[(static_cast<std::size_t>(t) * TEXTURE_SIZE + s) * 4 + channel];
  };

  Counts n;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (UnderPicture2(x, y)) continue;
      const double px = x + 0.5, py = y + 0.5;
      std::vector<Hit> hits;
      bool near_an_edge = false;
      for (const Face& f : FACES) {
        const int a = f.v[0], b = f.v[1], c = f.v[2];
        const double d = (wx[b] - wx[a]) * (wy[c] - wy[a]) - (wx[c] - wx[a]) * (wy[b] - wy[a]);
        if (std::fabs(d) < 1e-6) continue;
        const double l1 = ((px - wx[a]) * (wy[c] - wy[a]) - (wx[c] - wx[a]) * (py - wy[a])) / d;
        const double l2 = ((wx[b] - wx[a]) * (py - wy[a]) - (px - wx[a]) * (wy[b] - wy[a])) / d;
        const double l0 = 1 - l1 - l2;
        const double inside = std::fmin(l0, std::fmin(l1, l2));
        if (std::fabs(inside) <= 0.02) near_an_edge = true;  // which faces cover it is unsure
        if (inside <= 0.02) continue;
        const double s = l0 * TEX[a][0] + l1 * TEX[b][0] + l2 * TEX[c][0];
        const double t = l0 * TEX[a][1] + l1 * TEX[b][1] + l2 * TEX[c][1];
        // The four texels a linear sample mixes, and their weights.
        const double u = s * TEXTURE_SIZE - 0.5, v = t * TEXTURE_SIZE - 0.5;
        const int s0 = static_cast<int>(std::floor(u)), t0 = static_cast<int>(std::floor(v));
        const double fs = u - s0, ft = v - t0;
        // Image rows run down, so a face GL sees counter-clockwise turns clockwise here.
        Hit hit{d < 0, Sample::Mixed, false, {0, 0, 0}};
        int zero = 0, full = 0;
        for (int ds = 0; ds < 2; ++ds)
          for (int dt = 0; dt < 2; ++dt) {
            const int a_ = texel(s0 + ds, t0 + dt, 3);
            zero += a_ == 0;
            full += a_ == 255;
            const double weight = (ds ? fs : 1 - fs) * (dt ? ft : 1 - ft);
            for (int ch = 0; ch < 3; ++ch)
              hit.expected[ch] += weight * texel(s0 + ds, t0 + dt, ch) *
                                  (l0 * TINT[a][ch] + l1 * TINT[b][ch] + l2 * TINT[c][ch]);
          }
        hit.sample = zero == 4 ? Sample::Key : full == 4 ? Sample::Opaque : Sample::Mixed;
        // Texture row t counts up from the picture's bottom row.
        hit.inside_moon = std::hypot(u + 0.5 - 64, (TEXTURE_SIZE - v - 0.5) - 64) < 50;
        hits.push_back(hit);
      }
      if (hits.empty() || near_an_edge) continue;
      const Rgb colour = image.At(x, y);
      bool all_key = true, front_lettering = false;
      const Hit* front_opaque = nullptr;
      int fronts = 0;
      for (const Hit& h : hits) {
        all_key = all_key && h.sample == Sample::Key;
        fronts += h.front;
        if (h.front && h.sample == Sample::Opaque) front_opaque = &h;
        if (h.front && h.sample == Sample::Key && h.inside_moon) front_lettering = true;
      }
      if (all_key) {
        n.key_not_grey += !IsGrey(colour, 1);
        n.see_through_lettering += front_lettering;
      } else if (front_opaque && fronts == 1) {
        // At full opacity the near face covers whatever the far faces drew first.
        ++n.moon;
        const double* e = front_opaque->expected;
        n.moon_as_expected += std::fabs(colour.r - e[0]) <= 4 && std::fabs(colour.g - e[1]) <= 4 &&
                              std::fabs(colour.b - e[2]) <= 4;
      }
    }
  }
  return n;
}

TEST_F(TextureScenePixels, AtFullOpacityTheMoonShowsAndTheLetteringIsSeeThrough) {
  int lettering = 0;
  for (std::int32_t frame : {255, 511, 767, 1023}) {
    const Counts n = CountFullOpacityFrame(*live, frame);
    EXPECT_EQ(n.key_not_grey, 0) << "frame " << frame << ": where every face samples the key colour, only grey shows";
    EXPECT_GE(n.moon, 5000) << "frame " << frame << ": the near faces cover much of the window";
    EXPECT_GE(n.moon_as_expected, n.moon * 99 / 100)
        << "frame " << frame << ": the near faces' moon, tinted, covers the far faces";
    lettering += n.see_through_lettering;
  }

  EXPECT_GE(lettering, 100) << "background seen through the magenta lettering";
}

}  // namespace
