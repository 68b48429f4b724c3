// The OpenGL 1.1 the scenes call, as a small fixed-function layer over WebGL 1.
//
// Vertices are transformed and lit here, per vertex, as GL 1.1 specifies, and go to
// WebGL already in clip coordinates with their colour and texture coordinates; one
// shader interpolates them and modulates by the texture. Triangles wait in one batch
// until WebGL's own state is about to change or the frame is presented: kestova3's
// spheres are hundreds of strips, and one WebGL draw a strip costs more than the
// lighting. Quads, quad strips and fans
// become triangles with their winding kept, so culling works as on the desktop; wide
// lines become the rectangles GL 1.1 rasterises them as. WebGL 1 cannot keep a
// varying from interpolating, so flat shading gives every vertex of a triangle the
// colour of its primitive's provoking vertex. The WebGL calls underneath
// are emscripten's own bindings under their emscripten_ names, since ours take the
// plain GL names.
#include "platform/web/web_context.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// The WebGL 1 calls this layer makes, as emscripten's library binds them.
extern "C" {
// These have C linkage, so the names carry no parameter types and each prototype must be kept in
// step with emscripten's by hand.
void emscripten_glClear(GLbitfield mask);
void emscripten_glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void emscripten_glEnable(GLenum cap);
void emscripten_glDisable(GLenum cap);
void emscripten_glViewport(GLint x, GLint y, GLsizei w, GLsizei h);
void emscripten_glBlendFunc(GLenum s, GLenum d);
void emscripten_glCullFace(GLenum mode);
void emscripten_glFrontFace(GLenum mode);
void emscripten_glDepthFunc(GLenum func);
GLuint emscripten_glCreateShader(GLenum type);
void emscripten_glShaderSource(GLuint shader, GLsizei count, const char* const* text, const GLint* length);
void emscripten_glCompileShader(GLuint shader);
GLuint emscripten_glCreateProgram();
void emscripten_glAttachShader(GLuint program, GLuint shader);
void emscripten_glBindAttribLocation(GLuint program, GLuint index, const char* name);
void emscripten_glLinkProgram(GLuint program);
void emscripten_glUseProgram(GLuint program);
void emscripten_glDeleteProgram(GLuint program);
void emscripten_glDeleteShader(GLuint shader);
GLint emscripten_glGetUniformLocation(GLuint program, const char* name);
void emscripten_glUniform1i(GLint location, GLint value);
void emscripten_glGenBuffers(GLsizei n, GLuint* buffers);
void emscripten_glDeleteBuffers(GLsizei n, const GLuint* buffers);
void emscripten_glBindBuffer(GLenum target, GLuint buffer);
void emscripten_glBufferData(GLenum target, long size, const void* data, GLenum usage);
void emscripten_glEnableVertexAttribArray(GLuint index);
void emscripten_glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                      const void* offset);
void emscripten_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void emscripten_glGenTextures(GLsizei n, GLuint* textures);
void emscripten_glDeleteTextures(GLsizei n, const GLuint* textures);
void emscripten_glBindTexture(GLenum target, GLuint texture);
void emscripten_glTexParameteri(GLenum target, GLenum pname, GLint param);
void emscripten_glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                             GLenum format, GLenum type, const void* pixels);
void emscripten_glPixelStorei(GLenum pname, GLint param);
}

namespace {

// WebGL values that came after GL 1.1, whose header need not define them.
constexpr GLenum ARRAY_BUFFER = 0x8892;
constexpr GLenum STREAM_DRAW = 0x88E0;
constexpr GLenum VERTEX_SHADER = 0x8B31;
constexpr GLenum FRAGMENT_SHADER = 0x8B30;
constexpr GLenum CLAMP_TO_EDGE_ = 0x812F;
constexpr int LIGHTS = 8;
// PROJECTION_DEPTH bounds the texture stack as well; see glPushMatrix.
constexpr int MODELVIEW_DEPTH = 32, PROJECTION_DEPTH = 4;

using Vec4 = std::array<float, 4>;
using Mat4 = std::array<float, 16>;  // column-major, as GL keeps it

constexpr Mat4 IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Gives a * b, so the result applies b to a vertex first and a second. The element at a row and
// column sits at column * 4 + row.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      r[col * 4 + row] = sum;
    }
  return r;
}

// The last column is scaled by v[3], so a direction with w = 0 is rotated and scaled but not
// translated.
Vec4 Transform(const Mat4& m, const Vec4& v) {
  Vec4 r{};
  for (int row = 0; row < 4; ++row)
    r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
  return r;
}

