// The names of GL 1.1's enums, each with the groups of parameters that take it.
#include "inspect/gl_names.h"

#include <GL/gl.h>

#include <cstdio>
#include <iterator>

namespace inspect {
namespace {

// Translates GL's numeric enums to text and tells which parameters accept them, from one constant
// table whose rows hold a value, its spelling and a mask of groups. EnumName and InGroup both scan
// that table from the top, the first to find a name and the second to test membership, which
// gl_state.cpp relies on to decide whether GL would refuse an argument. EnumText builds on
// EnumName and falls back to hexadecimal, so it yields text for whatever value it is given.
// ClearMaskText works apart from the table, since a mask is a sum of bits and not one value.
constexpr std::uint32_t Bit(Group g) { return 1u << static_cast<unsigned>(g); }
// Shifting a 32-bit one by 32 or more is undefined in C++, so Bit holds only while the largest
// enumerator stays below 32. StringName, the last real group, is 22 and takes bit 22.
static_assert(static_cast<unsigned>(Group::Count) <= 32, "a group is one bit of a 32-bit mask");

// Short names for the masks, to keep the table's rows readable. Each is a single bit, so a value
// taken by two kinds of parameter joins them with |, as GL_BLEND does for glEnable and for the
// texture environment's mode.
constexpr std::uint32_t PRIMITIVE = Bit(Group::Primitive);
constexpr std::uint32_t CAPABILITY = Bit(Group::Capability);
constexpr std::uint32_t MATRIX_MODE = Bit(Group::MatrixMode);
constexpr std::uint32_t FACE = Bit(Group::Face);
constexpr std::uint32_t LIGHT = Bit(Group::Light);
constexpr std::uint32_t LIGHT_PARAM = Bit(Group::LightParam);
constexpr std::uint32_t MATERIAL_PARAM = Bit(Group::MaterialParam);
constexpr std::uint32_t LIGHT_MODEL_PARAM = Bit(Group::LightModelParam);
constexpr std::uint32_t BLEND_FACTOR = Bit(Group::BlendFactor);
constexpr std::uint32_t DEPTH_FUNC = Bit(Group::DepthFunc);
constexpr std::uint32_t FRONT_FACE = Bit(Group::FrontFace);
constexpr std::uint32_t SHADE_MODEL = Bit(Group::ShadeModel);
constexpr std::uint32_t POLYGON_MODE = Bit(Group::PolygonMode);
constexpr std::uint32_t TEXTURE_TARGET = Bit(Group::TextureTarget);
constexpr std::uint32_t TEX_PARAM = Bit(Group::TexParam);
constexpr std::uint32_t TEX_VALUE = Bit(Group::TexValue);
constexpr std::uint32_t PIXEL_FORMAT = Bit(Group::PixelFormat);
constexpr std::uint32_t PIXEL_TYPE = Bit(Group::PixelType);
constexpr std::uint32_t TEX_ENV_TARGET = Bit(Group::TexEnvTarget);
constexpr std::uint32_t TEX_ENV_PARAM = Bit(Group::TexEnvParam);
constexpr std::uint32_t TEX_ENV_MODE = Bit(Group::TexEnvMode);
constexpr std::uint32_t STRING_NAME = Bit(Group::StringName);
// A row with this mask fails every InGroup test, so a call passing it is still refused, yet
// EnumName can find it in its fallback and put a name in the message.
constexpr std::uint32_t NONE = 0;  // named, but taken by no parameter the inspector knows

// One row of the table. Several rows may share a value, and then it is the groups that tell them
// apart.
struct Named {
  std::uint32_t value;
  const char* name;
  // The Bit of each group that takes the value, joined by |. No row carries the bit of Group::Any.
  std::uint32_t groups;
};

// The name is spelt once: the header's macro gives the value, its text the name.
#define KV_ENUM(name, groups) \
  Named { name, #name, groups }

// A row does two jobs: it gives a spelling, and through its groups it makes InGroup accept the
// value, so adding a group here also changes which calls gl_state.cpp refuses. A new row whose
// value is already present takes away that value's fallback name, because EnumName then finds two
// candidates. Within one group a value should appear once, since the first matching row wins.
const Named NAMES[] = {
    KV_ENUM(GL_POINTS, PRIMITIVE),
    KV_ENUM(GL_LINES, PRIMITIVE),
    KV_ENUM(GL_LINE_LOOP, PRIMITIVE),
    KV_ENUM(GL_LINE_STRIP, PRIMITIVE),
    KV_ENUM(GL_TRIANGLES, PRIMITIVE),
    KV_ENUM(GL_TRIANGLE_STRIP, PRIMITIVE),
    KV_ENUM(GL_TRIANGLE_FAN, PRIMITIVE),
    KV_ENUM(GL_QUADS, PRIMITIVE),
    KV_ENUM(GL_QUAD_STRIP, PRIMITIVE),
    KV_ENUM(GL_POLYGON, PRIMITIVE),

    KV_ENUM(GL_ZERO, BLEND_FACTOR),
    KV_ENUM(GL_ONE, BLEND_FACTOR),
    KV_ENUM(GL_SRC_COLOR, BLEND_FACTOR),
    KV_ENUM(GL_ONE_MINUS_SRC_COLOR, BLEND_FACTOR),
    KV_ENUM(GL_SRC_ALPHA, BLEND_FACTOR),
    KV_ENUM(GL_ONE_MINUS_SRC_ALPHA, BLEND_FACTOR),
    KV_ENUM(GL_DST_ALPHA, BLEND_FACTOR),
    KV_ENUM(GL_ONE_MINUS_DST_ALPHA, BLEND_FACTOR),
    KV_ENUM(GL_DST_COLOR, BLEND_FACTOR),
    KV_ENUM(GL_ONE_MINUS_DST_COLOR, BLEND_FACTOR),
    KV_ENUM(GL_SRC_ALPHA_SATURATE, BLEND_FACTOR),

    KV_ENUM(GL_NEVER, DEPTH_FUNC),
    KV_ENUM(GL_LESS, DEPTH_FUNC),
    KV_ENUM(GL_EQUAL, DEPTH_FUNC),
    KV_ENUM(GL_LEQUAL, DEPTH_FUNC),
    KV_ENUM(GL_GREATER, DEPTH_FUNC),
    KV_ENUM(GL_NOTEQUAL, DEPTH_FUNC),
    KV_ENUM(GL_GEQUAL, DEPTH_FUNC),
    KV_ENUM(GL_ALWAYS, DEPTH_FUNC),

    KV_ENUM(GL_FRONT, FACE),
    KV_ENUM(GL_BACK, FACE),
    KV_ENUM(GL_FRONT_AND_BACK, FACE),
    KV_ENUM(GL_CW, FRONT_FACE),
    KV_ENUM(GL_CCW, FRONT_FACE),
    KV_ENUM(GL_FLAT, SHADE_MODEL),
    KV_ENUM(GL_SMOOTH, SHADE_MODEL),
    KV_ENUM(GL_POINT, POLYGON_MODE),
    KV_ENUM(GL_LINE, POLYGON_MODE),
    KV_ENUM(GL_FILL, POLYGON_MODE),

    KV_ENUM(GL_POINT_SMOOTH, CAPABILITY),
    KV_ENUM(GL_LINE_SMOOTH, CAPABILITY),
    KV_ENUM(GL_LINE_STIPPLE, CAPABILITY),
    KV_ENUM(GL_POLYGON_SMOOTH, CAPABILITY),
    KV_ENUM(GL_POLYGON_STIPPLE, CAPABILITY),
    KV_ENUM(GL_CULL_FACE, CAPABILITY),
    KV_ENUM(GL_LIGHTING, CAPABILITY),
    KV_ENUM(GL_COLOR_MATERIAL, CAPABILITY),
    KV_ENUM(GL_FOG, CAPABILITY),
    KV_ENUM(GL_DEPTH_TEST, CAPABILITY),
    KV_ENUM(GL_STENCIL_TEST, CAPABILITY),
    KV_ENUM(GL_NORMALIZE, CAPABILITY),
    KV_ENUM(GL_ALPHA_TEST, CAPABILITY),
    KV_ENUM(GL_DITHER, CAPABILITY),
    KV_ENUM(GL_BLEND, CAPABILITY | TEX_ENV_MODE),
    KV_ENUM(GL_INDEX_LOGIC_OP, CAPABILITY),
    KV_ENUM(GL_COLOR_LOGIC_OP, CAPABILITY),
    KV_ENUM(GL_SCISSOR_TEST, CAPABILITY),
    KV_ENUM(GL_TEXTURE_GEN_S, CAPABILITY),
    KV_ENUM(GL_TEXTURE_GEN_T, CAPABILITY),
    KV_ENUM(GL_TEXTURE_GEN_R, CAPABILITY),
    KV_ENUM(GL_TEXTURE_GEN_Q, CAPABILITY),
    KV_ENUM(GL_AUTO_NORMAL, CAPABILITY),
    KV_ENUM(GL_MAP1_COLOR_4, CAPABILITY),
    KV_ENUM(GL_MAP1_INDEX, CAPABILITY),
    KV_ENUM(GL_MAP1_NORMAL, CAPABILITY),
    KV_ENUM(GL_MAP1_TEXTURE_COORD_1, CAPABILITY),
    KV_ENUM(GL_MAP1_TEXTURE_COORD_2, CAPABILITY),
    KV_ENUM(GL_MAP1_TEXTURE_COORD_3, CAPABILITY),
    KV_ENUM(GL_MAP1_TEXTURE_COORD_4, CAPABILITY),
    KV_ENUM(GL_MAP1_VERTEX_3, CAPABILITY),
    KV_ENUM(GL_MAP1_VERTEX_4, CAPABILITY),
    KV_ENUM(GL_MAP2_COLOR_4, CAPABILITY),
    KV_ENUM(GL_MAP2_INDEX, CAPABILITY),
    KV_ENUM(GL_MAP2_NORMAL, CAPABILITY),
    KV_ENUM(GL_MAP2_TEXTURE_COORD_1, CAPABILITY),
    KV_ENUM(GL_MAP2_TEXTURE_COORD_2, CAPABILITY),
    KV_ENUM(GL_MAP2_TEXTURE_COORD_3, CAPABILITY),
    KV_ENUM(GL_MAP2_TEXTURE_COORD_4, CAPABILITY),
    KV_ENUM(GL_MAP2_VERTEX_3, CAPABILITY),
    KV_ENUM(GL_MAP2_VERTEX_4, CAPABILITY),
    KV_ENUM(GL_TEXTURE_1D, CAPABILITY | TEXTURE_TARGET),
    KV_ENUM(GL_TEXTURE_2D, CAPABILITY | TEXTURE_TARGET),
    KV_ENUM(GL_POLYGON_OFFSET_POINT, CAPABILITY),
    KV_ENUM(GL_POLYGON_OFFSET_LINE, CAPABILITY),
    KV_ENUM(GL_POLYGON_OFFSET_FILL, CAPABILITY),
    KV_ENUM(GL_CLIP_PLANE0, CAPABILITY),
    KV_ENUM(GL_CLIP_PLANE1, CAPABILITY),
    KV_ENUM(GL_CLIP_PLANE2, CAPABILITY),
    KV_ENUM(GL_CLIP_PLANE3, CAPABILITY),
    KV_ENUM(GL_CLIP_PLANE4, CAPABILITY),
    KV_ENUM(GL_CLIP_PLANE5, CAPABILITY),
    KV_ENUM(GL_LIGHT0, CAPABILITY | LIGHT),
    KV_ENUM(GL_LIGHT1, CAPABILITY | LIGHT),
    KV_ENUM(GL_LIGHT2, CAPABILITY | LIGHT),
    KV_ENUM(GL_LIGHT3, CAPABILITY | LIGHT),
    KV_ENUM(GL_LIGHT4, CAPABILITY | LIGHT),
    KV_ENUM(GL_LIGHT5, CAPABILITY | LIGHT),
    KV_ENUM(GL_LIGHT6, CAPABILITY | LIGHT),
    KV_ENUM(GL_LIGHT7, CAPABILITY | LIGHT),

    KV_ENUM(GL_AMBIENT, LIGHT_PARAM | MATERIAL_PARAM),
    KV_ENUM(GL_DIFFUSE, LIGHT_PARAM | MATERIAL_PARAM),
    KV_ENUM(GL_SPECULAR, LIGHT_PARAM | MATERIAL_PARAM),
    KV_ENUM(GL_POSITION, LIGHT_PARAM),
    KV_ENUM(GL_SPOT_DIRECTION, LIGHT_PARAM),
    KV_ENUM(GL_SPOT_EXPONENT, LIGHT_PARAM),
    KV_ENUM(GL_SPOT_CUTOFF, LIGHT_PARAM),
    KV_ENUM(GL_CONSTANT_ATTENUATION, LIGHT_PARAM),
    KV_ENUM(GL_LINEAR_ATTENUATION, LIGHT_PARAM),
    KV_ENUM(GL_QUADRATIC_ATTENUATION, LIGHT_PARAM),
    KV_ENUM(GL_EMISSION, MATERIAL_PARAM),
    KV_ENUM(GL_SHININESS, MATERIAL_PARAM),
    KV_ENUM(GL_AMBIENT_AND_DIFFUSE, MATERIAL_PARAM),
    KV_ENUM(GL_COLOR_INDEXES, MATERIAL_PARAM),
    KV_ENUM(GL_LIGHT_MODEL_LOCAL_VIEWER, LIGHT_MODEL_PARAM),
    KV_ENUM(GL_LIGHT_MODEL_TWO_SIDE, LIGHT_MODEL_PARAM),
    KV_ENUM(GL_LIGHT_MODEL_AMBIENT, LIGHT_MODEL_PARAM),

    KV_ENUM(GL_MODELVIEW, MATRIX_MODE),
    KV_ENUM(GL_PROJECTION, MATRIX_MODE),
    KV_ENUM(GL_TEXTURE, MATRIX_MODE),

    KV_ENUM(GL_NEAREST, TEX_VALUE),
    KV_ENUM(GL_LINEAR, TEX_VALUE),
    KV_ENUM(GL_NEAREST_MIPMAP_NEAREST, TEX_VALUE),
    KV_ENUM(GL_LINEAR_MIPMAP_NEAREST, TEX_VALUE),
    KV_ENUM(GL_NEAREST_MIPMAP_LINEAR, TEX_VALUE),
    KV_ENUM(GL_LINEAR_MIPMAP_LINEAR, TEX_VALUE),
    KV_ENUM(GL_CLAMP, TEX_VALUE),
    KV_ENUM(GL_REPEAT, TEX_VALUE),
    KV_ENUM(GL_TEXTURE_MAG_FILTER, TEX_PARAM),
    KV_ENUM(GL_TEXTURE_MIN_FILTER, TEX_PARAM),
    KV_ENUM(GL_TEXTURE_WRAP_S, TEX_PARAM),
    KV_ENUM(GL_TEXTURE_WRAP_T, TEX_PARAM),
    KV_ENUM(GL_TEXTURE_PRIORITY, TEX_PARAM),
    KV_ENUM(GL_TEXTURE_BORDER_COLOR, NONE),
    KV_ENUM(GL_TEXTURE_ENV, TEX_ENV_TARGET),
    KV_ENUM(GL_TEXTURE_ENV_MODE, TEX_ENV_PARAM),
    KV_ENUM(GL_MODULATE, TEX_ENV_MODE),
    KV_ENUM(GL_DECAL, TEX_ENV_MODE),
    KV_ENUM(GL_REPLACE, TEX_ENV_MODE),

    KV_ENUM(GL_COLOR_INDEX, PIXEL_FORMAT),
    KV_ENUM(GL_RED, PIXEL_FORMAT),
    KV_ENUM(GL_GREEN, PIXEL_FORMAT),
    KV_ENUM(GL_BLUE, PIXEL_FORMAT),
    KV_ENUM(GL_ALPHA, PIXEL_FORMAT),
    KV_ENUM(GL_RGB, PIXEL_FORMAT),
    KV_ENUM(GL_RGBA, PIXEL_FORMAT),
    KV_ENUM(GL_LUMINANCE, PIXEL_FORMAT),
    KV_ENUM(GL_LUMINANCE_ALPHA, PIXEL_FORMAT),
    KV_ENUM(GL_RGB8, NONE),
    KV_ENUM(GL_RGBA8, NONE),
    KV_ENUM(GL_BYTE, PIXEL_TYPE),
    KV_ENUM(GL_UNSIGNED_BYTE, PIXEL_TYPE),
    KV_ENUM(GL_SHORT, PIXEL_TYPE),
    KV_ENUM(GL_UNSIGNED_SHORT, PIXEL_TYPE),
    KV_ENUM(GL_INT, PIXEL_TYPE),
    KV_ENUM(GL_UNSIGNED_INT, PIXEL_TYPE),
    KV_ENUM(GL_FLOAT, PIXEL_TYPE),
    KV_ENUM(GL_BITMAP, PIXEL_TYPE),

    KV_ENUM(GL_VENDOR, STRING_NAME),
    KV_ENUM(GL_RENDERER, STRING_NAME),
    KV_ENUM(GL_VERSION, STRING_NAME),
    KV_ENUM(GL_EXTENSIONS, STRING_NAME),

    // Names no parameter here takes, for the mistakes that pass them where another
    // was meant: glEnable(GL_DEPTH) for GL_DEPTH_TEST, say.
    KV_ENUM(GL_COLOR, NONE),
    KV_ENUM(GL_DEPTH, NONE),
    KV_ENUM(GL_STENCIL, NONE),
    KV_ENUM(GL_DEPTH_COMPONENT, NONE),
    KV_ENUM(GL_STENCIL_INDEX, NONE),
    KV_ENUM(GL_CURRENT_COLOR, NONE),
    KV_ENUM(GL_CURRENT_NORMAL, NONE),
    KV_ENUM(GL_POINT_SIZE, NONE),
    KV_ENUM(GL_LINE_WIDTH, NONE),
    KV_ENUM(GL_CULL_FACE_MODE, NONE),
    KV_ENUM(GL_FRONT_FACE, NONE),
    KV_ENUM(GL_SHADE_MODEL, NONE),
    KV_ENUM(GL_COLOR_MATERIAL_FACE, NONE),
    KV_ENUM(GL_COLOR_MATERIAL_PARAMETER, NONE),
    KV_ENUM(GL_DEPTH_FUNC, NONE),
    KV_ENUM(GL_DEPTH_WRITEMASK, NONE),
    KV_ENUM(GL_MATRIX_MODE, NONE),
    KV_ENUM(GL_VIEWPORT, NONE),
    KV_ENUM(GL_MODELVIEW_MATRIX, NONE),
    KV_ENUM(GL_PROJECTION_MATRIX, NONE),
    KV_ENUM(GL_BLEND_DST, NONE),
    KV_ENUM(GL_BLEND_SRC, NONE),
    KV_ENUM(GL_SCISSOR_BOX, NONE),
    KV_ENUM(GL_TEXTURE_BINDING_2D, NONE),
    KV_ENUM(GL_VERTEX_ARRAY, NONE),
    KV_ENUM(GL_NORMAL_ARRAY, NONE),
    KV_ENUM(GL_COLOR_ARRAY, NONE),
    KV_ENUM(GL_TEXTURE_COORD_ARRAY, NONE),
};

#undef KV_ENUM

}  // namespace

// Makes one pass that looks for the name in the group and at the same time gathers the fallback.
// With value 1 and BlendFactor, GL_LINES is met first and only remembered, then GL_ONE matches the
// group and is returned. With value 1 and DepthFunc neither row matches, two names have been seen,
// and the result is nullptr. The text is a string literal, so the caller never frees it.
const char* EnumName(std::uint32_t value, Group group) {
  const std::uint32_t bit = Bit(group);
  // The first name met outside the group. It can't be returned on the spot, because a row further
  // down may still belong to the group.
  const char* only = nullptr;
  bool several = false;
  for (const Named& n : NAMES) {
    if (n.value != value) continue;
    // A match in the group ends the search even if other names were seen before it. Group::Any
    // skips this and leaves the answer to the fallback, so it names only values with a single row.
    if (group != Group::Any && (n.groups & bit) != 0) return n.name;
    if (only == nullptr) {
      only = n.name;
    } else {
      // A second row outside the group makes the fallback ambiguous for good, but the scan goes
      // on, as a later row can still match the group.
      several = true;
    }
  }
  // Outside its group a value is named only where it has one name: 1 is no more
  // GL_LINES than GL_ONE.
  return several ? nullptr : only;
}

// Strict membership with no fallback, which is what a validity check needs: EnumName gives
// GL_DEPTH a name even when asked for a capability, while this answers false. For Group::Any it is
// false for every value, as no row has that bit.
bool InGroup(std::uint32_t value, Group group) {
  const std::uint32_t bit = Bit(group);
  for (const Named& n : NAMES) {
    // Both conditions must hold in the same row. Value 0 as a blend factor passes over GL_POINTS,
    // whose group differs, and is accepted at GL_ZERO.
    if (n.value == value && (n.groups & bit) != 0) return true;
  }
  return false;
}

// Callers can join the result to other text without a null check, which EnumName's result would
// need.
std::string EnumText(std::uint32_t value, Group group) {
  if (const char* name = EnumName(value, group)) return name;
  char hex[16];
  // Pads to at least four digits, the way GL's headers write enums: an ambiguous 1 comes out as
  // 0x0001. The longest result, 0x and eight digits with the terminator, takes 11 of the 16
  // characters.
  std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(value));
  return hex;
}

// Takes the known bits out of its own copy of the mask one at a time, so whatever remains is what
// has no name. A mask of 0x4101 becomes GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | 0x1.
std::string ClearMaskText(std::uint32_t mask) {
  struct BitName {
    std::uint32_t bit;
    const char* name;
  };
  // The order here is the order of the names in the text, whatever order the caller joined the
  // bits in.
  const BitName bits[] = {{GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT"},
                          {GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT"},
                          {GL_STENCIL_BUFFER_BIT, "GL_STENCIL_BUFFER_BIT"},
                          {GL_ACCUM_BUFFER_BIT, "GL_ACCUM_BUFFER_BIT"}};
  std::string text;
  for (const BitName& b : bits) {
    if ((mask & b.bit) == 0) continue;
    if (!text.empty()) text += " | ";
    text += b.name;
    // Without this the bits already named would be printed again in the hexadecimal remainder.
    mask &= ~b.bit;
  }
  // Two cases end up here: bits left without a name, and a mask of zero, which prints as 0x0 so
  // that the text is never empty.
  if (mask != 0 || text.empty()) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(mask));
    // The separator is needed only when a name stands before the number; a mask of 0x1 alone
    // prints as plain 0x1.
    if (!text.empty()) text += " | ";
    text += hex;
  }
  return text;
}

}  // namespace inspect
