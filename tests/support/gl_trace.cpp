// The recording OpenGL behind the trace tests: every entry point records itself,
// checks the few misuses a scene could make, and updates a model of the matrix stacks.
#include "tests/support/gl_trace.h"
#include "tests/support/win32_import.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace gltrace {
namespace {

using Matrix = std::array<double, 16>;

// The identity reads the same in row and column order, so this literal needs no conversion. It
// starts each stack and is also what CurrentMatrix returns for a mode that has no stack.
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The least stack depths GL 1.1 guarantees; deeper pushes overflow here so a test
// catches a scene that would overflow a small implementation.
constexpr std::size_t kModelviewDepth = 32;
// Applies to the projection and texture stacks alike: the matrix in use plus one saved copy.
constexpr std::size_t kOtherDepth = 2;

// The defaults here are the fresh context that Reset restores, so a new field needs an initialiser
// that suits a new context. Each stack starts with one identity and is never emptied, because
// glPopMatrix refuses to remove the last matrix; that is why back() can be called on it without a
// check.
struct State {
  std::vector<Call> calls;
  std::vector<Matrix> modelview{kIdentity};
  std::vector<Matrix> projection{kIdentity};
  std::vector<Matrix> texture{kIdentity};
  GLenum mode = GL_MODELVIEW;
  bool inside_begin = false;
  GLenum error = GL_NO_ERROR;
};

// One state is shared by every entry point and query, built on first use. Nothing locks it, so GL
// calls and queries must come from one thread at a time.
State& S() {
  static State state;
  return state;
}

// GL keeps the first error until it is read and drops the later ones.
void Fail(GLenum error) {
  if (S().error == GL_NO_ERROR) S().error = error;
}

// Records a call that is not allowed between glBegin and glEnd. False when it came
// inside them: GL then ignores it, so the caller leaves the state alone.
bool Add(const char* name, std::vector<double> args) {
  // The call is stored before the check, so a rejected call still appears in the trace. Tests that
  // count calls see the ignored ones too.
  S().calls.push_back(Call{name, std::move(args), {}});
  if (!S().inside_begin) return true;
  Fail(GL_INVALID_OPERATION);
  return false;
}

// Records a call that is allowed between glBegin and glEnd (vertex data, materials).
void AddAttribute(const char* name, std::vector<double> args) {
  S().calls.push_back(Call{name, std::move(args), {}});
}

// Doubles as the test for a valid matrix mode: null means the mode has no stack here. glMatrixMode
// stores only modes that pass it, so callers that look up S().mode may dereference the result
// straight away.
std::vector<Matrix>* Stack(GLenum mode) {
  switch (mode) {
    case GL_MODELVIEW: return &S().modelview;
    case GL_PROJECTION: return &S().projection;
    case GL_TEXTURE: return &S().texture;
    default: return nullptr;
  }
}

// Counts the matrix in use, so a modelview stack of 32 has room for 31 pushes and the others for
// one.
std::size_t MaxDepth(GLenum mode) { return mode == GL_MODELVIEW ? kModelviewDepth : kOtherDepth; }

// Column-major: element (row, col) is m[col * 4 + row].
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      // Row of a times column of b: the element at (0, 3), index 12, sums a[0]*b[12] + a[4]*b[13]
      // + a[8]*b[14] + a[12]*b[15].
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      r[col * 4 + row] = sum;
    }
  return r;
}

// Puts the new matrix on the right of the current one, as GL does, so the transform called last
// acts first on a vertex. Swapping the operands would reverse the order of every scene's
// transforms.
void MultiplyCurrent(const Matrix& m) {
  Matrix& top = Stack(S().mode)->back();
  top = Multiply(top, m);
}

// Builds a matrix from its rows, which reads like the textbook form.
Matrix FromRows(std::array<double, 16> rows) {
  // Transposes into GL's layout: the x offset of a translation, written as rows[3] (row 0, column
  // 3), ends up in m[12].
  Matrix m{};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) m[col * 4 + row] = rows[row * 4 + col];
  return m;
}