// The defaults are those GL 1.1 gives lights 1 to 7. Light 0 differs, and webgl::Start sets its
// white diffuse and specular.
struct Light {
  bool enabled = false;
  Vec4 ambient{0, 0, 0, 1}, diffuse{0, 0, 0, 1}, specular{0, 0, 0, 1};
  Vec4 position{0, 0, 1, 0};  // in eye coordinates, as it was given
};

struct Material {
  Vec4 ambient{0.2f, 0.2f, 0.2f, 1}, diffuse{0.8f, 0.8f, 0.8f, 1}, specular{0, 0, 0, 1}, emission{0, 0, 0, 1};
  float shininess = 0;
};

// Uploaded to WebGL byte for byte: ten floats, 40 bytes, with clip at 0, color at 16 and s, t at
// 32. Draw describes this layout by offset, so a change of type or number of components must be
// made there too.
struct Vertex {
  Vec4 clip;
  Vec4 color;
  float s, t;
};

struct State {
  GLenum matrix_mode = GL_MODELVIEW;
  std::vector<Mat4> modelview{IDENTITY}, projection{IDENTITY}, texture{IDENTITY};
  bool lighting = false, normalize = false, texturing = false;
  std::array<Light, LIGHTS> lights;
  Vec4 model_ambient{0.2f, 0.2f, 0.2f, 1};
  Material front, back;
  Vec4 color{1, 1, 1, 1};
  std::array<float, 3> normal{0, 0, 1};
  float s = 0, t = 0;
  float line_width = 1;
  GLenum shade_model = GL_SMOOTH;
  // All zero until glViewport is called, which is why WideLine raises the sizes it divides by to
  // at least 1.
  GLint viewport[4] = {0, 0, 0, 0};
  // Inside glBegin/glEnd.
  bool inside = false;
  GLenum mode = 0;
  std::vector<Vertex> begun;
  std::vector<Vertex> batch;  // triangles not yet drawn, all under the same WebGL state
  // Texture 0, the default object, and whether it has an image.
  GLuint texture0 = 0;
  bool texture_loaded = false;
  GLuint program = 0, buffer = 0;
  GLint textured_uniform = -1;
  GLenum error = GL_NO_ERROR;
};

State g;

// Keeps the first error until glGetError clears it; later ones are dropped, as GL's single error
// flag does.
void SetError(GLenum error) {
  if (g.error == GL_NO_ERROR) g.error = error;
}

std::vector<Mat4>& Stack() {
  if (g.matrix_mode == GL_PROJECTION) return g.projection;
  if (g.matrix_mode == GL_TEXTURE) return g.texture;
  return g.modelview;
}
Mat4& Top() { return Stack().back(); }
// The new matrix goes on the right, so the transformation given last is the first to act on a
// vertex.
void MultiplyTop(const Mat4& m) { Top() = Multiply(Top(), m); }

// Vertices arrive already in clip coordinates, so the shader only passes them on and WebGL does
// the clipping and the perspective division.
const char* const VERTEX_SOURCE = R"(
attribute vec4 position;
attribute vec4 color;
attribute vec2 texcoord;
varying vec4 v_color;
varying vec2 v_texcoord;
void main() {
  gl_Position = position;
  v_color = color;
  v_texcoord = texcoord;
})";

const char* const FRAGMENT_SOURCE = R"(
precision highp float;
uniform sampler2D image;
uniform bool textured;
varying vec4 v_color;
varying vec2 v_texcoord;
void main() {
  gl_FragColor = textured ? v_color * texture2D(image, v_texcoord) : v_color;
})";

GLuint Compile(GLenum type, const char* source) {
  const GLuint shader = emscripten_glCreateShader(type);
  emscripten_glShaderSource(shader, 1, &source, nullptr);
  emscripten_glCompileShader(shader);
  return shader;
}

