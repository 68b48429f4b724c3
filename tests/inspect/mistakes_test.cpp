// The mistakes' rules, each made in a few calls: the mistake is named once, at the
// call at fault, however many frames repeat it; and frames that make none, the
// four programs' among them, are named nothing.
#include "inspect/mistakes.h"
#include "inspect/gl_state.h"
#include "samples/cube3d/cube3d_scene.h"
#include "samples/draw2d/draw2d_scene.h"
#include "samples/lighting/lighting_scene.h"
#include "samples/texture/texture_scene.h"
#include "tests/inspect/call_builder.h"
#include "tests/support/fake_wgl.h"
#include "tests/support/gl_trace.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using inspect::Call;
using inspect::Fn;
using inspect::Mistake;
using inspect::Rule;
using inspect_test::Make;

// Draws a set-up once and a frame's calls `frames` times, as the session does: every
// call into the state and the rules, frames between swaps. Returns what was named.
std::vector<Mistake> Draw(const std::vector<Call>& set_up, const std::vector<Call>& frame, int frames = 3) {
  std::vector<Mistake> said;
  inspect::GlState state;
  inspect::Mistakes rules([&](const Mistake& m) { said.push_back(m); });
  auto make = [&](const Call& c) {
    // The state moves first: the rules get the refusal together with the state as it stands after
    // the call, which for a refused call is the state before it.
    const inspect::Refusal r = inspect::Apply(state, c);
    rules.After(c, r, state);
  };
  // The set-up is made before the first FrameBegins, which lets the rules tell it from a frame;
  // the same mistake in both is named twice.
  for (const Call& c : set_up) make(c);
  for (int n = 1; n <= frames; ++n) {
    rules.FrameBegins(n, state);
    for (const Call& c : frame) make(c);
    // A frame's list carries no swap of its own: this one ends it, at a site, 999, that no case
    // expects to be blamed. It goes through the state and the rules like any other call before
    // FrameEnds closes the frame.
    const Call swap = Make(Fn::SwapBuffers, {}, 999);
    make(swap);
    rules.FrameEnds(swap, state);
  }
  return said;
}

std::string Said(const std::vector<Mistake>& said) {
  std::string text;
  for (const Mistake& m : said) text += "  at " + std::to_string(m.site) + ": " + m.call + ": " + m.text + "\n";
  return text;
}

// Clears depth as well as colour, so a frame that begins with it gives DepthNotCleared nothing to
// name. Its site, 1, is none of those the cases expect.
const Call CLEAR = Make(Fn::Clear, {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}, 1);

// A triangle in view, counter-clockwise, with each call at a site of its own.
std::vector<Call> Triangle(inspect::Site first, const std::vector<Call>& before_vertices = {}) {
  // Sites run from first, the glBegin, to first + 4, the glEnd: Triangle(10) takes 10 to 14 and
  // leaves 20 free for a call put inside it. Those in before_vertices follow the glBegin, so they
  // are made inside the primitive.
  std::vector<Call> calls{Make(Fn::Begin, {GL_TRIANGLES}, first)};
  for (const Call& c : before_vertices) calls.push_back(c);
  calls.push_back(Make(Fn::Vertex2f, {0, 0}, first + 1));
  calls.push_back(Make(Fn::Vertex2f, {0.5, 0}, first + 2));
  calls.push_back(Make(Fn::Vertex2f, {0, 0.5}, first + 3));
  calls.push_back(Make(Fn::End, {}, first + 4));
  return calls;
}