// How many values glLightfv / glMaterialfv / glLightModelfv read; 0 for a pname
// that call does not take.
int LightValueCount(GLenum pname) {
  // The count decides how far the caller's array is read, so it must match what GL reads for each
  // name. A larger one would run past the end of a one-value array such as a spot cutoff.
  switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION: return 4;
    case GL_SPOT_DIRECTION: return 3;
    case GL_SPOT_EXPONENT:
    case GL_SPOT_CUTOFF:
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION: return 1;
    default: return 0;
  }
}

int MaterialValueCount(GLenum pname) {
  switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE: return 4;
    // Three values: the ambient, diffuse and specular colour indices.
    case GL_COLOR_INDEXES: return 3;
    case GL_SHININESS: return 1;
    default: return 0;
  }
}

int LightModelValueCount(GLenum pname) {
  switch (pname) {
    case GL_LIGHT_MODEL_AMBIENT: return 4;
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
    case GL_LIGHT_MODEL_TWO_SIDE: return 1;
    default: return 0;
  }
}

bool IsFace(GLenum face) { return face == GL_FRONT || face == GL_BACK || face == GL_FRONT_AND_BACK; }

// The capabilities GL 1.1 lets glEnable and glDisable switch.
bool IsCapability(GLenum cap) {
  // The range tests rely on GL numbering the lights, the clip planes and the evaluator maps
  // consecutively.
  if (cap >= GL_LIGHT0 && cap <= GL_LIGHT7) return true;
  if (cap >= GL_CLIP_PLANE0 && cap <= GL_CLIP_PLANE5) return true;
  if (cap >= GL_MAP1_COLOR_4 && cap <= GL_MAP1_VERTEX_4) return true;
  if (cap >= GL_MAP2_COLOR_4 && cap <= GL_MAP2_VERTEX_4) return true;
  switch (cap) {
    case GL_ALPHA_TEST:
    case GL_AUTO_NORMAL:
    case GL_BLEND:
    case GL_COLOR_LOGIC_OP:
    case GL_COLOR_MATERIAL:
    case GL_CULL_FACE:
    case GL_DEPTH_TEST:
    case GL_DITHER:
    case GL_FOG:
    case GL_INDEX_LOGIC_OP:
    case GL_LIGHTING:
    case GL_LINE_SMOOTH:
    case GL_LINE_STIPPLE:
    case GL_NORMALIZE:
    case GL_POINT_SMOOTH:
    case GL_POLYGON_OFFSET_FILL:
    case GL_POLYGON_OFFSET_LINE:
    case GL_POLYGON_OFFSET_POINT:
    case GL_POLYGON_SMOOTH:
    case GL_POLYGON_STIPPLE:
    case GL_SCISSOR_TEST:
    case GL_STENCIL_TEST:
    case GL_TEXTURE_1D:
    case GL_TEXTURE_2D:
    case GL_TEXTURE_GEN_Q:
    case GL_TEXTURE_GEN_R:
    case GL_TEXTURE_GEN_S:
    case GL_TEXTURE_GEN_T: return true;
    default: return false;
  }
}

// Factors both sides of glBlendFunc take; GL_SRC_ALPHA_SATURATE is a source only.
bool IsBlendFactor(GLenum factor) {
  switch (factor) {
    case GL_ZERO:
    case GL_ONE:
    case GL_SRC_COLOR:
    case GL_ONE_MINUS_SRC_COLOR:
    case GL_DST_COLOR:
    case GL_ONE_MINUS_DST_COLOR:
    case GL_SRC_ALPHA:
    case GL_ONE_MINUS_SRC_ALPHA:
    case GL_DST_ALPHA:
    case GL_ONE_MINUS_DST_ALPHA: return true;
    default: return false;
  }
}