// The colour GL 1.1 computes for a vertex with lighting on: one-sided, an infinite
// viewer, no colour material; each component clamped to [0, 1].
Vec4 Lit(const std::array<float, 3>& n) {
  const Material& m = g.front;
  Vec4 c{};
  // The light that does not depend on any lamp: emission plus the scene's ambient, present even
  // when no light is enabled.
  for (int i = 0; i < 3; ++i) c[i] = m.emission[i] + m.ambient[i] * g.model_ambient[i];
  for (const Light& light : g.lights) {
    if (!light.enabled) continue;
    // The direction to the light; every scene's light is directional (w = 0), and a
    // positional one is taken as if it were, without attenuation.
    std::array<float, 3> l{light.position[0], light.position[1], light.position[2]};
    const float ll = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    if (ll > 0)
      for (float& x : l) x /= ll;
    // Left unclamped for the moment, since its sign decides below whether there is a highlight at
    // all.
    const float n_dot_l = n[0] * l[0] + n[1] * l[1] + n[2] * l[2];
    // The half vector between the light and a viewer infinitely far along +z, which is why only z
    // gains 1. A light straight from behind, (0, 0, -1), makes it zero, and the length test then
    // avoids dividing by 0.
    std::array<float, 3> h{l[0], l[1], l[2] + 1};
    const float hl = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    if (hl > 0)
      for (float& x : h) x /= hl;
    const float n_dot_h = std::max(0.0f, n[0] * h[0] + n[1] * h[1] + n[2] * h[2]);
    const float diffuse = std::max(0.0f, n_dot_l);
    // A surface turned away from the light gets no highlight. The test matters most at shininess
    // 0, where pow gives 1 even for a zero n_dot_h.
    const float specular = n_dot_l > 0 ? std::pow(n_dot_h, m.shininess) : 0.0f;
    for (int i = 0; i < 3; ++i)
      c[i] += m.ambient[i] * light.ambient[i] + diffuse * m.diffuse[i] * light.diffuse[i] +
              specular * m.specular[i] * light.specular[i];
  }
  // Alpha comes from the material's diffuse alone; lights do not add to it.
  c[3] = m.diffuse[3];
  // Clamped only after all lights are summed, so several dim lights can add up to full brightness
  // before the limit applies.
  for (float& x : c) x = std::clamp(x, 0.0f, 1.0f);
  return c;
}

// The normal in eye coordinates: by the inverse transpose of the modelview's upper
// 3 x 3, normalised when GL_NORMALIZE is on.
std::array<float, 3> EyeNormal() {
  const Mat4& m = g.modelview.back();
  const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], gg = m[2], h = m[6], i = m[10];
  const float det = a * (e * i - f * h) - b * (d * i - f * gg) + c * (d * h - e * gg);
  // A singular matrix has no inverse. Using 0 gives a zero normal, which the length test below
  // leaves as it is, instead of infinities.
  const float inv = det != 0 ? 1 / det : 0;
  // Rows of the inverse are the columns of the cofactor matrix; its transpose times n.
  const float n0 = g.normal[0], n1 = g.normal[1], n2 = g.normal[2];
  std::array<float, 3> r{
      ((e * i - f * h) * n0 + (f * gg - d * i) * n1 + (d * h - e * gg) * n2) * inv,
      ((c * h - b * i) * n0 + (a * i - c * gg) * n1 + (b * gg - a * h) * n2) * inv,
      ((b * f - c * e) * n0 + (c * d - a * f) * n1 + (a * e - b * d) * n2) * inv,
  };
  if (g.normalize) {
    // A modelview that scales by 2 makes the transformed normal half as long, which would dim the
    // diffuse term. Dividing by the length undoes that.
    const float len = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    if (len > 0)
      for (float& x : r) x /= len;
  }
  return r;
}

void Draw(const std::vector<Vertex>& triangles) {
  // Without a program, before webgl::Start or after webgl::Stop, nothing can be drawn. Flush still
  // empties the batch in that case.
  if (triangles.empty() || g.program == 0) return;
  emscripten_glBindBuffer(ARRAY_BUFFER, g.buffer);
  emscripten_glBufferData(ARRAY_BUFFER, static_cast<long>(triangles.size() * sizeof(Vertex)), triangles.data(),
                          STREAM_DRAW);
  const GLsizei stride = sizeof(Vertex);
  // Slots 0, 1 and 2 are the ones webgl::Start binds to position, color and texcoord and enables.
  // The offsets are read against the buffer bound just above, so the binding has to come first.
  emscripten_glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<void*>(offsetof(Vertex, clip)));
  emscripten_glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<void*>(offsetof(Vertex, color)));
  emscripten_glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, s)));
  // Texturing needs an image as well as the switch. GL 1.1 draws as if untextured when the texture
  // is incomplete, whereas WebGL would sample black.
  emscripten_glUniform1i(g.textured_uniform, g.texturing && g.texture_loaded ? 1 : 0);
  emscripten_glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
}

// Draws the batch with the WebGL state as it stands; before anything changes it.
void Flush() {
  Draw(g.batch);
  // Clearing keeps the vector's storage, so later batches can reuse it.
  g.batch.clear();
}

