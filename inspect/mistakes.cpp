// The rules: each looks at a call, a primitive or a frame, and says in words what
// went wrong and what to do.
#include "inspect/mistakes.h"

#include "inspect/call_format.h"
#include "inspect/gl_names.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace inspect {
namespace {

// The arguments of a Call reach this code as doubles; a double holds any 32-bit whole number
// exactly, so enum values and bit masks come back unchanged.
std::uint32_t U(double v) { return static_cast<std::uint32_t>(v); }

// The name goes in brackets into the texts Refused builds, so an error outside these five still
// has to read as words there.
const char* ErrorName(std::uint32_t error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    default: return "a GL error";
  }
}

// What a parameter of the group takes, for saying what to give instead.
const char* Takes(Group group) {
  // Each text finishes a sentence that ends in "takes", so it is a bare list or noun phrase with
  // no full stop. A group without a case here gets the vague default.
  switch (group) {
    case Group::Primitive:
      return "GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_LINE_LOOP, GL_TRIANGLES, GL_TRIANGLE_STRIP, "
             "GL_TRIANGLE_FAN, GL_QUADS, GL_QUAD_STRIP or GL_POLYGON";
    case Group::Capability:
      return "a capability such as GL_DEPTH_TEST, GL_LIGHTING, GL_LIGHT0, GL_TEXTURE_2D, GL_BLEND or GL_CULL_FACE";
    case Group::MatrixMode: return "GL_MODELVIEW, GL_PROJECTION or GL_TEXTURE";
    case Group::Face: return "GL_FRONT, GL_BACK or GL_FRONT_AND_BACK";
    case Group::Light: return "a light, GL_LIGHT0 to GL_LIGHT7";
    case Group::LightParam:
      return "a light's parameter such as GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR or GL_POSITION";
    case Group::MaterialParam:
      return "a material's parameter: GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION, GL_SHININESS or "
             "GL_AMBIENT_AND_DIFFUSE";
    case Group::LightModelParam:
      return "GL_LIGHT_MODEL_AMBIENT, GL_LIGHT_MODEL_LOCAL_VIEWER or GL_LIGHT_MODEL_TWO_SIDE";
    case Group::BlendFactor: return "a blend factor such as GL_SRC_ALPHA or GL_ONE_MINUS_SRC_ALPHA";
    case Group::DepthFunc:
      return "GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL or GL_ALWAYS";
    case Group::FrontFace: return "GL_CW or GL_CCW";
    case Group::ShadeModel: return "GL_FLAT or GL_SMOOTH";
    case Group::PolygonMode: return "GL_POINT, GL_LINE or GL_FILL";
    case Group::TextureTarget: return "GL_TEXTURE_2D";
    case Group::TexParam:
      return "GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S or GL_TEXTURE_WRAP_T";
    case Group::TexValue:
      return "GL_NEAREST or GL_LINEAR for a filter (or a GL_..._MIPMAP_... one for the min filter), GL_CLAMP or "
             "GL_REPEAT for a wrap";
    case Group::PixelFormat: return "a pixel format such as GL_RGB or GL_RGBA";
    case Group::PixelType: return "a type such as GL_UNSIGNED_BYTE";
    case Group::TexEnvTarget: return "GL_TEXTURE_ENV";
    case Group::TexEnvParam: return "GL_TEXTURE_ENV_MODE";
    case Group::TexEnvMode: return "GL_MODULATE, GL_DECAL, GL_BLEND or GL_REPLACE";
    case Group::StringName: return "GL_VENDOR, GL_RENDERER, GL_VERSION or GL_EXTENSIONS";
    default: return "another value";
  }
}

// What a value passed to glEnable in place of a capability was most likely meant
// as: the capability (0 when it is no capability's) and the words for it.
struct Meant {
  // Also what Refused puts into meant_, which later silences the rules that say this capability is
  // off. A 0 is not recorded there.
  std::uint32_t capability;
  // Null when the value is not recognised; Refused then lists what glEnable takes in place of a
  // guess.
  const char* words;
};
Meant MeantCapability(std::uint32_t value) {
  // The cases pair a capability with the buffer, the format or the state query of a similar name.
  // glEnable(GL_DEPTH), for one, is an easy slip for GL_DEPTH_TEST. Those that return 0 are set by
  // a call of their own, which the words name.
  switch (value) {
    case GL_DEPTH:
    case GL_DEPTH_FUNC:
    case GL_DEPTH_COMPONENT:
    case GL_DEPTH_WRITEMASK: return {GL_DEPTH_TEST, "GL_DEPTH_TEST, the depth test"};
    case GL_STENCIL:
    case GL_STENCIL_INDEX: return {GL_STENCIL_TEST, "GL_STENCIL_TEST"};
    case GL_ALPHA: return {GL_ALPHA_TEST, "GL_ALPHA_TEST"};
    case GL_TEXTURE:
    case GL_TEXTURE_BINDING_2D: return {GL_TEXTURE_2D, "GL_TEXTURE_2D, texturing"};
    case GL_BLEND_SRC:
    case GL_BLEND_DST: return {GL_BLEND, "GL_BLEND"};
    case GL_SCISSOR_BOX: return {GL_SCISSOR_TEST, "GL_SCISSOR_TEST"};
    case GL_FRONT:
    case GL_BACK:
    case GL_FRONT_AND_BACK:
    case GL_CULL_FACE_MODE: return {GL_CULL_FACE, "GL_CULL_FACE, with glCullFace to say which face"};
    case GL_COLOR_MATERIAL_FACE:
    case GL_COLOR_MATERIAL_PARAMETER: return {GL_COLOR_MATERIAL, "GL_COLOR_MATERIAL"};
    case GL_SMOOTH:
    case GL_FLAT:
    case GL_SHADE_MODEL: return {0, "no capability: the shading is set with glShadeModel"};
    case GL_LINE_WIDTH: return {0, "no capability: a line's width is set with glLineWidth"};
    case GL_LIGHT_MODEL_TWO_SIDE: return {0, "no capability: two-sided lighting is set with glLightModeli"};
    case GL_VERTEX_ARRAY:
    case GL_NORMAL_ARRAY:
    case GL_COLOR_ARRAY:
    case GL_TEXTURE_COORD_ARRAY: return {0, "no capability: arrays are turned on with glEnableClientState"};
    default: return {0, nullptr};
  }
}

