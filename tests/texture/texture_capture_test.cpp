// The picture holder on a real X server: it fits itself to the moon, keeps it exactly
// at 8 bits a channel, prints the labels with no background, and InitTexture turns
// the result into bottom-up texels.
#include "platform/toolkit.h"
#include "samples/texture/dsmod.h"
#include "samples/texture/moon_picture.h"
#include "samples/texture/texture.h"
#include "samples/texture/texture_scene.h"
#include "tests/support/fake_wgl.h"
#include "tests/support/gl_trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int SIZE = 128;

// The moon file's pixel (x, y from the top) as 0x00RRGGBB.
DWORD MoonPixel(int x, int y) {
  const unsigned char* p = MOON_BMP + 54 + (SIZE - 1 - y) * SIZE * 3 + x * 3;
  return DWORD{p[2]} << 16 | DWORD{p[1]} << 8 | p[0];
}

// What the holder's device context shows, read the way InitTexture reads it, top-down.
std::vector<DWORD> Capture(platform::PictureHolder& holder) {
  DSMod::CreateDIBResult made = DSMod::CreateDIB(holder.hDC(), 32, SIZE, SIZE, DSMod::ColorTable{});
  EXPECT_EQ(made.Error, DSMod::DIBError::Ok);
  EXPECT_NE(BitBlt(made.Info.hMemDC, 0, 0, SIZE, SIZE, holder.hDC(), 0, 0, SRCCOPY), 0);
  DSMod::CopyDIBBits(made.Info);
  DSMod::FreeDIB(made.Info);
  std::vector<DWORD> top_down(SIZE * SIZE);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const BYTE* p = made.Info.Bytes.data() + (SIZE - 1 - y) * made.Info.BytesPerRow + x * 4;
      top_down[y * SIZE + x] = DWORD{p[2]} << 16 | DWORD{p[1]} << 8 | p[0];
    }
  return top_down;
}

struct PictureHolderOnX : ::testing::Test {
  static void SetUpTestSuite() { ASSERT_TRUE(platform::OpenDisplay("texture_capture_test")); }
  platform::Window window{"picture", {0, 0, 3000, 3000}, platform::BorderStyle::Sizable};
};

TEST_F(PictureHolderOnX, FitsItselfToThePictureAndKeepsItExactly) {
  platform::PictureHolder holder(window, {0, 0, 600, 600});  // 40 x 40 pixels as designed
  EXPECT_FALSE(holder.SetPicture(MOON_BMP, 20)) << "a truncated file is refused";
  EXPECT_EQ(holder.Width(), 40);
  ASSERT_TRUE(holder.SetPicture(MOON_BMP, MOON_BMP_SIZE));
  EXPECT_EQ(holder.Width(), 132);
  EXPECT_EQ(holder.Height(), 132);
  EXPECT_EQ(holder.ScaleWidth(), 128.0f);
  EXPECT_EQ(holder.ScaleHeight(), 128.0f);

  const std::vector<DWORD> image = Capture(holder);
  int wrong = 0;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) wrong += image[y * SIZE + x] != MoonPixel(x, y);
  EXPECT_EQ(wrong, 0) << "the persistent image holds the picture's colours exactly";
}

TEST_F(PictureHolderOnX, LabelsAreWhiteBlackAndKeyColouredGlyphsWithNoBackground) {
  platform::PictureHolder holder(window, {0, 0, 1980, 1980});
  ASSERT_TRUE(holder.SetPicture(MOON_BMP, MOON_BMP_SIZE));
  holder.SetFont("ＭＳ Ｐゴシック", 18, true);
  EXPECT_FALSE(holder.FontFamily().empty()) << "a Japanese face stands in";
  EXPECT_EQ(holder.FontPixels(), 24) << "18 points at 96 dots per inch";
  PrintLabels(holder);
  EXPECT_EQ(holder.CurrentX(), 0.0f) << "printing ends at the start of the next line";
  EXPECT_GT(holder.CurrentY(), 80.0f);

  const std::vector<DWORD> image = Capture(holder);
  struct Band {
    int top;
    DWORD colour;
    int exact = 0, changed = 0;
  };
  Band bands[] = {{20, 0xFFFFFF}, {50, 0x000000}, {80, 0xFF00FF}};
  int changed_elsewhere = 0;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      const DWORD now = image[y * SIZE + x], was = MoonPixel(x, y);
      Band* band = nullptr;
      for (Band& b : bands)
        if (y >= b.top && y < b.top + 30 && x >= 10) band = &b;
      if (!band) {
        changed_elsewhere += now != was;
        continue;
      }
      band->changed += now != was;
      // Key-colour glyphs only show where they cover the moon.
      band->exact += now == band->colour && was != band->colour;
    }
  EXPECT_EQ(changed_elsewhere, 0) << "text is drawn from its top-left corner, inside its bands";
  for (const Band& b : bands) {
    SCOPED_TRACE(testing::Message() << "label at y " << b.top);
    EXPECT_GE(b.exact, 60) << "glyph pixels in exactly the label's colour";
    EXPECT_LT(b.changed, 118 * 30 / 2) << "no background box behind the text";
  }
}