// A line of GL 1.1's width w: the rectangle w pixels across its minor axis,
// centred on the segment; x-major lines widen in y, y-major ones in x.
void WideLine(const Vertex& a, const Vertex& b, std::vector<Vertex>& out) {
  const float vw = static_cast<float>(std::max(1, g.viewport[2])),
              vh = static_cast<float>(std::max(1, g.viewport[3]));
  if (a.clip[3] <= 0 || b.clip[3] <= 0) return;  // behind the eye: no scene draws lines there
  // Both ends in pixels from the viewport's centre, after the perspective division. They serve
  // only to find the major axis; the corners are built from the clip coordinates.
  const float ax = a.clip[0] / a.clip[3] * vw / 2, ay = a.clip[1] / a.clip[3] * vh / 2;
  const float bx = b.clip[0] / b.clip[3] * vw / 2, by = b.clip[1] / b.clip[3] * vh / 2;
  // The width is rounded to whole pixels and is at least 1: 2.6 becomes 3, and 0.3 becomes 1.
  const float width = std::max(1.0f, std::round(g.line_width));
  const bool x_major = std::fabs(bx - ax) >= std::fabs(by - ay);
  const float half = width / 2;
  auto shifted = [&](const Vertex& v, float side) {
    Vertex r = v;
    if (x_major) {
      // Turns pixels back into clip units: the viewport's height spans 2 units, and multiplying by
      // w cancels the later division. A width of 3 in a viewport 300 high, with w = 1, shifts each
      // side by 1.5 * 2 / 300 = 0.01.
      r.clip[1] += side * half * 2 / vh * v.clip[3];
    } else {
      r.clip[0] += side * half * 2 / vw * v.clip[3];
    }
    return r;
  };
  const Vertex a0 = shifted(a, -1), a1 = shifted(a, 1), b0 = shifted(b, -1), b1 = shifted(b, 1);
  // Two triangles sharing the diagonal from a0 to b1. Copied corners keep their end's colour and
  // texture coordinates, so both still blend along the line.
  out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
}

void Emit(const Vertex& v) { g.begun.push_back(v); }

}  // namespace

namespace webgl {

void Start() {
  // Resets to GL's initial values before anything is created. Objects from an earlier start must
  // already have been released by Stop, since their names are lost here.
  g = State{};
  const GLuint vs = Compile(VERTEX_SHADER, VERTEX_SOURCE), fs = Compile(FRAGMENT_SHADER, FRAGMENT_SOURCE);
  g.program = emscripten_glCreateProgram();
  emscripten_glAttachShader(g.program, vs);
  emscripten_glAttachShader(g.program, fs);
  // Attribute locations take effect at link time, so they are bound before glLinkProgram.
  emscripten_glBindAttribLocation(g.program, 0, "position");
  emscripten_glBindAttribLocation(g.program, 1, "color");
  emscripten_glBindAttribLocation(g.program, 2, "texcoord");
  emscripten_glLinkProgram(g.program);
  // Shaders attached to a program live until it is deleted, so dropping these names now leaves
  // nothing extra for Stop to release.
  emscripten_glDeleteShader(vs);
  emscripten_glDeleteShader(fs);
  // glUniform1i acts on the program in use, so this comes before the sampler is set to texture
  // unit 0.
  emscripten_glUseProgram(g.program);
  g.textured_uniform = emscripten_glGetUniformLocation(g.program, "textured");
  emscripten_glUniform1i(emscripten_glGetUniformLocation(g.program, "image"), 0);
  emscripten_glGenBuffers(1, &g.buffer);
  for (GLuint i = 0; i < 3; ++i) emscripten_glEnableVertexAttribArray(i);
  // GL 1.1 has a texture object 0 that is always there; WebGL has none.
  emscripten_glGenTextures(1, &g.texture0);
  emscripten_glBindTexture(GL_TEXTURE_2D, g.texture0);
  emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  g.lights[0].diffuse = {1, 1, 1, 1};
  g.lights[0].specular = {1, 1, 1, 1};
}

// The leading :: is needed: plain Flush here would name this very function and recurse without
// end.
void Flush() { ::Flush(); }

void Stop() {
  // Triangles still waiting are dropped, not drawn. The names are deleted before the state holding
  // them is reset, and the tests for 0 let Stop run when nothing was started.
  g.batch.clear();
  if (g.program != 0) emscripten_glDeleteProgram(g.program);
  if (g.buffer != 0) emscripten_glDeleteBuffers(1, &g.buffer);
  if (g.texture0 != 0) emscripten_glDeleteTextures(1, &g.texture0);
  g = State{};
}

}  // namespace webgl

