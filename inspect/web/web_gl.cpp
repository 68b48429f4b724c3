// The browser's capture: the GL 1.1 entry points the scenes call. The page's GL
// layer (platform/web/gl_fixed.cpp) is built with its own names for them (kf_glBegin
// for glBegin; inspect/CMakeLists.txt renames them), and each entry point here
// tells the session about the call, when there is one, and makes the layer's.
#include "inspect/web/web_site.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "inspect/session.h"
#include "platform/wgl.h"

#include <emscripten.h>

#include <type_traits>

// clang-format off
// The stack's two innermost wasm frames: the entry point that called this and its
// caller, each as the offset of the instruction it was at in the module; the
// entry point's own is the caller's where the optimizer inlined the entry point.
// Packed as the first plus the second times 2^32, which a double holds exactly. An
// engine whose stacks name wasm frames without offsets (WebKit's) is noted for the
// page, which then says why the calls have no lines. (No backslashes here: the body
// is a C string.)
EM_JS(double, kp_caller_site, (), {
  const limit = Error.stackTraceLimit;
  Error.stackTraceLimit = 4;
  const stack = String(new Error().stack);
  Error.stackTraceLimit = limit;
  const offsets = [];
  for (const line of stack.split(String.fromCharCode(10))) {
    const at = line.lastIndexOf(":0x");
    if (at >= 0 && line.includes("wasm-function")) offsets.push(parseInt(line.slice(at + 3), 16));
  }
  if (offsets.length === 0 && stack.includes("wasm-function")) globalThis.kestovaNoWasmOffsets = true;
  return (offsets[0] || 0) + (offsets[1] || 0) * 4294967296;
});
// clang-format on

namespace inspect {

// Built in with the capture, so the side is there whenever the capture is.
[[maybe_unused]] const bool WEB_SIDE = (UseWebSide(), true);

namespace {

template <typename F>
struct Returns;
template <typename R, typename... A>
struct Returns<R (*)(A...)> {
  using type = R;
};

// Inlined into each entry point, so that the site is read from the entry point's own
// frame: the next frame is the caller's.
template <Fn F, typename R, typename... A>
[[gnu::always_inline]] inline R Pass(R (*layer)(A...), A... a) {
  Session* session = Current();
  if (session == nullptr) return layer(a...);
  const Arg args[] = {Arg(a)..., Arg(0)};
  const Site site = session->WantsSite(F) ? static_cast<Site>(kp_caller_site()) : 0;
  const bool seen = session->Before(F, args, static_cast<int>(sizeof...(A)), site);
  if constexpr (std::is_void_v<R>) {
    layer(a...);
    if (seen) session->After();
  } else {
    R result = layer(a...);
    if (seen) session->After();
    return result;
  }
}

}  // namespace
}  // namespace inspect

using inspect::Fn;
using inspect::Pass;
using inspect::Returns;

// The layer's own entry points, of the same types as GL's.
// NOLINTBEGIN(bugprone-macro-parentheses): names and parameter lists, pasted as they are
#define KV_LAYER(name) extern "C" decltype(name) kf_##name;
#define KV_PASS(fn, name, params, ...)                          \
  KV_LAYER(name)                                                \
  extern "C" Returns<decltype(&name)>::type name params {       \
    return Pass<Fn::fn>(&kf_##name __VA_OPT__(, ) __VA_ARGS__); \
  }
// NOLINTEND(bugprone-macro-parentheses)

KV_PASS(Begin, glBegin, (GLenum mode), mode)
KV_PASS(End, glEnd, ())
KV_PASS(Vertex2f, glVertex2f, (GLfloat x, GLfloat y), x, y)
KV_PASS(Vertex3f, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), x, y, z)
KV_PASS(Vertex4f, glVertex4f, (GLfloat x, GLfloat y, GLfloat z, GLfloat w), x, y, z, w)
KV_PASS(Color3f, glColor3f, (GLfloat r, GLfloat g, GLfloat b), r, g, b)
KV_PASS(Color4f, glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), r, g, b, a)
KV_PASS(Normal3f, glNormal3f, (GLfloat x, GLfloat y, GLfloat z), x, y, z)
KV_PASS(TexCoord2f, glTexCoord2f, (GLfloat s, GLfloat t), s, t)
KV_PASS(MatrixMode, glMatrixMode, (GLenum mode), mode)
KV_PASS(LoadIdentity, glLoadIdentity, ())
KV_PASS(LoadMatrixf, glLoadMatrixf, (const GLfloat* m), m)
KV_PASS(MultMatrixf, glMultMatrixf, (const GLfloat* m), m)
KV_PASS(PushMatrix, glPushMatrix, ())
KV_PASS(PopMatrix, glPopMatrix, ())
KV_PASS(Rotatef, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), angle, x, y, z)
KV_PASS(Translatef, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), x, y, z)
KV_PASS(Scalef, glScalef, (GLfloat x, GLfloat y, GLfloat z), x, y, z)
KV_PASS(Ortho, glOrtho, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f), l, r, b, t, n, f)
KV_PASS(LookAt, gluLookAt,
        (GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz, GLdouble ux, GLdouble uy,
         GLdouble uz),
        ex, ey, ez, cx, cy, cz, ux, uy, uz)
