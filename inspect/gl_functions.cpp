// The table of entry points the inspector knows, in the order of Fn.
#include "inspect/gl_functions.h"

#include <GL/gl.h>

namespace inspect {
namespace {

// Short names that let a table row read like the function's C signature. V says only that an array
// is passed; its length comes from ValuesCount, as it can depend on another argument.
constexpr ParamInfo F{Param::Float};
constexpr ParamInfo D{Param::Double};
constexpr ParamInfo I{Param::Int};
constexpr ParamInfo U{Param::UInt};
constexpr ParamInfo B{Param::Bool};
constexpr ParamInfo V{Param::Values};
constexpr ParamInfo MASK{Param::ClearMask};
constexpr ParamInfo PIXELS{Param::Pixels};
constexpr ParamInfo HANDLE{Param::Handle};
// A kind of its own because the pname decides whether the value is an enum or a plain number.
constexpr ParamInfo TEX_VALUE{Param::TexValue};
// The group travels with the parameter because a value alone does not identify an enum: GL_POINTS
// and GL_ZERO are both 0.
constexpr ParamInfo E(Group g) { return {Param::Enum, g}; }

constexpr bool INSIDE = true;    // allowed between glBegin and glEnd
constexpr bool OUTSIDE = false;  // GL_INVALID_OPERATION there

// Each row holds the name, the number of C parameters, their kinds and whether the call may stand
// inside glBegin. The second field counts parameters, not numbers: glVertex3fv has 1 though it
// passes three floats. FormatCall walks exactly that many kinds, so the field and the list must
// agree. glMaterial is marked INSIDE, unlike the other lighting calls, because GL lets material
// change between vertices.
const FnInfo TABLE[] = {
    {"glBegin", 1, {E(Group::Primitive)}, OUTSIDE},
    {"glEnd", 0, {}, INSIDE},
    {"glVertex2f", 2, {F, F}, INSIDE},
    {"glVertex3f", 3, {F, F, F}, INSIDE},
    {"glVertex4f", 4, {F, F, F, F}, INSIDE},
    {"glVertex3fv", 1, {V}, INSIDE},
    {"glColor3f", 3, {F, F, F}, INSIDE},
    {"glColor4f", 4, {F, F, F, F}, INSIDE},
    {"glColor3fv", 1, {V}, INSIDE},
    {"glColor4fv", 1, {V}, INSIDE},
    {"glNormal3f", 3, {F, F, F}, INSIDE},
    {"glNormal3fv", 1, {V}, INSIDE},
    {"glTexCoord2f", 2, {F, F}, INSIDE},
    {"glTexCoord2fv", 1, {V}, INSIDE},
    {"glMatrixMode", 1, {E(Group::MatrixMode)}, OUTSIDE},
    {"glLoadIdentity", 0, {}, OUTSIDE},
    {"glLoadMatrixf", 1, {V}, OUTSIDE},
    {"glMultMatrixf", 1, {V}, OUTSIDE},
    {"glPushMatrix", 0, {}, OUTSIDE},
    {"glPopMatrix", 0, {}, OUTSIDE},
    {"glRotatef", 4, {F, F, F, F}, OUTSIDE},
    {"glTranslatef", 3, {F, F, F}, OUTSIDE},
    {"glScalef", 3, {F, F, F}, OUTSIDE},
    {"glOrtho", 6, {D, D, D, D, D, D}, OUTSIDE},
    {"glFrustum", 6, {D, D, D, D, D, D}, OUTSIDE},
    {"gluLookAt", 9, {D, D, D, D, D, D, D, D, D}, OUTSIDE},
    {"gluPerspective", 4, {D, D, D, D}, OUTSIDE},
    {"gluOrtho2D", 4, {D, D, D, D}, OUTSIDE},
    {"glEnable", 1, {E(Group::Capability)}, OUTSIDE},
    {"glDisable", 1, {E(Group::Capability)}, OUTSIDE},
    {"glClear", 1, {MASK}, OUTSIDE},
    {"glClearColor", 4, {F, F, F, F}, OUTSIDE},
    {"glClearDepth", 1, {D}, OUTSIDE},
    {"glViewport", 4, {I, I, I, I}, OUTSIDE},
    {"glLineWidth", 1, {F}, OUTSIDE},
    {"glPointSize", 1, {F}, OUTSIDE},
    {"glShadeModel", 1, {E(Group::ShadeModel)}, OUTSIDE},
    {"glBlendFunc", 2, {E(Group::BlendFactor), E(Group::BlendFactor)}, OUTSIDE},
    {"glDepthFunc", 1, {E(Group::DepthFunc)}, OUTSIDE},
    {"glDepthMask", 1, {B}, OUTSIDE},
    {"glCullFace", 1, {E(Group::Face)}, OUTSIDE},
    {"glFrontFace", 1, {E(Group::FrontFace)}, OUTSIDE},
    {"glPolygonMode", 2, {E(Group::Face), E(Group::PolygonMode)}, OUTSIDE},
    {"glColorMaterial", 2, {E(Group::Face), E(Group::MaterialParam)}, OUTSIDE},
    {"glLightfv", 3, {E(Group::Light), E(Group::LightParam), V}, OUTSIDE},
    {"glLightf", 3, {E(Group::Light), E(Group::LightParam), F}, OUTSIDE},
    {"glLightModelfv", 2, {E(Group::LightModelParam), V}, OUTSIDE},
    {"glLightModeli", 2, {E(Group::LightModelParam), I}, OUTSIDE},
    {"glMaterialfv", 3, {E(Group::Face), E(Group::MaterialParam), V}, INSIDE},
    {"glMaterialf", 3, {E(Group::Face), E(Group::MaterialParam), F}, INSIDE},
    {"glTexImage2D",
     9,
     {E(Group::TextureTarget), I, I, I, I, I, E(Group::PixelFormat), E(Group::PixelType), PIXELS},
     OUTSIDE},
    {"glTexParameterf", 3, {E(Group::TextureTarget), E(Group::TexParam), TEX_VALUE}, OUTSIDE},
    {"glTexParameteri", 3, {E(Group::TextureTarget), E(Group::TexParam), TEX_VALUE}, OUTSIDE},
    {"glBindTexture", 2, {E(Group::TextureTarget), U}, OUTSIDE},
    {"glTexEnvf", 3, {E(Group::TexEnvTarget), E(Group::TexEnvParam), E(Group::TexEnvMode)}, OUTSIDE},
    {"glTexEnvi", 3, {E(Group::TexEnvTarget), E(Group::TexEnvParam), E(Group::TexEnvMode)}, OUTSIDE},
    {"glFlush", 0, {}, OUTSIDE},
    {"glFinish", 0, {}, OUTSIDE},
    {"glGetError", 0, {}, OUTSIDE},
    {"glGetString", 1, {E(Group::StringName)}, OUTSIDE},
    {"SwapBuffers", 1, {HANDLE}, OUTSIDE},
};
// Only the number of rows is checked here. Two swapped rows still compile and would give each call
// the other's name and parameters, so a new row must stand at the position of its enumerator.
static_assert(sizeof TABLE / sizeof TABLE[0] == FN_COUNT, "one entry for each Fn, in its order");

}  // namespace

// The index is not checked: fn must be a real entry point, not the Fn::Count that a fresh Call
// starts with.
const FnInfo& Info(Fn fn) { return TABLE[static_cast<std::size_t>(fn)]; }

// How many floats stand behind the pointer of an array call. pname matters only to the light,
// material and light model calls; the others have a fixed length and ignore it. 0 means that no
// length is known.
int ValuesCount(Fn fn, std::uint32_t pname) {
  switch (fn) {
    case Fn::Vertex3fv:
    case Fn::Color3fv:
    case Fn::Normal3fv: return 3;
    case Fn::Color4fv: return 4;
    case Fn::TexCoord2fv: return 2;
    // A whole 4 by 4 matrix.
    case Fn::LoadMatrixf:
    case Fn::MultMatrixf: return 16;
    case Fn::Lightfv:
      switch (pname) {
        case GL_AMBIENT:
        case GL_DIFFUSE:
        case GL_SPECULAR:
        case GL_POSITION: return 4;
        // A direction has no w, so it is one shorter than GL_POSITION.
        case GL_SPOT_DIRECTION: return 3;
        case GL_SPOT_EXPONENT:
        case GL_SPOT_CUTOFF:
        case GL_CONSTANT_ATTENUATION:
        case GL_LINEAR_ATTENUATION:
        case GL_QUADRATIC_ATTENUATION: return 1;
        // Any other pname is not a light parameter, so nothing can be said about how much the
        // pointer holds, and FormatCall shows an empty {}.
        default: return 0;
      }
    case Fn::Materialfv:
      switch (pname) {
        case GL_AMBIENT:
        case GL_DIFFUSE:
        case GL_SPECULAR:
        case GL_EMISSION:
        // One colour of four floats that GL uses for both, not two colours in a row.
        case GL_AMBIENT_AND_DIFFUSE: return 4;
        // The ambient, diffuse and specular indices, one number each.
        case GL_COLOR_INDEXES: return 3;
        case GL_SHININESS: return 1;
        default: return 0;
      }
    case Fn::LightModelfv:
      switch (pname) {
        case GL_LIGHT_MODEL_AMBIENT: return 4;
        // These two are flags, but the fv form still passes each as an array of one float.
        case GL_LIGHT_MODEL_LOCAL_VIEWER:
        case GL_LIGHT_MODEL_TWO_SIDE: return 1;
        default: return 0;
      }
    // Calls without an array end here. A new array call added to TABLE needs its own case above,
    // or its values would print as {}.
    default: return 0;
  }
}

// The calls that emit a vertex, whichever form the coordinates take.
bool IsVertex(Fn fn) {
  return fn == Fn::Vertex2f || fn == Fn::Vertex3f || fn == Fn::Vertex4f || fn == Fn::Vertex3fv;
}

// Vertices and the colour, normal and texture coordinate calls that set what the next vertex
// carries. This is narrower than INSIDE in the table: glMaterial and glEnd are allowed there too
// but give false here.
bool IsVertexData(Fn fn) {
  switch (fn) {
    case Fn::Color3f:
    case Fn::Color4f:
    case Fn::Color3fv:
    case Fn::Color4fv:
    case Fn::Normal3f:
    case Fn::Normal3fv:
    case Fn::TexCoord2f:
    case Fn::TexCoord2fv: return true;
    default: return IsVertex(fn);
  }
}

}  // namespace inspect