extern "C" {

// --- state that WebGL keeps itself -------------------------------------------------

void glClear(GLbitfield mask) {
  Flush();
  emscripten_glClear(mask & (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}
void glClearColor(GLclampf r, GLclampf gr, GLclampf b, GLclampf a) { emscripten_glClearColor(r, gr, b, a); }
void glBlendFunc(GLenum s, GLenum d) {
  Flush();
  emscripten_glBlendFunc(s, d);
}
void glCullFace(GLenum mode) {
  Flush();
  emscripten_glCullFace(mode);
}
void glFrontFace(GLenum mode) {
  Flush();
  emscripten_glFrontFace(mode);
}
void glDepthFunc(GLenum func) {
  Flush();
  emscripten_glDepthFunc(func);
}
void glLineWidth(GLfloat width) {
  if (width <= 0) return SetError(GL_INVALID_VALUE);
  g.line_width = width;
}
// Taken at glEnd, when the primitive becomes triangles; so it may not change inside one.
void glShadeModel(GLenum mode) {
  if (mode != GL_FLAT && mode != GL_SMOOTH) return SetError(GL_INVALID_ENUM);
  if (g.inside) return SetError(GL_INVALID_OPERATION);
  g.shade_model = mode;
}

void glViewport(GLint x, GLint y, GLsizei w, GLsizei h) {
  if (w < 0 || h < 0) return SetError(GL_INVALID_VALUE);
  // The batch holds clip coordinates, which WebGL maps to pixels at draw time, so waiting
  // triangles must be drawn under the old viewport.
  Flush();
  g.viewport[0] = x;
  g.viewport[1] = y;
  g.viewport[2] = w;
  g.viewport[3] = h;
  emscripten_glViewport(x, y, w, h);
}

void SetCapability(GLenum cap, bool on) {
  switch (cap) {
    case GL_DEPTH_TEST:
    case GL_CULL_FACE:
    case GL_BLEND: on ? emscripten_glEnable(cap) : emscripten_glDisable(cap); break;
    // This and the next switch are read as each vertex is computed, so vertices already stored
    // keep the colour they were given.
    case GL_LIGHTING: g.lighting = on; break;
    case GL_NORMALIZE: g.normalize = on; break;
    case GL_TEXTURE_2D: g.texturing = on; break;
    default:
      // The light names are consecutive, so GL_LIGHT0 + 3 selects lights[3].
      if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + LIGHTS) {
        g.lights[cap - GL_LIGHT0].enabled = on;
      } else {
        SetError(GL_INVALID_ENUM);
      }
  }
}
void glEnable(GLenum cap) { SetCapability(cap, true); }
void glDisable(GLenum cap) { SetCapability(cap, false); }

GLenum glGetError() {
  const GLenum e = g.error;
  g.error = GL_NO_ERROR;
  return e;
}

const GLubyte* glGetString(GLenum name) {
  switch (name) {
    case GL_VERSION: return reinterpret_cast<const GLubyte*>("1.1 kestova over WebGL 1.0");
    case GL_VENDOR: return reinterpret_cast<const GLubyte*>("kestova");
    case GL_RENDERER: return reinterpret_cast<const GLubyte*>("fixed function over WebGL");
    case GL_EXTENSIONS: return reinterpret_cast<const GLubyte*>("");
    default: SetError(GL_INVALID_ENUM); return nullptr;
  }
}

// --- matrices ---------------------------------------------------------------------

void glMatrixMode(GLenum mode) {
  if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) return SetError(GL_INVALID_ENUM);
  g.matrix_mode = mode;
}
void glLoadIdentity() { Top() = IDENTITY; }
// Copied straight in, since both sides are column-major; the matrix replaces the top of the
// current stack.
void glLoadMatrixf(const GLfloat* m) { std::copy(m, m + 16, Top().begin()); }
void glMultMatrixf(const GLfloat* m) {
  Mat4 r;
  std::copy(m, m + 16, r.begin());
  MultiplyTop(r);
}

void glPushMatrix() {
  auto& stack = Stack();
  // With the modelview selected, 32 matrices fit including the first; projection and texture
  // stacks hold 4 each. A push past that changes nothing but the error.
  const std::size_t limit = g.matrix_mode == GL_MODELVIEW ? MODELVIEW_DEPTH : PROJECTION_DEPTH;
  if (stack.size() >= limit) return SetError(GL_STACK_OVERFLOW);
  stack.push_back(stack.back());
}
void glPopMatrix() {
  auto& stack = Stack();
  if (stack.size() <= 1) return SetError(GL_STACK_UNDERFLOW);
  stack.pop_back();
}

void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  // Rejected up front, because each of these pairs is a divisor below.
  if (l == r || b == t || n == f) return SetError(GL_INVALID_VALUE);
  Mat4 m = IDENTITY;
  // Maps the box to -1 to 1 on each axis. With l = 0 and r = 640 the scale is 0.003125 and the
  // offset -1, so x = 640 lands on 2 - 1 = 1. The z scale is negative because the eye looks down
  // -z: z = -n lands on -1 and z = -f on 1.
  m[0] = static_cast<float>(2 / (r - l));
  m[5] = static_cast<float>(2 / (t - b));
  m[10] = static_cast<float>(-2 / (f - n));
  m[12] = static_cast<float>(-(r + l) / (r - l));
  m[13] = static_cast<float>(-(t + b) / (t - b));
  m[14] = static_cast<float>(-(f + n) / (f - n));
  MultiplyTop(m);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  Mat4 m = IDENTITY;
  m[12] = x;
  m[13] = y;
  m[14] = z;
  MultiplyTop(m);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) {
  Mat4 m = IDENTITY;
  m[0] = x;
  m[5] = y;
  m[10] = z;
  MultiplyTop(m);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  // The axis need not be of unit length, but the formula below does. A zero axis has no direction,
  // so the matrix is left alone.
  const float len = std::sqrt(x * x + y * y + z * z);
  if (len == 0) return;
  x /= len;
  y /= len;
  z /= len;
  const float radians = angle * static_cast<float>(M_PI / 180.0);
  const float c = std::cos(radians), s = std::sin(radians), k = 1 - c;
  Mat4 m = IDENTITY;
  // For 90 degrees about z, c is about 0 and s is 1, so m[1] is 1 and m[4] is -1: the x axis turns
  // to y, anticlockwise seen from +z.
  m[0] = x * x * k + c;
  m[1] = y * x * k + z * s;
  m[2] = x * z * k - y * s;
  m[4] = x * y * k - z * s;
  m[5] = y * y * k + c;
  m[6] = y * z * k + x * s;
  m[8] = x * z * k + y * s;
  m[9] = y * z * k - x * s;
  m[10] = z * z * k + c;
  MultiplyTop(m);
}