// A parameter glTexParameterf takes, with a value it accepts for it.
bool IsTextureParameter(GLenum pname, GLfloat param) {
  if (pname == GL_TEXTURE_PRIORITY) return true;     // clamped to 0..1, never an error
  // Written as a negated range so that NaN, which fails every comparison, is rejected here as
  // well.
  if (!(param >= 0 && param < 65536)) return false;  // no enum there; keeps the cast defined
  const auto value = static_cast<GLenum>(param);
  // Turns away fractions: 9729 (GL_LINEAR) survives the round trip, while 9729.5 becomes 9729 and
  // no longer equals param.
  if (static_cast<GLfloat>(value) != param) return false;
  switch (pname) {
    case GL_TEXTURE_MAG_FILTER: return value == GL_NEAREST || value == GL_LINEAR;
    case GL_TEXTURE_MIN_FILTER:
      return value == GL_NEAREST || value == GL_LINEAR || value == GL_NEAREST_MIPMAP_NEAREST ||
             value == GL_LINEAR_MIPMAP_NEAREST || value == GL_NEAREST_MIPMAP_LINEAR ||
             value == GL_LINEAR_MIPMAP_LINEAR;
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T: return value == GL_CLAMP || value == GL_REPEAT;
    default: return false;
  }
}

bool IsPixelFormat(GLenum format) {
  switch (format) {
    case GL_COLOR_INDEX:
    case GL_RED:
    case GL_GREEN:
    case GL_BLUE:
    case GL_ALPHA:
    case GL_RGB:
    case GL_RGBA:
    case GL_LUMINANCE:
    case GL_LUMINANCE_ALPHA: return true;
    default: return false;
  }
}

bool IsPixelType(GLenum type) {
  switch (type) {
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
    case GL_BITMAP:
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
    case GL_UNSIGNED_INT:
    case GL_INT:
    case GL_FLOAT: return true;
    default: return false;
  }
}

// 1 to 4 components, or one of the common named formats.
bool IsInternalFormat(GLint format) {
  switch (format) {
    case 1:
    case 2:
    case 3:
    case 4:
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

// A power of two has a single bit set, so clearing the lowest one leaves zero: 64 & 63 is 0, but
// 100 & 99 is 96. The n > 0 test is needed because 0 would pass the bit test.
bool IsPowerOfTwo(GLsizei n) { return n > 0 && (n & (n - 1)) == 0; }

void Append(std::vector<double>& args, const GLfloat* values, int count) {
  for (int i = 0; i < count; ++i) args.push_back(values[i]);
}

}  // namespace

// Returns the live list, not a copy. It grows with each later call, which may move its elements,
// and Reset empties it; use CallsNamed for copies that outlast both.
const std::vector<Call>& Calls() { return S().calls; }

void Reset() { S() = State{}; }

// Skips the glBegin/glEnd check, since the call is not GL's: it never raises an error, even while
// a glBegin is open.
void Record(std::string name, std::vector<double> args) {
  S().calls.push_back(Call{std::move(name), std::move(args), {}});
}

std::string Dump(std::size_t max_calls) {
  const auto& calls = S().calls;
  std::string out;
  char number[32];
  for (std::size_t i = 0; i < calls.size() && i < max_calls; ++i) {
    out += calls[i].name + "(";
    for (std::size_t a = 0; a < calls[i].args.size(); ++a) {
      // Nine significant digits tell any two floats apart. The longest result, a separator, sign,
      // nine digits, point and three-digit exponent, takes 18 characters, so 32 bytes are enough.
      std::snprintf(number, sizeof number, "%s%.9g", a ? ", " : "", calls[i].args[a]);
      out += number;
    }
    out += ")";
    if (!calls[i].data.empty()) out += " [" + std::to_string(calls[i].data.size()) + " bytes]";
    out += "\n";
  }
  // With 205 calls and a limit of 200 the last line reads "... 5 more calls", so a cut trace is
  // not mistaken for a whole one.
  if (calls.size() > max_calls) out += "... " + std::to_string(calls.size() - max_calls) + " more calls\n";
  return out;
}

std::array<double, 16> CurrentMatrix(GLenum mode) {
  auto* stack = Stack(mode);
  return stack ? stack->back() : kIdentity;
}

GLenum CurrentMatrixMode() { return S().mode; }

// Gives 0 for a mode without a stack, a depth that no real stack can have.
int StackDepth(GLenum mode) {
  auto* stack = Stack(mode);
  return stack ? static_cast<int>(stack->size()) : 0;
}

std::vector<Call> CallsNamed(const std::string& name) {
  std::vector<Call> out;
  for (const auto& call : S().calls)
    if (call.name == name) out.push_back(call);
  return out;
}

}  // namespace gltrace

