// GlState: each call's effect on what GL holds, GL 1.1's refusals, and the state in words.
#include "inspect/gl_state.h"

#include "inspect/gl_names.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

namespace inspect {

// Follows what a GL context would hold after each captured call, and puts that state into words.
// Apply takes one Call, checks its arguments in the way GL does and returns either a Refusal with
// GL's error and the parameter at fault, or an empty one after updating the GlState; the matrix,
// light, material and texture calls go through helpers of their own. The checks come before the
// writes, so a refused call leaves the state as it was. Matrices are sixteen doubles stored column
// by column, and Multiply and Transform are shared by the matrix calls and the light positions.
// Calls have to be applied in the order they were made, because many depend on the current matrix,
// colour or bound texture. Describe only reads the result.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      // Row of a times column of b, with element (row, col) at col * 4 + row. The product
      // therefore applies b to a vector first and a after it.
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      r[col * 4 + row] = sum;
    }
  return r;
}

// Treats v as a column. The translation sits in m[12] to m[14] and is scaled by v[3], so a point
// with 1 there is moved while a direction with 0 is only turned and scaled.
Vec4 Transform(const Mat4& m, const Vec4& v) {
  Vec4 r{};
  for (int row = 0; row < 4; ++row)
    r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
  return r;
}

// Tells whether GL could sample the texture: a base image is enough for the two plain filters,
// while a mipmap filter needs every smaller level down to 1 x 1.
bool Texture::Complete() const {
  if (!HasImage()) return false;
  const bool mipmapped = min_filter != GL_NEAREST && min_filter != GL_LINEAR;
  if (!mipmapped) return true;
  int w = levels[0][0], h = levels[0][1];
  // Each side is halved, rounding down, and stops at 1. An 8 x 2 base needs 4 x 1, 2 x 1 and 1 x 1
  // after it; a 1 x 1 base needs nothing more and skips the loop.
  for (std::size_t level = 1; w > 1 || h > 1; ++level) {
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
    // The length is tested first, so a chain that ends too early is reported and not read past its
    // end.
    if (level >= levels.size() || levels[level][0] != w || levels[level][1] != h) return false;
  }
  return true;
}

// Hands out the stack itself, so that Matrix changes it in place. Any mode other than the two
// tested means modelview; Apply lets only three modes into matrix_mode.
std::vector<Level>& GlState::Stack(std::uint32_t mode) {
  if (mode == GL_PROJECTION) return projection;
  if (mode == GL_TEXTURE) return texture_matrix;
  return modelview;
}

// The same choice for a state that may only be read; the two have to agree on which mode means
// which stack.
const std::vector<Level>& GlState::Stack(std::uint32_t mode) const {
  if (mode == GL_PROJECTION) return projection;
  if (mode == GL_TEXTURE) return texture_matrix;
  return modelview;
}

const Texture& GlState::BoundTexture() const {
  const auto found = textures.find(bound_texture);
  // Stands in for a name with no object yet. It is static because a reference to it is returned,
  // and find is used above because operator[] would add an entry, which a const state can't do.
  static const Texture NONE;
  return found == textures.end() ? NONE : found->second;
}

namespace {

// Builds a matrix from its rows, which reads like the textbook form.
Mat4 FromRows(const std::array<double, 16>& rows) {
  Mat4 m{};
  // Reads across and stores down: the x translation, written fourth in the first row, goes from
  // rows[3] to m[12].
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) m[col * 4 + row] = rows[row * 4 + col];
  return m;
}

// The axis-angle form, which holds only for an axis of length 1, hence the divisions. For 90
// degrees about z, c is 0 and s and t are 1, so the first two rows become 0 -1 0 and 1 0 0, and
// the x axis turns onto y.
Mat4 Rotation(double angle, double x, double y, double z) {
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length == 0) return IDENTITY;  // no axis: GL leaves the matrix as it is
  x /= length;
  y /= length;
  z /= length;
  const double radians = angle * M_PI / 180.0;
  const double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
  return FromRows({x * x * t + c, x * y * t - z * s, x * z * t + y * s, 0,  //
                   y * x * t + z * s, y * y * t + c, y * z * t - x * s, 0,  //
                   z * x * t - y * s, z * y * t + x * s, z * z * t + c, 0,  //
                   0, 0, 0, 1});
}

// Maps the box to -1..1 on each axis. With l = 0 and r = 800, x is scaled by 2/800 and shifted by
// -1, so 0 goes to -1 and 800 to 1. The pairs must differ, or a division by zero follows; Matrix
// refuses equal ones before it calls this.
Mat4 Ortho(double l, double r, double b, double t, double n, double f) {
  const double w = r - l, h = t - b, d = f - n;
  return FromRows({2 / w, 0, 0, -(r + l) / w, 0, 2 / h, 0, -(t + b) / h, 0, 0, -2 / d, -(f + n) / d, 0, 0, 0, 1});
}

