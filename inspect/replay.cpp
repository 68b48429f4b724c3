// ReplayCall and Restore, through the system's entry points by their own types.
#include "inspect/replay.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace inspect {
namespace {

// Calls fn's entry point, when the system has one, with the arguments converted to
// its own parameter types.
template <typename F, typename... A>
void Run(const RealGl& real, Fn fn, A... args) {
  // The enumerator's value is the index into the table, so the order of Fn and the order in which
  // the table is filled have to agree.
  void* entry = real[static_cast<std::size_t>(fn)];
  // The cast is unchecked, so F must be the entry's exact type; taking it with decltype from the
  // GL header also brings the platform's calling convention along. A null entry makes the call a
  // silent no-op, and nothing is reported to the caller.
  if (entry != nullptr) reinterpret_cast<F>(entry)(args...);
}

GLfloat F(double v) { return static_cast<GLfloat>(v); }  // exact: the value was a float
// A double holds every 32-bit integer exactly, so enums, flags and names come back unchanged from
// the argument array: GL_LIGHT0 is stored as 16384.0 and returns as 16384.
GLenum E(double v) { return static_cast<GLenum>(v); }
GLint I(double v) { return static_cast<GLint>(v); }

// The values behind a pointer parameter, from args[first] on, as floats.
struct Floats {
  // Zero-filled first, so a shorter list leaves zeros behind it: three values give v[3] to v[15]
  // as 0.
  GLfloat v[16] = {};
  Floats(const double* args, int count) {
    // The bound of 16 is the size of a matrix, the longest list a call here passes; a larger count
    // is cut off there and does not overrun v.
    for (int i = 0; i < count && i < 16; ++i) v[i] = F(args[i]);
  }
  // Unlike the constructor above, this one has no bound, so a list must hold at most 16 values;
  // the callers here give four.
  Floats(std::initializer_list<double> values) {
    int i = 0;
    for (double x : values) v[i++] = F(x);
  }
};

}  // namespace