using gltrace::Add;
using gltrace::AddAttribute;
using gltrace::Fail;
using gltrace::S;

extern "C" {

// A nested glBegin stops at Add, which raises the error and leaves the first one open. As
// inside_begin is a flag and not a count, a single glEnd closes the pair.
void glBegin(GLenum mode) {
  if (!Add("glBegin", {double(mode)})) return;
  // The primitives are numbered from 0 (GL_POINTS) up to GL_POLYGON, so one comparison covers
  // them.
  if (mode > GL_POLYGON) {
    Fail(GL_INVALID_ENUM);
    return;
  }
  S().inside_begin = true;
}

// Records itself directly instead of through Add, which would report an error for the one call
// that has to come inside glBegin. A stray glEnd is recorded too, along with its error.
void glEnd(void) {
  if (!S().inside_begin) Fail(GL_INVALID_OPERATION);
  S().inside_begin = false;
  S().calls.push_back(gltrace::Call{"glEnd", {}, {}});
}

// These calls are only recorded: no current colour, normal or vertex is modelled, so a test reads
// their values from the trace. They raise no error outside glBegin either.
void glVertex2f(GLfloat x, GLfloat y) { AddAttribute("glVertex2f", {x, y}); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { AddAttribute("glVertex3f", {x, y, z}); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { AddAttribute("glColor3f", {r, g, b}); }
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { AddAttribute("glColor4f", {r, g, b, a}); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { AddAttribute("glNormal3f", {x, y, z}); }
void glTexCoord2f(GLfloat s, GLfloat t) { AddAttribute("glTexCoord2f", {s, t}); }

void glClear(GLbitfield mask) {
  constexpr GLbitfield kBuffers =
      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  // Any bit outside the four buffers is an error, even when combined with valid ones.
  if (Add("glClear", {double(mask)}) && (mask & ~kBuffers)) Fail(GL_INVALID_VALUE);
}
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) { Add("glClearColor", {r, g, b, a}); }
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  if (!Add("glViewport", {double(x), double(y), double(width), double(height)})) return;
  if (width < 0 || height < 0) Fail(GL_INVALID_VALUE);
}
void glLineWidth(GLfloat width) {
  if (!Add("glLineWidth", {width})) return;
  if (width <= 0) Fail(GL_INVALID_VALUE);
}

void glMatrixMode(GLenum mode) {
  if (!Add("glMatrixMode", {double(mode)})) return;
  // A rejected mode leaves the earlier one current, so later matrix calls still act on a real
  // stack.
  if (gltrace::Stack(mode)) {
    S().mode = mode;
  } else {
    Fail(GL_INVALID_ENUM);
  }
}

void glLoadIdentity(void) {
  if (!Add("glLoadIdentity", {})) return;
  gltrace::Stack(S().mode)->back() = gltrace::kIdentity;
}

// Copies the top matrix, so transforms after the push build on the current one and glPopMatrix
// brings back the saved one. On overflow the stack is left as it was.
void glPushMatrix(void) {
  if (!Add("glPushMatrix", {})) return;
  auto& stack = *gltrace::Stack(S().mode);
  if (stack.size() >= gltrace::MaxDepth(S().mode)) {
    Fail(GL_STACK_OVERFLOW);
  } else {
    stack.push_back(stack.back());
  }
}

void glPopMatrix(void) {
  if (!Add("glPopMatrix", {})) return;
  auto& stack = *gltrace::Stack(S().mode);
  // The last matrix cannot be popped. Besides matching GL, this keeps back() valid for every other
  // matrix call.
  if (stack.size() <= 1) {
    Fail(GL_STACK_UNDERFLOW);
  } else {
    stack.pop_back();
  }
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  if (!Add("glRotatef", {angle, x, y, z})) return;
  // Worked out in double, so the model adds no float rounding of its own to the arguments and
  // tests can compare with tight tolerances.
  double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
  if (length == 0) return;  // no axis: GL leaves the matrix as it is
  double ax = x / length, ay = y / length, az = z / length;
  double radians = angle * M_PI / 180.0;
  // The usual axis-angle matrix, with the angle converted from degrees. For 90 about +z, c is
  // about 0 and s and t about 1, so the rows start 0, -1, 0 and 1, 0, 0, and the point (1, 0, 0)
  // turns to (0, 1, 0).
  double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
  gltrace::MultiplyCurrent(gltrace::FromRows(
      {ax * ax * t + c, ax * ay * t - az * s, ax * az * t + ay * s, 0, ay * ax * t + az * s, ay * ay * t + c,
       ay * az * t - ax * s, 0, az * ax * t - ay * s, az * ay * t + ax * s, az * az * t + c, 0, 0, 0, 0, 1}));
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  if (!Add("glTranslatef", {x, y, z})) return;
  gltrace::MultiplyCurrent(gltrace::FromRows({1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1}));
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
  if (!Add("glScalef", {x, y, z})) return;
  gltrace::MultiplyCurrent(gltrace::FromRows({x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}));
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val) {
  if (!Add("glOrtho", {left, right, bottom, top, near_val, far_val})) return;
  // An empty range on any axis would divide by zero below. Reversed ranges are accepted and simply
  // flip that axis.
  if (left == right || bottom == top || near_val == far_val) {
    Fail(GL_INVALID_VALUE);
    return;
  }
  // Maps the box to -1..1 on each axis, with z negated because the eye looks down -z. With near
  // -999 and far 999, d is 1998 and z = -999 becomes -2 / 1998 * -999 = 1.
  double w = right - left, h = top - bottom, d = far_val - near_val;
  gltrace::MultiplyCurrent(gltrace::FromRows({2 / w, 0, 0, -(right + left) / w, 0, 2 / h, 0, -(top + bottom) / h,
                                              0, 0, -2 / d, -(far_val + near_val) / d, 0, 0, 0, 1}));
}

void glEnable(GLenum cap) {
  if (Add("glEnable", {double(cap)}) && !gltrace::IsCapability(cap)) Fail(GL_INVALID_ENUM);
}
void glDisable(GLenum cap) {
  if (Add("glDisable", {double(cap)}) && !gltrace::IsCapability(cap)) Fail(GL_INVALID_ENUM);
}

void glLightfv(GLenum light, GLenum pname, const GLfloat* params) {
  // The pointed-to values are copied during the call, so the caller may reuse its array. An
  // unknown pname has count 0: params is not read, and the trace shows just the light and the
  // pname.
  std::vector<double> args{double(light), double(pname)};
  int count = gltrace::LightValueCount(pname);
  gltrace::Append(args, params, count);
  if (!Add("glLightfv", std::move(args))) return;
  if (count == 0 || light < GL_LIGHT0 || light > GL_LIGHT7) Fail(GL_INVALID_ENUM);
}

void glLightModelfv(GLenum pname, const GLfloat* params) {
  std::vector<double> args{double(pname)};
  int count = gltrace::LightModelValueCount(pname);
  gltrace::Append(args, params, count);
  if (!Add("glLightModelfv", std::move(args))) return;
  if (count == 0) Fail(GL_INVALID_ENUM);
}

// Goes through AddAttribute because GL allows material changes between glBegin and glEnd. The
// scalar form takes shininess alone, within 0 to 128; other properties need glMaterialfv.
void glMaterialf(GLenum face, GLenum pname, GLfloat param) {
  AddAttribute("glMaterialf", {double(face), double(pname), param});
  if (!gltrace::IsFace(face) || pname != GL_SHININESS) Fail(GL_INVALID_ENUM);
  if (pname == GL_SHININESS && (param < 0 || param > 128)) Fail(GL_INVALID_VALUE);
}

void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
  std::vector<double> args{double(face), double(pname)};
  int count = gltrace::MaterialValueCount(pname);
  gltrace::Append(args, params, count);
  AddAttribute("glMaterialfv", std::move(args));
  if (!gltrace::IsFace(face) || count == 0) Fail(GL_INVALID_ENUM);
}

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels) {
  if (!Add("glTexImage2D", {double(target), double(level), double(internalFormat), double(width), double(height),
                            double(border), double(format), double(type)}))
    return;
  // Enums are checked before sizes, so a call wrong in both ways reports GL_INVALID_ENUM.
  if (target != GL_TEXTURE_2D || !gltrace::IsPixelFormat(format) || !gltrace::IsPixelType(type)) {
    Fail(GL_INVALID_ENUM);
    return;
  }
  // OpenGL 1.1 takes sizes of a power of two plus the border on each side only.
  if (level < 0 || (border != 0 && border != 1) || !gltrace::IsInternalFormat(internalFormat) ||
      !gltrace::IsPowerOfTwo(width - 2 * border) || !gltrace::IsPowerOfTwo(height - 2 * border)) {
    Fail(GL_INVALID_VALUE);
    return;
  }
  // Other formats and a null pointer, which GL accepts as a texture without contents, leave data
  // empty without an error.
  if (pixels && format == GL_RGBA && type == GL_UNSIGNED_BYTE) {
    const auto* bytes = static_cast<const std::uint8_t*>(pixels);
    // Add has just pushed this call, so back() is its record. A 2 x 4 image copies 2 * 4 * 4 = 32
    // bytes; width and height already include any border.
    S().calls.back().data.assign(bytes, bytes + std::size_t(width) * std::size_t(height) * 4);
  }
}

