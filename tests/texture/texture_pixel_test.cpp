// kestova4's frames as Mesa renders them: grey alone when the opacity is 0, and at
// full opacity the moon on the near faces with the background showing through both
// the key-colour surround and the key-colour lettering.
#include "platform/wgl.h"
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
  return std::abs(c.r - 128) <= tolerance && std::abs(c.g - 128) <= tolerance && std::abs(c.b - 128) <= tolerance;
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
// the frame's tumble and the loaded texture as GL holds it (its content is checked
// against the picture file by the capture test).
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

// A frame's three tumble angles in degrees, worked out apart from the program:
// n, sin(n / 100) * 180 and cos(n / 100 + 1) * 180, each rounded to single.
struct Tumble {
  std::int32_t frame;
  float angles[3];
};
constexpr float AXES[3][3] = {{0.5f, 0.5f, 0.5f}, {0.5f, 1.0f, -0.5f}, {-0.5f, 0.15f, 0.2f}};

// The modelview matrix of the three rotations, rows of a 3 x 3, as the glRotate
// manual page defines each one.
std::array<std::array<double, 3>, 3> TumbleMatrix(const Tumble& tumble) {
  std::array<std::array<double, 3>, 3> m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  for (int k = 0; k < 3; ++k) {
    const double len = std::sqrt(double(AXES[k][0]) * AXES[k][0] + double(AXES[k][1]) * AXES[k][1] +
                                 double(AXES[k][2]) * AXES[k][2]);
    const double x = AXES[k][0] / len, y = AXES[k][1] / len, z = AXES[k][2] / len;
    const double radians = tumble.angles[k] * 3.14159265358979323846 / 180;
    const double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    const double rot[3][3] = {{x * x * t + c, x * y * t - z * s, x * z * t + y * s},
                              {y * x * t + z * s, y * y * t + c, y * z * t - x * s},
                              {x * z * t - y * s, y * z * t + x * s, z * z * t + c}};
    std::array<std::array<double, 3>, 3> product{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int l = 0; l < 3; ++l) product[i][j] += m[i][l] * rot[l][j];
    m = product;
  }
  return m;
}

Counts CountFullOpacityFrame(LiveForm& live, const Tumble& tumble) {
  const Image image = live.Frame(tumble.frame);
  const auto m = TumbleMatrix(tumble);
  std::vector<std::uint8_t> texels(TEXTURE_SIZE * TEXTURE_SIZE * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  EXPECT_NO_GL_ERROR() << "after reading the texture back";

  // Window position of each vertex; the box is -1..1 on both axes, so x and y pass
  // straight through to the viewport.
  double wx[4], wy[4];
  for (int i = 0; i < 4; ++i) {
    const float* p = POSITIONS[i];
    const double ex = m[0][0] * p[0] + m[0][1] * p[1] + m[0][2] * p[2];
    const double ey = m[1][0] * p[0] + m[1][1] * p[1] + m[1][2] * p[2];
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
              hit.expected[ch] +=
                  weight * texel(s0 + ds, t0 + dt, ch) * (l0 * TINT[a][ch] + l1 * TINT[b][ch] + l2 * TINT[c][ch]);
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
        n.moon_as_expected +=
            std::fabs(colour.r - e[0]) <= 4 && std::fabs(colour.g - e[1]) <= 4 && std::fabs(colour.b - e[2]) <= 4;
      }
    }
  }
  return n;
}

TEST_F(TextureScenePixels, AtFullOpacityTheMoonShowsAndTheLetteringIsSeeThrough) {
  int lettering = 0;
  const Tumble frames[] = {
      {255, {255.0f, 100.383072f, -165.195816f}},
      {511, {511.0f, -165.957962f, 177.307358f}},
      {767, {767.0f, 176.962158f, -131.116257f}},
      {1023, {1023.0f, -129.777222f, 41.8111992f}},
  };
  for (const Tumble& tumble : frames) {
    const std::int32_t frame = tumble.frame;
    const Counts n = CountFullOpacityFrame(*live, tumble);
    EXPECT_EQ(n.key_not_grey, 0) << "frame " << frame
                                 << ": where every face samples the key colour, only grey shows";
    EXPECT_GE(n.moon, 5000) << "frame " << frame << ": the near faces cover much of the window";
    EXPECT_GE(n.moon_as_expected, n.moon * 99 / 100)
        << "frame " << frame << ": the near faces' moon, tinted, covers the far faces";
    lettering += n.see_through_lettering;
  }

  EXPECT_GE(lettering, 100) << "background seen through the magenta lettering";
}

