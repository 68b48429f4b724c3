// What GL 1.1 holds, as the calls so far have left it: matrices, capabilities, the
// current colour, normal and texture coordinates, materials and lights, the blend,
// depth and cull settings, textures, and whether a glBegin is open. A call that GL
// refuses leaves it as it was and says which error GL raises, as GL does.
#pragma once

#include "inspect/call.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace inspect {

using Vec3 = std::array<double, 3>;
using Vec4 = std::array<double, 4>;
using Mat4 = std::array<double, 16>;  // column-major, as GL keeps it

constexpr Mat4 IDENTITY = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
Mat4 Multiply(const Mat4& a, const Mat4& b);
Vec4 Transform(const Mat4& m, const Vec4& v);

struct Material {
  Vec4 ambient{0.2, 0.2, 0.2, 1}, diffuse{0.8, 0.8, 0.8, 1}, specular{0, 0, 0, 1}, emission{0, 0, 0, 1};
  double shininess = 0;
  Vec3 color_indexes{0, 1, 1};
};

struct Light {
  Vec4 ambient{0, 0, 0, 1}, diffuse{0, 0, 0, 1}, specular{0, 0, 0, 1};
  Vec4 position{0, 0, 1, 0};  // in eye coordinates, as GL keeps it
  Vec3 spot_direction{0, 0, -1};
  double spot_exponent = 0, spot_cutoff = 180;
  double attenuation[3] = {1, 0, 0};
};

struct Texture {
  // The size of each level loaded so far; {0, 0} for one not loaded.
  std::vector<std::array<int, 2>> levels;
  std::uint32_t min_filter = GL_NEAREST_MIPMAP_LINEAR, mag_filter = GL_LINEAR;
  std::uint32_t wrap_s = GL_REPEAT, wrap_t = GL_REPEAT;
  bool HasImage() const { return !levels.empty() && levels[0][0] > 0 && levels[0][1] > 0; }
  // Whether GL samples it: a filter that takes mipmaps needs every level down to 1 x 1.
  bool Complete() const;
};

// A matrix on its stack, and where the push that made its level was.
struct Level {
  Mat4 matrix = IDENTITY;
  Site pushed_at = 0;
};

struct GlState {
  std::uint32_t matrix_mode = GL_MODELVIEW;
  std::vector<Level> modelview{Level{}}, projection{Level{}}, texture_matrix{Level{}};
  // Enabled capabilities, each with where it was enabled. GL_DITHER is on from the start.
  std::map<std::uint32_t, Site> enabled{{GL_DITHER, 0}};
  Vec4 color{1, 1, 1, 1};
  Vec3 normal{0, 0, 1};
  Vec4 tex_coord{0, 0, 0, 1};
  Material front, back;
  std::array<Light, 8> lights;
  Vec4 light_model_ambient{0.2, 0.2, 0.2, 1};
  bool local_viewer = false, two_side = false;
  std::uint32_t color_material_face = GL_FRONT_AND_BACK, color_material_mode = GL_AMBIENT_AND_DIFFUSE;
  std::uint32_t blend_src = GL_ONE, blend_dst = GL_ZERO;
  std::uint32_t depth_func = GL_LESS;
  bool depth_mask = true;
  std::uint32_t cull_face = GL_BACK, front_face = GL_CCW;
  std::uint32_t shade_model = GL_SMOOTH;
  std::uint32_t polygon_mode[2] = {GL_FILL, GL_FILL};  // front, back
  std::uint32_t tex_env_mode = GL_MODULATE;
  Vec4 clear_color{0, 0, 0, 0};
  double clear_depth = 1;
  double line_width = 1, point_size = 1;
  int viewport[4] = {0, 0, 0, 0};
  bool viewport_set = false;  // until then it is the window's size when the context was made
  std::uint32_t bound_texture = 0;
  std::map<std::uint32_t, Texture> textures{{0, Texture{}}};
  bool inside = false;  // between glBegin and glEnd
  std::uint32_t primitive = 0;
  Site begun_at = 0;

  // Where the settings the rules name were last made.
  Site matrix_mode_at = 0, projection_at = 0, blend_func_at = 0, cull_face_at = 0, depth_func_at = 0;

  bool Enabled(std::uint32_t cap) const { return enabled.count(cap) != 0; }
  std::vector<Level>& Stack(std::uint32_t mode);
  const std::vector<Level>& Stack(std::uint32_t mode) const;
  const Texture& BoundTexture() const;
};

// The deepest stacks GL 1.1 promises; a side may know its own GL's.
struct StackLimits {
  std::size_t modelview = 32, projection = 2, texture = 2;
};

// What GL does with a call it refuses: raises error, on parameter param (-1 when the
// call is refused as a whole: where it was made, or the state it met).
struct Refusal {
  std::uint32_t error = 0;  // 0: the call was taken
  int param = -1;
};

// Brings state past call, as GL would; returns what GL refuses, leaving state as it was.
Refusal Apply(GlState& state, const Call& call, const StackLimits& limits = {});

// The state, in a few lines for a reader: matrices, capabilities, the current colour,
// normal and material, lights, the bound texture, blending and the depth test.
std::string Describe(const GlState& state);

}  // namespace inspect