void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
  if (!Add("glTexParameterf", {double(target), double(pname), param})) return;
  if (target != GL_TEXTURE_1D && target != GL_TEXTURE_2D) {
    Fail(GL_INVALID_ENUM);
    return;
  }
  if (!gltrace::IsTextureParameter(pname, param)) Fail(GL_INVALID_ENUM);
}

void glBlendFunc(GLenum sfactor, GLenum dfactor) {
  if (!Add("glBlendFunc", {double(sfactor), double(dfactor)})) return;
  // GL_SRC_ALPHA_SATURATE is let through here and not in IsBlendFactor, which also judges the
  // destination.
  const bool source_ok = gltrace::IsBlendFactor(sfactor) || sfactor == GL_SRC_ALPHA_SATURATE;
  if (!source_ok || !gltrace::IsBlendFactor(dfactor)) Fail(GL_INVALID_ENUM);
}

void glCullFace(GLenum mode) {
  if (!Add("glCullFace", {double(mode)})) return;
  if (!gltrace::IsFace(mode)) Fail(GL_INVALID_ENUM);
}

GLenum glGetError(void) {
  // Asking inside glBegin/glEnd is itself the error, and the one reported.
  if (S().inside_begin) return GL_INVALID_OPERATION;
  // Reading clears the one stored error. The early return above does not, so an error raised
  // inside glBegin is still there to read after glEnd.
  GLenum error = S().error;
  S().error = GL_NO_ERROR;
  return error;
}

