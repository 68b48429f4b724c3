// kestova3's scene: the light panel's controls, the one-time lighting set-up, the
// frame, and the bar handlers that rewrite the labels and draw at once.
#include "samples/lighting/lighting_scene.h"

#include "platform/wgl.h"
#include "samples/lighting/sphere.h"
#include "samples/shared/tumble.h"

#include <GL/glu.h>

namespace {

// -- What it draws ------------------------------------------------------------

// The panel right of the picture: each colour is a label over three bars.
constexpr int PANEL_LEFT = 6240;
constexpr int CONTROL_WIDTH = 2535;
constexpr int CONTROL_HEIGHT = 255;
constexpr int LABEL_TOP = 120;
constexpr int FIRST_BAR_TOP = 480;
constexpr int GROUP_PITCH = 1560;  // from one colour's label to the next
constexpr int BAR_PITCH = 360;
constexpr int SMALL_CHANGE = 1;
constexpr int LARGE_CHANGE = 10;
const char* const INITIAL_LABEL = "Label1";

constexpr BarValues INITIAL_BARS = {255, 255, 255, 255, 255, 255, 50, 50, 50};

// The full-width colon is U+FF1A; the third prefix has four ASCII spaces.
const char* const LABEL_PREFIX[LABEL_COUNT] = {"拡散反射光：(", "鏡面反射光：(", "環境光    ：("};

// Which light colour each group of three bars sets.
constexpr GLenum LIGHT_PARAMETER[LABEL_COUNT] = {GL_DIFFUSE, GL_SPECULAR, GL_AMBIENT};

const GLfloat NO_GLOBAL_AMBIENT[4] = {0, 0, 0, 0};  // all-zero bars give black spheres
const GLfloat LIGHT_POSITION[4] = {-1, 1, 1, 0};    // w = 0: a direction
constexpr GLfloat SHININESS = 30;
constexpr GLfloat SPHERE_RADIUS = 0.4f;
constexpr std::int32_t SPHERE_DIV1 = 40;
constexpr std::int32_t SPHERE_DIV2 = 40;

struct Sphere {
  GLfloat centre[3];
  GLfloat ambient_and_diffuse[4];
  GLfloat specular[4];
};

const Sphere SPHERES[4] = {
    {{0.5f, 0.5f, 0}, {0.7f, 0.7f, 0.7f, 1}, {0.4f, 0.4f, 0.4f, 1}},    // upper right
    {{0.5f, -0.5f, 0}, {0.5f, 0.5f, 1, 1}, {0, 0, 0.1f, 1}},            // lower right
    {{-0.5f, 0.5f, 0}, {0.2f, 0.2f, 0.2f, 1}, {1, 0, 0, 1}},            // upper left
    {{-0.5f, -0.5f, 0}, {0.2f, 0.2f, 0.2f, 1}, {0.1f, 0.1f, 0.1f, 1}},  // lower left
};

platform::TwipsRect LabelRect(int k) {
  return {PANEL_LEFT, LABEL_TOP + GROUP_PITCH * k, CONTROL_WIDTH, CONTROL_HEIGHT};
}

platform::TwipsRect BarRect(int index) {
  return {PANEL_LEFT, FIRST_BAR_TOP + GROUP_PITCH * (index / 3) + BAR_PITCH * (index % 3), CONTROL_WIDTH,
          CONTROL_HEIGHT};
}

}  // namespace

std::string LabelText(int k, const BarValues& bars) {
  return std::string(LABEL_PREFIX[k]) + std::to_string(bars[3 * static_cast<std::size_t>(k)]) + "," +
         std::to_string(bars[3 * k + 1]) + "," + std::to_string(bars[3 * k + 2]) + ")";
}

GLfloat ColorComponent(int value) { return static_cast<GLfloat>(value) / 255.0f; }

// -- Its state ----------------------------------------------------------------
// LightingState (lighting_scene.h): the panel's labels and bars.

BarValues LightingState::Bars() const {
  BarValues values{};
  for (int i = 0; i < BAR_COUNT; ++i) values[i] = HScroll1[i] ? HScroll1[i]->Value() : 0;
  return values;
}