// Calls GL refuses while one glBegin is open are one mistake, whichever they are.
Rule Family(Rule rule) { return rule == Rule::NotBetweenBeginEnd ? Rule::BeginInsideBegin : rule; }

// The rule of a value GL refuses, from the call and the parameter it refuses.
std::string BadValueText(const Call& c, int param) {
  // The middle of each sentence below: what was wrong comes before it, what to give comes after.
  // The std::string at the front is needed, as two C strings cannot be joined with +.
  const char* refused = "GL refuses it (GL_INVALID_VALUE) and nothing changes; ";
  switch (c.fn) {
    case Fn::LineWidth: return std::string("a width of 0 or less: ") + refused + "give a width above 0";
    case Fn::PointSize: return std::string("a size of 0 or less: ") + refused + "give a size above 0";
    case Fn::Viewport: return std::string("a negative width or height: ") + refused + "give sizes of 0 or more";
    case Fn::Ortho:
    case Fn::Ortho2D:
      return std::string(
                 "a view volume with no width, height or depth (left = right, bottom = top or near = far): ") +
             refused + "give two different values for each";
    case Fn::Frustum:
      return std::string("a frustum with no width, height or depth, or near or far at 0 or behind the eye: ") +
             refused + "give different values for each pair, and near and far above 0";
    case Fn::Clear:
      return std::string("bits that are no buffer's in the mask: ") + refused +
             "clear GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT or both, joined by |";
    case Fn::Materialf:
    case Fn::Materialfv: return std::string("a shininess outside 0 to 128: ") + refused + "give one from 0 to 128";
    case Fn::Lightf:
    case Fn::Lightfv:
      // The second argument names the light's parameter, so it tells which range was broken. What
      // is neither spot exponent nor spot cutoff is taken for an attenuation.
      switch (U(c.args[1])) {
        case GL_SPOT_EXPONENT:
          return std::string("a spot exponent outside 0 to 128: ") + refused + "give 0 to 128";
        case GL_SPOT_CUTOFF:
          return std::string("a spot cutoff outside 0 to 90: ") + refused +
                 "give 0 to 90 degrees, or 180 for no spot";
        default: return std::string("a negative attenuation: ") + refused + "give 0 or more";
      }
    case Fn::TexImage2D:
      // param counts the arguments from 0, as in glTexImage2D(target, level, internal format,
      // width, height, border, ...): 1 is the level, 2 the format, 5 the border. Width and height,
      // 3 and 4, share the default.
      switch (param) {
        case 1: return std::string("a negative level: ") + refused + "the picture itself is level 0";
        case 2:
          return std::string("an internal format OpenGL 1.1 does not take: ") + refused +
                 "give its number of components, 1 to 4, or GL_RGB or GL_RGBA";
        case 5: return std::string("a border other than 0 or 1: ") + refused + "give 0";
        default: return std::string("a negative width or height: ") + refused + "give the picture's size";
      }
    default: return std::string("a value out of its range: ") + refused + "see the call's manual page";
  }
}

// Relies on GL numbering its primitives in a row: points and the three kinds of line come before
// GL_TRIANGLES, and the polygon kinds run from there to GL_POLYGON.
bool IsPolygonMode(std::uint32_t primitive) { return primitive >= GL_TRIANGLES && primitive <= GL_POLYGON; }

// How many vertices a primitive of that mode uses of n, and what it needs.
struct VertexUse {
  // Never more than n. Ended reports an incomplete primitive when it is less, so an empty glBegin
  // and glEnd, with 0 of 0 used, is not reported.
  std::size_t used;
  // Follows "takes its vertices in" in Ended's text. Points leave it empty, since they use every
  // vertex and the text is never made for them.
  const char* needs;
};
VertexUse UseOf(std::uint32_t mode, std::size_t n) {
  // Separate primitives lose the remainder: 7 vertices of GL_TRIANGLES use 6. Strips, loops, fans
  // and polygons use all or, below their minimum, none. A quad strip does both: 5 vertices use 4,
  // and 3 use 0.
  switch (mode) {
    case GL_LINES: return {n - n % 2, "pairs"};
    case GL_TRIANGLES: return {n - n % 3, "threes"};
    case GL_QUADS: return {n - n % 4, "fours"};
    case GL_QUAD_STRIP: return {n < 4 ? 0 : n - n % 2, "pairs, at least four"};
    case GL_LINE_STRIP:
    case GL_LINE_LOOP: return {n < 2 ? 0 : n, "at least two"};
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
    case GL_POLYGON: return {n < 3 ? 0 : n, "at least three"};
    default: return {n, ""};
  }
}

// Twice the signed area of a polygon's corners on the screen (normalised device
// coordinates); counter-clockwise is positive.
double ScreenArea(const std::vector<const Vec4*>& corners, bool& behind_eye) {
  // The shoelace sum, each corner with the next and the last with the first, after dividing x and
  // y by w. The corners (0,0), (1,0), (0,1) give 0 + 1 + 0 = 1, twice the triangle's area of 0.5;
  // the reverse order gives -1.
  double area = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec4& a = *corners[i];
    const Vec4& b = *corners[(i + 1) % corners.size()];
    // With w at 0 or below the division gives no true place on the screen, so the area means
    // nothing and the caller must look at this flag first. It is only ever set here, so the caller
    // passes it in as false.
    if (a[3] <= 0 || b[3] <= 0) behind_eye = true;
    area += a[0] / a[3] * (b[1] / b[3]) - b[0] / b[3] * (a[1] / a[3]);
  }
  return area;
}

}  // namespace

// Reports a mistake unless the same one was reported before. A text that speaks of @1 comes with
// one site in refs, the place that @1 points to. The site is given apart from the call, since some
// callers rebuild a call of which the state kept only the site.
void Mistakes::Say(Rule rule, Site site, const Call& call, std::string text, std::vector<Site> refs,
                   std::uint32_t gl_error, Site key) {
  // insert reports false for an entry already there. The entry is the rule's family, the place,
  // and whether this is frame 0, so one mistake in a loop is told once, and at most once more if
  // it was first made in frame 0. A key replaces the site when different calls share one cause, as
  // the calls refused inside one glBegin do.
  if (!said_.insert({Family(rule), key != 0 ? key : site, frame_ == 0}).second) return;
  report_(Mistake{rule, site, FormatCall(call), std::move(text), std::move(refs), gl_error});
}

