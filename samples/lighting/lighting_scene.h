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

// The controls and handlers of the scene; one per window.
class LightingScene {
 public:
  std::array<std::unique_ptr<platform::ScrollBar>, BAR_COUNT> HScroll1;
  std::array<std::unique_ptr<platform::Label>, LABEL_COUNT> Label1;

  void CreateControls(Form1& form);
  void SetUp(Form1& form);
  void DrawFrame(Form1& form);
  void HScroll1_Change(Form1& form, std::int16_t Index);
  void HScroll1_Scroll(Form1& form, std::int16_t Index);

  BarValues Bars() const;
};

// The program's definition; the scene lives as long as the definition does.
SampleDefinition LightingSample(std::shared_ptr<LightingScene> scene = std::make_shared<LightingScene>());
