// The state model: what GL 1.1 refuses, with which error and on which parameter,
// leaving the state as it was; and the state the calls it takes leave.
#include "inspect/gl_state.h"
#include "tests/inspect/call_builder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using inspect::Apply;
using inspect::Call;
using inspect::Fn;
using inspect::GlState;
using inspect_test::Make;

// Calls made in order on a fresh state; the refusal of the last.
inspect::Refusal Last(const std::vector<Call>& calls, GlState* out = nullptr) {
  // r is written over on each pass, so a refusal of an earlier call is dropped and only the last
  // one's comes back. With no calls at all the result is a default Refusal, and out gets a fresh
  // state.
  GlState s;
  inspect::Refusal r;
  for (const Call& c : calls) r = Apply(s, c);
  if (out) *out = s;
  return r;
}

TEST(GlState, RefusesWhatOpenGL11Refuses) {
  struct Case {
    const char* what;
    std::vector<Call> calls;
    GLenum error;
    // The refused parameter, counted from 0 in the call's own numbers, or -1 when the error is not
    // put down to one of them. In the border case below the numbers begin 2D target, 0, 4, 2, 2,
    // 2, and the last of these, the border, is number 5.
    int param;
  };
  const Call begin = Make(Fn::Begin, {GL_LINES});
  const std::vector<Case> cases = {
      {"glBegin inside glBegin", {begin, begin}, GL_INVALID_OPERATION, -1},
      {"glEnd alone", {Make(Fn::End)}, GL_INVALID_OPERATION, -1},
      {"glLineWidth inside glBegin", {begin, Make(Fn::LineWidth, {2})}, GL_INVALID_OPERATION, -1},
      {"glGetError inside glBegin", {begin, Make(Fn::GetError)}, GL_INVALID_OPERATION, -1},
      {"a primitive that is none", {Make(Fn::Begin, {GL_POLYGON + 1})}, GL_INVALID_ENUM, 0},
      {"glEnable(GL_DEPTH)", {Make(Fn::Enable, {GL_DEPTH})}, GL_INVALID_ENUM, 0},
      {"a material on a light", {Make(Fn::Materialfv, {GL_LIGHT0, GL_DIFFUSE, 1, 1, 1, 1})}, GL_INVALID_ENUM, 0},
      {"a light's parameter for a material",
       {Make(Fn::Materialfv, {GL_FRONT, GL_POSITION, 0, 0, 1, 0})},
       GL_INVALID_ENUM,
       1},
      {"glMaterialf with a colour", {Make(Fn::Materialf, {GL_FRONT, GL_DIFFUSE, 1})}, GL_INVALID_ENUM, 1},
      {"a shininess above 128", {Make(Fn::Materialf, {GL_FRONT, GL_SHININESS, 129})}, GL_INVALID_VALUE, 2},
      {"a light that is none", {Make(Fn::Lightfv, {GL_FRONT, GL_DIFFUSE, 1, 1, 1, 1})}, GL_INVALID_ENUM, 0},
      {"a spot cutoff of 100", {Make(Fn::Lightf, {GL_LIGHT0, GL_SPOT_CUTOFF, 100})}, GL_INVALID_VALUE, 2},
      {"a width of 0", {Make(Fn::LineWidth, {0})}, GL_INVALID_VALUE, 0},
      {"a negative viewport", {Make(Fn::Viewport, {0, 0, -1, 10})}, GL_INVALID_VALUE, 2},
      {"a flat view volume", {Make(Fn::Ortho, {-1, 1, -1, 1, 5, 5})}, GL_INVALID_VALUE, -1},
      {"a frustum from the eye", {Make(Fn::Frustum, {-1, 1, -1, 1, 0, 10})}, GL_INVALID_VALUE, -1},
      {"a clear of no buffer", {Make(Fn::Clear, {0x2})}, GL_INVALID_VALUE, 0},
      {"a pop of nothing", {Make(Fn::PopMatrix)}, GL_STACK_UNDERFLOW, -1},
      {"a third projection push",
       {Make(Fn::MatrixMode, {GL_PROJECTION}), Make(Fn::PushMatrix), Make(Fn::PushMatrix)},
       GL_STACK_OVERFLOW,
       -1},
      {"a destination factor of GL_SRC_ALPHA_SATURATE",
       {Make(Fn::BlendFunc, {GL_ONE, GL_SRC_ALPHA_SATURATE})},
       GL_INVALID_ENUM,
       1},
      {"a filter that is a wrap",
       {Make(Fn::TexParameterf, {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_REPEAT})},
       GL_INVALID_ENUM,
       2},
      {"glTexImage2D of a 1D texture",
       {Make(Fn::TexImage2D, {GL_TEXTURE_1D, 0, 4, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE})},
       GL_INVALID_ENUM,
       0},
      {"a border of 2",
       {Make(Fn::TexImage2D, {GL_TEXTURE_2D, 0, 4, 2, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE})},
       GL_INVALID_VALUE,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlState before, after;
    // The state to compare with comes from the same calls without the last one. A case of a single
    // call leaves an empty list here, so its before is a fresh state.
    Last(std::vector<Call>(c.calls.begin(), c.calls.end() - 1), &before);
    const inspect::Refusal r = Last(c.calls, &after);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.param, c.param);
    // Refused, it changes nothing: the state is as the calls before left it.
    EXPECT_EQ(after.enabled, before.enabled);
    EXPECT_EQ(after.inside, before.inside);
    // The stack starts with one matrix: the first push makes it 2 deep, the second is refused, and
    // both sizes must be 2.
    EXPECT_EQ(after.projection.size(), before.projection.size());
    EXPECT_EQ(after.front.diffuse, before.front.diffuse);
  }
}