// Tells of stray vertices late, at the next glBegin or the frame's end. A glEnd may still follow
// them, and Refused then clears the flag and tells both as one missing glBegin.
void Mistakes::SayVertexOutside() {
  if (!vertex_outside_) return;
  // Cleared first, so a later run of stray vertices starts afresh with its own first vertex.
  vertex_outside_ = false;
  Say(Rule::VertexOutsideBegin, vertex_outside_call_.site, vertex_outside_call_,
      "a vertex outside glBegin and glEnd belongs to no primitive and draws nothing; put it between them");
}

// Sets the marks the frame is measured against and clears what is gathered per frame. What was
// said, the capabilities meant, the pushes already named, the last colour and normal, and
// begun_in_frame_ are left as they are, because later frames depend on them.
void Mistakes::FrameBegins(std::int32_t number, const GlState& state) {
  frame_ = number;
  // Sizes count the bottom level too. At the frame's end a larger size means a push was left, and
  // the old size is then the index of the first level left over.
  start_depth_[0] = state.modelview.size();
  start_depth_[1] = state.projection.size();
  start_depth_[2] = state.texture_matrix.size();
  // A copy, compared in FrameEnds with the matrix the frame leaves behind.
  start_modelview_ = state.modelview.back().matrix;
  modelview_loaded_ = multiplied_ = stack_refused_ = false;
  pushes_refused_ = 0;
  depth_cleared_ = cleared_ = false;
  drew_ = any_inside_ = any_blended_ = any_shown_ = any_culled_ = false;
  cull_face_on_ = depth_test_on_ = false;
  begun_ = translucent_ = false;
}

// The entry for each recorded call: refused ones go to Refused, the others to the handler of their
// kind or to a few notes for Ended and FrameEnds.
void Mistakes::After(const Call& c, const Refusal& refusal, const GlState& s) {
  // A refused call changes nothing in GL, so it must not reach the notes below. A refused glBegin,
  // for example, must not empty vertices_: the vertices after it still join the primitive that is
  // open.
  if (refusal.error != 0) {
    Refused(c, refusal, s);
    return;
  }
  switch (c.fn) {
    case Fn::Begin: Begun(c, s); return;
    case Fn::End: Ended(c, s); return;
    case Fn::Normal3f:
    case Fn::Normal3fv:
      // Kept whether inside glBegin or not, because GL's current normal stays until the next one.
      // Ended names this call when all the vertices of a curved primitive turn out to share one
      // normal.
      normal_set_ = true;
      normal_call_ = c;
      if (s.inside) normal_given_ = true;
      return;
    case Fn::Color3f:
    case Fn::Color4f:
    case Fn::Color3fv:
    case Fn::Color4fv:
      // Two colours are kept: the latest one anywhere, which explains a vertex's alpha, and the
      // first one inside the primitive, which is named when lighting ignores it.
      color_call_ = c;
      if (s.inside && !color_given_) {
        color_given_ = true;
        first_color_ = c;
      }
      return;
    case Fn::TexCoord2f:
    case Fn::TexCoord2fv:
      if (s.inside && !tex_coord_given_) {
        tex_coord_given_ = true;
        first_tex_coord_ = c;
      }
      return;
    case Fn::Vertex2f:
    case Fn::Vertex3f:
    case Fn::Vertex4f:
    case Fn::Vertex3fv: Vertexed(c, s); return;
    case Fn::Clear:
      // Keeps the first clear, and lets a later one take its place only if it leaves the depth
      // buffer out. The depth rule then points at a clear that lacks the depth bit.
      if (!cleared_ || (U(c.args[0]) & GL_DEPTH_BUFFER_BIT) == 0) {
        cleared_ = true;
        clear_call_ = c;
      }
      if ((U(c.args[0]) & GL_DEPTH_BUFFER_BIT) != 0) depth_cleared_ = true;
      return;
    case Fn::LoadIdentity:
    case Fn::LoadMatrixf:
      // Only a load at the level the frame began with, or below it, resets the frame's matrix.
      // With a starting size of 1, a glLoadIdentity after a glPushMatrix works on level 2 and is
      // lost at the pop, so it does not count.
      if (s.matrix_mode == GL_MODELVIEW && s.modelview.size() <= start_depth_[0]) modelview_loaded_ = true;
      return;
    case Fn::MultMatrixf:
    case Fn::Rotatef:
    case Fn::Translatef:
    case Fn::Scalef:
    case Fn::Ortho:
    case Fn::Frustum:
    case Fn::LookAt:
    case Fn::Perspective:
    case Fn::Ortho2D:
      // Notes the first multiplication that lands on the frame's own starting matrix. One made
      // under a push is undone by its pop, and one after a load starts from a known matrix, so
      // neither can build up from frame to frame.
      if (s.matrix_mode == GL_MODELVIEW && s.modelview.size() == start_depth_[0] && !modelview_loaded_ &&
          !multiplied_) {
        multiplied_ = true;
        first_multiply_ = c;
      }
      return;
    case Fn::Materialfv:
      if (U(c.args[1]) == GL_COLOR_INDEXES) {
        Say(Rule::ColorIndexes, c.site, c,
            "GL_COLOR_INDEXES is the material of colour-index lighting, which this RGBA window never uses, so the "
            "call changes nothing; an RGBA material is GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR or GL_EMISSION");
      }
      return;
    case Fn::TexImage2D: {
      // The border adds a texel on both sides and is not part of the power of two: a width of 66
      // with border 1 is a picture of 64.
      const long w = static_cast<long>(c.args[3]) - 2 * static_cast<long>(c.args[5]);
      const long h = static_cast<long>(c.args[4]) - 2 * static_cast<long>(c.args[5]);
      // n & (n - 1) clears the lowest set bit, so only a power of two gives 0: 64 & 63 is 0, while
      // 100 & 99 is 96.
      auto power = [](long n) { return n > 0 && (n & (n - 1)) == 0; };
      // A side of 0 is left alone, since GL accepts an empty picture.
      if ((w > 0 && !power(w)) || (h > 0 && !power(h))) {
        Say(Rule::TextureSize, c.site, c,
            "a texture of " + std::to_string(w) + " x " + std::to_string(h) +
                ": OpenGL 1.1 takes only sides that are powers of two (64, 128, 256, ...) and refuses others "
                "(GL_INVALID_VALUE), as WebGL 1 does for repeating and mipmaps; today's drivers take it, but "
                "make each side a power of two for OpenGL 1.1");
      }
      return;
    }
    default: return;
  }
}

