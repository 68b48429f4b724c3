// kestova1's scene: flat 2D drawing with immediate-mode OpenGL.
#include "samples/draw2d/draw2d_scene.h"

#include "platform/wgl.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// -- What it draws ------------------------------------------------------------

// The turn per frame, the corners' circle and the half-turn, all doubles. The
// half-turn is this ten-digit decimal, not the double nearest to pi.
constexpr double ANGLE_STEP = 0.1;
constexpr double RADIUS = 0.8;
constexpr double HALF_TURN = 3.1415926535;
constexpr GLfloat LINE_WIDTH = 2.0f;

struct Corner {
  GLfloat red, green, blue;
  GLfloat offset_thirds;  // the corner's offset is offset_thirds / 3 half-turns
};
constexpr Corner CORNERS[3] = {
    {1.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f, 2.0f},
    {0.0f, 0.0f, 1.0f, 4.0f},
};

// The angle is rounded to single precision once, and that rounded value is what
// the sine and cosine see.
GLfloat CornerAngle(std::int32_t n, const Corner& corner) {
  const double turn = static_cast<double>(n) * ANGLE_STEP;
  if (corner.offset_thirds == 0.0f) return static_cast<GLfloat>(turn);
  const double offset = static_cast<double>(corner.offset_thirds) / static_cast<double>(3.0f);
  return static_cast<GLfloat>(offset * HALF_TURN + turn);
}

// -- Its state ----------------------------------------------------------------
// None: each frame follows from FrameCount alone.

// -- Set-up -------------------------------------------------------------------

void SetUp(Form1&) {
  // No glMatrixMode first: this multiplies the initial modelview matrix.
  glOrtho(-1.0, 1.0, -1.0, 1.0, -999.0, 999.0);
}

// -- DrawFrame ----------------------------------------------------------------

void DrawFrame(Form1& form) {
  const std::int32_t n = form.CountFrame();
  // Depth too, as every scene's frame does, though nothing here tests it.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Every frame, so a resize shows on the very next one.
  glViewport(0, 0, form.Picture1.ScaleWidth(), form.Picture1.ScaleHeight());

  // White again: the colour is state, and the last frame's last corner left it blue.
  glColor3f(1.0f, 1.0f, 1.0f);
  glLineWidth(LINE_WIDTH);
  glBegin(GL_LINES);
  glVertex2f(-1.0f, 0.0f);
  glVertex2f(1.0f, 0.0f);
  glVertex2f(0.0f, 1.0f);
  glVertex2f(0.0f, -1.0f);
  glEnd();

  glBegin(GL_TRIANGLES);
  for (const Corner& corner : CORNERS) {
    // Before its vertex: a vertex takes the colour set last.
    glColor3f(corner.red, corner.green, corner.blue);
    const double a = CornerAngle(n, corner);
    glVertex2f(static_cast<GLfloat>(std::cos(a) * RADIUS), static_cast<GLfloat>(std::sin(a) * RADIUS));
  }
  glEnd();

  // The frame was drawn in the back buffer; this shows it whole.
  SwapBuffers(form.Picture1.hDC());
}

// -- Event handlers -----------------------------------------------------------
// None of its own: the host's resize, Esc and close are all it needs.

}  // namespace

// -- The definition -----------------------------------------------------------

SampleDefinition Draw2DSample() {
  return {
      .Name = "kestova1",
      .Caption = "OpenGL利用サンプル -- 2Dの描画",
      .ClientArea = {2580, 1605, 6810, 5910},
      .Border = platform::BorderStyle::Sizable,
      .HandlesResize = true,
      .Picture1Rect = {0, 0, 3540, 2820},
      .CreateControls = nullptr,
      .SetUp = SetUp,
      .DrawFrame = DrawFrame,
  };
}