TEST(GlState, TakesWhatOpenGL11Takes) {
  // Each call gets a state of its own, since after glBegin(GL_POLYGON) the ones that follow would
  // be refused. Some values sit at the edge of what is legal, such as a cutoff of 180 and a
  // viewport of 0 by 0. The 3 by 5 image is taken too: an awkward size is a matter for the
  // mistakes' rules, not for Apply.
  for (const Call& c :
       {Make(Fn::Enable, {GL_LIGHT7}), Make(Fn::Enable, {GL_CLIP_PLANE5}), Make(Fn::Begin, {GL_POLYGON}),
        Make(Fn::Materialfv, {GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, 1, 1, 1, 1}),
        Make(Fn::Lightf, {GL_LIGHT0, GL_SPOT_CUTOFF, 180}), Make(Fn::Viewport, {0, 0, 0, 0}),
        Make(Fn::BlendFunc, {GL_SRC_ALPHA_SATURATE, GL_ONE}),
        Make(Fn::TexImage2D, {GL_TEXTURE_2D, 0, GL_RGBA, 3, 5, 0, GL_RGBA, GL_UNSIGNED_BYTE})}) {
    GlState s;
    EXPECT_EQ(Apply(s, c).error, 0u) << Name(c.fn);
  }
}

TEST(GlState, MatricesAsGLMultipliesThem) {
  GlState s;
  Apply(s, Make(Fn::Ortho, {-1, 1, -1, 1, -999, 999}));  // on the modelview, as kestova1's set-up does
  Apply(s, Make(Fn::Translatef, {0.5, 0, 0}));
  const inspect::Mat4& m = s.modelview.back().matrix;
  EXPECT_DOUBLE_EQ(m[0], 1);
  // glOrtho scales z by -2 / (far - near), here -2 / (999 + 999) = -1 / 999. Matrices are stored
  // column by column, so element 10 is the z scale and element 12 the move in x.
  EXPECT_DOUBLE_EQ(m[10], -1.0 / 999);
  EXPECT_DOUBLE_EQ(m[12], 0.5);  // the ortho box leaves x as it is, so the move stays 0.5
  EXPECT_EQ(s.projection.back().matrix, inspect::IDENTITY);

  Apply(s, Make(Fn::LoadIdentity));
  Apply(s, Make(Fn::Rotatef, {90, 0, 0, 2}));  // the axis is normalised
  // A quarter turn about z takes (1, 0) to (0, 1). The checks allow a tolerance because the cosine
  // of 90 degrees does not come out as exactly 0 in doubles.
  const inspect::Vec4 x = inspect::Transform(s.modelview.back().matrix, {1, 0, 0, 1});
  EXPECT_NEAR(x[0], 0, 1e-12);
  EXPECT_NEAR(x[1], 1, 1e-12);
}

