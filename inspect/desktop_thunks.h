// The desktop's capture: for each entry point, a function of the same type that
// tells the session about the call, with the address it returns to, and then makes
// the real one. A side points the program's own imports of GL at these (its GOT on
// Linux, its import table on Windows), so a program whose check is off calls GL
// exactly as it always does. x86-64 and the like: one calling convention for all.
#pragma once

#include "inspect/session.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <type_traits>
#include <vector>

namespace inspect {

template <Fn F, typename T>
struct Thunk;

template <Fn F, typename R, typename... A>
struct Thunk<F, R (*)(A...)> {
  static inline R (*real)(A...) = nullptr;

  // Not inlined anywhere, so the address it returns to is in the caller's code.
  [[gnu::noinline]] static R Call(A... a) {
    Session* session = Current();
    const Arg args[] = {Arg(a)..., Arg(0)};
    const auto site = reinterpret_cast<Site>(__builtin_return_address(0));
    const bool seen = session != nullptr && session->Before(F, args, static_cast<int>(sizeof...(A)), site);
    if constexpr (std::is_void_v<R>) {
      real(a...);
      if (seen) session->After();
    } else {
      R result = real(a...);
      if (seen) session->After();
      return result;
    }
  }
};

// One entry point: its name, its thunk, and how to give the thunk the real one.
struct Entry {
  Fn fn;
  const char* name;
  void* thunk;
  void (*set_real)(void*);
  void* (*get_real)();
};

template <Fn F, typename T>
Entry MakeEntry(const char* name) {
  using Th = Thunk<F, T>;
  return {F, name, reinterpret_cast<void*>(&Th::Call), [](void* p) { Th::real = reinterpret_cast<T>(p); },
          [] { return reinterpret_cast<void*>(Th::real); }};
}

// The name is spelt once: its declaration gives the type, its text the name.
// NOLINTNEXTLINE(bugprone-macro-parentheses): both are names, pasted as they are
#define KV_ENTRY(fn, name) MakeEntry<Fn::fn, decltype(&name)>(#name)

// Every GL and GLU entry point of the table; SwapBuffers is each side's own.
inline std::vector<Entry> GlEntries() {
  return {
      KV_ENTRY(Begin, glBegin),
      KV_ENTRY(End, glEnd),
      KV_ENTRY(Vertex2f, glVertex2f),
      KV_ENTRY(Vertex3f, glVertex3f),
      KV_ENTRY(Vertex4f, glVertex4f),
      KV_ENTRY(Vertex3fv, glVertex3fv),
      KV_ENTRY(Color3f, glColor3f),
      KV_ENTRY(Color4f, glColor4f),
      KV_ENTRY(Color3fv, glColor3fv),
      KV_ENTRY(Color4fv, glColor4fv),
      KV_ENTRY(Normal3f, glNormal3f),
      KV_ENTRY(Normal3fv, glNormal3fv),
      KV_ENTRY(TexCoord2f, glTexCoord2f),
      KV_ENTRY(TexCoord2fv, glTexCoord2fv),
      KV_ENTRY(MatrixMode, glMatrixMode),
      KV_ENTRY(LoadIdentity, glLoadIdentity),
      KV_ENTRY(LoadMatrixf, glLoadMatrixf),
      KV_ENTRY(MultMatrixf, glMultMatrixf),
      KV_ENTRY(PushMatrix, glPushMatrix),
      KV_ENTRY(PopMatrix, glPopMatrix),
      KV_ENTRY(Rotatef, glRotatef),
      KV_ENTRY(Translatef, glTranslatef),
      KV_ENTRY(Scalef, glScalef),
      KV_ENTRY(Ortho, glOrtho),
      KV_ENTRY(Frustum, glFrustum),
      KV_ENTRY(LookAt, gluLookAt),
      KV_ENTRY(Perspective, gluPerspective),
      KV_ENTRY(Ortho2D, gluOrtho2D),
      KV_ENTRY(Enable, glEnable),
      KV_ENTRY(Disable, glDisable),
      KV_ENTRY(Clear, glClear),
      KV_ENTRY(ClearColor, glClearColor),
      KV_ENTRY(ClearDepth, glClearDepth),
      KV_ENTRY(Viewport, glViewport),
      KV_ENTRY(LineWidth, glLineWidth),
      KV_ENTRY(PointSize, glPointSize),
      KV_ENTRY(ShadeModel, glShadeModel),
      KV_ENTRY(BlendFunc, glBlendFunc),
      KV_ENTRY(DepthFunc, glDepthFunc),
      KV_ENTRY(DepthMask, glDepthMask),
      KV_ENTRY(CullFace, glCullFace),
      KV_ENTRY(FrontFace, glFrontFace),
      KV_ENTRY(PolygonMode, glPolygonMode),
      KV_ENTRY(ColorMaterial, glColorMaterial),
      KV_ENTRY(Lightfv, glLightfv),
      KV_ENTRY(Lightf, glLightf),
      KV_ENTRY(LightModelfv, glLightModelfv),
      KV_ENTRY(LightModeli, glLightModeli),
      KV_ENTRY(Materialfv, glMaterialfv),
      KV_ENTRY(Materialf, glMaterialf),
      KV_ENTRY(TexImage2D, glTexImage2D),
      KV_ENTRY(TexParameterf, glTexParameterf),
      KV_ENTRY(TexParameteri, glTexParameteri),
      KV_ENTRY(BindTexture, glBindTexture),
      KV_ENTRY(TexEnvf, glTexEnvf),
      KV_ENTRY(TexEnvi, glTexEnvi),
      KV_ENTRY(Flush, glFlush),
      KV_ENTRY(Finish, glFinish),
      KV_ENTRY(GetError, glGetError),
      KV_ENTRY(GetString, glGetString),
  };
}

}  // namespace inspect
