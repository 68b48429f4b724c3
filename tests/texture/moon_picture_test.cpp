// The texture picture carried by kestova4: its file layout, its key-colour background,
// and that the generator still makes exactly the bytes the program carries.
#include "samples/texture/moon_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the BMP bytes compiled into the program and checks them at three levels: header fields,
// the colour and place of each pixel, and equality with a fresh run of the generator. U32 and U16
// assemble little-endian header values, while At turns top-left coordinates into a file offset for
// the pixel scan. The fixed offsets in At hold only for the layout that the header test confirms.
std::uint32_t U32(std::size_t at) {
  return MOON_BMP[at] | MOON_BMP[at + 1] << 8 | MOON_BMP[at + 2] << 16 |
         static_cast<std::uint32_t>(MOON_BMP[at + 3]) << 24;
}
std::uint16_t U16(std::size_t at) { return static_cast<std::uint16_t>(MOON_BMP[at] | MOON_BMP[at + 1] << 8); }

struct Pixel {
  int r, g, b;
};
// (x, y) from the top-left; the file's rows run bottom-up.
Pixel At(int x, int y) {
  // A row is 128 x 3 = 384 bytes, already a multiple of 4, so there is no padding. Pixel (0, 0) is
  // in the last stored row, at 54 + 127 x 384 = 48822.
  const std::size_t at = 54 + static_cast<std::size_t>(127 - y) * 384 + x * 3;
  return {MOON_BMP[at + 2], MOON_BMP[at + 1], MOON_BMP[at]};
}
bool IsKey(const Pixel& p) { return p.r == 255 && p.g == 0 && p.b == 255; }

TEST(MoonPicture, IsA128By128BottomUp24BitBmpOf49206Bytes) {
  // 54 header bytes plus 128 x 128 x 3 pixel bytes. A wrong size ends the test before the reads
  // below.
  ASSERT_EQ(MOON_BMP_SIZE, 49206u);
  EXPECT_EQ(MOON_BMP[0], 'B');
  EXPECT_EQ(MOON_BMP[1], 'M');
  EXPECT_EQ(U32(2), 49206u) << "file size";
  EXPECT_EQ(U32(10), 54u) << "pixels follow the 14- and 40-byte headers";
  EXPECT_EQ(U32(14), 40u);
  EXPECT_EQ(static_cast<std::int32_t>(U32(18)), 128);
  EXPECT_EQ(static_cast<std::int32_t>(U32(22)), 128) << "positive: bottom-up";
  EXPECT_EQ(U16(26), 1);
  EXPECT_EQ(U16(28), 24);
  EXPECT_EQ(U32(30), 0u) << "no compression";
  EXPECT_EQ(U32(38), 3780u);
  EXPECT_EQ(U32(42), 3780u);
  EXPECT_EQ(U32(46), 0u) << "no colour table";
}

TEST(MoonPicture, AWarmGreyDiscAbout116AcrossOnExactlyTheKeyColour) {
  int key = 0, near_key = 0, warm = 0, moon = 0;
  // Both start outside the row, so the first moon pixel found sets them.
  int left = 128, right = -1;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const Pixel p = At(x, y);
      // Distance from the pixel's centre to the picture's centre, which lies on the corner between
      // pixels 63 and 64. Between 56 and 61 either kind of pixel is accepted, which leaves room
      // for an uneven rim.
      const double d = std::hypot(x + 0.5 - 64, y + 0.5 - 64);
      if (IsKey(p)) {
        ++key;
        EXPECT_GT(d, 56) << "key colour inside the moon at " << x << "," << y;
        continue;
      }
      EXPECT_LT(d, 61) << "moon outside the disc at " << x << "," << y;
      // A moon pixel close to magenta would look like background yet stay opaque.
      if (p.r > 200 && p.g < 60 && p.b > 200) ++near_key;
      ++moon;
      warm += p.r > p.b;
      EXPECT_LE(std::abs(p.r - p.g) + std::abs(p.g - p.b), 40) << "grey at " << x << "," << y;
      if (y == 64) left = std::min(left, x), right = std::max(right, x);
    }
  }
  EXPECT_EQ(key + moon, 128 * 128);
  // 5531 background pixels leave 10853 for the moon, the area of a disc with a radius of about
  // 58.8.
  EXPECT_NEAR(key, 5531, 300) << "background pixels";
  EXPECT_EQ(near_key, 0);
  EXPECT_EQ(warm, moon) << "red above blue everywhere on the moon";
  EXPECT_NEAR(right - left + 1, 116, 3) << "width across the middle row";
  EXPECT_TRUE(IsKey(At(0, 0)) && IsKey(At(127, 127)));
}

TEST(MoonPicture, TheGeneratorMakesExactlyTheCarriedBytes) {
  const std::string out = testing::TempDir() + "moon_regenerated.bmp";
  // The quotes keep paths with spaces whole. Only standard output is dropped, so the generator's
  // error messages still show.
  const std::string command = std::string("'") + MAKE_MOON + "' '" + out + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream file(out, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<unsigned char> made((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::remove(out.c_str());
  const std::vector<unsigned char> carried(MOON_BMP, MOON_BMP + MOON_BMP_SIZE);
  // Comparing inside EXPECT_TRUE keeps the picture's bytes out of the failure message.
  EXPECT_TRUE(made == carried) << "regenerate samples/texture/moon.bmp with make_moon";
}

}  // namespace