std::vector<Call> Join(const std::vector<std::vector<Call>>& parts) {
  std::vector<Call> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A curved strip: its corners do not lie in one plane.
std::vector<Call> CurvedStrip(inspect::Site first, bool normal_each) {
  std::vector<Call> calls{Make(Fn::Begin, {GL_QUAD_STRIP}, first)};
  // Two quads side by side: z rises by 0.3 over 0.4 in x, then by 0.5 over 0.2, so they meet at an
  // angle and one normal cannot suit both.
  const double corners[6][3] = {{0, 0, 0},       {0, 0.5, 0},   {0.4, 0, 0.3},
                                {0.4, 0.5, 0.3}, {0.6, 0, 0.8}, {0.6, 0.5, 0.8}};
  for (const auto& p : corners) {
    // The normals share one site and the vertices another, as calls in a loop do. The 0.1 keeps
    // the first normal from having no length: at corner (0, 0, 0) it is (0, 0, 0.1).
    if (normal_each) calls.push_back(Make(Fn::Normal3f, {p[0], 0, p[2] + 0.1}, first + 1));
    calls.push_back(Make(Fn::Vertex3f, {p[0], p[1], p[2]}, first + 2));
  }
  calls.push_back(Make(Fn::End, {}, first + 3));
  return calls;
}

TEST(Mistakes, EachKindIsNamedOnceAtTheCallAtFault) {
  struct Case {
    const char* what;
    // The set-up is made once, the frame over and over. Calls given no site are at 0, which no
    // case expects, so blame put on one of them fails the check.
    std::vector<Call> set_up, frame;
    Rule rule;
    inspect::Site site;
    // 0 where GL takes the call without an error and only the rules see something wrong.
    GLenum gl_error;
  };
  // One cause can make several calls go wrong. With the glEnd missing before a push, the glBegin
  // at 5 is still open, so the push at 8 is refused, then the rotation at 9 and the glBegin at 10;
  // the glEnd at 14 closes the primitive, and the pop at 20 finds nothing pushed. Only the push at
  // 8 is to be named. When all polygons are culled, the blame depends on the cause: glCullFace at
  // 5 for choosing both faces, glEnable at 4 when the winding is turned round.
  const std::vector<Case> cases = {
      {"glBegin without glEnd",
       {},
       {CLEAR, Make(Fn::Begin, {GL_LINES}, 10), Make(Fn::Vertex2f, {0, 0}, 11), Make(Fn::Vertex2f, {1, 0}, 12)},
       Rule::FrameEndsInsideBegin,
       10,
       0},
      {"glEnd without glBegin",
       {},
       {CLEAR, Make(Fn::End, {}, 10)},
       Rule::EndWithoutBegin,
       10,
       GL_INVALID_OPERATION},
      {"glBegin inside glBegin",
       {},
       Join({{CLEAR, Make(Fn::Begin, {GL_LINES}, 5), Make(Fn::Vertex2f, {0, 0}, 6)}, Triangle(10)}),
       Rule::BeginInsideBegin,
       10,
       GL_INVALID_OPERATION},
      {"a call GL refuses inside glBegin",
       {},
       Join({{CLEAR}, Triangle(10, {Make(Fn::LineWidth, {2}, 20)})}),
       Rule::NotBetweenBeginEnd,
       20,
       GL_INVALID_OPERATION},
      {"glEnable of what is no capability",
       {Make(Fn::Enable, {GL_DEPTH}, 7)},
       Join({{CLEAR}, Triangle(10)}),
       Rule::NotACapability,
       7,
       GL_INVALID_ENUM},
      {"glMaterial on a light",
       {Make(Fn::Enable, {GL_LIGHTING}), Make(Fn::Enable, {GL_LIGHT0})},
       Join({{CLEAR, Make(Fn::Materialfv, {GL_LIGHT0, GL_SPECULAR, 1, 0, 0, 1}, 8)}, Triangle(10)}),
       Rule::NotAFace,
       8,
       GL_INVALID_ENUM},
      {"a colour-index material in RGBA",
       {},
       Join({{CLEAR, Make(Fn::Materialfv, {GL_FRONT, GL_COLOR_INDEXES, 1, 2, 3}, 8)}, Triangle(10)}),
       Rule::ColorIndexes,
       8,
       0},
      {"a push never popped",
       {},
       Join({{CLEAR, Make(Fn::PushMatrix, {}, 8), Make(Fn::Rotatef, {1, 0, 0, 1}, 9)}, Triangle(10)}),
       Rule::StackDeeper,
       8,
       0},
      {"a modelview nothing resets",
       {},
       Join({{CLEAR, Make(Fn::Rotatef, {5, 0, 0, 1}, 8)}, Triangle(10)}),
       Rule::ModelviewGrows,
       8,
       0},
      {"drawing in GL_PROJECTION",
       {Make(Fn::MatrixMode, {GL_PROJECTION}, 3), Make(Fn::LoadIdentity, {}, 4)},
       Join({{CLEAR}, Triangle(10)}),
       Rule::DrawnInProjectionMode,
       3,
       0},
      {"texture coordinates with texturing off",
       {Make(Fn::TexImage2D, {GL_TEXTURE_2D, 0, 4, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE}),
        Make(Fn::TexParameterf, {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR})},
       Join({{CLEAR}, Triangle(10, {Make(Fn::TexCoord2f, {0, 1}, 20)})}),
       Rule::TextureOff,
       20,
       0},
      {"a texture whose filter wants mipmaps",
       {Make(Fn::TexImage2D, {GL_TEXTURE_2D, 0, 4, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE}),
        Make(Fn::Enable, {GL_TEXTURE_2D}, 5)},
       Join({{CLEAR}, Triangle(10, {Make(Fn::TexCoord2f, {0, 1}, 20)})}),
       Rule::TextureIncomplete,
       5,
       0},
      {"the depth buffer never cleared",
       {Make(Fn::Enable, {GL_DEPTH_TEST})},
       Join({{Make(Fn::Clear, {GL_COLOR_BUFFER_BIT}, 8)}, Triangle(10)}),
       Rule::DepthNotCleared,
       8,
       0},
      {"lighting with no light",
       {Make(Fn::Enable, {GL_LIGHTING}, 4)},
       Join({{CLEAR}, Triangle(10)}),
       Rule::NoLight,
       4,
       0},
      {"one normal for a curved surface",
       {Make(Fn::Enable, {GL_LIGHTING}), Make(Fn::Enable, {GL_LIGHT0})},
       Join({{CLEAR, Make(Fn::Normal3f, {0, 0, 1}, 8)}, CurvedStrip(10, false)}),
       Rule::OneNormal,
       8,
       0},
      {"a colour lighting ignores",
       {Make(Fn::Enable, {GL_LIGHTING}), Make(Fn::Enable, {GL_LIGHT0})},
       Join({{CLEAR}, Triangle(10, {Make(Fn::Color3f, {1, 0, 0}, 20)})}),
       Rule::ColorIgnoredByLighting,
       20,
       0},
      {"a blend function with blending off",
       {Make(Fn::BlendFunc, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, 6)},
       Join({{CLEAR}, Triangle(10)}),
       Rule::BlendOff,
       6,
       0},
      {"alpha below 1 with blending off",
       {},
       Join({{CLEAR, Make(Fn::Color4f, {1, 1, 1, 0.5}, 8)}, Triangle(10)}),
       Rule::BlendOff,
       8,
       0},
      {"everything outside the view volume",
       {},
       {CLEAR, Make(Fn::Begin, {GL_LINES}, 10), Make(Fn::Vertex2f, {2, 0}), Make(Fn::Vertex2f, {3, 1}),
        Make(Fn::End)},
       Rule::AllOutside,
       10,
       0},
      {"every polygon culled",
       {Make(Fn::Enable, {GL_CULL_FACE}), Make(Fn::CullFace, {GL_FRONT_AND_BACK}, 5)},
       Join({{CLEAR}, Triangle(10)}),
       Rule::AllCulled,
       5,
       0},
      {"every polygon wound away",
       {Make(Fn::Enable, {GL_CULL_FACE}, 4), Make(Fn::FrontFace, {GL_CW})},
       Join({{CLEAR}, Triangle(10)}),
       Rule::AllCulled,
       4,
       0},
      {"a triangle short of a vertex",
       {},
       {CLEAR, Make(Fn::Begin, {GL_TRIANGLES}, 10), Make(Fn::Vertex2f, {0, 0}), Make(Fn::Vertex2f, {1, 0}),
        Make(Fn::Vertex2f, {0, 1}), Make(Fn::Vertex2f, {1, 1}), Make(Fn::End)},
       Rule::IncompletePrimitive,
       10,
       0},
      {"a vertex outside glBegin",
       {},
       Join({{CLEAR, Make(Fn::Vertex2f, {0, 0}, 8)}, Triangle(10)}),
       Rule::VertexOutsideBegin,
       8,
       0},
      {"a pop of nothing",
       {},
       Join({{CLEAR, Make(Fn::PopMatrix, {}, 8)}, Triangle(10)}),
       Rule::StackUnderflow,
       8,
       GL_STACK_UNDERFLOW},
      {"a line of no width",
       {},
       Join({{CLEAR, Make(Fn::LineWidth, {0}, 8)}, Triangle(10)}),
       Rule::BadValue,
       8,
       GL_INVALID_VALUE},
      // One mistake, several calls GL refuses or draws nothing for: named once.
      {"a missing glBegin",
       {},
       {CLEAR, Make(Fn::Vertex2f, {0, 0}, 8), Make(Fn::Vertex2f, {1, 0}), Make(Fn::Vertex2f, {0, 1}),
        Make(Fn::End, {}, 12)},
       Rule::EndWithoutBegin,
       12,
       GL_INVALID_OPERATION},
      {"a missing glEnd before a push",
       {},
       Join({{CLEAR, Make(Fn::Begin, {GL_LINES}, 5), Make(Fn::Vertex2f, {0, 0}), Make(Fn::Vertex2f, {1, 0}),
              Make(Fn::PushMatrix, {}, 8), Make(Fn::Rotatef, {1, 0, 0, 1}, 9)},
             Triangle(10),
             {Make(Fn::PopMatrix, {}, 20)}}),
       Rule::NotBetweenBeginEnd,
       8,
       GL_INVALID_OPERATION},
      {"GL_TEXTURE meant as GL_TEXTURE_2D",
       {Make(Fn::TexImage2D, {GL_TEXTURE_2D, 0, 4, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE}),
        Make(Fn::TexParameterf, {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR}),
        Make(Fn::Enable, {GL_TEXTURE}, 5)},
       Join({{CLEAR}, Triangle(10, {Make(Fn::TexCoord2f, {0, 1}, 20)})}),
       Rule::NotACapability,
       5,
       GL_INVALID_ENUM},
      {"a missing push",
       {},
       Join({{CLEAR, Make(Fn::Rotatef, {1, 0, 0, 1}, 8)}, Triangle(10), {Make(Fn::PopMatrix, {}, 20)}}),
       Rule::StackUnderflow,
       20,
       GL_STACK_UNDERFLOW},
      {"a culled face chosen with culling off",
       {Make(Fn::CullFace, {GL_FRONT}, 5)},
       Join({{CLEAR}, Triangle(10)}),
       Rule::CullFaceOff,
       5,
       0},
      {"a texture of 100 x 60",
       {},
       Join({{CLEAR, Make(Fn::TexImage2D, {GL_TEXTURE_2D, 0, 4, 100, 60, 0, GL_RGBA, GL_UNSIGNED_BYTE}, 8)},
             Triangle(10)}),
       Rule::TextureSize,
       8,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 40 frames rather than three: GL promises a modelview stack of only 32 levels, so a push
    // never popped goes past that depth, and still just the one mistake, at the push, may be
    // named.
    const std::vector<Mistake> said = Draw(c.set_up, c.frame, 40);
    // An ASSERT, because said[0] is read below; when it fails the whole test ends, and the cases
    // after this one are not tried.
    ASSERT_EQ(said.size(), 1u) << Said(said);
    EXPECT_EQ(said[0].rule, c.rule) << Said(said);
    EXPECT_EQ(said[0].site, c.site) << Said(said);
    EXPECT_EQ(said[0].gl_error, c.gl_error) << Said(said);
    EXPECT_FALSE(said[0].text.empty());
  }
}

TEST(Mistakes, TheSameKindAtAnotherCallOrInTheSetUpIsNamedAgain) {
  const Call depth = Make(Fn::Enable, {GL_DEPTH}, 7);
  // The refused calls are 1 in the set-up and 2 in each of 3 frames, 7 in all, but they come to
  // three mistakes: site 7 in the set-up, site 7 in the frames and site 8.
  const std::vector<Mistake> said =
      Draw({depth}, Join({{CLEAR, depth, Make(Fn::Enable, {GL_STENCIL}, 8)}, Triangle(10)}), 3);
  ASSERT_EQ(said.size(), 3u) << Said(said);
  EXPECT_EQ(said[0].site, 7u);  // in the set-up
  EXPECT_EQ(said[1].site, 7u);  // in the frames, from the same place
  EXPECT_EQ(said[2].site, 8u);
}

// Each frame here comes close to a rule without breaking it. In the last, the first triangle is
// drawn with blending off but the second with it on, so the blend function is of use and BlendOff
// names nothing. Its rotation stands between push and pop, so the modelview ends each frame as it
// began.
TEST(Mistakes, LegalFramesAreNamedNothing) {
  // Normals sent with lighting off are merely unused, as kestova4 sends them.
  EXPECT_EQ(Said(Draw({}, Join({{CLEAR}, Triangle(10, {Make(Fn::Normal3f, {0, 0, 1})})}))), "");
  // A flat quad lit with one normal is right; so is a curved strip with a normal each.
  EXPECT_EQ(Said(Draw({Make(Fn::Enable, {GL_LIGHTING}), Make(Fn::Enable, {GL_LIGHT0})},
                      Join({{CLEAR, Make(Fn::Normal3f, {0, 0, 1})}, Triangle(10), CurvedStrip(20, true)}))),
            "");
  // Blending some primitives and not others, with push and pop in balance.
  EXPECT_EQ(Said(Draw({Make(Fn::BlendFunc, {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA})},
                      Join({{CLEAR, Make(Fn::PushMatrix), Make(Fn::Rotatef, {3, 0, 0, 1})},
                            Triangle(10),
                            {Make(Fn::PopMatrix), Make(Fn::Enable, {GL_BLEND})},
                            Triangle(20),
                            {Make(Fn::Disable, {GL_BLEND})}}))),
            "");
}

// The calls the four programs make, from the recording GL, as the inspector sees them.
std::vector<Call> Recorded() {
  // Takes what was recorded since the last Reset and empties the recording, so the first use,
  // after Form_Load, gives the set-up and the second, after DrawFrame, gives that frame alone.
  std::vector<Call> calls;
  for (const gltrace::Call& r : gltrace::Calls()) {
    Call c;
    // The recording knows a function by its name, so the Fn is found by comparing that with each
    // name in turn. Only a match sets c.fn, and the check against Fn::Count is there for a call
    // the inspector has no name for.
    for (std::size_t f = 0; f < inspect::FN_COUNT; ++f)
      if (r.name == inspect::Name(static_cast<Fn>(f))) c.fn = static_cast<Fn>(f);
    EXPECT_NE(c.fn, Fn::Count) << r.name;
    for (double a : r.args) c.args[c.count++] = a;
    // Sites count from 1 in each recording, so no two calls of a frame share one, but the same
    // number in the set-up and in the frame does not mean the same call.
    c.site = calls.size() + 1;
    calls.push_back(c);
  }
  gltrace::Reset();
  return calls;
}

TEST(Mistakes, TheFourProgramsMakeNone) {
  for (const SampleDefinition& d : {Draw2DSample(), Cube3DSample(), LightingSample(), TextureSample()}) {
    SCOPED_TRACE(d.Name);
    gltrace::Reset();
    fakewgl::Reset();
    Form1 form(d);
    form.Form_Load();
    std::vector<Call> set_up = Recorded();
    // kestova3 draws its first frame inside its set-up: the set-up is what comes
    // before that frame's first call, its glClear.
    for (std::size_t i = 0; i < set_up.size(); ++i) {
      // The first glClear is cut away with all that follows it; a set-up that never clears is kept
      // whole.
      if (set_up[i].fn != Fn::Clear) continue;
      set_up.resize(i);
      break;
    }
    form.DrawFrame();
    std::vector<Call> frame = Recorded();
    // DrawFrame has to end with its swap, since the last call is taken off without a look at what
    // it is.
    frame.pop_back();  // its swap: Draw makes one
    // The one recorded frame is replayed three times, so a rule that looks for growth from frame
    // to frame sees whatever the frame fails to reset.
    EXPECT_EQ(Said(Draw(set_up, frame, 3)), "");
    std::int16_t cancel = 0;
    form.Form_Unload(cancel);
  }
}

}  // namespace
