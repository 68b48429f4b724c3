// kestova4's scene: the tetrahedron is drawn twice, far faces first, so its
// translucent faces blend in the right order without a depth test.
#include "samples/texture/texture_scene.h"

#include "platform/wgl.h"
#include "samples/shared/tumble.h"
#include "samples/texture/moon_picture.h"
#include "samples/texture/texture.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace {

// -- What it draws ------------------------------------------------------------

constexpr platform::TwipsRect PICTURE2_RECT = {0, 0, 1980, 1980};
const char* const LABEL_FONT = "ＭＳ Ｐゴシック";
constexpr float LABEL_POINTS = 18;

// Mid grey: the moon's light greys and the black label both show against it.
constexpr GLfloat BACKGROUND[4] = {0.5f, 0.5f, 0.5f, 1.0f};

// Alternate corners of the cube of half-edge 0.5: a regular tetrahedron. The normals
// equal the positions; lighting is never on, so their length does not matter.
struct Vertex {
  GLfloat position[3];
  GLfloat color[3];
  GLfloat tex[2];
};
constexpr Vertex A = {{0.5f, 0.5f, -0.5f}, {1, 1, 1}, {0, 0}};
constexpr Vertex B = {{-0.5f, 0.5f, 0.5f}, {1, 0, 0}, {1, 0}};
constexpr Vertex C = {{0.5f, -0.5f, 0.5f}, {0, 1, 0}, {1, 1}};
constexpr Vertex D = {{-0.5f, -0.5f, -0.5f}, {0, 0, 1}, {0, 1}};

// Every face wound counter-clockwise seen from outside.
const Vertex* const FAN1[] = {&A, &B, &C, &D, &B};
const Vertex* const FAN2[] = {&B, &D, &C};

// Far faces (culling the front) first, then near faces.
constexpr GLenum PASSES[] = {GL_FRONT, GL_BACK};

void Emit(const Vertex& v, GLfloat alpha) {
  glColor4f(v.color[0], v.color[1], v.color[2], alpha);
  glTexCoord2f(v.tex[0], v.tex[1]);
  glNormal3f(v.position[0], v.position[1], v.position[2]);
  glVertex3f(v.position[0], v.position[1], v.position[2]);
}

template <std::size_t N>
void Fan(const Vertex* const (&vertices)[N], GLfloat alpha) {
  glBegin(GL_TRIANGLE_FAN);
  for (const Vertex* v : vertices) Emit(*v, alpha);
  glEnd();
}

// -- Its state ----------------------------------------------------------------
// TextureState (texture.h): Picture2 and the texture captured from it.

// -- Set-up -------------------------------------------------------------------

void CreateControls(Form1& form, TextureState& state) {
  state.Picture2 = std::make_unique<platform::PictureHolder>(form.Window(), PICTURE2_RECT);
  state.Picture2->SetFont(LABEL_FONT, LABEL_POINTS, true);
  state.Picture2->SetPicture(MOON_BMP, MOON_BMP_SIZE);
}

void SetUp(Form1& /*form*/, TextureState& state) {
  InitTexture(state);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1.0, 1.0, -1.0, 1.0, -999.0, 999.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// -- DrawFrame ----------------------------------------------------------------

void DrawFrame(Form1& form) {
  const std::int32_t frame = form.CountFrame();
  glClearColor(BACKGROUND[0], BACKGROUND[1], BACKGROUND[2], BACKGROUND[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (form.ViewportDirty) {
    glViewport(0, 0, form.Picture1.ScaleWidth(), form.Picture1.ScaleHeight());
  }
  form.ViewportDirty = false;
  // From the identity on every frame, so the turn follows from the frame count alone.
  glLoadIdentity();
  ApplyTumble(frame);

  // Climbs from 1/255 to fully opaque, then one fully transparent frame.
  const GLfloat opacity = static_cast<GLfloat>((frame % 256) / 255.0);
  for (GLenum cull : PASSES) {
    glCullFace(cull);
    Fan(FAN1, opacity);
    Fan(FAN2, opacity);
  }
  SwapBuffers(form.Picture1.hDC());
}

// -- Event handlers -----------------------------------------------------------
// None of its own: the host's resize, Esc and close are all it needs.

}  // namespace

// -- The definition -----------------------------------------------------------

SampleDefinition TextureSample(const std::shared_ptr<TextureState>& state) {
  return {
      .Name = "kestova4",
      .Caption = "OpenGL利用サンプル -- テクスチャ ＋ 半透明",
      .ClientArea = {1920, 1935, 6810, 5910},
      .Border = platform::BorderStyle::Sizable,
      .HandlesResize = true,
      .Picture1Rect = {0, 0, 3540, 2820},
      .CreateControls = [state](Form1& form) { CreateControls(form, *state); },
      .SetUp = [state](Form1& form) { SetUp(form, *state); },
      .DrawFrame = DrawFrame,
  };
}