// Makes one recorded call again with the arguments it was made with. GL's answer is not looked at,
// so a call that GL refuses raises its error in the context as usual. The frame is needed only for
// the pixels of a texture image.
void ReplayCall(const RealGl& real, const Call& c, const Frame& frame) {
  const double* a = c.args;
  switch (c.fn) {
    // In each case the entry point is named twice, by its type and by c.fn, and the two must be
    // the same function: the type decides how many arguments are passed and how, while c.fn
    // decides which address is called.
    case Fn::Begin: Run<decltype(&glBegin)>(real, c.fn, E(a[0])); break;
    case Fn::End: Run<decltype(&glEnd)>(real, c.fn); break;
    case Fn::Vertex2f: Run<decltype(&glVertex2f)>(real, c.fn, F(a[0]), F(a[1])); break;
    case Fn::Vertex3f: Run<decltype(&glVertex3f)>(real, c.fn, F(a[0]), F(a[1]), F(a[2])); break;
    case Fn::Vertex4f: Run<decltype(&glVertex4f)>(real, c.fn, F(a[0]), F(a[1]), F(a[2]), F(a[3])); break;
    // The temporary Floats lives until the end of the whole statement, so the pointer handed to GL
    // stays valid during the call. GL copies the values before it returns, so nothing has to
    // outlive it.
    case Fn::Vertex3fv: Run<decltype(&glVertex3fv)>(real, c.fn, Floats(a, 3).v); break;
    case Fn::Color3f: Run<decltype(&glColor3f)>(real, c.fn, F(a[0]), F(a[1]), F(a[2])); break;
    case Fn::Color4f: Run<decltype(&glColor4f)>(real, c.fn, F(a[0]), F(a[1]), F(a[2]), F(a[3])); break;
    case Fn::Color3fv: Run<decltype(&glColor3fv)>(real, c.fn, Floats(a, 3).v); break;
    case Fn::Color4fv: Run<decltype(&glColor4fv)>(real, c.fn, Floats(a, 4).v); break;
    case Fn::Normal3f: Run<decltype(&glNormal3f)>(real, c.fn, F(a[0]), F(a[1]), F(a[2])); break;
    case Fn::Normal3fv: Run<decltype(&glNormal3fv)>(real, c.fn, Floats(a, 3).v); break;
    case Fn::TexCoord2f: Run<decltype(&glTexCoord2f)>(real, c.fn, F(a[0]), F(a[1])); break;
    case Fn::TexCoord2fv: Run<decltype(&glTexCoord2fv)>(real, c.fn, Floats(a, 2).v); break;
    case Fn::MatrixMode: Run<decltype(&glMatrixMode)>(real, c.fn, E(a[0])); break;
    case Fn::LoadIdentity: Run<decltype(&glLoadIdentity)>(real, c.fn); break;
    // All 16 values go on in the order they were given, which GL reads column by column: a
    // translation sits in elements 12, 13 and 14.
    case Fn::LoadMatrixf: Run<decltype(&glLoadMatrixf)>(real, c.fn, Floats(a, 16).v); break;
    case Fn::MultMatrixf: Run<decltype(&glMultMatrixf)>(real, c.fn, Floats(a, 16).v); break;
    case Fn::PushMatrix: Run<decltype(&glPushMatrix)>(real, c.fn); break;
    case Fn::PopMatrix: Run<decltype(&glPopMatrix)>(real, c.fn); break;
    case Fn::Rotatef: Run<decltype(&glRotatef)>(real, c.fn, F(a[0]), F(a[1]), F(a[2]), F(a[3])); break;
    case Fn::Translatef: Run<decltype(&glTranslatef)>(real, c.fn, F(a[0]), F(a[1]), F(a[2])); break;
    case Fn::Scalef: Run<decltype(&glScalef)>(real, c.fn, F(a[0]), F(a[1]), F(a[2])); break;
    // These parameters are GLdouble, so the stored values pass through with no narrowing to float.
    case Fn::Ortho: Run<decltype(&glOrtho)>(real, c.fn, a[0], a[1], a[2], a[3], a[4], a[5]); break;
    case Fn::Frustum: Run<decltype(&glFrustum)>(real, c.fn, a[0], a[1], a[2], a[3], a[4], a[5]); break;
    case Fn::LookAt:
      Run<decltype(&gluLookAt)>(real, c.fn, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
      break;
    case Fn::Perspective: Run<decltype(&gluPerspective)>(real, c.fn, a[0], a[1], a[2], a[3]); break;
    case Fn::Ortho2D: Run<decltype(&gluOrtho2D)>(real, c.fn, a[0], a[1], a[2], a[3]); break;
    case Fn::Enable: Run<decltype(&glEnable)>(real, c.fn, E(a[0])); break;
    case Fn::Disable: Run<decltype(&glDisable)>(real, c.fn, E(a[0])); break;
    // The mask is a sum of bits and survives as a double: colour and depth together are 16384 +
    // 256 = 16640.
    case Fn::Clear: Run<decltype(&glClear)>(real, c.fn, static_cast<GLbitfield>(a[0])); break;
    case Fn::ClearColor: Run<decltype(&glClearColor)>(real, c.fn, F(a[0]), F(a[1]), F(a[2]), F(a[3])); break;
    case Fn::ClearDepth: Run<decltype(&glClearDepth)>(real, c.fn, a[0]); break;
    case Fn::Viewport:
      Run<decltype(&glViewport)>(real, c.fn, I(a[0]), I(a[1]), static_cast<GLsizei>(a[2]),
                                 static_cast<GLsizei>(a[3]));
      break;
    case Fn::LineWidth: Run<decltype(&glLineWidth)>(real, c.fn, F(a[0])); break;
    case Fn::PointSize: Run<decltype(&glPointSize)>(real, c.fn, F(a[0])); break;
    case Fn::ShadeModel: Run<decltype(&glShadeModel)>(real, c.fn, E(a[0])); break;
    case Fn::BlendFunc: Run<decltype(&glBlendFunc)>(real, c.fn, E(a[0]), E(a[1])); break;
    case Fn::DepthFunc: Run<decltype(&glDepthFunc)>(real, c.fn, E(a[0])); break;
    case Fn::DepthMask: Run<decltype(&glDepthMask)>(real, c.fn, static_cast<GLboolean>(a[0] != 0)); break;
    case Fn::CullFace: Run<decltype(&glCullFace)>(real, c.fn, E(a[0])); break;
    case Fn::FrontFace: Run<decltype(&glFrontFace)>(real, c.fn, E(a[0])); break;
    case Fn::PolygonMode: Run<decltype(&glPolygonMode)>(real, c.fn, E(a[0]), E(a[1])); break;
    case Fn::ColorMaterial: Run<decltype(&glColorMaterial)>(real, c.fn, E(a[0]), E(a[1])); break;
    // Two arguments precede the values, so they start at a + 2. Four are always copied whatever
    // the parameter name; GL reads as many as that name takes, three for GL_SPOT_DIRECTION or one
    // for GL_SPOT_CUTOFF, and ignores the rest.
    case Fn::Lightfv: Run<decltype(&glLightfv)>(real, c.fn, E(a[0]), E(a[1]), Floats(a + 2, 4).v); break;
    case Fn::Lightf: Run<decltype(&glLightf)>(real, c.fn, E(a[0]), E(a[1]), F(a[2])); break;
    case Fn::LightModelfv: Run<decltype(&glLightModelfv)>(real, c.fn, E(a[0]), Floats(a + 1, 4).v); break;
    case Fn::LightModeli: Run<decltype(&glLightModeli)>(real, c.fn, E(a[0]), I(a[1])); break;
    case Fn::Materialfv: Run<decltype(&glMaterialfv)>(real, c.fn, E(a[0]), E(a[1]), Floats(a + 2, 4).v); break;
    case Fn::Materialf: Run<decltype(&glMaterialf)>(real, c.fn, E(a[0]), E(a[1]), F(a[2])); break;
    case Fn::TexImage2D: {
      // The image as it was given; one not kept is uploaded as zeros of its size.
      std::vector<std::uint8_t> zeros;
      // Stays null when the call has no data at all; glTexImage2D then allocates the image and
      // leaves its contents undefined.
      const void* pixels = nullptr;
      // The marker is tested before data_at is used as an offset. The whole range has to lie
      // within the frame's bytes: 48 bytes at offset 100 need at least 148 there.
      if (c.data_at != Call::NOT_KEPT && c.data_at + c.data_size <= frame.bytes.size()) {
        pixels = frame.bytes.data() + c.data_at;
      } else if (c.data_size > 0) {
        // The buffer is declared outside this branch because pixels points into it until the
        // upload below has returned.
        zeros.resize(c.data_size);
        pixels = zeros.data();
      }
      // The array holds the first eight parameters; the ninth, the pointer, is the one chosen
      // above, since the address used in the recorded call means nothing now.
      Run<decltype(&glTexImage2D)>(real, c.fn, E(a[0]), I(a[1]), I(a[2]), static_cast<GLsizei>(a[3]),
                                   static_cast<GLsizei>(a[4]), I(a[5]), E(a[6]), E(a[7]), pixels);
      break;
    }
    case Fn::TexParameterf: Run<decltype(&glTexParameterf)>(real, c.fn, E(a[0]), E(a[1]), F(a[2])); break;
    case Fn::TexParameteri: Run<decltype(&glTexParameteri)>(real, c.fn, E(a[0]), E(a[1]), I(a[2])); break;
    case Fn::BindTexture: Run<decltype(&glBindTexture)>(real, c.fn, E(a[0]), static_cast<GLuint>(a[1])); break;
    case Fn::TexEnvf: Run<decltype(&glTexEnvf)>(real, c.fn, E(a[0]), E(a[1]), F(a[2])); break;
    case Fn::TexEnvi: Run<decltype(&glTexEnvi)>(real, c.fn, E(a[0]), E(a[1]), I(a[2])); break;
    case Fn::Flush: Run<decltype(&glFlush)>(real, c.fn); break;
    case Fn::Finish: Run<decltype(&glFinish)>(real, c.fn); break;
    case Fn::GetError:
    case Fn::GetString:
    case Fn::SwapBuffers:
    case Fn::Count: break;  // queries change nothing; the swap is the caller's
  }
}

namespace {

// Replaces the top of whichever stack the current matrix mode selects, so the mode must be set
// beforehand.
void SetMatrix(const RealGl& real, const Mat4& m) {
  Floats f(m.data(), 16);
  Run<decltype(&glLoadMatrixf)>(real, Fn::LoadMatrixf, f.v);
}

// Takes depth_now - 1 pops to reach the bottom level, which GL does not let go: from depth 3 it
// pops twice. depth_now must therefore be the context's real depth, and the target needs at least
// one level. The matrix mode is left at the given mode.
void SetStack(const RealGl& real, GLenum mode, std::size_t depth_now, const std::vector<Level>& to) {
  Run<decltype(&glMatrixMode)>(real, Fn::MatrixMode, mode);
  for (std::size_t i = 1; i < depth_now; ++i) Run<decltype(&glPopMatrix)>(real, Fn::PopMatrix);
  SetMatrix(real, to[0].matrix);
  for (std::size_t i = 1; i < to.size(); ++i) {
    // A push copies the top level, and the load after it overwrites that copy, so the level
    // beneath keeps its own matrix.
    Run<decltype(&glPushMatrix)>(real, Fn::PushMatrix);
    SetMatrix(real, to[i].matrix);
  }
}

// Sets one face at a time, as the two may differ. Shininess goes separately because it is a single
// number, not a colour.
void SetMaterial(const RealGl& real, GLenum face, const Material& m) {
  auto put = [&](GLenum pname, const Vec4& v) {
    Run<decltype(&glMaterialfv)>(real, Fn::Materialfv, face, pname, Floats({v[0], v[1], v[2], v[3]}).v);
  };
  put(GL_AMBIENT, m.ambient);
  put(GL_DIFFUSE, m.diffuse);
  put(GL_SPECULAR, m.specular);
  put(GL_EMISSION, m.emission);
  Run<decltype(&glMaterialf)>(real, Fn::Materialf, face, GL_SHININESS, F(m.shininess));
}

}  // namespace

// Takes the context from one state to another. The first state must describe the context as it
// really is, because the open primitive, the capabilities to switch and the number of pops are
// read from it; most other values are sent without comparing. Texture images are not uploaded
// here, only their parameters.
void Restore(const RealGl& real, const GlState& now, const GlState& to) {
  // This has to come first: between glBegin and glEnd GL refuses state changes such as glDisable
  // and glMatrixMode with GL_INVALID_OPERATION.
  if (now.inside) Run<decltype(&glEnd)>(real, Fn::End);
  // Off first, and colour tracking too, so that the colour set below changes no material.
  for (const auto& [cap, site] : now.enabled)
    if (!to.Enabled(cap) || cap == GL_COLOR_MATERIAL) Run<decltype(&glDisable)>(real, Fn::Disable, cap);

  Run<decltype(&glColor4f)>(real, Fn::Color4f, F(to.color[0]), F(to.color[1]), F(to.color[2]), F(to.color[3]));
  Run<decltype(&glNormal3f)>(real, Fn::Normal3f, F(to.normal[0]), F(to.normal[1]), F(to.normal[2]));
  Run<decltype(&glTexCoord2f)>(real, Fn::TexCoord2f, F(to.tex_coord[0]), F(to.tex_coord[1]));
  SetMaterial(real, GL_FRONT, to.front);
  SetMaterial(real, GL_BACK, to.back);
  Run<decltype(&glColorMaterial)>(real, Fn::ColorMaterial, to.color_material_face, to.color_material_mode);

  // Lights are kept in eye coordinates: given under the identity they stay as they are.
  Run<decltype(&glMatrixMode)>(real, Fn::MatrixMode, GL_MODELVIEW);
  // This overwrites the top modelview matrix but not the stack's depth, so the lights must be set
  // before the modelview stack is rebuilt below. Were a translation by (0, 0, -5) still loaded, a
  // light kept at (0, 0, 0, 1) would land at (0, 0, -5).
  Run<decltype(&glLoadIdentity)>(real, Fn::LoadIdentity);
  // Eight is the number of lights that every GL implementation must offer, and their enums are
  // consecutive, so GL_LIGHT0 + i names each.
  for (GLenum i = 0; i < 8; ++i) {
    const Light& l = to.lights[i];
    const GLenum light = GL_LIGHT0 + i;
    auto put = [&](GLenum pname, const double* v, int n) {
      Run<decltype(&glLightfv)>(real, Fn::Lightfv, light, pname, Floats(v, n).v);
    };
    put(GL_AMBIENT, l.ambient.data(), 4);
    put(GL_DIFFUSE, l.diffuse.data(), 4);
    put(GL_SPECULAR, l.specular.data(), 4);
    put(GL_POSITION, l.position.data(), 4);
    // A direction has three components, so only three are read from the state; the fourth float
    // stays 0 and GL does not read it.
    put(GL_SPOT_DIRECTION, l.spot_direction.data(), 3);
    Run<decltype(&glLightf)>(real, Fn::Lightf, light, GL_SPOT_EXPONENT, F(l.spot_exponent));
    Run<decltype(&glLightf)>(real, Fn::Lightf, light, GL_SPOT_CUTOFF, F(l.spot_cutoff));
    Run<decltype(&glLightf)>(real, Fn::Lightf, light, GL_CONSTANT_ATTENUATION, F(l.attenuation[0]));
    Run<decltype(&glLightf)>(real, Fn::Lightf, light, GL_LINEAR_ATTENUATION, F(l.attenuation[1]));
    Run<decltype(&glLightf)>(real, Fn::Lightf, light, GL_QUADRATIC_ATTENUATION, F(l.attenuation[2]));
  }
  const Vec4& ambient = to.light_model_ambient;
  Run<decltype(&glLightModelfv)>(real, Fn::LightModelfv, GL_LIGHT_MODEL_AMBIENT,
                                 Floats({ambient[0], ambient[1], ambient[2], ambient[3]}).v);
  Run<decltype(&glLightModeli)>(real, Fn::LightModeli, GL_LIGHT_MODEL_LOCAL_VIEWER, to.local_viewer ? 1 : 0);
  Run<decltype(&glLightModeli)>(real, Fn::LightModeli, GL_LIGHT_MODEL_TWO_SIDE, to.two_side ? 1 : 0);

  // The stacks, each popped to its bottom and built again level by level.
  SetStack(real, GL_TEXTURE, now.texture_matrix.size(), to.texture_matrix);
  SetStack(real, GL_PROJECTION, now.projection.size(), to.projection);
  // The depth recorded in the first state still holds here, since the identity loaded for the
  // lights replaced a matrix without pushing or popping.
  SetStack(real, GL_MODELVIEW, now.modelview.size(), to.modelview);
  // Each stack rebuilt above leaves its own mode selected, so the wanted mode can be set only
  // after the last of them.
  Run<decltype(&glMatrixMode)>(real, Fn::MatrixMode, to.matrix_mode);

  Run<decltype(&glBlendFunc)>(real, Fn::BlendFunc, to.blend_src, to.blend_dst);
  Run<decltype(&glDepthFunc)>(real, Fn::DepthFunc, to.depth_func);
  Run<decltype(&glDepthMask)>(real, Fn::DepthMask, static_cast<GLboolean>(to.depth_mask ? GL_TRUE : GL_FALSE));
  Run<decltype(&glCullFace)>(real, Fn::CullFace, to.cull_face);
  Run<decltype(&glFrontFace)>(real, Fn::FrontFace, to.front_face);
  Run<decltype(&glShadeModel)>(real, Fn::ShadeModel, to.shade_model);
  Run<decltype(&glPolygonMode)>(real, Fn::PolygonMode, GL_FRONT, to.polygon_mode[0]);
  Run<decltype(&glPolygonMode)>(real, Fn::PolygonMode, GL_BACK, to.polygon_mode[1]);
  Run<decltype(&glClearColor)>(real, Fn::ClearColor, F(to.clear_color[0]), F(to.clear_color[1]),
                               F(to.clear_color[2]), F(to.clear_color[3]));
  Run<decltype(&glClearDepth)>(real, Fn::ClearDepth, to.clear_depth);
  Run<decltype(&glLineWidth)>(real, Fn::LineWidth, F(to.line_width));
  Run<decltype(&glPointSize)>(real, Fn::PointSize, F(to.point_size));
  // With no viewport recorded in the target state, the one the context already has is left alone.
  if (to.viewport_set)
    Run<decltype(&glViewport)>(real, Fn::Viewport, to.viewport[0], to.viewport[1], to.viewport[2], to.viewport[3]);
  Run<decltype(&glTexEnvi)>(real, Fn::TexEnvi, GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, I(to.tex_env_mode));
  // Each texture's filters and wraps, then the binding.
  for (const auto& [name, t] : to.textures) {
    // glTexParameteri acts on the bound texture, so each one is bound in turn. Binding a name that
    // GL has not seen yet creates the texture object.
    Run<decltype(&glBindTexture)>(real, Fn::BindTexture, GL_TEXTURE_2D, name);
    Run<decltype(&glTexParameteri)>(real, Fn::TexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                    I(t.min_filter));
    Run<decltype(&glTexParameteri)>(real, Fn::TexParameteri, GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                                    I(t.mag_filter));
    Run<decltype(&glTexParameteri)>(real, Fn::TexParameteri, GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, I(t.wrap_s));
    Run<decltype(&glTexParameteri)>(real, Fn::TexParameteri, GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, I(t.wrap_t));
  }
  // The loop leaves its last texture bound, so the target's binding has to follow it.
  Run<decltype(&glBindTexture)>(real, Fn::BindTexture, GL_TEXTURE_2D, to.bound_texture);

  // Tracking was turned off above even where both states have it, so it is turned on again here
  // regardless. It comes after the colour and materials because enabling it copies the current
  // colour into the tracked material at once. A depth test on in both states is not touched by
  // either loop.
  for (const auto& [cap, site] : to.enabled)
    if (!now.Enabled(cap) || cap == GL_COLOR_MATERIAL) Run<decltype(&glEnable)>(real, Fn::Enable, cap);
  // Last of all, since the state calls above would be refused inside glBegin. The primitive opens
  // with no vertices; those given before the restored moment are not sent again.
  if (to.inside) Run<decltype(&glBegin)>(real, Fn::Begin, to.primitive);
}

}  // namespace inspect
