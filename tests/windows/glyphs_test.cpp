// Under Wine with no font names mapped, as on a machine without Windows' Japanese
// fonts: kestova3's labels, the texts printed on kestova4's picture and the failure
// box's text are drawn in faces that have a glyph for every character.
#include "platform/toolkit.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const std::wstring BOX_TEXT = L"OpenGLの初期化に失敗しました。";

// How many characters of `text` the font selected into `dc` has no glyph for.
int MissingGlyphs(HDC dc, const std::wstring& text) {
  std::wstring glyphs(text.size(), L'\0');
  if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), reinterpret_cast<WORD*>(glyphs.data()),
                       GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
    return -1;
  int missing = 0;
  for (const wchar_t g : glyphs) missing += g == 0xFFFF;
  return missing;
}

// The same for a control's own font.
int MissingGlyphsOf(HWND control, const std::wstring& text) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  if (!font) return -1;
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ was = SelectObject(dc, font);
  const int missing = MissingGlyphs(dc, text);
  SelectObject(dc, was);
  DeleteDC(dc);
  return missing;
}

std::string FaceOf(HDC dc) {
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  char utf8[4 * LF_FACESIZE] = {};
  WideCharToMultiByte(CP_UTF8, 0, face, -1, utf8, sizeof utf8, nullptr, nullptr);
  return utf8;
}

struct Glyphs : ::testing::Test {
  static void SetUpTestSuite() { ASSERT_TRUE(platform::OpenDisplay("glyphs_test")); }
};

// What the rest shows holds only where Wine is not told which face stands for a
// missing one.
TEST_F(Glyphs, ThePrefixMapsNoFontNames) {
  HKEY key = nullptr;
  DWORD values = 0;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Fonts\\Replacements", 0, KEY_READ, &key) ==
      ERROR_SUCCESS) {
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
  }
  EXPECT_EQ(values, 0u);
}

TEST_F(Glyphs, TheLightPanelsLabelsHaveAGlyphForEveryCharacter) {
  platform::Window window("glyphs", {0, 0, 9000, 3000}, platform::BorderStyle::FixedSingle);
  const char* const texts[] = {"拡散反射光：(255,255,255)", "鏡面反射光：(255,255,255)", "環境光    ：(50,50,50)"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    platform::Label label(window, {120, 120, 2535, 255}, text);
    const HWND form = FindWindowW(L"KestovaForm", L"glyphs");
    const HWND control = FindWindowExW(form, nullptr, L"Static", nullptr);
    ASSERT_NE(control, nullptr);
    wchar_t shown[64] = {};
    GetWindowTextW(control, shown, 64);
    EXPECT_EQ(MissingGlyphsOf(control, shown), 0);
    DestroyWindow(control);  // the next label is the only one
  }
}

// The texts' face is the one asked for where the machine has it, else one with the
// glyphs; "IPAPGothic" is the face of fonts-ipafont-gothic that Wine finds on Linux.
TEST_F(Glyphs, ThePicturesTextsHaveAGlyphForEveryCharacterInTheFaceAskedForOrAStandIn) {
  platform::Window window("picture", {0, 0, 3000, 3000}, platform::BorderStyle::Sizable);
  struct Case {
    const char* face;
    const char* expected;  // nullptr: any face with the glyphs
  };
  for (const Case& c :
       {Case{"ＭＳ Ｐゴシック", nullptr}, Case{"IPAPGothic", "IPAPGothic"}, Case{"No Such Face", nullptr}}) {
    SCOPED_TRACE(c.face);
    platform::PictureHolder holder(window, {0, 0, 1980, 1980});
    holder.SetFont(c.face, 18, true);
    EXPECT_EQ(FaceOf(holder.hDC()), holder.FontFamily());
    if (c.expected) {
      EXPECT_EQ(holder.FontFamily(), c.expected);
    }
    EXPECT_EQ(MissingGlyphs(holder.hDC(), L"白・WHITE黒・BLACK紫・透明"), 0);
  }
}

// The box is modal: a thread timer, which its own loop runs, reads it and ends it.
struct SeenBox {
  int tries = 0;
  bool found = false;
  std::wstring text;
  int missing = -1;
};
SeenBox g_seen;

BOOL CALLBACK FindBox(HWND hwnd, LPARAM found) {
  wchar_t cls[32] = {}, title[32] = {};
  GetClassNameW(hwnd, cls, 32);
  GetWindowTextW(hwnd, title, 32);
  if (std::wstring(cls) == L"#32770" && std::wstring(title) == L"kestova1" && IsWindowVisible(hwnd)) {
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK ReadBox(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (!box && ++g_seen.tries < 100) return;
  KillTimer(nullptr, timer);
  if (!box) return;  // and the test fails: the box never showed, or showed and ended
  g_seen.found = true;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[32] = {}, text[128] = {};
    GetClassNameW(child, cls, 32);
    GetWindowTextW(child, text, 128);
    if (lstrcmpiW(cls, L"Static") == 0 && text[0]) {
      g_seen.text = text;
      g_seen.missing = MissingGlyphsOf(child, text);
    }
  }
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(Glyphs, TheFailureBoxsTextHasAGlyphForEveryCharacter) {
  ASSERT_NE(SetTimer(nullptr, 0, 50, ReadBox), 0u);
  platform::MessageBox("OpenGLの初期化に失敗しました。", "kestova1");
  ASSERT_TRUE(g_seen.found) << "a box titled kestova1 showed";
  EXPECT_EQ(g_seen.text, BOX_TEXT);
  EXPECT_EQ(g_seen.missing, 0);
}

}  // namespace
