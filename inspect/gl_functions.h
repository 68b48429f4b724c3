// The GL 1.1 and GLU entry points the inspector knows: each one's name, what its
// parameters are (so a call can be printed with enums by name and arrays by value),
// and whether GL takes it between glBegin and glEnd.
#pragma once

#include "inspect/gl_names.h"

#include <cstddef>
#include <cstdint>

namespace inspect {

// One entry a side can capture. SwapBuffers is the presenting call of WGL, the
// frame's end; everything else is OpenGL's or GLU's.
enum class Fn : std::uint8_t {
  Begin,
  End,
  Vertex2f,
  Vertex3f,
  Vertex4f,
  Vertex3fv,
  Color3f,
  Color4f,
  Color3fv,
  Color4fv,
  Normal3f,
  Normal3fv,
  TexCoord2f,
  TexCoord2fv,
  MatrixMode,
  LoadIdentity,
  LoadMatrixf,
  MultMatrixf,
  PushMatrix,
  PopMatrix,
  Rotatef,
  Translatef,
  Scalef,
  Ortho,
  Frustum,
  LookAt,
  Perspective,
  Ortho2D,
  Enable,
  Disable,
  Clear,
  ClearColor,
  ClearDepth,
  Viewport,
  LineWidth,
  PointSize,
  ShadeModel,
  BlendFunc,
  DepthFunc,
  DepthMask,
  CullFace,
  FrontFace,
  PolygonMode,
  ColorMaterial,
  Lightfv,
  Lightf,
  LightModelfv,
  LightModeli,
  Materialfv,
  Materialf,
  TexImage2D,
  TexParameterf,
  TexParameteri,
  BindTexture,
  TexEnvf,
  TexEnvi,
  Flush,
  Finish,
  GetError,
  GetString,
  SwapBuffers,
  Count
};
constexpr std::size_t FN_COUNT = static_cast<std::size_t>(Fn::Count);

// What one parameter is, for printing it and for reading a call back.
enum class Param : std::uint8_t {
  Float,
  Double,
  Int,
  UInt,
  Bool,
  Enum,       // named by the parameter's group
  ClearMask,  // glClear's bits, joined by |
  TexValue,   // glTexParameter's value: an enum for the filters and wraps, else a number
  Values,     // floats behind a pointer: as many as the fn or the pname before says
  Pixels,     // glTexImage2D's image: its bytes are kept, and printed by their count
  Handle,     // SwapBuffers' device context: kept by the side, not printed
};

struct ParamInfo {
  Param kind;
  Group group = Group::Any;  // for Enum
};

constexpr int MAX_PARAMS = 9;
// The most numbers a call keeps: gluLookAt's nine, or a matrix's sixteen values.
constexpr int MAX_ARGS = 16;

struct FnInfo {
  const char* name;
  int params;
  ParamInfo param[MAX_PARAMS];
  bool inside_begin;  // GL takes it between glBegin and glEnd
};

const FnInfo& Info(Fn fn);
inline const char* Name(Fn fn) { return Info(fn).name; }

// How many floats a pointer parameter of fn carries, given the enum before it
// (glLightfv's pname, say); 0 where that enum takes none.
int ValuesCount(Fn fn, std::uint32_t pname);

// Vertex data: the calls that set what the next vertex carries, and glVertex.
bool IsVertexData(Fn fn);
bool IsVertex(Fn fn);

}  // namespace inspect
