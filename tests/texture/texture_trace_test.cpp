// kestova4 as recorded GL calls: the texture from a small captured picture, the
// set-up's state, and frames: cull passes, fans, vertex attributes and opacity.
#include "samples/texture/texture.h"
#include "samples/texture/texture_scene.h"
#include "tests/support/fake_wgl.h"
#include "tests/support/gl_check.h"
#include "tests/support/gl_trace.h"
#include "tests/support/trace_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using gltrace::Call;
using gltrace::Names;

// A picture in a 24-bit memory context, set from the top-left as a user sees it.
struct Picture {
  int width, height;
  // A memory device context made from a null one is compatible with the screen. It is created
  // here, ahead of the constructor body, which needs it to make the bitmap.
  HDC dc = CreateCompatibleDC(nullptr);
  // Holds the bitmap the context started with, so that the destructor can put it back.
  HGDIOBJ old = nullptr;
  HBITMAP bitmap = nullptr;
  // Points into the bitmap's own pixel memory, so it is valid only as long as the bitmap is.
  BYTE* bits = nullptr;

  Picture(int w, int h) : width(w), height(h) {
    BITMAPINFO info{};
    // The positive height makes the rows run bottom-up, which is why Set counts y back from the
    // last row. At 24 bits with BI_RGB there is no colour table to fill, and the image size may
    // stay 0.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* memory = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    bits = static_cast<BYTE*>(memory);
    old = SelectObject(dc, bitmap);
  }
  ~Picture() {
    // The order matters: GDI cannot delete a bitmap that is still selected into a context, so the
    // first one goes back in before this one is deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  void Set(int x, int y_from_top, BYTE r, BYTE g, BYTE b) {
    // Each row is padded to a multiple of 4 bytes: 4 pixels take 12 bytes and stay 12, while 5
    // pixels take 15 and become 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    // In a picture 4 wide and 2 high, x 3 in the top row lands at 1 * 12 + 3 * 3 = byte 21.
    // Nothing checks the range, so x and y must lie inside the picture.
    BYTE* p = bits + (height - 1 - y_from_top) * stride + x * 3;
    p[0] = b, p[1] = g, p[2] = r;
  }
};

// A pixel's top byte must not affect the key test or leak into the alpha. The key colour keeps its
// red, green and blue but gets alpha 0, and every other colour gets alpha 255.
TEST(TextureTrace, KeyTestIsExactOnTheLow24BitsWhateverTheTopByte) {
  struct Case {
    DWORD pixel, texel;
  };
  const Case cases[] = {
      {0x00FF00FF, 0x00FF00FF}, {0x01FF00FF, 0x00FF00FF}, {0x7FFF00FF, 0x00FF00FF},
      {0xFFFF00FF, 0x00FF00FF}, {0x00FE00FF, 0xFFFE00FF},  // red 254: not the key
      {0x00FF01FF, 0xFFFF01FF},                            // green 1
      {0x00FF00FE, 0xFFFF00FE},                            // blue 254
      {0x00000000, 0xFF000000}, {0x00A19D92, 0xFFA19D92}, {0x12A19D92, 0xFFA19D92},
  };
  for (const Case& c : cases) EXPECT_EQ(TexelFor(c.pixel), c.texel) << std::hex << c.pixel;
}

