// DSMod: stride rule, the checked size arithmetic, palettes, and the byte copy's life.
#include "samples/texture/dsmod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

using DSMod::ColorTable;
using DSMod::DIBError;

// Checks how a DIB record is made, filled and freed, from the row-size arithmetic to the copy of
// its pixels. CreateDIB returns an error code together with a record that holds a memory context,
// a section and a zeroed byte array. Drawing goes into the section, through pBits or BitBlt, and
// CopyDIBBits then takes a snapshot into Bytes, which outlives FreeDIB. A record returned with Ok
// has to be freed, while a failed one holds no context.
const ColorTable NO_PALETTE{};
// Entry i repeats i in its three colour bytes, so entry 200 is 0x00C8C8C8. Numbering starts at 0,
// so cases of 8 bits or less fail on their sizes or not at all, never on the palette.
const ColorTable GREYS = [] {
  ColorTable table;
  for (DWORD i = 0; i < 256; ++i) table.Entries.push_back(i * 0x010101u);
  return table;
}();

TEST(DSMod, BytesPerRowRoundsRowsUpToWholeWordsAndSizesTheCopy) {
  struct Case {
    // Width comes before bit_count here, while CreateDIB takes the bit count first.
    std::int32_t width, bit_count, height, bytes_per_row;
  };
  // The row size works out as ((width * bit_count - 1) / 32 + 1) * 4. For 33 pixels of 1 bit, 32 /
  // 32 + 1 is 2 words, or 8 bytes; for 32 pixels, 31 / 32 is 0 and one word is enough.
  const Case cases[] = {
      {128, 32, 128, 512}, {1, 1, 3, 4},   {32, 1, 1, 4}, {33, 1, 2, 8}, {5, 8, 1, 8},
      {3, 24, 2, 12},      {7, 16, 1, 16}, {0, 32, 2, 4},  // a row of 0 bits still takes a word: the division
                                                           // truncates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.bit_count);
    DSMod::CreateDIBResult made = DSMod::CreateDIB(nullptr, c.bit_count, c.width, c.height, GREYS);
    ASSERT_EQ(made.Error, DIBError::Ok);
    EXPECT_EQ(made.Info.BytesPerRow, c.bytes_per_row);
    EXPECT_EQ(made.Info.Bytes.size(), static_cast<std::size_t>(c.bytes_per_row) * c.height);
    EXPECT_EQ(made.Info.BitCount, c.bit_count);
    EXPECT_EQ(made.Info.Width, c.width);
    EXPECT_EQ(made.Info.Height, c.height);
    EXPECT_NE(made.Info.hMemDC, nullptr);
    // Ok does not promise a section: at width 0 the record still gets its context and 4 x 2 = 8
    // bytes, but pBits is null.
    EXPECT_EQ(made.Info.pBits == nullptr, c.width == 0) << "a 0-wide section cannot be made";
    DSMod::FreeDIB(made.Info);
  }
}

TEST(DSMod, EveryFailingStepOfTheSizeArithmeticIsItsOwnError) {
  struct Case {
    const char* what;
    std::int32_t bit_count, width, height;
    DIBError error;
  };
  // Each case is chosen to fail at one step only. 128 pixels of 32 bits take 512 bytes, and 512 x
  // (1 << 22) is 2^31, one above INT32_MAX. With BitCount -32769 and width 1 the row size is
  // -4092, so height -1 keeps the total positive and leaves the bit count as the only error.
  const Case cases[] = {
      {"Width x BitCount", 32, 1 << 26, 1, DIBError::Overflow},
      {"Width x BitCount, negative", 32, -(1 << 26) - 1, 1, DIBError::Overflow},
      {"the subtraction", 32, -(1 << 26), 1, DIBError::Overflow},  // product is INT32_MIN
      {"BytesPerRow x Height", 32, 128, 1 << 22, DIBError::Overflow},
      {"BitCount above 16 bits", 32768, 1, 1, DIBError::BitCountOutOfRange},
      {"BitCount below 16 bits", -32769, 1, -1, DIBError::BitCountOutOfRange},
      {"no rows", 32, 4, 0, DIBError::NoPixels},
      {"negative size", 32, 4, -3, DIBError::NoPixels},
  };
  for (const Case& c : cases) {
    DSMod::CreateDIBResult made = DSMod::CreateDIB(nullptr, c.bit_count, c.width, c.height, GREYS);
    EXPECT_EQ(made.Error, c.error) << c.what;
    // A null context here is also why this loop needs no FreeDIB.
    EXPECT_EQ(made.Info.hMemDC, nullptr) << c.what << ": nothing is left behind";
    EXPECT_TRUE(made.Info.Bytes.empty()) << c.what;
  }
  // The largest sizes that still fit go through.
  EXPECT_EQ(DSMod::BytesPerRowFor(INT32_MAX, 1).BytesPerRow, 1 << 28);
  // The product is -2080374784, which leaves room to subtract 1; one more bit per pixel would
  // bring it to INT32_MIN.
  EXPECT_EQ(DSMod::BytesPerRowFor(-(1 << 26), 31).Error, DIBError::Ok);
}