void glFinish(void) { Add("glFinish", {}); }
void glFlush(void) { Add("glFlush", {}); }

// Shows in the trace as one call: the rotation and translation it stands for go straight to
// MultiplyCurrent and not through glTranslatef, so they add no entries.
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY, GLdouble centerZ,
               GLdouble upX, GLdouble upY, GLdouble upZ) {
  if (!Add("gluLookAt", {eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ})) return;
  double f[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
  double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  if (fl == 0) return;  // eye on the centre: no direction to look in
  for (double& v : f) v /= fl;
  // side = forward x up, then up again = side x forward, as GLU builds it.
  double s[3] = {f[1] * upZ - f[2] * upY, f[2] * upX - f[0] * upZ, f[0] * upY - f[1] * upX};
  double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  if (sl == 0) return;  // up along the view direction
  for (double& v : s) v /= sl;
  // Needs no normalising: s and f are perpendicular unit vectors, so their cross product has
  // length 1 already.
  double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
  gltrace::MultiplyCurrent(
      gltrace::FromRows({s[0], s[1], s[2], 0, u[0], u[1], u[2], 0, -f[0], -f[1], -f[2], 0, 0, 0, 0, 1}));
  // Multiplied second, so it acts first on a point: the eye moves to the origin, and then the rows
  // above turn the view direction onto -z.
  gltrace::MultiplyCurrent(gltrace::FromRows({1, 0, 0, -eyeX, 0, 1, 0, -eyeY, 0, 0, 1, -eyeZ, 0, 0, 0, 1}));
}

}  // extern "C"