// The last row puts -z into w, which gives the perspective division. With n = 1 and f = 3 the
// depth row is -2 and -3: z = -1 gives -1 over 1, the near end, and z = -3 gives 3 over 3, the far
// end. Matrix has already refused equal pairs and distances that are not positive.
Mat4 Frustum(double l, double r, double b, double t, double n, double f) {
  const double w = r - l, h = t - b, d = f - n;
  return FromRows({2 * n / w, 0, (r + l) / w, 0, 0, 2 * n / h, (t + b) / h, 0, 0, 0, -(f + n) / d, -2 * f * n / d,
                   0, 0, -1, 0});
}

// gluLookAt's matrix, as GLU builds it; the identity where it has no direction.
Mat4 LookAt(const double* a) {
  // The nine numbers are the eye, the point looked at and the up vector, three each; f is the
  // direction of sight.
  double f[3] = {a[3] - a[0], a[4] - a[1], a[5] - a[2]};
  const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  if (fl == 0) return IDENTITY;
  for (double& v : f) v /= fl;
  // The side vector, f cross up. It has no length when up is zero or lies along the line of sight,
  // and the check below keeps that from becoming a division by zero.
  double s[3] = {f[1] * a[8] - f[2] * a[7], f[2] * a[6] - f[0] * a[8], f[0] * a[7] - f[1] * a[6]};
  const double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  if (sl == 0) return IDENTITY;
  for (double& v : s) v /= sl;
  // Up is worked out again from the side and the direction, so the caller's up need not be at
  // right angles to the line of sight.
  const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
  const Mat4 turn = FromRows({s[0], s[1], s[2], 0, u[0], u[1], u[2], 0, -f[0], -f[1], -f[2], 0, 0, 0, 0, 1});
  // The eye is moved to the origin first and the turn follows, since the right-hand matrix acts
  // first. The negated f row makes the view look down -z.
  return Multiply(turn, FromRows({1, 0, 0, -a[0], 0, 1, 0, -a[1], 0, 0, 1, -a[2], 0, 0, 0, 1}));
}

// gluPerspective's, or the identity where GLU makes none (it then leaves the matrix).
Mat4 Perspective(double fovy, double aspect, double n, double f) {
  // GLU's angle is the full height of the view in degrees, and the formula wants half of it in
  // radians: 90 becomes 45 degrees, whose cotangent is 1. The aspect then narrows x alone.
  const double half = fovy / 2 * M_PI / 180.0;
  const double sine = std::sin(half), d = f - n;
  if (d == 0 || sine == 0 || aspect == 0) return IDENTITY;
  const double cot = std::cos(half) / sine;
  return FromRows({cot / aspect, 0, 0, 0, 0, cot, 0, 0, 0, 0, -(f + n) / d, -2 * n * f / d, 0, 0, -1, 0});
}

// glLoadMatrixf and glMultMatrixf already give their values column by column, so they are copied
// straight; passing them through FromRows would transpose them.
Mat4 FromValues(const double* v) {
  Mat4 m{};
  for (int i = 0; i < 16; ++i) m[i] = v[i];
  return m;
}

bool IsCapability(std::uint32_t cap) { return InGroup(cap, Group::Capability); }

// Saturate is valid only as a source. It is also in the table's blend group, so it has to be
// caught before the group test, which would let it through on either side.
bool IsBlendFactor(std::uint32_t f, bool source) {
  if (f == GL_SRC_ALPHA_SATURATE) return source;
  return InGroup(f, Group::BlendFactor);
}

// Besides named formats, GL 1.1 takes the plain numbers 1 to 4, meaning how many colour components
// to keep.
bool IsInternalFormat(long format) {
  if (format >= 1 && format <= 4) return true;
  switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_LUMINANCE_ALPHA:
    case GL_RGB:
    case GL_RGBA:
    case GL_RGB8:
    case GL_RGBA8: return true;
    default: return false;
  }
}

bool IsTexValue(std::uint32_t pname, double value) {
  if (pname == GL_TEXTURE_PRIORITY) return true;  // clamped to 0..1, never refused
  // Written as a negated range so that NaN fails too, and so that the cast below always gets a
  // value that fits.
  if (!(value >= 0 && value < 65536)) return false;
  const auto v = static_cast<std::uint32_t>(value);
  // An enum can arrive as a float through glTexParameterf; one with a fraction, such as 9728.5,
  // changes in the cast and is refused.
  if (static_cast<double>(v) != value) return false;
  // The table's TexValue group is too wide a test here: GL_REPEAT is in it but is no filter, and
  // the mipmap filters apply to minifying only.
  switch (pname) {
    case GL_TEXTURE_MAG_FILTER: return v == GL_NEAREST || v == GL_LINEAR;
    case GL_TEXTURE_MIN_FILTER:
      return v == GL_NEAREST || v == GL_LINEAR || v == GL_NEAREST_MIPMAP_NEAREST ||
             v == GL_LINEAR_MIPMAP_NEAREST || v == GL_NEAREST_MIPMAP_LINEAR || v == GL_LINEAR_MIPMAP_LINEAR;
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T: return v == GL_CLAMP || v == GL_REPEAT;
    default: return false;
  }
}

