// A call as a line of C: enums by the name their parameter takes, arrays by value,
// numbers as the shortest text that reads back exactly.
#include "inspect/call_format.h"
#include "tests/inspect/call_builder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using inspect::Fn;
using inspect_test::Make;

TEST(CallFormat, EachParameterAsItsKindSays) {
  struct Case {
    inspect::Call call;
    const char* text;
  };
  const Case cases[] = {
      {Make(Fn::Begin, {GL_LINES}), "glBegin(GL_LINES)"},
      {Make(Fn::End), "glEnd()"},
      // 1 is GL_LINES, GL_ONE and GL_TRUE: each parameter names it as it takes it.
      {Make(Fn::BlendFunc, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}), "glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA)"},
      {Make(Fn::Clear, {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}),
       "glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)"},
      {Make(Fn::Clear, {GL_COLOR_BUFFER_BIT | 0x2}), "glClear(GL_COLOR_BUFFER_BIT | 0x2)"},
      // Outside its group a value goes by the one name it has, or by number.
      {Make(Fn::Enable, {GL_DEPTH}), "glEnable(GL_DEPTH)"},
      {Make(Fn::Enable, {0x1234}), "glEnable(0x1234)"},
      {Make(Fn::Materialfv, {GL_LIGHT0, GL_SPECULAR, 1, 0, 0, 1}),
       "glMaterialfv(GL_LIGHT0, GL_SPECULAR, {1, 0, 0, 1})"},
      {Make(Fn::Materialf, {GL_FRONT_AND_BACK, GL_SHININESS, 30}),
       "glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 30)"},
      {Make(Fn::Lightfv, {GL_LIGHT0, GL_SPOT_DIRECTION, 0, 0, -1}),
       "glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, {0, 0, -1})"},
      {Make(Fn::LightModelfv, {GL_LIGHT_MODEL_AMBIENT, 0, 0, 0, 0}),
       "glLightModelfv(GL_LIGHT_MODEL_AMBIENT, {0, 0, 0, 0})"},
      // Floats as the shortest text that is that float; doubles as doubles.
      {Make(Fn::Color4f, {1, 1, 1, static_cast<float>(1 / 255.0)}), "glColor4f(1, 1, 1, 0.003921569)"},
      {Make(Fn::Color3f, {0.7f, 0.2f, 0}), "glColor3f(0.7, 0.2, 0)"},
      {Make(Fn::Ortho, {-1, 1, -1, 1, -999, 999}), "glOrtho(-1, 1, -1, 1, -999, 999)"},
      {Make(Fn::LookAt, {0, 0, 1, 0, 0, 0, 0, 1, 0.1}), "gluLookAt(0, 0, 1, 0, 0, 0, 0, 1, 0.1)"},
      {Make(Fn::Viewport, {0, 0, 450, 390}), "glViewport(0, 0, 450, 390)"},
      {Make(Fn::DepthMask, {0}), "glDepthMask(GL_FALSE)"},
      // A filter's value by name, though glTexParameterf takes it as a float.
      {Make(Fn::TexParameterf, {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, 9729}),
       "glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)"},
      {Make(Fn::TexParameterf, {GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 0.5}),
       "glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 0.5)"},
      {Make(Fn::LoadMatrixf, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 0, 0, 1}),
       "glLoadMatrixf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 0, 0, 1})"},
      {Make(Fn::GetString, {GL_VERSION}), "glGetString(GL_VERSION)"},
      {Make(Fn::SwapBuffers), "SwapBuffers(hDC)"},
  };
  for (const Case& c : cases) EXPECT_EQ(inspect::FormatCall(c.call), c.text);

  inspect::Call image = Make(Fn::TexImage2D, {GL_TEXTURE_2D, 0, 4, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE});
  image.data_size = 65536;
  EXPECT_EQ(inspect::FormatCall(image),
            "glTexImage2D(GL_TEXTURE_2D, 0, 4, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE, {65536 bytes})");
}

TEST(CallFormat, FloatsReadBackAsTheValueGiven) {
  for (float f : {0.1f, 0.7f, 1.79997003f, 95.7349319f, -0.32883504f, 1e-8f, 3.4e38f, -0.0f}) {
    const std::string text = inspect::FloatText(f);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
  }
  EXPECT_EQ(inspect::FloatText(0.1f), "0.1");
  EXPECT_EQ(inspect::DoubleText(0.1), "0.1");
  EXPECT_EQ(inspect::DoubleText(static_cast<float>(0.1)), "0.10000000149011612");
}

}  // namespace