// Turns a refusal into a mistake. Calls refused inside an open glBegin are handled first, because
// there the cause is the open primitive and not the call; the rest is sorted by GL's error.
void Mistakes::Refused(const Call& c, const Refusal& refusal, const GlState& s) {
  const std::string name = Name(c.fn);
  const std::uint32_t error = refusal.error;
  const std::string gl = std::string(" (") + ErrorName(error) + ")";
  if (error == GL_INVALID_OPERATION && s.inside) {
    // Counted before the early returns below: the glPopMatrix that belongs to this push will come
    // all the same, and may underflow through no fault of its own.
    if (c.fn == Fn::PushMatrix) ++pushes_refused_;
    // Calls after a glBegin left open at a swap are that mistake's, named at the swap.
    if (begun_in_frame_ < frame_) return;
    // Every call GL refuses while one glBegin is open is one mistake: the first is named.
    const Site key = s.begun_at != 0 ? s.begun_at : c.site;
    if (c.fn == Fn::Begin) {
      // Tells Ended not to count vertices. If GL_TRIANGLES has 3 and a refused glBegin(GL_QUADS)
      // adds 4, the open primitive holds 7, and "drops the last 1" would only confuse.
      begin_refused_ = true;
      Say(Rule::BeginInsideBegin, c.site, c,
          "glBegin while the glBegin(" + EnumText(s.primitive, Group::Primitive) +
              ") at @1 is still open: GL refuses it" + gl + ", and the vertices after it go on into the " +
              EnumText(s.primitive, Group::Primitive) +
              "; end each primitive with glEnd() before the next glBegin",
          {s.begun_at}, error, key);
    } else {
      Say(Rule::NotBetweenBeginEnd, c.site, c,
          name + " cannot come between glBegin and glEnd, and the glBegin(" +
              EnumText(s.primitive, Group::Primitive) + ") at @1 is open: GL ignores it" + gl +
              "; make it before that glBegin or after its glEnd (is that glEnd missing?)",
          {s.begun_at}, error, key);
    }
    return;
  }
  switch (error) {
    case GL_INVALID_OPERATION:
      // Outside a glBegin, only glEnd is explained for this error; other calls refused with it are
      // passed over.
      if (c.fn == Fn::End) {
        const bool vertices = vertex_outside_;
        // Clearing the flag keeps SayVertexOutside from telling the same missing glBegin a second
        // time.
        vertex_outside_ = false;
        Say(Rule::EndWithoutBegin, c.site, c,
            vertices ? "glEnd with no glBegin open, after vertices that belong to no primitive: GL refuses it" +
                           gl + " and draws none of them; a glBegin is missing before those vertices"
                     : "glEnd with no glBegin open: GL refuses it" + gl +
                           "; each glEnd closes one glBegin, so a glBegin is missing before it or this glEnd is "
                           "one too many",
            {}, error);
      }
      return;
    case GL_STACK_OVERFLOW: {
      // Set even if nothing is said below: with a push refused, a matrix that grows is a result of
      // that, and FrameEnds then leaves ModelviewGrows out.
      stack_refused_ = true;
      if (deeper_pushes_.count(c.site) != 0) return;  // named already, at the first frame that left it pushed
      const std::string mode = EnumText(s.matrix_mode, Group::MatrixMode);
      Say(Rule::StackOverflow, c.site, c,
          "glPushMatrix on a full " + mode + " stack, " + std::to_string(s.Stack(s.matrix_mode).size()) +
              " deep: GL refuses it" + gl + "; every glPushMatrix needs a glPopMatrix after it",
          {}, error);
      return;
    }
    case GL_STACK_UNDERFLOW:
      stack_refused_ = true;
      // Each push refused inside a glBegin excuses one underflowing pop in the same frame. With
      // one such push and two underflows, the first is passed over and the second is reported.
      if (pushes_refused_ > 0) {
        --pushes_refused_;
        return;
      }
      Say(Rule::StackUnderflow, c.site, c,
          "glPopMatrix with nothing pushed on the " + EnumText(s.matrix_mode, Group::MatrixMode) +
              " stack: GL refuses it" + gl + "; each glPopMatrix undoes one glPushMatrix made before it",
          {}, error);
      return;
    case GL_INVALID_VALUE: Say(Rule::BadValue, c.site, c, BadValueText(c, refusal.param), {}, error); return;
    case GL_INVALID_ENUM: {
      // A negative parameter means the refusal names none; the first argument is then looked at,
      // which keeps the indexes below in range.
      const int p = refusal.param < 0 ? 0 : refusal.param;
      const ParamInfo& param = Info(c.fn).param[p];
      const auto value = U(c.args[p]);
      const std::string what =
          param.kind == Param::TexValue ? FloatText(static_cast<float>(c.args[p])) : EnumText(value, param.group);
      // The capability is often a near miss for the right name, so this case gets a guess before
      // the general answers.
      if ((c.fn == Fn::Enable || c.fn == Fn::Disable) && p == 0) {
        const Meant meant = MeantCapability(value);
        // Remembered for the rest of the run. After glEnable(GL_BLEND_SRC), the later advice that
        // GL_BLEND is off would only repeat this mistake, so those rules check meant_ first.
        if (meant.capability != 0) meant_.insert(meant.capability);
        Say(Rule::NotACapability, c.site, c,
            what + " is not a capability " + name + " can switch: GL refuses it" + gl + " and nothing changes; " +
                (meant.words ? std::string("what is meant is most likely ") + meant.words
                             : std::string(name) + " takes " + Takes(Group::Capability)),
            {}, error);
        return;
      }
      // A light given where a face belongs, as in glMaterialfv(GL_LIGHT0, ...), gets an extra
      // hint, since the two calls look much alike.
      if (param.kind == Param::Enum && param.group == Group::Face) {
        const std::string light =
            InGroup(value, Group::Light) ? std::string(" (") + what + " is a light, as glLightfv takes)" : "";
        Say(Rule::NotAFace, c.site, c,
            what + " is not a face" + light + ": GL refuses " + name + gl +
                " and nothing changes; its first argument is GL_FRONT, GL_BACK or GL_FRONT_AND_BACK",
            {}, error);
        return;
      }
      // The name belongs to the group and was refused all the same. glLightf(GL_LIGHT0,
      // GL_POSITION, ...) is such a case: a position needs four numbers, and adding "v" to the
      // name gives glLightfv, which takes them. Telling what the group takes would list the very
      // name that was given.
      if (param.kind == Param::Enum && InGroup(value, param.group)) {
        // The right kind of name, but one that takes more values than this form passes.
        Say(Rule::BadEnum, c.site, c,
            what + " takes more than one value, which " + name + " cannot pass: GL refuses it" + gl +
                "; use the form that takes an array, " + name + "v",
            {}, error);
        return;
      }
      Say(Rule::BadEnum, c.site, c,
          what + " is not what " + name + " takes there: GL refuses it" + gl + " and nothing changes; it takes " +
              Takes(param.kind == Param::TexValue ? Group::TexValue : param.group),
          {}, error);
      return;
    }
    default: return;
  }
}