// Applies the colour-material tracking: with GL_COLOR_MATERIAL on, the current
// colour stands in for the materials it names.
void TrackColor(GlState& s) {
  if (!s.Enabled(GL_COLOR_MATERIAL)) return;
  for (Material* m : {&s.front, &s.back}) {
    const bool front = m == &s.front;
    // GL_FRONT_AND_BACK meets neither of these conditions, so both materials are updated.
    if (s.color_material_face == GL_FRONT && !front) continue;
    if (s.color_material_face == GL_BACK && front) continue;
    switch (s.color_material_mode) {
      case GL_EMISSION: m->emission = s.color; break;
      case GL_AMBIENT: m->ambient = s.color; break;
      case GL_DIFFUSE: m->diffuse = s.color; break;
      case GL_SPECULAR: m->specular = s.color; break;
      // This is GL_AMBIENT_AND_DIFFUSE: the ColorMaterial case in Apply accepts just the four
      // modes above and this one.
      default: m->ambient = s.color; m->diffuse = s.color;
    }
  }
}

// The colour is stored before the tracking runs, as TrackColor copies it from the state.
void SetColor(GlState& s, double r, double g, double b, double a) {
  s.color = {r, g, b, a};
  TrackColor(s);
}

// The parameter is counted from zero in the call's own order; -1 says that no single one is to
// blame, as with a stack overflow.
Refusal Refuse(std::uint32_t error, int param = -1) { return {error, param}; }

// Serves glLightfv and glLightf alike; vector tells which one was called.
Refusal LightParam(GlState& s, const Call& c, bool vector) {
  const auto light = static_cast<std::uint32_t>(c.args[0]);
  const auto pname = static_cast<std::uint32_t>(c.args[1]);
  if (!InGroup(light, Group::Light)) return Refuse(GL_INVALID_ENUM, 0);
  const int count = ValuesCount(Fn::Lightfv, pname);
  // A count of 0 means the pname is no light parameter. The scalar form carries one number, so it
  // may set only what takes one: glLightf with GL_POSITION is refused here.
  if (count == 0 || (!vector && count != 1)) return Refuse(GL_INVALID_ENUM, 1);
  const double* v = c.args + 2;
  // GL numbers its lights in sequence, so GL_LIGHT3 gives index 3. The group test above keeps the
  // index within 0 to 7.
  Light& l = s.lights[light - GL_LIGHT0];
  switch (pname) {
    case GL_AMBIENT: l.ambient = {v[0], v[1], v[2], v[3]}; break;
    case GL_DIFFUSE: l.diffuse = {v[0], v[1], v[2], v[3]}; break;
    case GL_SPECULAR: l.specular = {v[0], v[1], v[2], v[3]}; break;
    // GL fixes the position in eye coordinates with the modelview matrix of this moment. Changes
    // to the matrix afterwards don't move the light, so the call's place among the matrix calls
    // matters.
    case GL_POSITION: l.position = Transform(s.modelview.back().matrix, {v[0], v[1], v[2], v[3]}); break;
    case GL_SPOT_DIRECTION: {
      // The 0 in the fourth place keeps the matrix's translation out, since a direction has no
      // position.
      const Vec4 d = Transform(s.modelview.back().matrix, {v[0], v[1], v[2], 0});
      l.spot_direction = {d[0], d[1], d[2]};
      break;
    }
    case GL_SPOT_EXPONENT:
      if (v[0] < 0 || v[0] > 128) return Refuse(GL_INVALID_VALUE, 2);
      l.spot_exponent = v[0];
      break;
    case GL_SPOT_CUTOFF:
      // 180 is allowed beside 0 to 90 because it is GL's value for a light that shines all round.
      if ((v[0] < 0 || v[0] > 90) && v[0] != 180) return Refuse(GL_INVALID_VALUE, 2);
      l.spot_cutoff = v[0];
      break;
    default:
      if (v[0] < 0) return Refuse(GL_INVALID_VALUE, 2);
      // Constant, linear and quadratic attenuation have consecutive values and go to 0, 1 and 2.
      // This relies on the count test having turned away every other pname, or the index would
      // leave the array.
      l.attenuation[pname - GL_CONSTANT_ATTENUATION] = v[0];
  }
  return {};
}

