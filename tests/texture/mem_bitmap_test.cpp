// Memory device contexts, DIB sections and BitBlt in plain memory.
#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would break its templates.
#include "platform/gdi.h"
#include "platform/x11/device_context.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A section selected into a fresh memory context, released at the end of the test.
struct Section {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  BYTE* bits = nullptr;
  int stride = 0;

  Section(int width, int height, int bit_count, const std::vector<RGBQUAD>& colors = {}) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bit_count);
    info.bmiHeader.biCompression = BI_RGB;
    for (std::size_t i = 0; i < colors.size(); ++i) info.bmiColors[i] = colors[i];
    void* memory = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    bits = static_cast<BYTE*>(memory);
    old = SelectObject(dc, bitmap);
    stride = (width * bit_count + 31) / 32 * 4;
  }
  ~Section() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // Byte offset of pixel (x, y), y counted from the bottom row as the memory holds it.
  BYTE* At(int x, int bottom_up_row, int bytes_per_pixel) {
    return bits + bottom_up_row * stride + x * bytes_per_pixel;
  }
};

TEST(MemBitmap, SectionsAreZeroedWordPaddedAndRefuseUnusableHeaders) {
  Section ok(3, 2, 24);
  ASSERT_NE(ok.bitmap, nullptr);
  ASSERT_NE(ok.bits, nullptr);
  EXPECT_EQ(ok.stride, 12);
  EXPECT_TRUE(std::all_of(ok.bits, ok.bits + 24, [](BYTE b) { return b == 0; }));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ok.bits) % 4, 0u) << "32-bit pixels stay aligned";

  struct Bad {
    int width, height, bit_count;
  };
  for (const Bad& bad :
       {Bad{0, 4, 32}, Bad{-4, 4, 32}, Bad{4, 0, 32}, Bad{4, 4, 0}, Bad{4, 4, 12}, Bad{1 << 20, 1 << 20, 32}}) {
    Section s(bad.width, bad.height, bad.bit_count);
    EXPECT_EQ(s.bitmap, nullptr) << bad.width << "x" << bad.height << "@" << bad.bit_count;
    EXPECT_EQ(s.bits, nullptr);
  }
}

TEST(MemBitmap, SelectObjectHandsBackTheInitialBitmapAndGuardsSelectedOnes) {
  Section s(2, 2, 32);
  ASSERT_NE(s.old, nullptr) << "a new memory context holds a bitmap of its own";
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, s.bitmap), nullptr) << "already in another context";
  EXPECT_EQ(DeleteObject(s.bitmap), 0) << "still selected";
  EXPECT_EQ(DeleteObject(s.old), 0) << "the context's own bitmap goes with the context";
  EXPECT_EQ(SelectObject(nullptr, s.bitmap), nullptr);
  EXPECT_NE(DeleteDC(other), 0);
  EXPECT_EQ(DeleteDC(other), 0) << "a stale context is refused, not freed twice";
}