// Starts the record of a new primitive, and checks what is already settled before its first
// vertex: the matrix mode, the lights and the depth clear.
void Mistakes::Begun(const Call& c, const GlState& s) {
  // Comes first, as a glBegin shows that no glEnd will claim the vertices before it.
  SayVertexOutside();
  vertices_.clear();
  begin_call_ = c;
  // Lets later calls tell a primitive of this frame from one left open at a swap, whose effects in
  // later frames are not reported again.
  begun_in_frame_ = frame_;
  normal_given_ = color_given_ = tex_coord_given_ = begin_refused_ = false;
  // The frame's first glBegin stands in as the place to name for mistakes that belong to the whole
  // frame.
  if (!begun_) {
    begun_ = true;
    first_begin_ = c;
  }
  if (s.matrix_mode == GL_PROJECTION) {
    // The glMatrixMode call is named where its site is known, and is rebuilt for that from the
    // site and the mode. With site 0 the glBegin is named in its place.
    const Site at = s.matrix_mode_at != 0 ? s.matrix_mode_at : c.site;
    Call mode{};
    mode.fn = Fn::MatrixMode;
    mode.count = 1;
    mode.args[0] = GL_PROJECTION;
    mode.site = at;
    Say(Rule::DrawnInProjectionMode, at, s.matrix_mode_at != 0 ? mode : c,
        "the matrix mode is still GL_PROJECTION when the glBegin at @1 draws: the frame's transforms go into the "
        "projection, where lighting and the next frame's projection go wrong; switch back with "
        "glMatrixMode(GL_MODELVIEW) once the projection is set",
        {c.site});
  }
  if (s.Enabled(GL_LIGHTING)) {
    bool any_light = false;
    // The eight light names are consecutive numbers, so the loop can count through them.
    for (std::uint32_t l = GL_LIGHT0; l <= GL_LIGHT7; ++l) any_light = any_light || s.Enabled(l);
    if (!any_light) {
      // enabled gives the site for a capability, here the place to blame for the lighting. A site
      // of 0 falls back to the glBegin.
      const Site at = s.enabled.at(GL_LIGHTING) != 0 ? s.enabled.at(GL_LIGHTING) : c.site;
      Call on{};
      on.fn = Fn::Enable;
      on.count = 1;
      on.args[0] = GL_LIGHTING;
      Say(Rule::NoLight, at, on,
          "lighting is on but no light is: each lit vertex gets only the ambient and emitted colours, black "
          "unless "
          "set; turn a light on too, glEnable(GL_LIGHT0)");
    }
  }
  // Frame 0 is let off, because no earlier frame has left depths behind that could hide its
  // drawing. Any clear with the depth bit earlier in the frame is enough.
  if (frame_ >= 1 && s.Enabled(GL_DEPTH_TEST) && !depth_cleared_) {
    // Names the clear that lacks the depth bit, the line to change; without any clear, the
    // glBegin.
    const Call& at = cleared_ ? clear_call_ : c;
    Say(Rule::DepthNotCleared, at.site, at,
        std::string("the depth test is on, but ") +
            (cleared_ ? "this clear leaves the depth buffer as it was"
                      : "the frame never clears the depth buffer") +
            ": what earlier frames drew hides what this one draws; clear it each frame, "
            "glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)");
  }
}

// Keeps each vertex with what GL would use for it at that moment, since the matrices, the normal
// and the colour may change before glEnd. Ended judges the primitive from these copies.
void Mistakes::Vertexed(const Call& c, const GlState& s) {
  if (!s.inside) {
    // Only the first vertex of a stray run is kept, the place before which the glBegin is missing.
    if (!vertex_outside_) vertex_outside_call_ = c;
    vertex_outside_ = true;
    return;
  }
  // GL fills in z = 0 and w = 1 where a form leaves them out: glVertex2f(3, 4) becomes (3, 4, 0,
  // 1).
  Vec4 object{c.args[0], c.args[1], 0, 1};
  if (c.fn != Fn::Vertex2f) object[2] = c.args[2];
  if (c.fn == Fn::Vertex4f) object[3] = c.args[3];
  // The modelview comes first and the projection after it; the result is not yet divided by w, so
  // the tests in Ended can still see its sign.
  const Vec4 clip = Transform(s.projection.back().matrix, Transform(s.modelview.back().matrix, object));
  // With lighting on, GL takes a vertex's alpha from the diffuse material and not from the current
  // colour.
  const double alpha = s.Enabled(GL_LIGHTING) ? s.front.diffuse[3] : s.color[3];
  vertices_.push_back({object, clip, s.normal, alpha});
}