Refusal MaterialParam(GlState& s, const Call& c, bool vector) {
  const auto face = static_cast<std::uint32_t>(c.args[0]);
  const auto pname = static_cast<std::uint32_t>(c.args[1]);
  if (!InGroup(face, Group::Face)) return Refuse(GL_INVALID_ENUM, 0);
  const int count = ValuesCount(Fn::Materialfv, pname);
  // Shininess is the only material parameter made of a single number, so the scalar form takes
  // nothing else.
  if (count == 0 || (!vector && pname != GL_SHININESS)) return Refuse(GL_INVALID_ENUM, 1);
  const double* v = c.args + 2;
  // Checked ahead of the loop, so that a refused value can't reach one face and not the other.
  if (pname == GL_SHININESS && (v[0] < 0 || v[0] > 128)) return Refuse(GL_INVALID_VALUE, 2);
  for (Material* m : {&s.front, &s.back}) {
    if (face == GL_FRONT && m != &s.front) continue;
    if (face == GL_BACK && m != &s.back) continue;
    // Built for every pname, though shininess and the colour indexes read v directly and leave it
    // unused.
    const Vec4 v4{v[0], v[1], v[2], count == 4 ? v[3] : 0};
    switch (pname) {
      case GL_AMBIENT: m->ambient = v4; break;
      case GL_DIFFUSE: m->diffuse = v4; break;
      case GL_SPECULAR: m->specular = v4; break;
      case GL_EMISSION: m->emission = v4; break;
      case GL_SHININESS: m->shininess = v[0]; break;
      case GL_COLOR_INDEXES: m->color_indexes = {v[0], v[1], v[2]}; break;
      // What is left is GL_AMBIENT_AND_DIFFUSE, which sets both at once.
      default: m->ambient = v4; m->diffuse = v4;
    }
  }
  return {};
}

// Numbers come as doubles and are brought back to integers first. The second argument of each
// Refuse is the position in glTexImage2D's list, which is why 6 and 7 stand before 1.
Refusal TexImage(GlState& s, const Call& c) {
  const auto target = static_cast<std::uint32_t>(c.args[0]);
  const auto level = static_cast<long>(c.args[1]), internal = static_cast<long>(c.args[2]);
  const auto w = static_cast<long>(c.args[3]), h = static_cast<long>(c.args[4]);
  const auto border = static_cast<long>(c.args[5]);
  if (target != GL_TEXTURE_2D) return Refuse(GL_INVALID_ENUM, 0);
  if (!InGroup(static_cast<std::uint32_t>(c.args[6]), Group::PixelFormat)) return Refuse(GL_INVALID_ENUM, 6);
  if (!InGroup(static_cast<std::uint32_t>(c.args[7]), Group::PixelType)) return Refuse(GL_INVALID_ENUM, 7);
  if (level < 0) return Refuse(GL_INVALID_VALUE, 1);
  if (!IsInternalFormat(internal)) return Refuse(GL_INVALID_VALUE, 2);
  if (w < 0) return Refuse(GL_INVALID_VALUE, 3);
  if (h < 0) return Refuse(GL_INVALID_VALUE, 4);
  if (border != 0 && border != 1) return Refuse(GL_INVALID_VALUE, 5);
  // Sizes that are no power of two are OpenGL 1.1's refusal but not the drivers'
  // of today; a rule says so, and the texture is taken as they take it.
  Texture& t = s.textures[s.bound_texture];
  // Levels may arrive in any order. If level 2 comes first the vector grows to three entries, and
  // Complete still looks for the two below it.
  if (t.levels.size() <= static_cast<std::size_t>(level)) t.levels.resize(static_cast<std::size_t>(level) + 1);
  // The width and height given to GL include the border on both sides: 66 with a border of 1
  // leaves 64.
  t.levels[static_cast<std::size_t>(level)] = {static_cast<int>(w - 2 * border), static_cast<int>(h - 2 * border)};
  return {};
}

Refusal TexParameter(GlState& s, const Call& c) {
  const auto target = static_cast<std::uint32_t>(c.args[0]);
  const auto pname = static_cast<std::uint32_t>(c.args[1]);
  if (target != GL_TEXTURE_1D && target != GL_TEXTURE_2D) return Refuse(GL_INVALID_ENUM, 0);
  if (!InGroup(pname, Group::TexParam)) return Refuse(GL_INVALID_ENUM, 1);
  if (!IsTexValue(pname, c.args[2])) return Refuse(GL_INVALID_ENUM, 2);
  // A valid call for the 1D target succeeds but is not kept, as only 2D textures are followed
  // here.
  if (target != GL_TEXTURE_2D) return {};
  Texture& t = s.textures[s.bound_texture];
  const auto v = static_cast<std::uint32_t>(c.args[2]);
  switch (pname) {
    case GL_TEXTURE_MAG_FILTER: t.mag_filter = v; break;
    case GL_TEXTURE_MIN_FILTER: t.min_filter = v; break;
    case GL_TEXTURE_WRAP_S: t.wrap_s = v; break;
    case GL_TEXTURE_WRAP_T: t.wrap_t = v; break;
    // Reached by GL_TEXTURE_PRIORITY, which is accepted without being stored.
    default: break;
  }
  return {};
}