// BitBlt reads top-down coordinates and writes the bottom-up layout.
TEST(MemBitmap, BitBltCopiesIntoBottomUpSectionsAt32And24Bits) {
  Section from(3, 2, 24);
  // Top row (memory row 1): red, green, blue; bottom row (memory row 0): grey ramp.
  const BYTE top[3][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
  for (int x = 0; x < 3; ++x) std::memcpy(from.At(x, 1, 3), top[x], 3);
  for (int x = 0; x < 3; ++x) std::memset(from.At(x, 0, 3), 10 * (x + 1), 3);

  Section to32(3, 2, 32);
  ASSERT_NE(BitBlt(to32.dc, 0, 0, 3, 2, from.dc, 0, 0, SRCCOPY), 0);
  const BYTE want_top_red[4] = {0, 0, 255, 0};  // blue, green, red, reserved
  EXPECT_EQ(std::memcmp(to32.At(0, 1, 4), want_top_red, 4), 0);
  EXPECT_EQ(to32.At(2, 1, 4)[0], 255) << "blue in the low byte";
  EXPECT_EQ(to32.At(1, 0, 4)[0], 20);
  EXPECT_EQ(to32.At(1, 0, 4)[3], 0);

  Section to24(4, 3, 24);
  // Shifted right and down by one, so one column and one row of the source fall off.
  ASSERT_NE(BitBlt(to24.dc, 1, 1, 3, 2, from.dc, 0, 0, SRCCOPY), 0);
  EXPECT_EQ(to24.At(1, 1, 3)[2], 255) << "source (0, 0) lands at (1, 1), memory row 1";
  EXPECT_EQ(to24.At(2, 1, 3)[1], 255) << "source (1, 0) is green";
  EXPECT_EQ(to24.At(3, 1, 3)[0], 255) << "source (2, 0) is blue";
  EXPECT_EQ(to24.At(2, 0, 3)[0], 20) << "source (1, 1) lands at (2, 2), memory row 0";
  EXPECT_EQ(to24.At(0, 2, 3)[0], 0) << "outside the copy: untouched";
}

TEST(MemBitmap, BitBltClipsToBothBitmapsAndRefusesWhatItCannotDo) {
  Section from(2, 2, 32);
  std::memset(from.bits, 0x7F, 16);
  Section to(4, 4, 32);
  // Source starts at (-1, -1): only the part that lies inside it is copied.
  ASSERT_NE(BitBlt(to.dc, 0, 0, 4, 4, from.dc, -1, -1, SRCCOPY), 0);
  int copied = 0;
  for (int i = 0; i < 16; ++i) copied += to.bits[i * 4] == 0x7F;
  EXPECT_EQ(copied, 4);
  EXPECT_EQ(to.At(1, 2, 4)[0], 0x7F) << "source (0, 0) at destination (1, 1)";

  EXPECT_EQ(BitBlt(to.dc, 0, 0, 2, 2, from.dc, 0, 0, 0x00EE0086 /* SRCPAINT */), 0);
  Section palette_target(4, 4, 8, {RGBQUAD{0, 0, 0, 0}});
  EXPECT_EQ(BitBlt(palette_target.dc, 0, 0, 2, 2, from.dc, 0, 0, SRCCOPY), 0);
  DeviceContext not_a_picture;
  EXPECT_EQ(BitBlt(to.dc, 0, 0, 2, 2, &not_a_picture, 0, 0, SRCCOPY), 0);
}

TEST(MemBitmap, BitBltReadsAPictureHoldersImageRowsTopDown) {
  DeviceContext picture;
  std::vector<std::vector<int>> asked;
  picture.read_image = [&](int x, int y, int w, int h, DWORD* out) {
    asked.push_back({x, y, w, h});
    for (int i = 0; i < w * h; ++i) out[i] = 0x00010203u + i;  // 0x00RRGGBB
    return true;
  };
  Section to(2, 2, 32);
  ASSERT_NE(BitBlt(to.dc, 0, 0, 2, 2, &picture, 5, 6, SRCCOPY), 0);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (std::vector<int>{5, 6, 2, 2}));
  const BYTE first[4] = {0x03, 0x02, 0x01, 0};  // the top-left word, bytes blue first
  EXPECT_EQ(std::memcmp(to.At(0, 1, 4), first, 4), 0);
  EXPECT_EQ(to.At(1, 0, 4)[0], 0x06) << "the last word read is the bottom-right pixel";

  picture.read_image = [](int, int, int, int, DWORD*) { return false; };
  EXPECT_EQ(BitBlt(to.dc, 0, 0, 2, 2, &picture, 0, 0, SRCCOPY), 0);
}

TEST(MemBitmap, PaletteSectionsReadThroughTheirColourTable) {
  Section from(9, 1, 1, {RGBQUAD{0, 0, 200, 0}, RGBQUAD{0, 100, 0, 0}});
  from.bits[0] = 0x80;  // pixel 0 uses entry 1; pixels 1 to 7 entry 0
  from.bits[1] = 0x80;  // pixel 8, the first of the next byte
  Section to(9, 1, 32);
  ASSERT_NE(BitBlt(to.dc, 0, 0, 9, 1, from.dc, 0, 0, SRCCOPY), 0);
  EXPECT_EQ(to.At(0, 0, 4)[1], 100);
  EXPECT_EQ(to.At(1, 0, 4)[2], 200);
  EXPECT_EQ(to.At(8, 0, 4)[1], 100);
}

}  // namespace