// Judges the finished primitive from its stored vertices. Some mistakes are told at once; others
// hold only if the whole frame shares them, so for those it just sets flags that FrameEnds reads.
void Mistakes::Ended(const Call& /*end*/, const GlState& s) {
  // A primitive left open at a swap and ended in a later frame is that mistake's.
  if (begun_in_frame_ < frame_) return;
  const std::uint32_t mode = s.primitive;
  const std::string mode_name = EnumText(mode, Group::Primitive);
  const std::size_t n = vertices_.size();
  const VertexUse use = UseOf(mode, n);
  // Vertices meant for a glBegin GL refused are that mistake's, named already.
  if (use.used < n && !begin_refused_) {
    // For example, 8 vertices of GL_TRIANGLES use 6 and drop 2; 2 vertices use none, and the text
    // says so in words.
    const std::size_t dropped = n - use.used;
    Say(Rule::IncompletePrimitive, begin_call_.site, begin_call_,
        mode_name + " takes its vertices in " + use.needs + ", and this one has " + std::to_string(n) + ": GL " +
            (use.used == 0 ? std::string("draws none of them") : "drops the last " + std::to_string(dropped)) +
            "; give it whole primitives");
  }
  // An empty primitive draws nothing, so it does not count as drawing; the code below also reads
  // vertices_[0].
  if (n == 0) return;
  drew_ = true;
  const bool lit = s.Enabled(GL_LIGHTING);

  // Wholly outside the view volume: every vertex beyond the same one of its six planes.
  bool outside = false;
  // A point is inside when x, y and z each lie from -w to w. Comparing with w, without dividing,
  // also works for vertices behind the eye.
  for (int axis = 0; axis < 3 && !outside; ++axis) {
    // Both start true and survive only if all vertices agree. With w = 1, one vertex at x = -2 and
    // another at x = 2 are both outside, but the line between them may cross the view, so the
    // primitive is not called outside.
    bool below = true, above = true;
    for (const Vertex& v : vertices_) {
      below = below && v.clip[axis] < -v.clip[3];
      above = above && v.clip[axis] > v.clip[3];
    }
    outside = below || above;
  }
  if (!outside) any_inside_ = true;

  // Culling: which polygons face the way GL_CULL_FACE keeps.
  bool shown = !outside;
  if (IsPolygonMode(mode) && s.Enabled(GL_CULL_FACE)) {
    cull_face_on_ = true;
    std::vector<std::vector<const Vec4*>> polygons;
    // Pointers into vertices_, which hold because nothing is added to it while the polygons are
    // examined.
    auto at = [&](std::size_t i) { return &vertices_[i].clip; };
    switch (mode) {
      case GL_TRIANGLES:
        // Testing i + 2 < n leaves out an unfinished triangle, and avoids n - 2, which would wrap
        // round for small n. With 8 vertices, i is 0 and 3.
        for (std::size_t i = 0; i + 2 < n; i += 3) polygons.push_back({at(i), at(i + 1), at(i + 2)});
        break;
      case GL_TRIANGLE_STRIP:
        // Every second triangle of a strip winds the other way, so its first two corners are
        // swapped to give the facing GL uses: vertices 0, 1, 2 and then 2, 1, 3.
        for (std::size_t i = 0; i + 2 < n; ++i)
          polygons.push_back(i % 2 == 0 ? std::vector<const Vec4*>{at(i), at(i + 1), at(i + 2)}
                                        : std::vector<const Vec4*>{at(i + 1), at(i), at(i + 2)});
        break;
      case GL_QUADS:
        for (std::size_t i = 0; i + 3 < n; i += 4) polygons.push_back({at(i), at(i + 1), at(i + 2), at(i + 3)});
        break;
      case GL_QUAD_STRIP:
        // A quad strip gives its vertices in pairs across the strip, so the outline of the first
        // quad is 0, 1, 3, 2; taken in plain order it would cross itself and its area would be
        // wrong.
        for (std::size_t i = 0; i + 3 < n; i += 2) polygons.push_back({at(i), at(i + 1), at(i + 3), at(i + 2)});
        break;
      default: {  // a fan and a polygon wind as one
        std::vector<const Vec4*> all;
        // The outline's signed area equals the sum of the signed areas of the fan's triangles, so
        // one polygon stands for them all.
        all.reserve(n);
        for (std::size_t i = 0; i < n; ++i) all.push_back(at(i));
        polygons.push_back(all);
      }
    }
    bool any_kept = false;
    for (const auto& polygon : polygons) {
      bool behind_eye = false;
      const double area = ScreenArea(polygon, behind_eye);
      // A positive area is counter-clockwise, the front when glFrontFace says GL_CCW. An area of
      // -1 is thus a back face under GL_CCW and a front face under GL_CW.
      const bool front = (area > 0) == (s.front_face == GL_CCW);
      // A polygon reaching behind the eye has no usable area and counts as kept, so that doubt
      // never leads to a report. One with no area shows nothing, whichever face is culled.
      const bool kept = behind_eye || (area != 0 && s.cull_face != GL_FRONT_AND_BACK &&
                                       (s.cull_face == GL_BACK ? front : !front));
      any_kept = any_kept || kept;
    }
    // One polygon that is kept is enough for the primitive to show: a closed shape normally has
    // half its faces culled, and that is no mistake.
    if (!any_kept) any_culled_ = true;
    shown = shown && any_kept;
  }
  if (shown) any_shown_ = true;
  if (s.Enabled(GL_DEPTH_TEST)) depth_test_on_ = true;
  if (s.Enabled(GL_BLEND)) any_blended_ = true;
  // Looks for the first translucent primitive of the frame only. With the alpha test on, an alpha
  // below 1 has a use without blending, so it is not held against the program.
  if (!translucent_ && !s.Enabled(GL_BLEND) && !s.Enabled(GL_ALPHA_TEST)) {
    for (const Vertex& v : vertices_) {
      if (v.alpha >= 1) continue;
      // Named at the colour that set it; a lit vertex's alpha is its material's.
      translucent_ = true;
      // An unlit vertex's alpha comes from glColor, so that call is named. For a lit one, or with
      // no glColor recorded, the glBegin is named.
      translucent_call_ = !lit && color_call_.fn != Fn::Count ? color_call_ : begin_call_;
      break;
    }
  }

  // Lit polygons: one normal for a curved surface, colours that lighting ignores.
  if (lit && IsPolygonMode(mode) && n >= 4) {
    // Three corners always lie in one plane, hence the test for four or more. Normals are compared
    // exactly, since vertices that share one hold copies of the same numbers.
    bool one_normal = true;
    for (const Vertex& v : vertices_) one_normal = one_normal && v.normal == vertices_[0].normal;
    // Curved: the corners do not all lie in one plane.
    bool flat = true;
    const Vec4& p0 = vertices_[0].object;
    Vec3 plane{0, 0, 0};
    // The largest distance from the first corner along an axis. The tolerances below scale with
    // it, so tiny and huge models are judged alike.
    double extent = 0;
    for (const Vertex& v : vertices_)
      for (int i = 0; i < 3; ++i) extent = std::max(extent, std::fabs(v.object[i] - p0[i]));
    // Looks for the first two neighbouring corners that are not in line with corner 0; their cross
    // product, made one unit long, is the plane's normal. Repeated or collinear corners give a
    // product near 0 and are passed over.
    for (std::size_t i = 1; i + 1 < n && plane == Vec3{0, 0, 0}; ++i) {
      const Vec4 &a = vertices_[i].object, &b = vertices_[i + 1].object;
      const Vec3 u{a[0] - p0[0], a[1] - p0[1], a[2] - p0[2]}, w{b[0] - p0[0], b[1] - p0[1], b[2] - p0[2]};
      const Vec3 cross{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
      const double length = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
      // The product's length is an area, so its limit grows with the square of the extent: 1e-7
      // for a model 10 units wide.
      if (length > 1e-9 * extent * extent) plane = {cross[0] / length, cross[1] / length, cross[2] / length};
    }
    // Measures each corner's distance from the plane. In the quad (0,0,0), (1,0,0), (1,1,0.5),
    // (0,1,0) the first three set the plane, and the last lies about 0.45 off it, far over the
    // limit of 0.0001, so it is curved. If no plane was found, the distances are 0 and the shape
    // counts as flat.
    for (const Vertex& v : vertices_) {
      const double d =
          (v.object[0] - p0[0]) * plane[0] + (v.object[1] - p0[1]) * plane[1] + (v.object[2] - p0[2]) * plane[2];
      flat = flat && std::fabs(d) <= 1e-4 * extent;
    }
    if (one_normal && !flat) {
      const std::string normal = "(" + FloatText(static_cast<float>(vertices_[0].normal[0])) + ", " +
                                 FloatText(static_cast<float>(vertices_[0].normal[1])) + ", " +
                                 FloatText(static_cast<float>(vertices_[0].normal[2])) + ")";
      // Where the program has set a normal, the last one set is what the vertices share, so that
      // call is named; otherwise the glBegin is.
      if (normal_set_) {
        Say(Rule::OneNormal, normal_call_.site, normal_call_,
            "lighting is on, and every vertex of the curved " + mode_name + " at @1 has this one normal " +
                normal +
                ": it is lit as if it were flat; give each vertex its own normal, glNormal3f before its glVertex",
            {begin_call_.site});
      } else {
        Say(Rule::OneNormal, begin_call_.site, begin_call_,
            "lighting is on, and this curved " + mode_name + " is given no normal: every vertex has GL's " +
                normal +
                ", and it is lit as if it were flat; give each vertex its own normal, glNormal3f before "
                "its glVertex");
      }
    }
  }
  // Only a colour given inside the primitive counts. One set before it may be meant for unlit
  // drawing elsewhere.
  if (lit && color_given_ && !s.Enabled(GL_COLOR_MATERIAL)) {
    Say(Rule::ColorIgnoredByLighting, first_color_.site, first_color_,
        "with lighting on, a vertex's colour comes from the material, and this colour is not used; set the "
        "material with glMaterialfv, or let glColor set it: glEnable(GL_COLOR_MATERIAL)");
  }

  // Textures: coordinates given for a texture that is not drawn.
  const Texture& t = s.BoundTexture();
  const std::string texture = "texture " + std::to_string(s.bound_texture);
  // Needs all the signs that a picture was wanted: coordinates in this primitive and a loaded
  // texture bound. Coordinates alone could be left over and do no harm.
  if (tex_coord_given_ && t.HasImage() && !s.Enabled(GL_TEXTURE_2D) && meant_.count(GL_TEXTURE_2D) == 0) {
    Say(Rule::TextureOff, first_tex_coord_.site, first_tex_coord_,
        "texture coordinates are given and " + texture +
            " holds a picture, but GL_TEXTURE_2D is off, so the primitive is drawn without it; turn texturing on, "
            "glEnable(GL_TEXTURE_2D)");
  }
  if (s.Enabled(GL_TEXTURE_2D) && !t.Complete()) {
    const Site at = s.enabled.at(GL_TEXTURE_2D);
    Call on{};
    on.fn = Fn::Enable;
    on.count = 1;
    on.args[0] = GL_TEXTURE_2D;
    // A texture without a picture is told first; otherwise the filter is blamed. GL's own default
    // minifying filter uses mipmaps, so a program that loads only level 0 and never sets a filter
    // ends up in the second case.
    if (!t.HasImage()) {
      Say(Rule::TextureIncomplete, at, on,
          "texturing is on but " + texture +
              " has no picture, so GL draws as if texturing were off; load one with glTexImage2D first");
    } else {
      Say(Rule::TextureIncomplete, at, on,
          "texturing is on but " + texture + "'s minifying filter, " + EnumText(t.min_filter, Group::TexValue) +
              ", takes mipmaps that were never loaded, so GL draws as if texturing were off; set a filter without "
              "them: glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)");
    }
  }
}

// Gives the verdicts that need the whole frame, from the flags the primitives left and the state
// at the swap.
void Mistakes::FrameEnds(const Call& /*swap*/, const GlState& s) {
  // The last chance for stray vertices of this frame, as no glBegin came after them.
  SayVertexOutside();
  // Told only in the frame that opened the primitive; while it stays open, later swaps say nothing
  // more.
  if (s.inside && begun_in_frame_ == frame_) {
    Say(Rule::FrameEndsInsideBegin, s.begun_at, begin_call_,
        "the frame ends with this " + EnumText(s.primitive, Group::Primitive) +
            " still open: GL never draws it, and refuses every call of the next frame up to a glEnd; end it with "
            "glEnd()");
  }
  // The checks below compare a frame with the one before or judge its drawing as a whole; frame 0
  // is exempt from them.
  if (frame_ < 1) return;

  // Stacks left deeper than the frame found them, named at the push that is never popped.
  const std::vector<Level>* stacks[3] = {&s.modelview, &s.projection, &s.texture_matrix};
  // The order must match stacks and the indexes FrameBegins used for start_depth_.
  const char* names[3] = {"GL_MODELVIEW", "GL_PROJECTION", "GL_TEXTURE"};
  for (int i = 0; i < 3; ++i) {
    if (stacks[i]->size() <= start_depth_[i]) continue;
    // The first level above those the frame started with. With a size of 1 at the start and 3 at
    // the end, this is index 1, the earlier of the two pushes left over.
    const Site at = (*stacks[i])[start_depth_[i]].pushed_at;
    // The same push overflows the stack some frames later; Refused finds its site here and does
    // not tell it again.
    deeper_pushes_.insert(at);
    Call push{};
    push.fn = Fn::PushMatrix;
    Say(Rule::StackDeeper, at, push,
        std::string("this push is never popped: the ") + names[i] +
            " stack is deeper at the frame's end than at its start, and overflows after a few frames; pop it with "
            "glPopMatrix() before the frame ends");
  }
  // A push or pop GL refuses leaves a level multiplied for good: that mistake is theirs.
  if (multiplied_ && !modelview_loaded_ && !stack_refused_ && s.modelview.size() == start_depth_[0] &&
      s.modelview.back().matrix != start_modelview_) {
    // Since the matrix itself was compared with the one at the frame's start, a frame that undoes
    // its own change, such as a move by 1 and then by -1, is not reported.
    Say(Rule::ModelviewGrows, first_multiply_.site, first_multiply_,
        "the modelview matrix is multiplied every frame and nothing resets it, so each frame starts from the "
        "last one's matrix and the scene drifts further every frame; begin the frame with glLoadIdentity(), or "
        "keep the change between glPushMatrix() and glPopMatrix()");
  }
  // One primitive not wholly outside is enough to drop this. It comes before culling, because
  // which way a polygon faces does not matter while it is out of view.
  if (drew_ && !any_inside_) {
    Say(Rule::AllOutside, first_begin_.site, first_begin_,
        "nothing the frame draws falls inside the view volume (x, y and z from -1 to 1 after the projection), so "
        "all of it is clipped away; look at the projection, last set at @1, and the transforms before each "
        "glBegin",
        {s.projection_at});
  } else if (drew_ && !any_shown_ && any_culled_) {
    const bool both = s.cull_face == GL_FRONT_AND_BACK;
    Site at = s.cull_face_at;
    // Culling may be off again by the frame's end and its entry gone, so count is asked before at,
    // which throws for a missing key. The frame's first glBegin is the last resort.
    if (at == 0) at = s.enabled.count(GL_CULL_FACE) != 0 ? s.enabled.at(GL_CULL_FACE) : first_begin_.site;
    Call cull{};
    cull.fn = Fn::CullFace;
    cull.count = 1;
    cull.args[0] = s.cull_face;
    Say(Rule::AllCulled, at, cull,
        both
            ? std::string("GL_FRONT_AND_BACK culls every polygon, so the frame shows none; cull one face, GL_BACK "
                          "or GL_FRONT")
            : std::string("every polygon the frame draws faces the culled way (front faces wind ") +
                  EnumText(s.front_face, Group::FrontFace) +
                  " on the screen) and GL_CULL_FACE drops them all; wind them the other way round, or cull the "
                  "other face");
  }
  if (drew_ && !any_blended_ && meant_.count(GL_BLEND) == 0) {
    // GL starts with GL_ONE and GL_ZERO, which amount to no blending, so any other pair shows that
    // blending was wanted.
    const bool func_set = s.blend_src != GL_ONE || s.blend_dst != GL_ZERO;
    if (func_set) {
      Call blend{};
      blend.fn = Fn::BlendFunc;
      blend.count = 2;
      blend.args[0] = s.blend_src;
      blend.args[1] = s.blend_dst;
      Say(Rule::BlendOff, s.blend_func_at, blend,
          "a blend function is set but GL_BLEND is off, so nothing is blended and alpha changes nothing; turn "
          "blending on, glEnable(GL_BLEND)");
    } else if (translucent_) {
      // Reached only when no blend function is set, so a frame gives one report about blending,
      // not two; the advice here therefore includes a function.
      Say(Rule::BlendOff, translucent_call_.site, translucent_call_,
          "an alpha below 1, but GL_BLEND is off, so it is drawn opaque; turn blending on, glEnable(GL_BLEND), "
          "with a blend function such as glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)");
    }
  }
  // A site for glCullFace shows that the program chose a face. The rule stays quiet once a polygon
  // of the frame was drawn with culling on, as switching it off for other parts is ordinary use.
  if (drew_ && !cull_face_on_ && s.cull_face_at != 0 && meant_.count(GL_CULL_FACE) == 0) {
    Call cull{};
    cull.fn = Fn::CullFace;
    cull.count = 1;
    cull.args[0] = s.cull_face;
    Say(Rule::CullFaceOff, s.cull_face_at, cull,
        "a face to cull is chosen but GL_CULL_FACE is off, so no face is culled; turn culling on, "
        "glEnable(GL_CULL_FACE)");
  }
  // Works as the culling rule does: one primitive drawn with the depth test on shows that the
  // function is in use.
  if (drew_ && !depth_test_on_ && s.depth_func_at != 0 && meant_.count(GL_DEPTH_TEST) == 0) {
    Call depth{};
    depth.fn = Fn::DepthFunc;
    depth.count = 1;
    depth.args[0] = s.depth_func;
    Say(Rule::DepthFuncOff, s.depth_func_at, depth,
        "a depth function is set but GL_DEPTH_TEST is off, so it is never used; turn the depth test on, "
        "glEnable(GL_DEPTH_TEST)");
  }
}

}  // namespace inspect
