// The picture's own text drawing: UTF-8 decoding, blending by coverage, and a real
// face laid out and printed at a picture's edges.
#include "platform/core/text_raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::DecodeUtf8;
using platform::PixelBand;
using platform::TextFace;
using platform::TextLine;

const char* const IPA_P_GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

TEST(DecodeUtf8, KeepsWellFormedTextAndReplacesEachBadLeadByte) {
  struct Case {
    std::string utf8;
    std::vector<char32_t> expected;
  };
  const Case cases[] = {
      {"A\xE7\x99\xBD", {U'A', U'\u767D'}},   // 白
      {"\xF0\x9F\x98\x80", {U'\U0001F600'}},  // four bytes
      {"\xE7\x99", {0xFFFD, 0xFFFD}},         // cut short at the end
      {"\xE7"
       "A",
       {0xFFFD, U'A'}},                                        // cut short by ASCII
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},                          // overlong '/'
      {"\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},              // overlong, three bytes
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // a surrogate
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
      {"\x80"
       "B",
       {0xFFFD, U'B'}},  // a lone continuation byte
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeUtf8(c.utf8), c.expected) << "for " << ::testing::PrintToString(c.utf8);
}

TEST(TextLineDraw, MovesEachPixelTowardTheColourByItsCoverage) {
  // One glyph row, three pixels of coverage 0, 128 and 255, over dark grey.
  TextLine line;
  line.glyphs.push_back({1, 0, 3, 1, {0, 128, 255}});
  std::vector<std::uint32_t> pixels(5, 0x404040);
  line.Draw(0xFF8000, PixelBand{pixels.data(), 0, 0, 5, 1});
  // (c * a + under * (255 - a) + 127) / 255 per channel, worked by hand.
  const std::vector<std::uint32_t> expected = {0x404040, 0x404040, 0xA06020, 0xFF8000, 0x404040};
  EXPECT_EQ(pixels, expected);
}

TEST(TextLineDraw, WritesOnlyInsideTheBand) {
  TextLine line;
  line.glyphs.push_back({-2, -1, 4, 3, std::vector<std::uint8_t>(12, 255)});
  // A 2 x 2 band at (1, 1): only its pixel (1, 1) lies under the glyph.
  std::vector<std::uint32_t> pixels(4, 0);
  line.Draw(0xFFFFFF, PixelBand{pixels.data(), 1, 1, 2, 2});
  EXPECT_EQ(pixels, (std::vector<std::uint32_t>{0xFFFFFF, 0, 0, 0}));
}

TEST(TextFace, OpensOnlyAFace) {
  EXPECT_EQ(TextFace::FromFile("/nonexistent/face.ttf", 0), nullptr);
  const unsigned char not_a_face[] = "not a face at all";
  EXPECT_EQ(TextFace::FromMemory(not_a_face, sizeof not_a_face), nullptr);
}

class IpaFace : public ::testing::Test {
 protected:
  void SetUp() override {
    face_ = TextFace::FromFile(IPA_P_GOTHIC, 0);
    if (face_ == nullptr) GTEST_SKIP() << "no " << IPA_P_GOTHIC << " (package fonts-ipafont-gothic)";
  }
  static int Inked(const TextLine& line) {
    int n = 0;
    for (const TextLine::Glyph& g : line.glyphs)
      n += static_cast<int>(
          std::count_if(g.coverage.begin(), g.coverage.end(), [](std::uint8_t a) { return a > 0; }));
    return n;
  }
  std::unique_ptr<TextFace> face_;
};

TEST_F(IpaFace, LaysALineBelowItsTopAndBoldInksMore) {
  ASSERT_TRUE(face_->SetSize(24, false));
  const int line_height = face_->Ascent() + face_->Descent();
  EXPECT_GE(line_height, 24);
  EXPECT_LE(line_height, 36);
  const TextLine regular = face_->Lay("\xE7\x99\xBD\xE3\x83\xBBWHITE", 10, 20);  // 白・WHITE
  ASSERT_EQ(regular.glyphs.size(), 7U);
  EXPECT_GE(regular.left, 10);
  EXPECT_GE(regular.top, 20);
  EXPECT_LE(regular.bottom, 20 + line_height);
  EXPECT_GT(regular.right, regular.left + 24 * 4);  // seven characters, two of them full width
  ASSERT_TRUE(face_->SetSize(24, true));
  EXPECT_GT(Inked(face_->Lay("\xE7\x99\xBD\xE3\x83\xBBWHITE", 10, 20)), Inked(regular));
  // Nothing to draw is an empty line.
  const TextLine empty = face_->Lay("", 10, 20);
  EXPECT_TRUE(empty.glyphs.empty());
  EXPECT_LE(empty.right, empty.left);
}

TEST_F(IpaFace, PrintsAcrossThePicturesEdgesOnlyWithinIt) {
  ASSERT_TRUE(face_->SetSize(24, true));
  // A 16 x 16 picture, and text that starts above and left of it and runs past it.
  constexpr int SIDE = 16;
  std::vector<std::uint32_t> picture(SIDE * SIDE, 0x000000);
  int reads = 0;
  const int height = platform::PrintLine(
      *face_, "WW", -6, -8, 0xFFFFFF, SIDE, SIDE,
      [&](int x, int y, int w, int h, std::uint32_t* out) {
        ++reads;
        EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= SIDE && y + h <= SIDE) << x << "," << y << " " << w << "x" << h;
        for (int row = 0; row < h; ++row) std::copy_n(&picture[(y + row) * SIDE + x], w, out + row * w);
        return true;
      },
      [&](int x, int y, int w, int h, const std::uint32_t* in) {
        for (int row = 0; row < h; ++row) std::copy_n(in + row * w, w, &picture[(y + row) * SIDE + x]);
      });
  EXPECT_EQ(height, face_->Ascent() + face_->Descent());
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(std::any_of(picture.begin(), picture.end(), [](std::uint32_t p) { return p == 0xFFFFFF; }));
}

}  // namespace
