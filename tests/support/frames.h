// Which frames of each program the browser's pixel test compares with Mesa's: the
// frames the Linux pixel tests take. It compares kestova4's texture too, byte for byte.
#pragma once

#include "samples/cube3d/cube3d_scene.h"
#include "samples/draw2d/draw2d_scene.h"
#include "samples/lighting/lighting_scene.h"
#include "samples/texture/texture_scene.h"

#include <cstdint>
#include <memory>
#include <vector>

struct ComparedFrames {
  SampleDefinition definition;
  std::vector<std::int32_t> frames;
};

// texture: kestova4's state, where its texture can be read once it has loaded.
inline std::vector<ComparedFrames> FramesToCompare(
    const std::shared_ptr<TextureState>& texture = std::make_shared<TextureState>()) {
  return {{Draw2DSample(), {1, 50}},
          {Cube3DSample(), {1, 78, 360}},
          {LightingSample(), {1, 100}},
          {TextureSample(texture), {1, 128}}};
}
