// Which dots per inch a desktop's settings come to, and how twips and 96-dpi sizes
// become pixels at it.
#include "platform/dpi.h"
#include "platform/toolkit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr const char* NONE = nullptr;

struct Case {
  const char* override_text;  // KESTOVA_DPI, or null when unset
  const char* resources;      // the X resources, or null when the server has none
  int dpi;
};

// Every bad value is ignored as if it were absent, from either source.
const Case CASES[] = {
    {NONE, NONE, 96},
    {NONE, "", 96},
    {NONE, "Xft.antialias: 1\nXft.hinting: 1\n", 96},
    {NONE, "Xft.dpi: 144\n", 144},
    {NONE, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.rgba:\trgb\n", 192},
    {NONE, "Xft*dpi: 120\n", 120},
    {NONE, "*dpi: 110\n", 110},
    {NONE, "Xft.dpi: 96.0\n", 96},
    {NONE, "Xft.dpi: 143.5\n", 144},
    {NONE, "Xft.dpi: 143.49\n", 143},
    {NONE, "Xft.dpi: 48\n", 48},
    {NONE, "Xft.dpi: 480\n", 480},
    {NONE, "Xft.dpi: 480.0\n", 480},
    {NONE, "Xft.dpi: 480.1\n", 96},
    {NONE, "Xft.dpi: 47.9\n", 96},
    {NONE, "Xft.dpi: 0\n", 96},
    {NONE, "Xft.dpi: -192\n", 96},
    {NONE, "Xft.dpi: 4800\n", 96},
    {NONE, "Xft.dpi: 99999999999999999999999\n", 96},
    {NONE, "Xft.dpi: abc\n", 96},
    {NONE, "Xft.dpi:\n", 96},
    {NONE, "Xft.dpi: 192dpi\n", 96},
    {NONE, "Xft.dpi: 1e2\n", 96},
    {NONE, "Xft.dpi: 0x90\n", 96},
    {NONE, "Xft.dpi: nan\n", 96},
    {NONE, "Xft.dpi: inf\n", 96},
    {NONE, "Xft.dpi: 96,5\n", 96},
    {NONE, "Other.dpi: 192\n", 96},
    // The variable wins over the desktop when it is sane...
    {"144", "Xft.dpi: 192\n", 144},
    {"192", NONE, 192},
    {" 120 ", NONE, 120},
    {"48", NONE, 48},
    {"480", NONE, 480},
    // ...and is passed over when it is not.
    {"", "Xft.dpi: 192\n", 192},
    {"abc", "Xft.dpi: 192\n", 192},
    {"0", "Xft.dpi: 192\n", 192},
    {"47", NONE, 96},
    {"481", NONE, 96},
    {"-144", NONE, 96},
    {"+144", NONE, 96},
    {"144.0", NONE, 96},
    {"1e2", NONE, 96},
    {"0x90", NONE, 96},
    {"144 dpi", NONE, 96},
    {"99999999999999999999999", NONE, 96},
    {"abc", "Xft.dpi: abc\n", 96},
};

TEST(ResolveDpi, TakesTheVariableThenXftDpiThen96AndIgnoresEveryBadValue) {
  for (const Case& c : CASES) {
    EXPECT_EQ(platform::ResolveDpi(c.override_text, c.resources), c.dpi)
        << "KESTOVA_DPI " << (c.override_text ? c.override_text : "(unset)") << ", resources "
        << (c.resources ? c.resources : "(none)");
  }
}

// The windows' sizes at the three common desktop settings; the pixel sizes are
// those a desktop at that many dots per inch shows an inch-measured design at.
TEST(ToPixels, ScalesTwipsWithTheDesktop) {
  struct Sizes {
    int dpi;
    platform::PixelRect kestova1, kestova3;
    int border, label_font;
  };
  const Sizes table[] = {
      {96, {172, 107, 454, 394}, {114, 109, 600, 404}, 2, 12},
      {144, {258, 161, 681, 591}, {171, 164, 900, 606}, 3, 18},
      {192, {344, 214, 908, 788}, {228, 218, 1200, 808}, 4, 24},
      {48, {86, 54, 227, 197}, {57, 55, 300, 202}, 1, 6},
  };
  for (const Sizes& s : table) {
    SCOPED_TRACE(s.dpi);
    platform::SetDisplayDpi(s.dpi);
    const platform::PixelRect k1 = platform::ToPixels({2580, 1605, 6810, 5910});
    EXPECT_EQ((std::vector<int>{k1.x, k1.y, k1.w, k1.h}),
              (std::vector<int>{s.kestova1.x, s.kestova1.y, s.kestova1.w, s.kestova1.h}));
    const platform::PixelRect k3 = platform::ToPixels({1710, 1635, 9000, 6060});
    EXPECT_EQ((std::vector<int>{k3.x, k3.y, k3.w, k3.h}),
              (std::vector<int>{s.kestova3.x, s.kestova3.y, s.kestova3.w, s.kestova3.h}));
    EXPECT_EQ(platform::ScaledPixels(2), s.border);
    EXPECT_EQ(platform::ScaledPixels(12), s.label_font);
  }
  platform::SetDisplayDpi(96);
}

TEST(SetDisplayDpi, FallsBackTo96OutsideTheSaneRange) {
  for (int bad : {0, -96, 47, 481, 100000}) {
    platform::SetDisplayDpi(192);
    platform::SetDisplayDpi(bad);
    EXPECT_EQ(platform::DisplayDpi(), 96) << bad;
  }
}

}  // namespace