// All matrix calls act on the top of the stack that the current mode picks. Those that only load,
// push or pop are handled first; the others build m and share one multiplication at the end.
Refusal Matrix(GlState& s, const Call& c, const StackLimits& limits) {
  std::vector<Level>& stack = s.Stack(s.matrix_mode);
  const double* a = c.args;
  Mat4 m = IDENTITY;
  switch (c.fn) {
    case Fn::LoadIdentity: stack.back().matrix = IDENTITY; break;
    case Fn::LoadMatrixf: stack.back().matrix = FromValues(a); break;
    case Fn::PushMatrix: {
      const std::size_t limit = s.matrix_mode == GL_MODELVIEW    ? limits.modelview
                                : s.matrix_mode == GL_PROJECTION ? limits.projection
                                                                 : limits.texture;
      // The size counts the bottom matrix too, so a limit of 32 leaves room for 31 pushes.
      if (stack.size() >= limit) return Refuse(GL_STACK_OVERFLOW);
      // The new top starts as a copy, which a later pop discards, and keeps the place of its push.
      // The braces make a whole Level before the vector grows, so reading back() here is sound.
      stack.push_back({stack.back().matrix, c.site});
      break;
    }
    case Fn::PopMatrix:
      // The bottom matrix is never removed; every use of stack.back() depends on that.
      if (stack.size() <= 1) return Refuse(GL_STACK_UNDERFLOW);
      stack.pop_back();
      break;
    default:
      switch (c.fn) {
        case Fn::MultMatrixf: m = FromValues(a); break;
        case Fn::Rotatef: m = Rotation(a[0], a[1], a[2], a[3]); break;
        case Fn::Translatef: m = FromRows({1, 0, 0, a[0], 0, 1, 0, a[1], 0, 0, 1, a[2], 0, 0, 0, 1}); break;
        case Fn::Scalef: m = FromRows({a[0], 0, 0, 0, 0, a[1], 0, 0, 0, 0, a[2], 0, 0, 0, 0, 1}); break;
        case Fn::Ortho:
        case Fn::Frustum:
          if (a[0] == a[1] || a[2] == a[3] || a[4] == a[5]) return Refuse(GL_INVALID_VALUE);
          // A frustum needs both distances in front of the eye, while an orthographic box may
          // reach behind it.
          if (c.fn == Fn::Frustum && (a[4] <= 0 || a[5] <= 0)) return Refuse(GL_INVALID_VALUE);
          m = c.fn == Fn::Ortho ? Ortho(a[0], a[1], a[2], a[3], a[4], a[5])
                                : Frustum(a[0], a[1], a[2], a[3], a[4], a[5]);
          break;
        case Fn::Ortho2D:
          if (a[0] == a[1] || a[2] == a[3]) return Refuse(GL_INVALID_VALUE);
          // gluOrtho2D is glOrtho with a near of -1 and a far of 1.
          m = Ortho(a[0], a[1], a[2], a[3], -1, 1);
          break;
        case Fn::LookAt: m = LookAt(a); break;
        case Fn::Perspective: m = Perspective(a[0], a[1], a[2], a[3]); break;
        default: break;
      }
      // The new matrix goes on the right, so the latest call acts on a vertex first: after a
      // translate and then a rotate, the vertex is rotated and then moved.
      stack.back().matrix = Multiply(stack.back().matrix, m);
  }
  // Refused calls have returned by now, so this remembers the last call that succeeded on the
  // projection stack, pushes and pops included.
  if (s.matrix_mode == GL_PROJECTION) s.projection_at = c.site;
  return {};
}

// A double holds every 32-bit integer exactly, so enums and texture names come back unchanged.
std::uint32_t U(double v) { return static_cast<std::uint32_t>(v); }

}  // namespace

