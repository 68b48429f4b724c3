// kestova3: four spheres of different materials under one tumbling directional
// light whose colours nine scroll bars set, with three labels that read them out.
#pragma once

#include "host/form1.h"
#include "platform/toolkit.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

constexpr int BAR_COUNT = 9;    // red, green, blue of diffuse, specular, ambient
constexpr int LABEL_COUNT = 3;  // one read-out per colour
constexpr int BAR_MIN = 0;
constexpr int BAR_MAX = 255;

using BarValues = std::array<int, BAR_COUNT>;

// "<prefix>(r,g,b)" for label k from bars 3k, 3k+1, 3k+2.
std::string LabelText(int k, const BarValues& bars);
// A bar value as a light colour component: value / 255 in single precision.
GLfloat ColorComponent(int value);

// The scene's state: the light panel's controls, one set per window. The bars are the
// only store of the light's colours.
struct LightingState {
  std::array<std::unique_ptr<platform::ScrollBar>, BAR_COUNT> HScroll1;
  std::array<std::unique_ptr<platform::Label>, LABEL_COUNT> Label1;

  // The nine bars' values; 0 for a bar not made yet.
  BarValues Bars() const;
};

// A fresh definition. The state lives as long as the definition and every form made
// from it; a test passes its own to reach the controls.
SampleDefinition LightingSample(const std::shared_ptr<LightingState>& state = std::make_shared<LightingState>());