// Frame 128, at opacity 128/255: each face's colour over what lies behind it is the
// blend for that alpha. The faces' own colours come from drawing frame 128's
// tetrahedron again at full opacity, one side at a time, over black and over white:
// where both agree the face is opaque there, and where they stay black and white it
// lets everything through (the key colour). The angles are frame 128's, worked out
// apart from the program: 128, sin(1.28) * 180 and cos(2.28) * 180 degrees.
Image OneSideAtFullOpacity(LiveForm& live, GLenum cull, GLfloat clear) {
  struct V {
    GLfloat position[3], color[3], tex[2];
  };
  const V a{{0.5f, 0.5f, -0.5f}, {1, 1, 1}, {0, 0}}, b{{-0.5f, 0.5f, 0.5f}, {1, 0, 0}, {1, 0}},
      c{{0.5f, -0.5f, 0.5f}, {0, 1, 0}, {1, 1}}, d{{-0.5f, -0.5f, -0.5f}, {0, 0, 1}, {0, 1}};
  const std::vector<std::vector<V>> fans = {{a, b, c, d, b}, {b, d, c}};
  glClearColor(clear, clear, clear, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  glRotatef(128.0f, 0.5f, 0.5f, 0.5f);
  glRotatef(172.442856f, 0.5f, 1.0f, -0.5f);
  glRotatef(-117.221336f, -0.5f, 0.15f, 0.2f);
  glCullFace(cull);
  for (const auto& fan : fans) {
    glBegin(GL_TRIANGLE_FAN);
    for (const V& v : fan) {
      glColor4f(v.color[0], v.color[1], v.color[2], 1);
      glTexCoord2f(v.tex[0], v.tex[1]);
      glVertex3f(v.position[0], v.position[1], v.position[2]);
    }
    glEnd();
  }
  SwapBuffers(live.form().Picture1.hDC());
  EXPECT_NO_GL_ERROR() << "after a reference drawing";
  return live.ReadFront();
}

TEST_F(TextureScenePixels, AtHalfOpacityEachFaceBlendsOverWhatLiesBehindIt) {
  const Image frame = live->Frame(128);
  const Image near_black = OneSideAtFullOpacity(*live, GL_BACK, 0),
              near_white = OneSideAtFullOpacity(*live, GL_BACK, 1);
  const Image far_black = OneSideAtFullOpacity(*live, GL_FRONT, 0),
              far_white = OneSideAtFullOpacity(*live, GL_FRONT, 1);
  const double alpha = 128.0 / 255.0;
  auto over = [alpha](double top, double below) { return std::round(alpha * top + (1 - alpha) * below); };
  int near_over_grey = 0, near_over_far = 0, off = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (UnderPicture2(x, y)) continue;
      const Rgb n = near_black.At(x, y), nw = near_white.At(x, y);
      const Rgb f = far_black.At(x, y), fw = far_white.At(x, y);
      const bool near_opaque = n.r == nw.r && n.g == nw.g && n.b == nw.b;
      const bool far_clear = f.r == 0 && f.g == 0 && f.b == 0 && fw.r == 255 && fw.g == 255 && fw.b == 255;
      const bool far_opaque = f.r == fw.r && f.g == fw.g && f.b == fw.b;
      if (!near_opaque || !(far_clear || far_opaque)) continue;  // a mixed texel or an edge
      const int nc[3] = {n.r, n.g, n.b}, fc[3] = {f.r, f.g, f.b};
      const Rgb got = frame.At(x, y);
      const int gc[3] = {got.r, got.g, got.b};
      bool close = true;
      for (int ch = 0; ch < 3; ++ch) {
        const double behind = far_clear ? 128 : over(fc[ch], 128);
        close = close && std::abs(gc[ch] - over(nc[ch], behind)) <= 2;
      }
      (far_clear ? near_over_grey : near_over_far) += 1;
      off += !close;
    }
  }
  EXPECT_GE(near_over_grey, 1000) << "near faces over see-through far faces";
  EXPECT_GE(near_over_far, 5000) << "near faces over opaque far faces";
  EXPECT_LE(off, (near_over_grey + near_over_far) / 100) << "pixels off the blend by more than 2 steps";
}

}  // namespace