Refusal Apply(GlState& s, const Call& c, const StackLimits& limits) {
  const double* a = c.args;
  // Comes before the arguments are looked at, so between glBegin and glEnd a misplaced call gets
  // GL_INVALID_OPERATION even if its enum is bad as well. SwapBuffers is let through because it
  // belongs to WGL and raises no GL error.
  if (s.inside && !Info(c.fn).inside_begin && c.fn != Fn::SwapBuffers) return Refuse(GL_INVALID_OPERATION);
  switch (c.fn) {
    case Fn::Begin:
      if (!InGroup(U(a[0]), Group::Primitive)) return Refuse(GL_INVALID_ENUM, 0);
      s.inside = true;
      s.primitive = U(a[0]);
      s.begun_at = c.site;
      return {};
    case Fn::End:
      if (!s.inside) return Refuse(GL_INVALID_OPERATION);
      // The primitive and the place of the glBegin are left as they are, and so stay readable
      // until the next one.
      s.inside = false;
      return {};
    case Fn::Vertex2f:
    case Fn::Vertex3f:
    case Fn::Vertex4f:
    case Fn::Vertex3fv: return {};
    case Fn::Color3f:
    case Fn::Color3fv: SetColor(s, a[0], a[1], a[2], 1); return {};
    case Fn::Color4f:
    case Fn::Color4fv: SetColor(s, a[0], a[1], a[2], a[3]); return {};
    case Fn::Normal3f:
    case Fn::Normal3fv: s.normal = {a[0], a[1], a[2]}; return {};
    case Fn::TexCoord2f:
    // GL fills in the coordinates that are not given with 0 and 1.
    case Fn::TexCoord2fv: s.tex_coord = {a[0], a[1], 0, 1}; return {};
    case Fn::MatrixMode:
      if (U(a[0]) != GL_MODELVIEW && U(a[0]) != GL_PROJECTION && U(a[0]) != GL_TEXTURE)
        return Refuse(GL_INVALID_ENUM, 0);
      s.matrix_mode = U(a[0]);
      s.matrix_mode_at = c.site;
      return {};
    case Fn::LoadIdentity:
    case Fn::LoadMatrixf:
    case Fn::MultMatrixf:
    case Fn::PushMatrix:
    case Fn::PopMatrix:
    case Fn::Rotatef:
    case Fn::Translatef:
    case Fn::Scalef:
    case Fn::Ortho:
    case Fn::Frustum:
    case Fn::LookAt:
    case Fn::Perspective:
    case Fn::Ortho2D: return Matrix(s, c, limits);
    case Fn::Enable:
    case Fn::Disable: {
      const std::uint32_t cap = U(a[0]);
      if (!IsCapability(cap)) return Refuse(GL_INVALID_ENUM, 0);
      if (c.fn == Fn::Disable) {
        s.enabled.erase(cap);
      } else if (!s.Enabled(cap)) {
        s.enabled[cap] = c.site;
        // Tracking starts with the current colour, without waiting for the next glColor. The entry
        // must be in the map already, since TrackColor does nothing while the capability is off.
        if (cap == GL_COLOR_MATERIAL) TrackColor(s);
      }
      return {};
    }
    case Fn::Clear:
      if ((U(a[0]) & ~(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)) !=
          0)
        return Refuse(GL_INVALID_VALUE, 0);
      return {};
    case Fn::ClearColor:
      // GL clamps these to 0..1 and raises no error; a NaN becomes 0, because fmax returns its
      // other argument.
      for (int i = 0; i < 4; ++i) s.clear_color[i] = std::fmin(1.0, std::fmax(0.0, a[i]));
      return {};
    case Fn::ClearDepth: s.clear_depth = std::fmin(1.0, std::fmax(0.0, a[0])); return {};
    case Fn::Viewport:
      // Only the size can be refused; x and y may be negative.
      if (a[2] < 0) return Refuse(GL_INVALID_VALUE, 2);
      if (a[3] < 0) return Refuse(GL_INVALID_VALUE, 3);
      for (int i = 0; i < 4; ++i) s.viewport[i] = static_cast<int>(a[i]);
      s.viewport_set = true;
      return {};
    case Fn::LineWidth:
      // Turned round from a plain "<= 0" so that NaN is refused too.
      if (!(a[0] > 0)) return Refuse(GL_INVALID_VALUE, 0);
      s.line_width = a[0];
      return {};
    case Fn::PointSize:
      if (!(a[0] > 0)) return Refuse(GL_INVALID_VALUE, 0);
      s.point_size = a[0];
      return {};
    case Fn::ShadeModel:
      if (!InGroup(U(a[0]), Group::ShadeModel)) return Refuse(GL_INVALID_ENUM, 0);
      s.shade_model = U(a[0]);
      return {};
    case Fn::BlendFunc:
      if (!IsBlendFactor(U(a[0]), true)) return Refuse(GL_INVALID_ENUM, 0);
      // Both factors are checked before either is stored, so a bad destination leaves the old
      // source in place.
      if (!IsBlendFactor(U(a[1]), false)) return Refuse(GL_INVALID_ENUM, 1);
      s.blend_src = U(a[0]);
      s.blend_dst = U(a[1]);
      s.blend_func_at = c.site;
      return {};
    case Fn::DepthFunc:
      if (!InGroup(U(a[0]), Group::DepthFunc)) return Refuse(GL_INVALID_ENUM, 0);
      s.depth_func = U(a[0]);
      s.depth_func_at = c.site;
      return {};
    case Fn::DepthMask: s.depth_mask = a[0] != 0; return {};
    case Fn::CullFace:
      if (!InGroup(U(a[0]), Group::Face)) return Refuse(GL_INVALID_ENUM, 0);
      s.cull_face = U(a[0]);
      s.cull_face_at = c.site;
      return {};
    case Fn::FrontFace:
      if (!InGroup(U(a[0]), Group::FrontFace)) return Refuse(GL_INVALID_ENUM, 0);
      s.front_face = U(a[0]);
      return {};
    case Fn::PolygonMode:
      if (!InGroup(U(a[0]), Group::Face)) return Refuse(GL_INVALID_ENUM, 0);
      if (!InGroup(U(a[1]), Group::PolygonMode)) return Refuse(GL_INVALID_ENUM, 1);
      // Index 0 is the front and 1 the back. GL_FRONT_AND_BACK differs from both values compared,
      // so it sets the two.
      if (U(a[0]) != GL_BACK) s.polygon_mode[0] = U(a[1]);
      if (U(a[0]) != GL_FRONT) s.polygon_mode[1] = U(a[1]);
      return {};
    case Fn::ColorMaterial:
      if (!InGroup(U(a[0]), Group::Face)) return Refuse(GL_INVALID_ENUM, 0);
      // Narrower than the table's material group: GL_SHININESS and GL_COLOR_INDEXES are there but
      // can't follow a colour.
      switch (U(a[1])) {
        case GL_EMISSION:
        case GL_AMBIENT:
        case GL_DIFFUSE:
        case GL_SPECULAR:
        case GL_AMBIENT_AND_DIFFUSE: break;
        default: return Refuse(GL_INVALID_ENUM, 1);
      }
      s.color_material_face = U(a[0]);
      s.color_material_mode = U(a[1]);
      // A new face or mode takes the current colour at once if tracking is on.
      TrackColor(s);
      return {};
    case Fn::Lightfv: return LightParam(s, c, true);
    case Fn::Lightf: return LightParam(s, c, false);
    case Fn::LightModelfv:
    case Fn::LightModeli:
      switch (U(a[0])) {
        case GL_LIGHT_MODEL_AMBIENT:
          // The ambient light needs four numbers, and the integer form brings only one.
          if (c.fn == Fn::LightModeli) return Refuse(GL_INVALID_ENUM, 0);
          s.light_model_ambient = {a[1], a[2], a[3], a[4]};
          return {};
        case GL_LIGHT_MODEL_LOCAL_VIEWER: s.local_viewer = a[1] != 0; return {};
        case GL_LIGHT_MODEL_TWO_SIDE: s.two_side = a[1] != 0; return {};
        default: return Refuse(GL_INVALID_ENUM, 0);
      }
    case Fn::Materialfv: return MaterialParam(s, c, true);
    case Fn::Materialf: return MaterialParam(s, c, false);
    case Fn::TexImage2D: return TexImage(s, c);
    case Fn::TexParameterf:
    case Fn::TexParameteri: return TexParameter(s, c);
    case Fn::BindTexture:
      if (U(a[0]) != GL_TEXTURE_1D && U(a[0]) != GL_TEXTURE_2D) return Refuse(GL_INVALID_ENUM, 0);
      // Binding a 1D texture is valid but leaves the 2D binding, the one kept here, untouched.
      if (U(a[0]) == GL_TEXTURE_2D) {
        s.bound_texture = U(a[1]);
        s.textures[s.bound_texture];  // a name is an object from its first binding
      }
      return {};
    case Fn::TexEnvf:
    case Fn::TexEnvi:
      if (U(a[0]) != GL_TEXTURE_ENV) return Refuse(GL_INVALID_ENUM, 0);
      if (U(a[1]) != GL_TEXTURE_ENV_MODE) return Refuse(GL_INVALID_ENUM, 1);
      if (!InGroup(U(a[2]), Group::TexEnvMode)) return Refuse(GL_INVALID_ENUM, 2);
      s.tex_env_mode = U(a[2]);
      return {};
    case Fn::GetString:
      if (!InGroup(U(a[0]), Group::StringName)) return Refuse(GL_INVALID_ENUM, 0);
      return {};
    case Fn::Flush:
    case Fn::Finish:
    case Fn::GetError:
    case Fn::SwapBuffers:
    case Fn::Count: return {};
  }
  return {};
}