#ifdef _WIN32
// Names every entry point defined above, in the same order, so the two lists can be compared when
// a call is added.
KESTOVA_IMPORT_POINTER(glBegin)
KESTOVA_IMPORT_POINTER(glEnd)
KESTOVA_IMPORT_POINTER(glVertex2f)
KESTOVA_IMPORT_POINTER(glVertex3f)
KESTOVA_IMPORT_POINTER(glColor3f)
KESTOVA_IMPORT_POINTER(glColor4f)
KESTOVA_IMPORT_POINTER(glNormal3f)
KESTOVA_IMPORT_POINTER(glTexCoord2f)
KESTOVA_IMPORT_POINTER(glClear)
KESTOVA_IMPORT_POINTER(glClearColor)
KESTOVA_IMPORT_POINTER(glViewport)
KESTOVA_IMPORT_POINTER(glLineWidth)
KESTOVA_IMPORT_POINTER(glMatrixMode)
KESTOVA_IMPORT_POINTER(glLoadIdentity)
KESTOVA_IMPORT_POINTER(glPushMatrix)
KESTOVA_IMPORT_POINTER(glPopMatrix)
KESTOVA_IMPORT_POINTER(glRotatef)
KESTOVA_IMPORT_POINTER(glTranslatef)
KESTOVA_IMPORT_POINTER(glScalef)
KESTOVA_IMPORT_POINTER(glOrtho)
KESTOVA_IMPORT_POINTER(glEnable)
KESTOVA_IMPORT_POINTER(glDisable)
KESTOVA_IMPORT_POINTER(glLightfv)
KESTOVA_IMPORT_POINTER(glLightModelfv)
KESTOVA_IMPORT_POINTER(glMaterialf)
KESTOVA_IMPORT_POINTER(glMaterialfv)
KESTOVA_IMPORT_POINTER(glTexImage2D)
KESTOVA_IMPORT_POINTER(glTexParameterf)
KESTOVA_IMPORT_POINTER(glBlendFunc)
KESTOVA_IMPORT_POINTER(glCullFace)
KESTOVA_IMPORT_POINTER(glGetError)
KESTOVA_IMPORT_POINTER(glFinish)
KESTOVA_IMPORT_POINTER(glFlush)
KESTOVA_IMPORT_POINTER(gluLookAt)
#endif