TEST(DSMod, PaletteIsNeededFromElementZeroAtEightBitsOrLess) {
  // The same 256 entries, numbered 1 to 256.
  const ColorTable from_one{1, GREYS.Entries};
  struct Case {
    std::int32_t bit_count;
    const ColorTable* palette;
    DIBError error;
  };
  const Case cases[] = {
      {8, &NO_PALETTE, DIBError::PaletteSubscript},
      {8, &from_one, DIBError::PaletteSubscript},  // entries, but none numbered 0
      {1, &from_one, DIBError::PaletteSubscript},
      {8, &GREYS, DIBError::Ok},
      {32, &NO_PALETTE, DIBError::Ok},
      {24, &NO_PALETTE, DIBError::Ok},
      {16, &NO_PALETTE, DIBError::Ok},
      {32, &from_one, DIBError::Ok},  // not read above 8 bits
  };
  for (const Case& c : cases) {
    // The 4 x 4 size is valid at all these depths, so the palette alone decides the result.
    DSMod::CreateDIBResult made = DSMod::CreateDIB(nullptr, c.bit_count, 4, 4, *c.palette);
    EXPECT_EQ(made.Error, c.error) << c.bit_count << " bits, first index " << c.palette->FirstIndex;
    if (made.Error == DIBError::Ok) DSMod::FreeDIB(made.Info);
  }
}

// The colour table is taken from the element numbered 0, wherever it lies in storage.
TEST(DSMod, TheSectionsColourTableStartsAtElementZero) {
  // Numbering starts at -2, so the third entry is number 0 and the fourth number 1. The two white
  // entries are markers: a table read from the start of storage would turn both pixels white.
  const ColorTable palette{-2, {0x00FFFFFF, 0x00FFFFFF, 0x00C80000 /* red */, 0x00006400}};
  DSMod::CreateDIBResult one_bit = DSMod::CreateDIB(nullptr, 1, 2, 1, palette);
  ASSERT_EQ(one_bit.Error, DIBError::Ok);
  ASSERT_NE(one_bit.Info.pBits, nullptr);
  one_bit.Info.pBits[0] = 0x40;  // pixel 0: entry 0, pixel 1: entry 1

  DSMod::CreateDIBResult out = DSMod::CreateDIB(nullptr, 32, 2, 1, NO_PALETTE);
  ASSERT_EQ(out.Error, DIBError::Ok);
  ASSERT_NE(BitBlt(out.Info.hMemDC, 0, 0, 2, 1, one_bit.Info.hMemDC, 0, 0, SRCCOPY), 0);
  ASSERT_EQ(DSMod::CopyDIBBits(out.Info), DIBError::Ok);
  // Bytes run blue, green, red, reserved: pixel 0 is red 200 and pixel 1 is green 100.
  const std::vector<BYTE> want = {0, 0, 200, 0, 0, 100, 0, 0};
  EXPECT_EQ(out.Info.Bytes, want);
  DSMod::FreeDIB(one_bit.Info);
  DSMod::FreeDIB(out.Info);
}

TEST(DSMod, BytesAreZeroUntilCopiedThenKeptAfterFree) {
  // Three 24-bit pixels fill 9 bytes, padded to 12, so two rows take 24 bytes and 6 of them are
  // padding.
  DSMod::CreateDIBResult made = DSMod::CreateDIB(nullptr, 24, 3, 2, NO_PALETTE);
  ASSERT_EQ(made.Error, DIBError::Ok);
  DSMod::DIBInfo& dib = made.Info;
  ASSERT_NE(dib.pBits, nullptr);
  ASSERT_EQ(dib.Bytes.size(), 24u);
  EXPECT_TRUE(std::all_of(dib.Bytes.begin(), dib.Bytes.end(), [](BYTE b) { return b == 0; }));

  // Padding bytes too: the copy is one block of BytesPerRow x Height.
  for (int i = 0; i < 24; ++i) dib.pBits[i] = static_cast<BYTE>(i + 1);
  EXPECT_TRUE(std::all_of(dib.Bytes.begin(), dib.Bytes.end(), [](BYTE b) { return b == 0; }))
      << "drawing into the section does not touch the copy";
  ASSERT_EQ(DSMod::CopyDIBBits(dib), DIBError::Ok);
  std::vector<BYTE> want(24);
  for (int i = 0; i < 24; ++i) want[i] = static_cast<BYTE>(i + 1);
  EXPECT_EQ(dib.Bytes, want);

  // Keeps the handles and the pointer for comparison. After FreeDIB they are stale and may be
  // compared but not used.
  const DSMod::DIBInfo before = dib;
  DSMod::FreeDIB(dib);
  EXPECT_EQ(dib.Bytes, want);
  EXPECT_EQ(dib.hMemDC, before.hMemDC) << "FreeDIB clears no field";
  EXPECT_EQ(dib.hDIB, before.hDIB);
  EXPECT_EQ(dib.pBits, before.pBits);
}

TEST(DSMod, ARecordWithoutASectionIsReturnedAndNeverReadThrough) {
  // Both sizes negative: the arithmetic gives a positive size, but GDI makes no section.
  DSMod::CreateDIBResult made = DSMod::CreateDIB(nullptr, 32, -64, -2, NO_PALETTE);
  ASSERT_EQ(made.Error, DIBError::Ok);
  DSMod::DIBInfo& dib = made.Info;
  // -64 x 32 - 1 is -2049; divided by 32 it truncates to -64, and (-64 + 1) x 4 is -252. Times
  // height -2 that gives the 504 bytes below.
  EXPECT_EQ(dib.BytesPerRow, -252);
  ASSERT_EQ(dib.Bytes.size(), 504u);
  EXPECT_NE(dib.hMemDC, nullptr);
  EXPECT_EQ(dib.hDIB, nullptr);
  EXPECT_EQ(dib.pBits, nullptr);
  // A non-zero marker, since Bytes starts as zeros and a copy that cleared it would otherwise go
  // unnoticed.
  dib.Bytes[0] = 9;
  EXPECT_EQ(DSMod::CopyDIBBits(dib), DIBError::NoSection);
  EXPECT_EQ(dib.Bytes[0], 9) << "left as it was";
  DSMod::FreeDIB(dib);
}

}  // namespace
