// The programs' definitions, taken from their scene libraries.
#include "bench/programs.h"

#include "samples/cube3d/cube3d_scene.h"
#include "samples/draw2d/draw2d_scene.h"
#include "samples/lighting/lighting_scene.h"
#include "samples/texture/texture_scene.h"

#include <cstring>

// Keeps one constant table, built on the first call, and finds entries in it by exact,
// case-sensitive name.
const std::vector<Program>& Programs() {
  static const std::vector<Program> programs = {
      {"kestova1", [] { return Draw2DSample(); }},
      {"kestova2", [] { return Cube3DSample(); }},
      {"kestova3", [] { return LightingSample(); }},
      {"kestova4", [] { return TextureSample(); }},
  };
  return programs;
}

// The pointer leads into the static table, which never changes, so callers may keep it; name must
// not be null.
const Program* ProgramNamed(const char* name) {
  for (const Program& p : Programs())
    if (std::strcmp(p.name, name) == 0) return &p;
  return nullptr;
}