// On a screen of 16 or 30 bits a pixel the picture's shades cannot all come back
// exactly, but the colours the texture depends on must: the key colour, white and
// black. This one runs on such screens too.
TEST_F(PictureHolderOnX, KeyColourWhiteAndBlackComeBackExactlyAtAnyScreenDepth) {
  platform::PictureHolder holder(window, {0, 0, 1980, 1980});
  ASSERT_TRUE(holder.SetPicture(MOON_BMP, MOON_BMP_SIZE));
  holder.SetFont("ＭＳ Ｐゴシック", 18, true);
  PrintLabels(holder);
  const std::vector<DWORD> image = Capture(holder);

  int key_background = 0, key_lost = 0;
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      if ((y >= 20 && y < 110) || MoonPixel(x, y) != 0xFF00FF) continue;
      ++key_background;
      key_lost += image[y * SIZE + x] != 0xFF00FF;
    }
  EXPECT_GT(key_background, 1000) << "the moon's corners are key-coloured";
  EXPECT_EQ(key_lost, 0) << "the key colour reads back as exactly (255, 0, 255)";

  struct {
    int top;
    DWORD colour;
  } const labels[] = {{20, 0xFFFFFF}, {50, 0x000000}, {80, 0xFF00FF}};
  for (const auto& label : labels) {
    int exact = 0;
    for (int y = label.top; y < label.top + 30; ++y)
      for (int x = 10; x < SIZE; ++x)
        exact += image[y * SIZE + x] == label.colour && MoonPixel(x, y) != label.colour;
    EXPECT_GE(exact, 60) << "glyph pixels in exactly the colour of the label at y " << label.top;
  }
}

TEST_F(PictureHolderOnX, InitTextureLoadsTheLabelledPictureBottomUpWithKeyTexels) {
  SampleDefinition sample = TextureSample();
  Form1 form(sample);
  gltrace::Reset();
  fakewgl::Reset();
  sample.SetUp(form);
  const std::vector<gltrace::Call> uploads = gltrace::CallsNamed("glTexImage2D");
  ASSERT_EQ(uploads.size(), 1u);
  const std::vector<std::uint8_t>& bytes = uploads[0].data;
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(SIZE * SIZE * 4));

  int wrong = 0, lettering_key = 0;
  for (int row = 0; row < SIZE; ++row) {
    const int y = SIZE - 1 - row;  // texture row 0 is the picture's bottom row
    for (int x = 0; x < SIZE; ++x) {
      // Each texel is the picture's pixel as it lies in memory, blue, green, red, then
      // alpha: 0 for the key colour (255, 0, 255), else 255. The file's own bytes,
      // bottom row first, are blue, green, red too.
      const std::uint8_t* t = &bytes[(row * SIZE + x) * 4];
      const unsigned char* bmp = MOON_BMP + 54 + (row * SIZE + x) * 3;
      const bool key = bmp[0] == 255 && bmp[1] == 0 && bmp[2] == 255;
      const bool in_labels = y >= 20 && y < 110;
      if (!in_labels) wrong += t[0] != bmp[0] || t[1] != bmp[1] || t[2] != bmp[2] || t[3] != (key ? 0 : 255);
      const bool inside_moon = std::hypot(x + 0.5 - 64, y + 0.5 - 64) < 50;
      if (in_labels && inside_moon && t[0] == 255 && t[1] == 0 && t[2] == 255 && t[3] == 0) ++lettering_key;
    }
  }
  EXPECT_EQ(wrong, 0) << "outside the labels the texture is the picture, bottom-up";
  EXPECT_GE(lettering_key, 60) << "the magenta lettering turns transparent";
}

}  // namespace
