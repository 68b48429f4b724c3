// kestova2's scene: a rotating solid whose faces hide each other and the axes by
// depth testing.
#include "samples/cube3d/cube3d_scene.h"

#include "platform/wgl.h"

#include <GL/gl.h>

namespace {

// -- What it draws ------------------------------------------------------------

constexpr GLfloat AXIS_REACH = 9.0f;  // far beyond the view, so the axes cross the whole surface
constexpr GLfloat LINE_WIDTH = 2.0f;
constexpr GLfloat S = 0.2f;                           // the cube's half-edge
constexpr GLfloat SPIN_AXIS[3] = {0.5f, 0.5f, 0.5f};  // the body diagonal; GL normalises it
constexpr GLfloat TURN_PER_FRAME = 1.0f;              // degrees

// Each face's corners in order round it. Some run clockwise seen from outside, some
// counter-clockwise; nothing is culled, so only the depth test decides what shows.
struct Face {
  GLfloat red, green, blue;
  GLfloat corners[4][3];
};
constexpr Face FACES[6] = {
    {1, 0, 0, {{S, S, S}, {S, -S, S}, {-S, -S, S}, {-S, S, S}}},      // z = +s, red
    {0, 1, 1, {{S, S, -S}, {S, -S, -S}, {-S, -S, -S}, {-S, S, -S}}},  // z = -s, cyan
    {0, 1, 0, {{S, S, S}, {S, S, -S}, {-S, S, -S}, {-S, S, S}}},      // y = +s, green
    {1, 0, 1, {{S, -S, S}, {S, -S, -S}, {-S, -S, -S}, {-S, -S, S}}},  // y = -s, magenta
    {0, 0, 1, {{S, S, S}, {S, S, -S}, {S, -S, -S}, {S, -S, S}}},      // x = +s, blue
    {1, 1, 0, {{-S, S, S}, {-S, S, -S}, {-S, -S, -S}, {-S, -S, S}}},  // x = -s, yellow
};

// -- Its state ----------------------------------------------------------------
// None: each frame follows from FrameCount alone.

// -- Set-up -------------------------------------------------------------------

void SetUp(Form1&) {
  // The box goes into the projection matrix, so the modelview is left for the turn.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1.0, 1.0, -1.0, 1.0, -999.0, 999.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // With GL's default test, GL_LESS: of two fragments at a pixel the nearer stays.
  glEnable(GL_DEPTH_TEST);
}

// -- DrawFrame ----------------------------------------------------------------

void DrawFrame(Form1& form) {
  const std::int32_t n = form.CountFrame();
  // Depth too: each frame's faces compete with each other, not with the last frame's.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (form.ViewportDirty) {
    glViewport(0, 0, form.Picture1.ScaleWidth(), form.Picture1.ScaleHeight());
  }
  form.ViewportDirty = false;

  // The axes lie at z = 0: the cube covers them only where it lies in front.
  // White again: the last frame's last face left the colour yellow.
  glColor3f(1.0f, 1.0f, 1.0f);
  glLineWidth(LINE_WIDTH);
  glBegin(GL_LINES);
  glVertex2f(-AXIS_REACH, 0.0f);
  glVertex2f(AXIS_REACH, 0.0f);
  glVertex2f(0.0f, AXIS_REACH);
  glVertex2f(0.0f, -AXIS_REACH);
  glEnd();

  // The angle follows from the frame count alone; push and pop keep the modelview
  // matrix the identity between frames, so nothing accumulates.
  glPushMatrix();
  glRotatef(static_cast<GLfloat>(n) * TURN_PER_FRAME, SPIN_AXIS[0], SPIN_AXIS[1], SPIN_AXIS[2]);
  glBegin(GL_QUADS);
  for (const Face& face : FACES) {
    glColor3f(face.red, face.green, face.blue);
    for (const auto& corner : face.corners) glVertex3f(corner[0], corner[1], corner[2]);
  }
  glEnd();
  glPopMatrix();

  SwapBuffers(form.Picture1.hDC());
}

// -- Event handlers -----------------------------------------------------------
// None of its own: the host's resize, Esc and close are all it needs.

}  // namespace

// -- The definition -----------------------------------------------------------

SampleDefinition Cube3DSample() {
  return {
      .Name = "kestova2",
      .Caption = "OpenGL利用サンプル -- 3Dのサンプル",
      .ClientArea = {2580, 1605, 6810, 5910},
      .Border = platform::BorderStyle::Sizable,
      .HandlesResize = true,
      .Picture1Rect = {0, 0, 3540, 2820},
      .CreateControls = nullptr,
      .SetUp = SetUp,
      .DrawFrame = DrawFrame,
  };
}