KV_PASS(Enable, glEnable, (GLenum cap), cap)
KV_PASS(Disable, glDisable, (GLenum cap), cap)
KV_PASS(Clear, glClear, (GLbitfield mask), mask)
KV_PASS(ClearColor, glClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), r, g, b, a)
KV_PASS(Viewport, glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), x, y, w, h)
KV_PASS(LineWidth, glLineWidth, (GLfloat width), width)
KV_PASS(ShadeModel, glShadeModel, (GLenum mode), mode)
KV_PASS(BlendFunc, glBlendFunc, (GLenum s, GLenum d), s, d)
KV_PASS(DepthFunc, glDepthFunc, (GLenum func), func)
KV_PASS(CullFace, glCullFace, (GLenum mode), mode)
KV_PASS(FrontFace, glFrontFace, (GLenum mode), mode)
KV_PASS(Lightfv, glLightfv, (GLenum light, GLenum pname, const GLfloat* p), light, pname, p)
KV_PASS(LightModelfv, glLightModelfv, (GLenum pname, const GLfloat* p), pname, p)
KV_PASS(Materialfv, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* p), face, pname, p)
KV_PASS(Materialf, glMaterialf, (GLenum face, GLenum pname, GLfloat param), face, pname, param)
KV_PASS(TexImage2D, glTexImage2D,
        (GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,
         GLenum type, const GLvoid* pixels),
        target, level, internal, w, h, border, format, type, pixels)
KV_PASS(TexParameterf, glTexParameterf, (GLenum target, GLenum pname, GLfloat param), target, pname, param)
KV_PASS(TexParameteri, glTexParameteri, (GLenum target, GLenum pname, GLint param), target, pname, param)
KV_PASS(BindTexture, glBindTexture, (GLenum target, GLuint texture), target, texture)
KV_PASS(GetError, glGetError, ())
KV_PASS(GetString, glGetString, (GLenum name), name)

// The platform's SwapBuffers, which presents: its own name is kf_SwapBuffers.
BOOL kf_SwapBuffers(HDC dc);
BOOL SwapBuffers(HDC dc) { return Pass<Fn::SwapBuffers>(&kf_SwapBuffers, dc); }

// The layer's entry point of each fn, for drawing a frame again; null for those the
// layer does not have.
void* inspect::LayerEntry(Fn fn) {
  switch (fn) {
    case Fn::Begin: return reinterpret_cast<void*>(&kf_glBegin);
    case Fn::End: return reinterpret_cast<void*>(&kf_glEnd);
    case Fn::Vertex2f: return reinterpret_cast<void*>(&kf_glVertex2f);
    case Fn::Vertex3f: return reinterpret_cast<void*>(&kf_glVertex3f);
    case Fn::Vertex4f: return reinterpret_cast<void*>(&kf_glVertex4f);
    case Fn::Color3f: return reinterpret_cast<void*>(&kf_glColor3f);
    case Fn::Color4f: return reinterpret_cast<void*>(&kf_glColor4f);
    case Fn::Normal3f: return reinterpret_cast<void*>(&kf_glNormal3f);
    case Fn::TexCoord2f: return reinterpret_cast<void*>(&kf_glTexCoord2f);
    case Fn::MatrixMode: return reinterpret_cast<void*>(&kf_glMatrixMode);
    case Fn::LoadIdentity: return reinterpret_cast<void*>(&kf_glLoadIdentity);
    case Fn::LoadMatrixf: return reinterpret_cast<void*>(&kf_glLoadMatrixf);
    case Fn::MultMatrixf: return reinterpret_cast<void*>(&kf_glMultMatrixf);
    case Fn::PushMatrix: return reinterpret_cast<void*>(&kf_glPushMatrix);
    case Fn::PopMatrix: return reinterpret_cast<void*>(&kf_glPopMatrix);
    case Fn::Rotatef: return reinterpret_cast<void*>(&kf_glRotatef);
    case Fn::Translatef: return reinterpret_cast<void*>(&kf_glTranslatef);
    case Fn::Scalef: return reinterpret_cast<void*>(&kf_glScalef);
    case Fn::Ortho: return reinterpret_cast<void*>(&kf_glOrtho);
    case Fn::LookAt: return reinterpret_cast<void*>(&kf_gluLookAt);
    case Fn::Enable: return reinterpret_cast<void*>(&kf_glEnable);
    case Fn::Disable: return reinterpret_cast<void*>(&kf_glDisable);
    case Fn::Clear: return reinterpret_cast<void*>(&kf_glClear);
    case Fn::ClearColor: return reinterpret_cast<void*>(&kf_glClearColor);
    case Fn::Viewport: return reinterpret_cast<void*>(&kf_glViewport);
    case Fn::LineWidth: return reinterpret_cast<void*>(&kf_glLineWidth);
    case Fn::ShadeModel: return reinterpret_cast<void*>(&kf_glShadeModel);
    case Fn::BlendFunc: return reinterpret_cast<void*>(&kf_glBlendFunc);
    case Fn::DepthFunc: return reinterpret_cast<void*>(&kf_glDepthFunc);
    case Fn::CullFace: return reinterpret_cast<void*>(&kf_glCullFace);
    case Fn::FrontFace: return reinterpret_cast<void*>(&kf_glFrontFace);
    case Fn::Lightfv: return reinterpret_cast<void*>(&kf_glLightfv);
    case Fn::LightModelfv: return reinterpret_cast<void*>(&kf_glLightModelfv);
    case Fn::Materialfv: return reinterpret_cast<void*>(&kf_glMaterialfv);
    case Fn::Materialf: return reinterpret_cast<void*>(&kf_glMaterialf);
    case Fn::TexImage2D: return reinterpret_cast<void*>(&kf_glTexImage2D);
    case Fn::TexParameterf: return reinterpret_cast<void*>(&kf_glTexParameterf);
    case Fn::TexParameteri: return reinterpret_cast<void*>(&kf_glTexParameteri);
    case Fn::BindTexture: return reinterpret_cast<void*>(&kf_glBindTexture);
    case Fn::GetError: return reinterpret_cast<void*>(&kf_glGetError);
    case Fn::GetString: return reinterpret_cast<void*>(&kf_glGetString);
    default: return nullptr;  // SwapBuffers is presented by the side; the rest the layer lacks
  }
}
