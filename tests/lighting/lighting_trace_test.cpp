// kestova3's set-up, frames and bar handlers as recorded GL calls, and the texts
// and colour components the bars turn into.
#include "samples/lighting/lighting_scene.h"
#include "tests/support/fake_wgl.h"
#include "tests/support/gl_check.h"
#include "tests/support/gl_trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gltrace::Call;
using Args = std::vector<double>;

// The calls of a frame other than the sphere geometry, which the sphere's own
// tests cover.
std::vector<Call> WithoutGeometry(const std::vector<Call>& calls) {
  std::vector<Call> out;
  // Kept calls stay in recorded order, so the result can be matched index by index against a
  // written-out list.
  for (const Call& c : calls)
    if (c.name != "glBegin" && c.name != "glEnd" && c.name != "glNormal3f" && c.name != "glVertex3f")
      out.push_back(c);
  return out;
}

// Each comparison adds 0 or 1, so a name that was not recorded gives 0. The match is on the whole
// name.
std::size_t Count(const std::vector<Call>& calls, const std::string& name) {
  std::size_t n = 0;
  for (const Call& c : calls) n += c.name == name;
  return n;
}

// The sizes are asserted first because the loop indexes both lists by the length of `actual`. A
// failed ASSERT leaves only this helper, so the calling test carries on with its later checks.
// Arguments are compared as doubles with no tolerance, which is why the expected values are
// written as float literals: 0.7f widened to double is not 0.7. The third field of a Call is not
// compared.
void ExpectCalls(const std::vector<Call>& actual, const std::vector<Call>& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << gltrace::Dump();
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].name, expected[i].name) << "call " << i;
    EXPECT_EQ(actual[i].args, expected[i].args) << "call " << i << " " << actual[i].name;
  }
}

TEST(LightPanelText, LabelsShowThreeBarsAsPlainIntegers) {
  struct Case {
    BarValues bars;
    const char* texts[3];
  };
  // Label k shows bars 3k to 3k + 2, so in the second row label 1 reads bars 3 to 5 and gives
  // (100,9,99). That row mixes one, two and three digits to show that numbers are neither padded
  // nor aligned.
  const Case cases[] = {
      {{255, 255, 255, 255, 255, 255, 50, 50, 50},
       {"拡散反射光：(255,255,255)", "鏡面反射光：(255,255,255)", "環境光    ：(50,50,50)"}},
      {{7, 0, 10, 100, 9, 99, 0, 0, 0}, {"拡散反射光：(7,0,10)", "鏡面反射光：(100,9,99)", "環境光    ：(0,0,0)"}},
  };
  for (const Case& c : cases)
    for (int k = 0; k < LABEL_COUNT; ++k) EXPECT_EQ(LabelText(k, c.bars), c.texts[k]) << "label " << k;
}

TEST(LightPanelText, ComponentsAreTheValueOver255InSinglePrecision) {
  struct Case {
    int value;
    GLfloat component;
  };
  // The match is exact, so each literal is the float quotient itself: 50 / 255 gives 0.196078435f.
  // The ends of the range must come out as exactly 0 and 1.
  const Case cases[] = {{0, 0.0f}, {1, 0.00392156886f}, {50, 0.196078435f}, {128, 0.501960814f}, {255, 1.0f}};
  for (const Case& c : cases) EXPECT_EQ(ColorComponent(c.value), c.component) << c.value;
}

struct LightingTrace : ::testing::Test {
  // Declared before `form` because members are built in order and the form's initialiser uses it.
  // The tests keep this pointer to set bars and read labels on the same state the form was given.
  std::shared_ptr<LightingState> scene = std::make_shared<LightingState>();
  Form1 form{LightingSample(scene)};

  // Runs after the fixture's members are built, so a trace starts with what the test itself does,
  // not with the form's construction.
  void SetUp() override {
    gltrace::Reset();
    fakewgl::Reset();
  }
  // Setting a value raises no event, so all nine bars can be changed without drawing a frame or
  // touching a label.
  void SetBars(const BarValues& values) {
    for (int i = 0; i < BAR_COUNT; ++i) scene->HScroll1[i]->SetValue(values[i]);
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> texts;
    for (const auto& label : scene->Label1) texts.push_back(label->Caption());
    return texts;
  }
};

