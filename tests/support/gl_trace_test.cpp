// Checks the recording GL where a mistake would mislead every trace test: the matrix
// model, the sticky error, and how many values the pointer calls take.
#include "tests/support/gl_trace.h"

#include "tests/support/gl_check.h"

#include <GL/glu.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Applies a column-major matrix to a point.
std::array<double, 4> Apply(const std::array<double, 16>& m, std::array<double, 4> p) {
  // Works out the product separately from the model's Multiply, taking element (row, k) from m[k *
  // 4 + row], so a layout mistake there is not repeated here.
  std::array<double, 4> r{};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k) r[row] += m[k * 4 + row] * p[k];
  return r;
}

// The tolerance absorbs the rounding of sine and cosine, as cos(90 degrees) comes out near 6e-17
// instead of 0.
void ExpectPoint(std::array<double, 4> actual, std::array<double, 4> expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "component " << i;
}

class GlTrace : public ::testing::Test {
 protected:
  // The recorder's state outlives each test, so without this reset a test would start with the
  // calls, matrices, errors or open glBegin of the one before it.
  void SetUp() override { gltrace::Reset(); }
};

TEST_F(GlTrace, TransformsComposeInCallOrder) {
  // Translate then rotate: the rotation acts on the point first, as in GL.
  glTranslatef(1, 2, 3);
  // The axis has length 2; used without normalising, it would stretch the point as well as turn
  // it.
  glRotatef(90, 0, 0, 2);  // the axis is normalised
  // The rotation takes (1, 0, 0) to (0, 1, 0), and the translation then gives (1, 3, 3). The other
  // order would give (-2, 2, 3).
  ExpectPoint(Apply(gltrace::CurrentMatrix(GL_MODELVIEW), {1, 0, 0, 1}), {1, 3, 3, 1});
  // Called last, so it acts first: (1, 0, 0) grows to (2, 0, 0), turns to (0, 2, 0) and moves to
  // (1, 4, 3). The offset itself is not scaled.
  glScalef(2, 2, 2);
  ExpectPoint(Apply(gltrace::CurrentMatrix(GL_MODELVIEW), {1, 0, 0, 1}), {1, 4, 3, 1});
}

TEST_F(GlTrace, LookAtFromPlusZIsATranslation) {
  // Eye at z = 1 with the usual view direction and up, so the rotation part is the identity and
  // only element 14, the z offset, becomes -1.
  gluLookAt(0, 0, 1, 0, 0, 0, 0, 1, 0);
  auto m = gltrace::CurrentMatrix(GL_MODELVIEW);
  std::array<double, 16> expected = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 1};
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(m[i], expected[i]) << "element " << i;
  // Looking down -x from the origin with +y up: the world's -x comes out as -z.
  gltrace::Reset();
  // Here side is (0, 0, -1), so the world's +z must come out on the left as -x. A wrong sign in
  // the cross product would show in the second point.
  gluLookAt(0, 0, 0, -1, 0, 0, 0, 1, 0);
  ExpectPoint(Apply(gltrace::CurrentMatrix(GL_MODELVIEW), {-2, 0, 0, 1}), {0, 0, -2, 1});
  ExpectPoint(Apply(gltrace::CurrentMatrix(GL_MODELVIEW), {0, 0, 1, 1}), {-1, 0, 0, 1});
}

TEST_F(GlTrace, OrthoAndStacksFollowTheMatrixMode) {
  glMatrixMode(GL_PROJECTION);
  glOrtho(-1, 1, -1, 1, -999, 999);
  // The nearest depth, z = -999, lands on 1, while x and y pass unchanged because their ranges are
  // already -1..1.
  ExpectPoint(Apply(gltrace::CurrentMatrix(GL_PROJECTION), {0.5, -0.25, -999, 1}), {0.5, -0.25, 1, 1});
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(5, 0, 0);
  EXPECT_EQ(gltrace::StackDepth(GL_MODELVIEW), 2);
  EXPECT_EQ(gltrace::StackDepth(GL_PROJECTION), 1);
  glPopMatrix();
  // After the pop the point stays where it is, so the translation by 5 went away with the pushed
  // matrix.
  ExpectPoint(Apply(gltrace::CurrentMatrix(GL_MODELVIEW), {1, 1, 1, 1}), {1, 1, 1, 1});
  EXPECT_EQ(gltrace::CurrentMatrixMode(), GLenum(GL_MODELVIEW));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Each case starts from a reset, makes its misuse and reads the error twice. The misuse is a
// lambda without captures, so it converts to the plain function pointer in Case and must do its
// own set-up.
TEST_F(GlTrace, ErrorsAreStickyUntilRead) {
  struct Case {
    const char* what;
    void (*misuse)();
    GLenum error;
  };
  const Case cases[] = {
      {"glBegin inside glBegin",
       [] {
         glBegin(GL_LINES);
         glBegin(GL_LINES);
         glEnd();
       },
       GL_INVALID_OPERATION},
      {"glEnd without glBegin", [] { glEnd(); }, GL_INVALID_OPERATION},
      {"state change inside glBegin",
       [] {
         glBegin(GL_QUADS);
         glEnable(GL_LIGHTING);
         glEnd();
       },
       GL_INVALID_OPERATION},
      {"pop of an empty stack", [] { glPopMatrix(); }, GL_STACK_UNDERFLOW},
      {"projection pushed past two",
       [] {
         glMatrixMode(GL_PROJECTION);
         glPushMatrix();
         glPushMatrix();
       },
       GL_STACK_OVERFLOW},
      {"glBegin of no primitive", [] { glBegin(GL_POLYGON + 1); }, GL_INVALID_ENUM},
      {"glEnable of a matrix mode", [] { glEnable(GL_MODELVIEW); }, GL_INVALID_ENUM},
      {"glClear of a bit that names no buffer", [] { glClear(GL_COLOR_BUFFER_BIT | 0x1); }, GL_INVALID_VALUE},
      {"saturate as the destination factor", [] { glBlendFunc(GL_ONE, GL_SRC_ALPHA_SATURATE); }, GL_INVALID_ENUM},
      {"a mipmap filter for magnification",
       [] { glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR_MIPMAP_LINEAR); }, GL_INVALID_ENUM},
      {"a texture of 100 x 128",
       [] { glTexImage2D(GL_TEXTURE_2D, 0, 4, 100, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr); },
       GL_INVALID_VALUE},
      {"a pixel type given as the format",
       [] { glTexImage2D(GL_TEXTURE_2D, 0, 4, 64, 64, 0, GL_UNSIGNED_BYTE, GL_UNSIGNED_BYTE, nullptr); },
       GL_INVALID_ENUM},
  };
  for (const auto& c : cases) {
    gltrace::Reset();
    c.misuse();
    // In most cases the stack holds a single matrix and this underflows. After the projection
    // overflow there is a pushed matrix to remove, so there it raises nothing.
    glPopMatrix();  // a second error must not replace the first
    EXPECT_EQ(glGetError(), c.error) << c.what;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.what << ": read once, then cleared";
  }
  // Vertex data and materials belong between glBegin and glEnd.
  gltrace::Reset();
  glBegin(GL_TRIANGLES);
  glNormal3f(0, 0, 1);
  glMaterialf(GL_FRONT, GL_SHININESS, 5);
  glColor3f(1, 0, 0);
  glTexCoord2f(0, 1);
  glVertex3f(1, 2, 3);
  glEnd();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << gltrace::Dump();
}

