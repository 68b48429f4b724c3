// Which frames of each program the browser's pixel test compares with Mesa's: the
// frames the Linux pixel tests take, and kestova3 with a coloured light and flat
// shaded. It compares kestova4's texture too, byte for byte.
#pragma once

#include "samples/cube3d/cube3d_scene.h"
#include "samples/draw2d/draw2d_scene.h"
#include "samples/lighting/lighting_scene.h"
#include "samples/texture/texture_scene.h"

#include <GL/gl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ComparedFrames {
  SampleDefinition definition;
  std::vector<std::int32_t> frames;
  // For a further set of one program's frames: the word in their names, and what it
  // sets once the program has loaded (its GL context current).
  std::string variant;
  std::function<void()> prepare;
};

// Frame n's name, for its file and the browser's key alike: "kestova3-frame100",
// "kestova3-coloured-frame100".
inline std::string FrameName(const ComparedFrames& c, std::int32_t n) {
  return std::string(c.definition.Name) + (c.variant.empty() ? "" : "-" + c.variant) + "-frame" +
         std::to_string(n);
}

// texture: kestova4's state, where its texture can be read once it has loaded.
inline std::vector<ComparedFrames> FramesToCompare(
    const std::shared_ptr<TextureState>& texture = std::make_shared<TextureState>()) {
  // kestova3 with each of the light's colours in channels of its own: diffuse blue,
  // specular orange, ambient a dim red. A term lit by another's colour shows, as the
  // white light of the first frames cannot show it.
  const auto coloured = std::make_shared<LightingState>();
  const auto colour_bars = [coloured] {
    const BarValues bars = {0, 0, 160, 255, 160, 0, 40, 0, 0};
    for (int i = 0; i < BAR_COUNT; ++i) coloured->HScroll1[i]->SetValue(bars[i]);
  };
  return {{Draw2DSample(), {1, 50}, {}, {}},
          {Cube3DSample(), {1, 78, 360}, {}, {}},
          {LightingSample(), {1, 100}, {}, {}},
          {LightingSample(coloured), {1, 100}, "coloured", colour_bars},
          // Each quad of the spheres' strips in the colour of its provoking vertex (its
          // last), as the guide's flat shading exercise draws them.
          {LightingSample(), {1, 100}, "flat", [] { glShadeModel(GL_FLAT); }},
          {TextureSample(texture), {1, 128}, {}, {}}};
}