TEST_F(LightingTrace, LoadSetsUpTheLightThenFillsTheLabelsAndDrawsFrameOne) {
  // Before loading, the labels still hold their design-time captions although the bars already
  // have their starting values. The texts checked at the end can therefore only come from the
  // load.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Label1", "Label1", "Label1"}));
  EXPECT_EQ(scene->Bars(), (BarValues{255, 255, 255, 255, 255, 255, 50, 50, 50}));

  form.Form_Load();
  EXPECT_NO_GL_ERROR() << "after the set-up and frame one:\n" << gltrace::Dump();

  const std::vector<Call>& calls = gltrace::Calls();
  // Guards the iterator arithmetic below: with fewer than nine calls, begin() + 9 would run past
  // the end.
  ASSERT_GE(calls.size(), 9u) << gltrace::Dump();
  const std::vector<Call> set_up(calls.begin(), calls.begin() + 9);
  // The order matters at the end: the projection is loaded while its matrix mode is current, then
  // the mode returns to GL_MODELVIEW, so the glLoadIdentity calls in each frame leave the
  // projection alone. The zero model ambient replaces GL's default of 0.2, leaving the light's own
  // ambient as the only one. GL_NORMALIZE is needed because the spheres are scaled by 0.4, which
  // would otherwise stretch their normals.
  ExpectCalls(set_up, {
                          {"glEnable", {GL_DEPTH_TEST}, {}},
                          {"glEnable", {GL_LIGHT0}, {}},
                          {"glEnable", {GL_LIGHTING}, {}},
                          {"glLightModelfv", {GL_LIGHT_MODEL_AMBIENT, 0, 0, 0, 0}, {}},
                          {"glEnable", {GL_NORMALIZE}, {}},
                          {"glMatrixMode", {GL_PROJECTION}, {}},
                          {"glLoadIdentity", {}, {}},
                          {"glOrtho", {-1, 1, -1, 1, -999, 999}, {}},
                          {"glMatrixMode", {GL_MODELVIEW}, {}},
                      });
  // One swap, and nothing after it: loading draws a single complete frame and issues no GL call
  // once it is presented.
  EXPECT_EQ(Count(calls, "SwapBuffers"), 1u);
  EXPECT_EQ(calls.back().name, "SwapBuffers");
  EXPECT_EQ(form.FrameCount, 1);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"拡散反射光：(255,255,255)", "鏡面反射光：(255,255,255)",
                                                "環境光    ：(50,50,50)"}));
  // Frame one tumbles by its own angles.
  const auto rotations = gltrace::CallsNamed("glRotatef");
  // An ASSERT, since the next lines index into the list. The first angle is left out here.
  ASSERT_EQ(rotations.size(), 3u);
  EXPECT_EQ(rotations[1].args[0], double(1.79997003f));
  EXPECT_EQ(rotations[2].args[0], double(95.7349319f));
}