void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux,
               GLdouble uy, GLdouble uz) {
  double f[3] = {cx - ex, cy - ey, cz - ez};
  const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  // An eye on its own target has no viewing direction; nothing is multiplied and no error is set.
  if (fl == 0) return;
  for (double& v : f) v /= fl;
  // The side vector, forward cross up. It vanishes when up is parallel to the view, which also
  // returns without a change.
  double s[3] = {f[1] * uz - f[2] * uy, f[2] * ux - f[0] * uz, f[0] * uy - f[1] * ux};
  const double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  if (sl == 0) return;
  for (double& v : s) v /= sl;
  // Up is rebuilt from side and forward, so the caller's vector need be neither of unit length nor
  // at right angles to the view.
  const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
  Mat4 m = IDENTITY;
  for (int i = 0; i < 3; ++i) {
    // The three axes become the rows of the rotation, hence the i * 4 stepping through columns.
    // Forward is negated because the eye looks down -z.
    m[i * 4 + 0] = static_cast<float>(s[i]);
    m[i * 4 + 1] = static_cast<float>(u[i]);
    m[i * 4 + 2] = static_cast<float>(-f[i]);
  }
  MultiplyTop(m);
  // Multiplied in last so that it acts first: the eye is moved to the origin, and then the scene
  // is turned around it.
  glTranslatef(static_cast<float>(-ex), static_cast<float>(-ey), static_cast<float>(-ez));
}

// --- lights and materials ----------------------------------------------------------

void glLightfv(GLenum light, GLenum pname, const GLfloat* p) {
  if (light < GL_LIGHT0 || light >= GL_LIGHT0 + LIGHTS) return SetError(GL_INVALID_ENUM);
  Light& l = g.lights[light - GL_LIGHT0];
  const Vec4 v{p[0], p[1], p[2], p[3]};
  switch (pname) {
    case GL_AMBIENT: l.ambient = v; break;
    case GL_DIFFUSE: l.diffuse = v; break;
    case GL_SPECULAR: l.specular = v; break;
    // Kept in eye coordinates, by the modelview matrix current at the call.
    case GL_POSITION: l.position = Transform(g.modelview.back(), v); break;
    default: SetError(GL_INVALID_ENUM);
  }
}

