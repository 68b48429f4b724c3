// Under Wine in a prefix with Latin faces only (with_wine --fonts), as on a machine
// without any Japanese face: kestova3's labels still show their letters and digits,
// read back from the drawn label, in an upright text face; so do the picture's texts.
#include "platform/toolkit.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::wstring Widen(const std::string& utf8) {
  std::wstring out(utf8.size(), L'\0');
  out.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                          out.data(), static_cast<int>(out.size()))));
  return out;
}

std::wstring FaceOf(HDC dc) {
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  return face;
}

std::string Utf8(const std::wstring& w) {
  char out[4 * LF_FACESIZE] = {};
  WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, out, sizeof out, nullptr, nullptr);
  return out;
}

// The characters of `text` below U+0080 that the font in `dc` has no glyph for.
std::wstring MissingLatin(HDC dc, const std::wstring& text) {
  std::wstring latin;
  for (const wchar_t c : text)
    if (c < 0x80 && c != L' ') latin += c;
  std::vector<WORD> glyphs(latin.size());
  if (GetGlyphIndicesW(dc, latin.c_str(), static_cast<int>(latin.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
    return latin;
  std::wstring missing;
  for (std::size_t i = 0; i < latin.size(); ++i)
    if (glyphs[i] == 0xFFFF) missing += latin[i];
  return missing;
}

// An upright text face: no vertical twin ('@'), no face for formulas ("... Math ...").
bool UprightTextFace(const std::wstring& face) {
  return !face.empty() && face[0] != L'@' && face.find(L"Math") == std::wstring::npos;
}

int CALLBACK EnumCount(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return 1;
}

struct LatinGlyphs : ::testing::Test {
  static void SetUpTestSuite() { ASSERT_TRUE(platform::OpenDisplay("latin_glyphs_test")); }
};

// What the rest shows holds only where Wine sees no face with the Japanese set.
TEST_F(LatinGlyphs, ThePrefixHasNoJapaneseFace) {
  LOGFONTW want{};
  want.lfCharSet = SHIFTJIS_CHARSET;
  int count = 0;
  const HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &want, EnumCount, reinterpret_cast<LPARAM>(&count), 0);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(count, 0);
}

// A label as it is drawn: its client area painted into a bitmap of our own.
struct DrawnLabel {
  int width = 0, height = 0;
  std::vector<DWORD> pixels;  // top-down rows, 0x00RRGGBB
  std::wstring face;
  std::wstring missing;               // Latin characters without a glyph
  int text_left = 0, text_right = 0;  // where the Latin tail of the text lies

  // The columns in [left, right) that hold ink (a pixel far from the background), in
  // runs: each glyph drawn makes at least one run.
  int InkRuns(int left, int right) const {
    const DWORD background = pixels.back();
    auto is_ink = [&](DWORD p) {
      int d = 0;
      for (int shift = 0; shift < 24; shift += 8)
        d = std::max(
            d, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((background >> shift) & 0xFF)));
      return d > 96;
    };
    int runs = 0;
    bool in_run = false;
    for (int x = left; x < right; ++x) {
      bool ink = false;
      for (int y = 0; y < height && !ink; ++y) ink = is_ink(pixels[static_cast<std::size_t>(y * width + x)]);
      if (ink && !in_run) ++runs;
      in_run = ink;
    }
    return runs;
  }
};

DrawnLabel Draw(HWND control, const std::wstring& tail) {
  DrawnLabel out;
  RECT client{};
  GetClientRect(control, &client);
  out.width = client.right;
  out.height = client.bottom;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), out.width, -out.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HDC dc = CreateCompatibleDC(nullptr);
  const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ was = SelectObject(dc, bitmap);
  SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  GdiFlush();
  const DWORD* p = static_cast<const DWORD*>(bits);
  out.pixels.assign(p, p + static_cast<std::size_t>(out.width) * out.height);
  // Where the tail lies, measured in the label's own font.
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  const HGDIOBJ was_font = SelectObject(dc, font);
  out.face = FaceOf(dc);
  wchar_t text[128] = {};
  GetWindowTextW(control, text, 128);
  const std::wstring all = text;
  out.missing = MissingLatin(dc, all);
  SIZE whole{}, head{};
  GetTextExtentPoint32W(dc, all.c_str(), static_cast<int>(all.size()), &whole);
  GetTextExtentPoint32W(dc, all.c_str(), static_cast<int>(all.size() - tail.size()), &head);
  out.text_left = head.cx;
  out.text_right = std::min<int>(whole.cx, out.width);
  SelectObject(dc, was_font);
  SelectObject(dc, was);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return out;
}

TEST_F(LatinGlyphs, TheLightPanelsLabelsShowTheirLettersAndDigitsInAnUprightTextFace) {
  platform::Window window("latin", {0, 0, 9000, 3000}, platform::BorderStyle::FixedSingle);
  // Each label's text and its Latin tail, with how many glyphs the tail has at least
  // apart: the digits, the commas and the brackets.
  const struct {
    const char* text;
    const char* tail;
    int glyphs;
  } labels[] = {{"拡散反射光：(255,255,255)", "(255,255,255)", 13},
                {"鏡面反射光：(7,128,0)", "(7,128,0)", 9},
                {"環境光    ：(50,50,50)", "(50,50,50)", 10}};
  for (const auto& l : labels) {
    SCOPED_TRACE(l.text);
    platform::Label label(window, {120, 120, 2535, 255}, l.text);
    const HWND form = FindWindowW(L"KestovaForm", L"latin");
    const HWND control = FindWindowExW(form, nullptr, L"Static", nullptr);
    ASSERT_NE(control, nullptr);
    const DrawnLabel drawn = Draw(control, Widen(l.tail));
    SCOPED_TRACE("face " + Utf8(drawn.face));
    EXPECT_TRUE(UprightTextFace(drawn.face));
    EXPECT_EQ(Utf8(drawn.missing), "") << "characters without a glyph";
    ASSERT_GT(drawn.text_right, drawn.text_left);
    // Glyphs may touch in pairs at this size; a blank or boxed tail has far fewer runs.
    EXPECT_GE(drawn.InkRuns(drawn.text_left, drawn.text_right), l.glyphs * 2 / 3);
    DestroyWindow(control);  // the next label is the only one
  }
}

// The picture's texts: the face asked for is missing, and the stand-in is an upright
// text face with the Latin glyphs.
TEST_F(LatinGlyphs, ThePicturesTextsAreDrawnInAnUprightTextFaceWithTheLatinGlyphs) {
  platform::Window window("picture", {0, 0, 3000, 3000}, platform::BorderStyle::Sizable);
  platform::PictureHolder holder(window, {0, 0, 1980, 1980});
  holder.SetFont("ＭＳ Ｐゴシック", 18, true);
  const std::wstring face = FaceOf(holder.hDC());
  SCOPED_TRACE("face " + Utf8(face));
  EXPECT_EQ(Utf8(face), holder.FontFamily());
  EXPECT_TRUE(UprightTextFace(face));
  EXPECT_EQ(Utf8(MissingLatin(holder.hDC(), L"白・WHITE黒・BLACK紫・透明")), "");
}

}  // namespace