// Columns: key, near-key red, near-key green, moon grey; two rows, the top one white.
TEST(TextureTrace, ACapturedPictureBecomesBottomUpTexelsUploadedAsFourComponents) {
  Picture picture(4, 2);
  picture.Set(0, 1, 255, 0, 255);
  picture.Set(1, 1, 254, 0, 255);
  picture.Set(2, 1, 255, 1, 255);
  picture.Set(3, 1, 161, 157, 146);
  for (int x = 0; x < 4; ++x) picture.Set(x, 0, 255, 255, 255);
  // Overwrites one pixel of the white row just set, so it must follow the loop. With a key pixel
  // at the left of the bottom row and at the right of the top one, a flipped or mirrored result
  // cannot pass unnoticed.
  picture.Set(3, 0, 255, 0, 255);

  TextureState state;
  gltrace::Reset();
  // The two ties tell the rounding rules apart: rounding halves up would give 4 x 3, and
  // truncating would give 3 x 2.
  LoadTexture(picture.dc, 3.5f, 2.5f, state);  // rounded to nearest, ties to even: 4 x 2
  EXPECT_NO_GL_ERROR() << "after the upload";

  EXPECT_EQ(state.TextureWidth, 4);
  EXPECT_EQ(state.TextureHeight, 2);
  const std::vector<DWORD> bottom_row = {0x00FF00FF, 0xFFFE00FF, 0xFFFF01FF, 0xFFA19D92};
  const std::vector<DWORD> top_row = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0x00FF00FF};
  // Stops the test on a wrong size, because the iterator ranges below reach four texels in from
  // the start.
  ASSERT_EQ(state.TexturePixels.size(), 8u);
  EXPECT_EQ(std::vector<DWORD>(state.TexturePixels.begin(), state.TexturePixels.begin() + 4), bottom_row)
      << "row 0 is the picture's bottom row";
  EXPECT_EQ(std::vector<DWORD>(state.TexturePixels.begin() + 4, state.TexturePixels.end()), top_row);

  const std::vector<Call> uploads = gltrace::CallsNamed("glTexImage2D");
  ASSERT_EQ(uploads.size(), 1u) << gltrace::Dump();
  EXPECT_EQ(uploads[0].args, (std::vector<double>{GL_TEXTURE_2D, 0, 4, 4, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE}));
  // In memory order GL reads red, green, blue, alpha: the picture's red and blue swap.
  const std::vector<std::uint8_t> first_row_bytes = {
      255, 0,   255, 0,    // key: transparent
      255, 0,   254, 255,  // (254, 0, 255) opaque, red and blue swapped
      255, 1,   255, 255,  // (255, 1, 255) opaque
      146, 157, 161, 255,  // moon (161, 157, 146)
  };
  // 4 x 2 texels of 4 bytes each. The texel 0xFFFE00FF, for example, lies in memory low byte first
  // as 255, 0, 254, 255.
  ASSERT_EQ(uploads[0].data.size(), 32u);
  EXPECT_EQ(std::vector<std::uint8_t>(uploads[0].data.begin(), uploads[0].data.begin() + 16), first_row_bytes);
}

// Each test gets a fresh sample and form. The form is initialised from the sample, so the sample
// has to be declared first.
struct TextureScene : ::testing::Test {
  SampleDefinition sample = TextureSample();
  Form1 form{sample};
  // Runs after the members are built, so calls recorded while the form was constructed do not
  // count in a test.
  void SetUp() override {
    gltrace::Reset();
    fakewgl::Reset();
  }
  // The tests rely on the trace holding just the latest frame: after a frame that sets the
  // viewport, the next one is expected to show no glViewport at all.
  std::vector<Call> DrawFrameNumber(std::int32_t n) { return gltrace::DrawFrameNumber(form, n); }
};

TEST_F(TextureScene, WindowIsKestova4s) {
  EXPECT_STREQ(sample.Caption, "OpenGL利用サンプル -- テクスチャ ＋ 半透明");
  EXPECT_STREQ(sample.Name, "kestova4");
  const platform::TwipsRect client = sample.ClientArea, surface = sample.Picture1Rect;
  EXPECT_EQ(std::vector<int>({client.Left, client.Top, client.Width, client.Height}),
            (std::vector<int>{1920, 1935, 6810, 5910}));
  // At 15 twips a pixel this is 236 x 188 pixels. Less 2 pixels of border on each side, it gives
  // the 232 x 184 viewport expected of a frame.
  EXPECT_EQ(std::vector<int>({surface.Left, surface.Top, surface.Width, surface.Height}),
            (std::vector<int>{0, 0, 3540, 2820}));
  EXPECT_EQ(sample.Border, platform::BorderStyle::Sizable);
  EXPECT_TRUE(sample.HandlesResize);
}