TEST(GlState, LightsAreKeptInEyeCoordinatesAndPushesWhereTheyWereMade) {
  GlState s;
  Apply(s, Make(Fn::Translatef, {0, 0, -5}));
  Apply(s, Make(Fn::Lightfv, {GL_LIGHT1, GL_POSITION, 1, 2, 3, 1}));
  // The position goes through the modelview as it is at the moment of the call: z becomes 3 - 5 =
  // -2.
  EXPECT_EQ(s.lights[1].position, (inspect::Vec4{1, 2, -2, 1}));
  // With w = 0 the matrix's translation is multiplied by 0.
  Apply(s, Make(Fn::Lightfv, {GL_LIGHT1, GL_POSITION, 0, 0, 1, 0}));
  EXPECT_EQ(s.lights[1].position, (inspect::Vec4{0, 0, 1, 0}));  // a direction does not move

  // 42 is the site of the call, which the new level keeps, so a push left open can be traced to
  // where it was made.
  Apply(s, Make(Fn::PushMatrix, {}, 42));
  ASSERT_EQ(s.modelview.size(), 2u);
  EXPECT_EQ(s.modelview[1].pushed_at, 42u);
  EXPECT_EQ(s.modelview[1].matrix, s.modelview[0].matrix);
}

TEST(GlState, ColourTracksTheMaterialOnlyWithColorMaterialOn) {
  GlState s;
  Apply(s, Make(Fn::Color3f, {1, 0, 0}));
  EXPECT_EQ(s.front.diffuse, (inspect::Vec4{0.8, 0.8, 0.8, 1}));
  // Chosen before the enable, because enabling copies the colour at once. GL's own first choice is
  // both faces, which would change the back as well and fail the last check here.
  Apply(s, Make(Fn::ColorMaterial, {GL_FRONT, GL_DIFFUSE}));
  Apply(s, Make(Fn::Enable, {GL_COLOR_MATERIAL}));  // takes the current colour at once
  EXPECT_EQ(s.front.diffuse, (inspect::Vec4{1, 0, 0, 1}));
  Apply(s, Make(Fn::Color4f, {0, 1, 0, 0.5}));
  EXPECT_EQ(s.front.diffuse, (inspect::Vec4{0, 1, 0, 0.5}));
  EXPECT_EQ(s.back.diffuse, (inspect::Vec4{0.8, 0.8, 0.8, 1}));
}

TEST(GlState, ATextureWithAMipmapFilterIsCompleteOnlyWithEveryLevel) {
  GlState s;
  // A 4 x 2 image needs levels of 4 x 2, 2 x 1 and 1 x 1, each side halved but never below 1, so
  // the texture turns complete only with the third.
  Apply(s, Make(Fn::TexImage2D, {GL_TEXTURE_2D, 0, 4, 4, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE}));
  EXPECT_TRUE(s.BoundTexture().HasImage());
  EXPECT_FALSE(s.BoundTexture().Complete());  // GL_NEAREST_MIPMAP_LINEAR, GL's own first filter
  Apply(s, Make(Fn::TexImage2D, {GL_TEXTURE_2D, 1, 4, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE}));
  EXPECT_FALSE(s.BoundTexture().Complete());
  Apply(s, Make(Fn::TexImage2D, {GL_TEXTURE_2D, 2, 4, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE}));
  EXPECT_TRUE(s.BoundTexture().Complete());
  GlState linear;
  Apply(linear, Make(Fn::TexImage2D, {GL_TEXTURE_2D, 0, 4, 4, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE}));
  // GL_LINEAR reads level 0 alone, so one image is enough.
  Apply(linear, Make(Fn::TexParameteri, {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR}));
  EXPECT_TRUE(linear.BoundTexture().Complete());
}

}  // namespace