namespace {

// A number short enough to read: four significant digits, no trailing zeros.
std::string Short(double v) {
  if (v == 0) return "0";  // and -0
  char text[32];
  // 0.123456 gives 0.1235 and 123456 gives 1.235e+05, so large values change to exponent form.
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

std::string Vector(const double* v, int n) {
  std::string out = "(";
  for (int i = 0; i < n; ++i) out += (i ? ", " : "") + Short(v[i]);
  return out + ")";
}

// Prints only the top matrix, the one GL uses, with the depth to show pushes that have not been
// popped.
void MatrixLines(std::string& out, const char* name, const std::vector<Level>& stack) {
  const Mat4& m = stack.back().matrix;
  char head[64];
  std::snprintf(head, sizeof head, "  %s (stack depth %zu):", name, stack.size());
  out += head;
  // An exact comparison: a matrix turned away and back again may miss the identity by a rounding
  // error and is then printed in full.
  if (m == IDENTITY) {
    out += " the identity\n";
    return;
  }
  out += "\n";
  for (int row = 0; row < 4; ++row) {
    out += "   ";
    for (int col = 0; col < 4; ++col) {
      char cell[24];
      // Cells are set to a width of ten so that the columns line up. The values are fetched by
      // row, though stored by column, to give the textbook layout.
      std::snprintf(cell, sizeof cell, " %10s", Short(m[col * 4 + row]).c_str());
      out += cell;
    }
    out += "\n";
  }
}

std::string MaterialText(const Material& m) {
  return "ambient " + Vector(m.ambient.data(), 4) + ", diffuse " + Vector(m.diffuse.data(), 4) + ", specular " +
         Vector(m.specular.data(), 4) + ", emission " + Vector(m.emission.data(), 4) + ", shininess " +
         Short(m.shininess);
}

std::string OnOff(const GlState& s, std::uint32_t cap) {
  return std::string(EnumText(cap, Group::Capability)) + (s.Enabled(cap) ? " on" : " off");
}

}  // namespace

// Builds the report line by line without changing the state. Enums go through EnumText with their
// group, so that 1 as a blend factor reads GL_ONE and not GL_LINES.
std::string Describe(const GlState& s) {
  std::string out = "  matrix mode " + EnumText(s.matrix_mode, Group::MatrixMode) + "\n";
  MatrixLines(out, "modelview", s.modelview);
  MatrixLines(out, "projection", s.projection);
  // The texture matrix is seldom used, so it appears only if it was changed or has pushes
  // outstanding.
  if (s.texture_matrix.size() > 1 || s.texture_matrix.back().matrix != IDENTITY)
    MatrixLines(out, "texture matrix", s.texture_matrix);
  out += "  enabled:";
  for (const auto& [cap, site] : s.enabled) out += " " + EnumText(cap, Group::Capability);
  out += "\n";
  out += "  colour " + Vector(s.color.data(), 4) + ", normal " + Vector(s.normal.data(), 3) +
         ", texture coordinates " + Vector(s.tex_coord.data(), 2) + "\n";
  // One line serves both faces when all that MaterialText prints is equal; the colour indexes are
  // neither compared nor printed.
  const bool same = s.front.ambient == s.back.ambient && s.front.diffuse == s.back.diffuse &&
                    s.front.specular == s.back.specular && s.front.emission == s.back.emission &&
                    s.front.shininess == s.back.shininess;
  out += std::string("  material") + (same ? ": " : " front: ") + MaterialText(s.front) + "\n";
  if (!same) out += "  material back: " + MaterialText(s.back) + "\n";
  for (int i = 0; i < 8; ++i) {
    // Goes by the light's own switch; whether GL_LIGHTING is on shows in the enabled list.
    if (!s.Enabled(GL_LIGHT0 + i)) continue;
    const Light& l = s.lights[i];
    out += "  light " + std::to_string(i) + ": ambient " + Vector(l.ambient.data(), 4) + ", diffuse " +
           Vector(l.diffuse.data(), 4) + ", specular " + Vector(l.specular.data(), 4) + ", position (eye) " +
           Vector(l.position.data(), 4) + "\n";
  }
  const Texture& t = s.BoundTexture();
  out += "  texture " + std::to_string(s.bound_texture) + ": ";
  // The base level's size may be read only when there is an image.
  if (t.HasImage()) {
    out += std::to_string(t.levels[0][0]) + " x " + std::to_string(t.levels[0][1]) + ", filters " +
           EnumText(t.min_filter, Group::TexValue) + " / " + EnumText(t.mag_filter, Group::TexValue);
  } else {
    out += "no image";
  }
  out += ", " + OnOff(s, GL_TEXTURE_2D) + "\n";
  out += "  blend function " + EnumText(s.blend_src, Group::BlendFactor) + ", " +
         EnumText(s.blend_dst, Group::BlendFactor) + ", " + OnOff(s, GL_BLEND) + "\n";
  out += "  depth function " + EnumText(s.depth_func, Group::DepthFunc) + ", " + OnOff(s, GL_DEPTH_TEST) + "\n";
  out += "  shade model " + EnumText(s.shade_model, Group::ShadeModel) + "\n";
  return out;
}

}  // namespace inspect