// Without a display the picture stays blank, but every call is made all the same.
TEST_F(TextureScene, SetUpLoadsTheTextureThenSetsFiltersBlendingCullingAndTheBox) {
  sample.SetUp(form);
  EXPECT_NO_GL_ERROR() << "after set-up:\n" << gltrace::Dump();
  const std::vector<Call>& calls = gltrace::Calls();
  EXPECT_EQ(Names(calls),
            (std::vector<std::string>{"glTexImage2D", "glEnable", "glTexParameterf", "glTexParameterf", "glEnable",
                                      "glBlendFunc", "glEnable", "glMatrixMode", "glLoadIdentity", "glOrtho",
                                      "glMatrixMode", "glLoadIdentity"}))
      << gltrace::Dump();
  // Guards the fixed indexes below, since a failed EXPECT on the names does not stop the test.
  ASSERT_EQ(calls.size(), 12u);
  EXPECT_EQ(calls[0].args, (std::vector<double>{GL_TEXTURE_2D, 0, 4, 128, 128, 0, GL_RGBA, GL_UNSIGNED_BYTE}));
  EXPECT_EQ(calls[1].args, std::vector<double>{GL_TEXTURE_2D});
  EXPECT_EQ(calls[2].args, (std::vector<double>{GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, 9729}));
  EXPECT_EQ(calls[3].args, (std::vector<double>{GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, 9729}));
  EXPECT_EQ(calls[4].args, std::vector<double>{GL_BLEND});
  EXPECT_EQ(calls[5].args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
  // Set-up only switches culling on; which side is culled is chosen twice in each frame.
  EXPECT_EQ(calls[6].args, std::vector<double>{GL_CULL_FACE});
  EXPECT_EQ(calls[7].args, std::vector<double>{GL_PROJECTION});
  // The tetrahedron's corners lie about 0.87 from the origin, so no rotation can push them out of
  // this box on any axis.
  EXPECT_EQ(calls[9].args, (std::vector<double>{-1, 1, -1, 1, -999, 999}));
  EXPECT_EQ(calls[10].args, std::vector<double>{GL_MODELVIEW});
  // A frame calls glLoadIdentity without choosing a matrix first. If set-up left the projection
  // matrix current, that call would wipe out the box.
  EXPECT_EQ(gltrace::CurrentMatrixMode(), static_cast<GLenum>(GL_MODELVIEW));
}

struct Vertex {
  std::array<float, 3> color, position;
  std::array<float, 2> tex;
};
const Vertex A = {{1, 1, 1}, {0.5f, 0.5f, -0.5f}, {0, 0}};
const Vertex B = {{1, 0, 0}, {-0.5f, 0.5f, 0.5f}, {1, 0}};
const Vertex C = {{0, 1, 0}, {0.5f, -0.5f, 0.5f}, {1, 1}};
const Vertex D = {{0, 0, 1}, {-0.5f, -0.5f, -0.5f}, {0, 1}};

// The expected calls of one fan: colour with alpha, texture coordinate, normal, vertex.
std::vector<Call> FanCalls(const std::vector<Vertex>& vertices, float alpha) {
  std::vector<Call> calls = {{"glBegin", {GL_TRIANGLE_FAN}, {}}};
  for (const Vertex& v : vertices) {
    calls.push_back({"glColor4f", {v.color[0], v.color[1], v.color[2], alpha}, {}});
    calls.push_back({"glTexCoord2f", {v.tex[0], v.tex[1]}, {}});
    // The position doubles as the normal: the solid is centred on the origin, so it points
    // outward, though it is not of unit length.
    calls.push_back({"glNormal3f", {v.position[0], v.position[1], v.position[2]}, {}});
    // The vertex call comes last because it takes up the colour, texture coordinate and normal
    // current at that moment.
    calls.push_back({"glVertex3f", {v.position[0], v.position[1], v.position[2]}, {}});
  }
  calls.push_back({"glEnd", {}, {}});
  return calls;
}

TEST_F(TextureScene, AFrameClearsTumblesAndDrawsFarFacesThenNearFaces) {
  form.ViewportDirty = true;  // as Form_Load leaves it
  const std::vector<Call> calls = DrawFrameNumber(1);
  // Rounded to single first, then compared exactly as a double; the unrounded quotient would not
  // match.
  const float alpha = static_cast<float>(1.0 / 255.0);
  std::vector<Call> want = {
      {"glClearColor", {0.5, 0.5, 0.5, 1}, {}},
      {"glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}, {}},
      {"glViewport", {0, 0, 232, 184}, {}},  // the designed surface less its border
      {"glLoadIdentity", {}, {}},
      // Frame 1: 1 degree, sin(0.01) * 180 and cos(1.01) * 180, each rounded to single.
      {"glRotatef", {1, 0.5f, 0.5f, 0.5f}, {}},
      {"glRotatef", {1.79997003f, 0.5f, 1.0f, -0.5f}, {}},
      {"glRotatef", {95.7349319f, -0.5f, 0.15f, 0.2f}, {}},
  };
  // Culling front faces first draws the far side, then culling back faces draws the near side over
  // it. Blending depends on this order. The fan A, B, C, D, B makes the triangles ABC, ACD and
  // ADB, and B, D, C closes the solid.
  for (GLenum cull : {GL_FRONT, GL_BACK}) {
    want.push_back({"glCullFace", {static_cast<double>(cull)}, {}});
    for (const auto& fan : {FanCalls({A, B, C, D, B}, alpha), FanCalls({B, D, C}, alpha)})
      want.insert(want.end(), fan.begin(), fan.end());
  }
  want.push_back({"SwapBuffers", {}, {}});

  // Equal name lists also mean equal lengths, so indexing both lists together below stays in
  // range.
  ASSERT_EQ(Names(calls), Names(want)) << gltrace::Dump();
  for (std::size_t i = 0; i < calls.size(); ++i)
    EXPECT_EQ(calls[i].args, want[i].args) << "call " << i << " " << calls[i].name;
  EXPECT_EQ(form.FrameCount, 1);
  EXPECT_FALSE(form.ViewportDirty);

  // The viewport is set again only once something marks it dirty.
  DrawFrameNumber(2);
  EXPECT_TRUE(gltrace::CallsNamed("glViewport").empty());
  // 300 pixels less the 4 of border give the 296 expected below, while the height stays as it was.
  form.Picture1.SetWidth(300);
  form.ViewportDirty = true;
  DrawFrameNumber(3);
  const std::vector<Call> viewport = gltrace::CallsNamed("glViewport");
  ASSERT_EQ(viewport.size(), 1u);
  EXPECT_EQ(viewport[0].args, (std::vector<double>{0, 0, 296, 184}));
}

TEST_F(TextureScene, OpacityIsTheFrameCountModulo256Over255) {
  struct Case {
    std::int32_t frame;
    double alpha;
  };
  // The wrap is the case to watch: 255 gives full opacity, 256 gives 0, and 257 starts again at
  // 1/255.
  const Case cases[] = {
      {1, static_cast<float>(1.0 / 255)},
      {2, static_cast<float>(2.0 / 255)},
      {254, static_cast<float>(254.0 / 255)},
      {255, 1.0},
      {256, 0.0},
      {257, static_cast<float>(1.0 / 255)},
      {511, 1.0},
      {512, 0.0},
  };
  for (const Case& c : cases) {
    DrawFrameNumber(c.frame);
    const std::vector<Call> colours = gltrace::CallsNamed("glColor4f");
    // Five vertices in the first fan and three in the second, drawn twice. Without this check, a
    // frame with no colours would pass the loop below.
    ASSERT_EQ(colours.size(), 16u) << "two passes of eight vertices";
    for (const Call& colour : colours) EXPECT_EQ(colour.args[3], c.alpha) << "frame " << c.frame;
  }
}

// Seen from outside, each face of the two fans turns counter-clockwise, so the
// default front-face rule makes the faces towards the viewer the front ones.
TEST_F(TextureScene, EveryFaceIsWoundCounterClockwiseFromOutside) {
  const std::vector<Call> calls = DrawFrameNumber(5);
  std::vector<std::vector<std::array<double, 3>>> fans;
  for (const Call& c : calls) {
    if (c.name == "glBegin") fans.emplace_back();
    if (c.name == "glVertex3f") fans.back().push_back({c.args[0], c.args[1], c.args[2]});
  }
  ASSERT_EQ(fans.size(), 4u);
  int faces = 0;
  for (std::size_t f = 0; f < 2; ++f) {  // the first pass; the second repeats it
    const auto& fan = fans[f];
    // Triangle i joins the fan's first vertex with vertices i and i + 1, so five vertices give
    // three triangles and three give one.
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
      const auto &a = fan[0], &b = fan[i], &c = fan[i + 1];
      const std::array<double, 3> u = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      const std::array<double, 3> v = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      // The cross product of two edges points to the side from which the triangle looks
      // counter-clockwise.
      const std::array<double, 3> n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                       u[0] * v[1] - u[1] * v[0]};
      // The sum of the corners points from the origin, inside the solid, towards the face, so a
      // positive dot product means the normal faces outward. For ABC the normal is (1, 1, 1) and
      // the sum (0.5, 0.5, 0.5), which gives 1.5.
      const double outward =
          n[0] * (a[0] + b[0] + c[0]) + n[1] * (a[1] + b[1] + c[1]) + n[2] * (a[2] + b[2] + c[2]);
      EXPECT_GT(outward, 0) << "fan " << f << " triangle " << i;
      ++faces;
    }
  }
  // A tetrahedron has four faces; a fan that came out too short would otherwise skip its checks
  // silently.
  EXPECT_EQ(faces, 4);
}

}  // namespace