void glLightModelfv(GLenum pname, const GLfloat* p) {
  if (pname != GL_LIGHT_MODEL_AMBIENT) return SetError(GL_INVALID_ENUM);
  g.model_ambient = {p[0], p[1], p[2], p[3]};
}

void SetMaterial(Material& m, GLenum pname, const GLfloat* p) {
  const Vec4 v{p[0], p[1], p[2], p[3]};
  switch (pname) {
    case GL_AMBIENT: m.ambient = v; break;
    case GL_DIFFUSE: m.diffuse = v; break;
    case GL_SPECULAR: m.specular = v; break;
    case GL_EMISSION: m.emission = v; break;
    case GL_AMBIENT_AND_DIFFUSE:
      m.ambient = v;
      m.diffuse = v;
      break;
    // GL 1.1 allows exponents from 0 to 128; values outside are pulled to the nearer end without
    // an error.
    case GL_SHININESS: m.shininess = std::clamp(p[0], 0.0f, 128.0f); break;
    default: SetError(GL_INVALID_ENUM);
  }
}

void glMaterialfv(GLenum face, GLenum pname, const GLfloat* p) {
  if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) return SetError(GL_INVALID_ENUM);
  // GL_FRONT_AND_BACK passes both tests, so one call sets the two materials alike.
  if (face != GL_BACK) SetMaterial(g.front, pname, p);
  if (face != GL_FRONT) SetMaterial(g.back, pname, p);
}

void glMaterialf(GLenum face, GLenum pname, GLfloat param) {
  if (pname != GL_SHININESS) return SetError(GL_INVALID_ENUM);
  // Padded to four floats, because SetMaterial reads four whatever the parameter is.
  const GLfloat p[4] = {param, 0, 0, 0};
  glMaterialfv(face, pname, p);
}

// --- textures ------------------------------------------------------------------------

void glBindTexture(GLenum target, GLuint texture) {
  if (target != GL_TEXTURE_2D) return SetError(GL_INVALID_ENUM);
  if (texture != 0) return SetError(GL_INVALID_OPERATION);  // the scenes use texture 0 only
  Flush();
  emscripten_glBindTexture(GL_TEXTURE_2D, g.texture0);
}

void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
  if (target != GL_TEXTURE_2D) return SetError(GL_INVALID_ENUM);
  // Filters and wrapping apply to the whole texture at draw time, so triangles issued earlier must
  // be drawn with the old ones.
  Flush();
  emscripten_glTexParameteri(GL_TEXTURE_2D, pname, static_cast<GLint>(param));
}
void glTexParameteri(GLenum target, GLenum pname, GLint param) {
  // GL's enumerants are small enough for a float to hold exactly, so the detour through one loses
  // nothing.
  glTexParameterf(target, pname, static_cast<GLfloat>(param));
}

void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,
                  GLenum type, const GLvoid* pixels) {
  if (target != GL_TEXTURE_2D) return SetError(GL_INVALID_ENUM);
  if (border != 0 || w < 0 || h < 0) return SetError(GL_INVALID_VALUE);
  // GL 1.1 names the internal format by its component count; WebGL by a format.
  const bool four = internal == 4 || internal == GL_RGBA || internal == GL_RGBA8;
  if (!four || format != GL_RGBA || type != GL_UNSIGNED_BYTE) return SetError(GL_INVALID_ENUM);
  // Waiting triangles must still sample the old image, so they are drawn before it is replaced.
  Flush();
  emscripten_glBindTexture(GL_TEXTURE_2D, g.texture0);
  emscripten_glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // WebGL samples an image whose sides are not powers of two only when clamped.
  const bool power_of_two = (w & (w - 1)) == 0 && (h & (h - 1)) == 0;
  // 64 & 63 is 0, so 64 is a power of two; 100 & 99 is 96, so 100 is not. The clamping is set
  // after the upload and overrides the wrap modes set before.
  if (!power_of_two) {
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, CLAMP_TO_EDGE_);
    emscripten_glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, CLAMP_TO_EDGE_);
  }
  // Draw consults this flag. An upload with a side of 0 turns texturing off until a real image
  // arrives.
  if (level == 0) g.texture_loaded = w > 0 && h > 0;
}

// --- immediate mode -------------------------------------------------------------------