// The errors come from two sources: the open glBegin, reported on every read, and the error stored
// by the ignored calls, which comes out once after glEnd.
TEST_F(GlTrace, CallsInsideGlBeginAreIgnoredAndAnOpenGlBeginShows) {
  glBegin(GL_QUADS);
  glTranslatef(1, 0, 0);
  glPushMatrix();
  EXPECT_EQ(gltrace::StackDepth(GL_MODELVIEW), 1) << "GL ignores the push";
  // Element 12 is the x offset, which would be 1 had the translation been applied.
  EXPECT_EQ(gltrace::CurrentMatrix(GL_MODELVIEW)[12], 0) << "and the translation";
  // Left open, every read reports it, so a frame that forgets glEnd cannot pass.
  EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
  EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));
  glEnd();
  EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION)) << "the calls inside it";
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // A rejected glBegin opens nothing.
  glBegin(0x7777);
  EXPECT_EQ(glGetError(), GLenum(GL_INVALID_ENUM));
  glEnd();
  EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION)) << "glEnd without an open glBegin";
}

TEST_F(GlTrace, TheCheckOfTheTestsFailsOnAnErrorAndNamesIt) {
  EXPECT_NO_GL_ERROR();
  // The macro expects the block to fail exactly once with this text in the message, so it checks
  // both that the error is caught and that it is named.
  EXPECT_NONFATAL_FAILURE(
      {
        glPopMatrix();
        EXPECT_NO_GL_ERROR() << "after the pop";
      },
      "GL_STACK_UNDERFLOW");
  EXPECT_NO_GL_ERROR() << "the failed check read the error";
  // With glBegin open, every glGetError reports an error, so this also shows that the check's loop
  // ends. The block stays open until the next test's reset.
  EXPECT_NONFATAL_FAILURE(
      {
        glBegin(GL_LINES);
        EXPECT_NO_GL_ERROR();
      },
      "GL_INVALID_OPERATION");
}

// All the calls get the same four values, so the recorded length shows how many each name reads.
// The values are exact in binary, which lets the widened floats be compared with ==.
TEST_F(GlTrace, PointerCallsRecordTheValuesTheirNameTakes) {
  const GLfloat values[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, values);
  glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, values);
  glLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, values);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, values);
  glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, values);
  glLightModelfv(GL_LIGHT_MODEL_TWO_SIDE, values);
  const std::vector<std::vector<double>> expected = {
      {GL_LIGHT0, GL_POSITION, 0.25, 0.5, 0.75, 1},
      {GL_LIGHT1, GL_SPOT_DIRECTION, 0.25, 0.5, 0.75},
      {GL_LIGHT0, GL_SPOT_CUTOFF, 0.25},
      {GL_FRONT_AND_BACK, GL_SHININESS, 0.25},
      {GL_BACK, GL_AMBIENT_AND_DIFFUSE, 0.25, 0.5, 0.75, 1},
      {GL_LIGHT_MODEL_TWO_SIDE, 0.25},
  };
  ASSERT_EQ(gltrace::Calls().size(), expected.size()) << gltrace::Dump();
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(gltrace::Calls()[i].args, expected[i]) << gltrace::Calls()[i].name;
}

TEST_F(GlTrace, TexImageCopiesThePixels) {
  std::uint8_t pixels[2 * 4 * 4];
  // Gives all 32 bytes different values, the last being 31 * 7 = 217, so a shifted or short copy
  // would be noticed.
  for (std::size_t i = 0; i < sizeof pixels; ++i) pixels[i] = std::uint8_t(i * 7);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  pixels[0] = 99;  // the caller may free or reuse its buffer after the call
  ASSERT_EQ(gltrace::Calls().size(), 1u);
  const auto& data = gltrace::Calls()[0].data;
  ASSERT_EQ(data.size(), sizeof pixels);
  // Still 0 although the source now holds 99, so the record keeps its own copy.
  EXPECT_EQ(data[0], 0);
  EXPECT_EQ(data[23], std::uint8_t(23 * 7));
}

}  // namespace