namespace {

// -- Set-up -------------------------------------------------------------------

// The bars' handlers, defined with the event handlers below.
void HScroll1_Change(Form1& form, LightingState& state, std::int16_t Index);
void HScroll1_Scroll(Form1& form, LightingState& state, std::int16_t Index);

void CreateControls(Form1& form, LightingState& state) {
  // Made in screen order, label then its three bars, which is also the tab order.
  for (int k = 0; k < LABEL_COUNT; ++k) {
    state.Label1[k] = std::make_unique<platform::Label>(form.Window(), LabelRect(k), INITIAL_LABEL);
    for (int i = 3 * k; i < 3 * k + 3; ++i) {
      auto bar = std::make_unique<platform::ScrollBar>(form.Window(), BarRect(i));
      bar->SetRange(BAR_MIN, BAR_MAX);
      bar->SetSmallChange(SMALL_CHANGE);
      bar->SetLargeChange(LARGE_CHANGE);
      bar->SetValue(INITIAL_BARS[i]);
      const auto index = static_cast<std::int16_t>(i);
      bar->Change = [&form, &state, index] { HScroll1_Change(form, state, index); };
      bar->Scroll = [&form, &state, index] { HScroll1_Scroll(form, state, index); };
      state.HScroll1[i] = std::move(bar);
    }
  }
}

void SetUp(Form1& form, LightingState& state) {
  // The spheres never overlap, but each one's far half must not show through its near half.
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, NO_GLOBAL_AMBIENT);
  glEnable(GL_NORMALIZE);  // the spheres are scaled by 0.4, and their normals with them
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1, 1, -1, 1, -999, 999);
  glMatrixMode(GL_MODELVIEW);
  HScroll1_Change(form, state, 0);  // fills the labels and draws the first frame
}

// -- DrawFrame ----------------------------------------------------------------

void DrawFrame(Form1& form, const LightingState& state) {
  const std::int32_t frame = form.CountFrame();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Nothing here clears the flag, so every frame sets the viewport.
  if (form.ViewportDirty) glViewport(0, 0, form.Picture1.ScaleWidth(), form.Picture1.ScaleHeight());
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, SHININESS);

  // The bars are the only store of the light's colours.
  const BarValues bars = state.Bars();
  for (std::size_t k = 0; k < LABEL_COUNT; ++k) {
    const GLfloat colour[4] = {ColorComponent(bars[3 * k]), ColorComponent(bars[3 * k + 1]),
                               ColorComponent(bars[3 * k + 2]), 1};
    glLightfv(GL_LIGHT0, LIGHT_PARAMETER[k], colour);
  }

  // The light's direction turns with the tumble; the spheres are placed without it.
  glLoadIdentity();
  gluLookAt(0, 0, 1, 0, 0, 0, 0, 1, 0);
  ApplyTumble(frame);
  glLightfv(GL_LIGHT0, GL_POSITION, LIGHT_POSITION);

  for (const Sphere& sphere : SPHERES) {
    glLoadIdentity();
    glTranslatef(sphere.centre[0], sphere.centre[1], sphere.centre[2]);
    glScalef(SPHERE_RADIUS, SPHERE_RADIUS, SPHERE_RADIUS);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, sphere.ambient_and_diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, sphere.specular);
    DrawSphere(SPHERE_DIV1, SPHERE_DIV2);
  }

  SwapBuffers(form.Picture1.hDC());
}

// -- Event handlers -----------------------------------------------------------

void HScroll1_Change(Form1& form, LightingState& state, std::int16_t /*Index*/) {
  // Whichever bar moved, all three read-outs are rewritten from all nine bars.
  const BarValues bars = state.Bars();
  for (int k = 0; k < LABEL_COUNT; ++k) state.Label1[k]->SetCaption(LabelText(k, bars));
  form.DrawFrame();
}

void HScroll1_Scroll(Form1& form, LightingState& state, std::int16_t Index) {
  HScroll1_Change(form, state, Index);
}

}  // namespace

// -- The definition -----------------------------------------------------------

SampleDefinition LightingSample(const std::shared_ptr<LightingState>& state) {
  return {
      .Name = "kestova3",
      .Caption = "OpenGL利用サンプル -- ライティング・マテリアル",
      .ClientArea = {1710, 1635, 9000, 6060},
      .Border = platform::BorderStyle::FixedSingle,
      .HandlesResize = false,
      .Picture1Rect = {0, 0, 6060, 6060},
      .CreateControls = [state](Form1& form) { CreateControls(form, *state); },
      .SetUp = [state](Form1& form) { SetUp(form, *state); },
      .DrawFrame = [state](Form1& form) { DrawFrame(form, *state); },
  };
}