void glBegin(GLenum mode) {
  if (g.inside) return SetError(GL_INVALID_OPERATION);
  switch (mode) {
    case GL_POINTS:
    case GL_LINES:
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
    case GL_TRIANGLES:
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
    case GL_QUADS:
    case GL_QUAD_STRIP:
    case GL_POLYGON: break;
    // Returning before inside is set means that the vertices after a bad mode are ignored, and
    // that glEnd reports an error of its own.
    default: return SetError(GL_INVALID_ENUM);
  }
  g.inside = true;
  g.mode = mode;
  g.begun.clear();
}

void glColor4f(GLfloat r, GLfloat gr, GLfloat b, GLfloat a) { g.color = {r, gr, b, a}; }
void glColor3f(GLfloat r, GLfloat gr, GLfloat b) { glColor4f(r, gr, b, 1); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { g.normal = {x, y, z}; }
void glTexCoord2f(GLfloat s, GLfloat t) {
  g.s = s;
  g.t = t;
}

void glVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
  if (!g.inside) return;  // outside glBegin/glEnd a vertex has no effect
  Vertex v;
  // The vertex takes the matrices, normal, material and texture coordinates as they stand at this
  // call, so they may change between the vertices of one primitive. With lighting on, the current
  // colour is not used.
  const Vec4 eye = Transform(g.modelview.back(), {x, y, z, w});
  v.clip = Transform(g.projection.back(), eye);
  v.color = g.lighting ? Lit(EyeNormal()) : g.color;
  v.s = g.s;
  v.t = g.t;
  Emit(v);
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { glVertex4f(x, y, z, 1); }
void glVertex2f(GLfloat x, GLfloat y) { glVertex4f(x, y, 0, 1); }

void glEnd() {
  if (!g.inside) return SetError(GL_INVALID_OPERATION);
  g.inside = false;
  const std::vector<Vertex>& v = g.begun;
  const std::size_t n = v.size();
  std::vector<Vertex> out;
  // With GL_FLAT each primitive has the colour of one of its vertices, the provoking
  // one p: for a polygon its first, for every other primitive its last.
  const bool flat = g.shade_model == GL_FLAT;
  auto tri = [&](std::size_t a, std::size_t b, std::size_t c, std::size_t p) {
    out.insert(out.end(), {v[a], v[b], v[c]});
    if (flat)
      for (auto it = out.end() - 3; it != out.end(); ++it) it->color = v[p].color;
  };
  auto line = [&](std::size_t a, std::size_t b) {
    Vertex from = v[a];
    if (flat) from.color = v[b].color;
    WideLine(from, v[b], out);
  };
  switch (g.mode) {
    case GL_TRIANGLES:
      for (std::size_t i = 0; i + 2 < n; i += 3) tri(i, i + 1, i + 2, i + 2);
      break;
    case GL_TRIANGLE_STRIP:
      for (std::size_t i = 0; i + 2 < n; ++i)
        i % 2 == 0 ? tri(i, i + 1, i + 2, i + 2) : tri(i + 1, i, i + 2, i + 2);
      break;
    case GL_TRIANGLE_FAN:
      for (std::size_t i = 1; i + 1 < n; ++i) tri(0, i, i + 1, i + 1);
      break;
    case GL_POLYGON:
      for (std::size_t i = 1; i + 1 < n; ++i) tri(0, i, i + 1, 0);
      break;
    case GL_QUADS:
      for (std::size_t i = 0; i + 3 < n; i += 4) {
        tri(i, i + 1, i + 2, i + 3);
        tri(i, i + 2, i + 3, i + 3);
      }
      break;
    case GL_QUAD_STRIP:
      // Quad k is v[2k], v[2k+1], v[2k+3], v[2k+2], wound as GL winds it; v[2k+3]
      // provokes it.
      for (std::size_t i = 0; i + 3 < n; i += 2) {
        tri(i, i + 1, i + 3, i + 3);
        tri(i, i + 3, i + 2, i + 3);
      }
      break;
    case GL_LINES:
      for (std::size_t i = 0; i + 1 < n; i += 2) line(i, i + 1);
      break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
      for (std::size_t i = 0; i + 1 < n; ++i) line(i, i + 1);
      if (g.mode == GL_LINE_LOOP && n > 2) line(n - 1, 0);  // the closing line's last vertex is the first
      break;
    default: break;  // points: no scene draws them
  }
  g.batch.insert(g.batch.end(), out.begin(), out.end());
  g.begun.clear();
}

}  // extern "C"