TEST_F(LightingTrace, AFrameSendsTheBarsAsLightColoursAndDrawsFourSpheres) {
  form.ViewportDirty = true;  // as Form_Load leaves it
  // Neighbouring bars differ, so a swapped component or a swapped group shows up: 0, 1, 50 go to
  // diffuse, 128, 255, 7 to specular and 255, 128, 0 to ambient.
  SetBars({0, 1, 50, 128, 255, 7, 255, 128, 0});
  // DrawFrame advances the counter before using it, so 99 here yields the angles of frame 100.
  form.FrameCount = 99;
  form.DrawFrame();
  EXPECT_NO_GL_ERROR() << "after frame 100";

  const std::vector<Call>& calls = gltrace::Calls();
  const float c1 = 0.00392156886f, c50 = 0.196078435f, c128 = 0.501960814f, c7 = 7.0f / 255.0f;
  // The light's position comes after the three rotations because GL transforms it by the modelview
  // matrix current at that moment; this is what makes the light tumble. Its last component, 0,
  // makes it a direction rather than a point. Each colour ends in an alpha of 1.
  std::vector<Call> expected = {
      {"glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}, {}},
      {"glViewport", {0, 0, 400, 400}, {}},
      {"glMaterialf", {GL_FRONT_AND_BACK, GL_SHININESS, 30}, {}},
      {"glLightfv", {GL_LIGHT0, GL_DIFFUSE, 0, c1, c50, 1}, {}},
      {"glLightfv", {GL_LIGHT0, GL_SPECULAR, c128, 1, c7, 1}, {}},
      {"glLightfv", {GL_LIGHT0, GL_AMBIENT, 1, c128, 0, 1}, {}},
      {"glLoadIdentity", {}, {}},
      {"gluLookAt", {0, 0, 1, 0, 0, 0, 0, 1, 0}, {}},
      {"glRotatef", {100, 0.5f, 0.5f, 0.5f}, {}},
      {"glRotatef", {151.464783f, 0.5f, 1, -0.5f}, {}},
      {"glRotatef", {-74.9064331f, -0.5f, 0.15f, 0.2f}, {}},
      {"glLightfv", {GL_LIGHT0, GL_POSITION, -1, 1, 1, 0}, {}},
  };
  struct Sphere {
    Args centre, ambient_and_diffuse, specular;
  };
  const Sphere spheres[] = {
      {{0.5f, 0.5f, 0}, {0.7f, 0.7f, 0.7f, 1}, {0.4f, 0.4f, 0.4f, 1}},
      {{0.5f, -0.5f, 0}, {0.5f, 0.5f, 1, 1}, {0, 0, 0.1f, 1}},
      {{-0.5f, 0.5f, 0}, {0.2f, 0.2f, 0.2f, 1}, {1, 0, 0, 1}},
      {{-0.5f, -0.5f, 0}, {0.2f, 0.2f, 0.2f, 1}, {0.1f, 0.1f, 0.1f, 1}},
  };
  // Each sphere starts from the identity, which drops both the tumble and the previous sphere's
  // placement, so the spheres stand still. Translating before scaling keeps the centre at 0.5; the
  // other way round it would land at 0.5 * 0.4 = 0.2.
  for (const Sphere& s : spheres) {
    Args ambient{GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE}, specular{GL_FRONT_AND_BACK, GL_SPECULAR};
    ambient.insert(ambient.end(), s.ambient_and_diffuse.begin(), s.ambient_and_diffuse.end());
    specular.insert(specular.end(), s.specular.begin(), s.specular.end());
    expected.push_back({"glLoadIdentity", {}, {}});
    expected.push_back({"glTranslatef", s.centre, {}});
    expected.push_back({"glScalef", {0.4f, 0.4f, 0.4f}, {}});
    expected.push_back({"glMaterialfv", ambient, {}});
    expected.push_back({"glMaterialfv", specular, {}});
  }
  expected.push_back({"SwapBuffers", {}, {}});
  ExpectCalls(WithoutGeometry(calls), expected);

  // Four 40 x 40 spheres, and the matrix mode left as the set-up chose it.
  EXPECT_EQ(Count(calls, "glBegin"), 160u);
  // 4 spheres * 40 strips * 82 vertices = 13120, where 82 is two edges of 41 columns, the last
  // column closing the ring. Each vertex has its own normal.
  EXPECT_EQ(Count(calls, "glVertex3f"), 13120u);
  EXPECT_EQ(Count(calls, "glNormal3f"), 13120u);
  EXPECT_EQ(gltrace::CurrentMatrixMode(), GLenum(GL_MODELVIEW));
  EXPECT_EQ(gltrace::StackDepth(GL_MODELVIEW), 1);
  // A loop frame reads the bars but leaves the labels alone.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Label1", "Label1", "Label1"}));
}

TEST_F(LightingTrace, EveryBarEventRewritesAllLabelsAndDrawsExactlyOneFrame) {
  // Each bar in turn: set, then Change; set again, then Scroll. The bars keep their
  // values from row to row, starting from the designed 255s and 50s.
  struct Case {
    int bar;
    // False fires the bar's Change handler, true its Scroll handler.
    bool drag;
    int value;
    GLfloat component;
    std::vector<std::string> labels;
  };
  // Each row gives a bar a value it did not hold before, so a handler that did nothing could not
  // pass on the previous row's result. In the first row, 200 / 255 gives 0.784313738f.
  const Case cases[] = {
      {0,
       false,
       200,
       0.784313738f,
       {"拡散反射光：(200,255,255)", "鏡面反射光：(255,255,255)", "環境光    ：(50,50,50)"}},
      {0, true, 0, 0.0f, {"拡散反射光：(0,255,255)", "鏡面反射光：(255,255,255)", "環境光    ：(50,50,50)"}},
      {1,
       false,
       199,
       0.78039217f,
       {"拡散反射光：(0,199,255)", "鏡面反射光：(255,255,255)", "環境光    ：(50,50,50)"}},
      {1,
       true,
       3,
       0.0117647061f,
       {"拡散反射光：(0,3,255)", "鏡面反射光：(255,255,255)", "環境光    ：(50,50,50)"}},
      {2,
       false,
       198,
       0.776470602f,
       {"拡散反射光：(0,3,198)", "鏡面反射光：(255,255,255)", "環境光    ：(50,50,50)"}},
      {2, true, 6, 0.0235294122f, {"拡散反射光：(0,3,6)", "鏡面反射光：(255,255,255)", "環境光    ：(50,50,50)"}},
      {3,
       false,
       197,
       0.772549033f,
       {"拡散反射光：(0,3,6)", "鏡面反射光：(197,255,255)", "環境光    ：(50,50,50)"}},
      {3, true, 9, 0.0352941193f, {"拡散反射光：(0,3,6)", "鏡面反射光：(9,255,255)", "環境光    ：(50,50,50)"}},
      {4, false, 196, 0.768627465f, {"拡散反射光：(0,3,6)", "鏡面反射光：(9,196,255)", "環境光    ：(50,50,50)"}},
      {4, true, 12, 0.0470588244f, {"拡散反射光：(0,3,6)", "鏡面反射光：(9,12,255)", "環境光    ：(50,50,50)"}},
      {5, false, 195, 0.764705896f, {"拡散反射光：(0,3,6)", "鏡面反射光：(9,12,195)", "環境光    ：(50,50,50)"}},
      {5, true, 15, 0.0588235296f, {"拡散反射光：(0,3,6)", "鏡面反射光：(9,12,15)", "環境光    ：(50,50,50)"}},
      {6, false, 194, 0.760784328f, {"拡散反射光：(0,3,6)", "鏡面反射光：(9,12,15)", "環境光    ：(194,50,50)"}},
      {6, true, 18, 0.0705882385f, {"拡散反射光：(0,3,6)", "鏡面反射光：(9,12,15)", "環境光    ：(18,50,50)"}},
      {7, false, 193, 0.75686276f, {"拡散反射光：(0,3,6)", "鏡面反射光：(9,12,15)", "環境光    ：(18,193,50)"}},
      {7, true, 21, 0.0823529437f, {"拡散反射光：(0,3,6)", "鏡面反射光：(9,12,15)", "環境光    ：(18,21,50)"}},
      {8, false, 192, 0.752941191f, {"拡散反射光：(0,3,6)", "鏡面反射光：(9,12,15)", "環境光    ：(18,21,192)"}},
      {8, true, 24, 0.0941176489f, {"拡散反射光：(0,3,6)", "鏡面反射光：(9,12,15)", "環境光    ：(18,21,24)"}},
  };
  form.Form_Load();
  EXPECT_NO_GL_ERROR() << "after the set-up and frame one";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "HScroll1(" << c.bar << ") " << (c.drag ? "Scroll" : "Change"));
    auto& bar = *scene->HScroll1[c.bar];
    // Makes an unwritten label visible even where its text would not differ: bar 0 alters only the
    // first label's numbers, yet all three must be rewritten.
    for (auto& label : scene->Label1) label->SetCaption("stale");
    gltrace::Reset();
    const std::int32_t before = form.FrameCount;

    bar.SetValue(c.value);  // raises no event: no call, no frame, no label
    EXPECT_TRUE(gltrace::Calls().empty()) << gltrace::Dump();
    EXPECT_EQ(form.FrameCount, before);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"stale", "stale", "stale"}));

    (c.drag ? bar.Scroll : bar.Change)();
    EXPECT_NO_GL_ERROR() << "after the frame the event drew:\n" << gltrace::Dump();

    EXPECT_EQ(form.FrameCount, before + 1);
    EXPECT_EQ(Count(gltrace::Calls(), "SwapBuffers"), 1u);
    EXPECT_EQ(Count(gltrace::Calls(), "glViewport"), 1u);  // every frame, bar frames too
    EXPECT_EQ(Labels(), c.labels);
    const auto lights = gltrace::CallsNamed("glLightfv");
    ASSERT_EQ(lights.size(), 4u);
    // The glLightfv calls come as diffuse, specular, ambient, then position, and their first two
    // arguments are the light and the parameter name. Bar 7 is thus lights[2].args[3], the green
    // of the ambient colour.
    EXPECT_EQ(lights[c.bar / 3].args[2 + c.bar % 3], double(c.component));
  }
}

}  // namespace
