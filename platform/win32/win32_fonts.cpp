// The faces Japanese text is drawn in on Windows, chosen by what the machine has: a
// face named in a control's font that the machine lacks is replaced by one that
// may have no Japanese glyphs at all, and the text shows as boxes, or nothing.
#include "platform/win32/face_choice.h"
#include "platform/win32/win32_internal.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int UI_FONT_PIXELS_AT_96_DPI = 12;  // 9 pt

// Gothic faces that cover Japanese, best first: the ones Windows ships (under their
// English and Japanese names), then the ones a Linux system lends to Wine.
const wchar_t* const JAPANESE_FACES[] = {
    L"Yu Gothic UI",       L"Meiryo UI",  L"MS UI Gothic", L"MS Gothic",   L"ＭＳ ゴシック",    L"IPAGothic",
    L"IPAゴシック",        L"IPAPGothic", L"IPAPゴシック", L"IPAexGothic", L"Noto Sans CJK JP", L"Noto Sans JP",
    L"Source Han Sans JP", L"VL Gothic",  L"VL ゴシック",  L"TakaoGothic", L"TakaoPGothic",
};
// Of those, the proportional ones, for text set in a proportional face that is missing.
const wchar_t* const PROPORTIONAL_FACES[] = {
    L"Yu Gothic UI",     L"Meiryo UI",    L"MS UI Gothic",       L"IPAPGothic",   L"IPAPゴシック",
    L"Noto Sans CJK JP", L"Noto Sans JP", L"Source Han Sans JP", L"TakaoPGothic",
};

// The Latin letters, digits and signs the programs print, and their Japanese characters.
const wchar_t LATIN_TEXT[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789(),.";
const wchar_t JAPANESE_TEXT[] = L"拡散反射光鏡面環境：白黒紫透明・初期化に失敗しました。";
// Faces with Latin glyphs to fall back on where none covers Japanese, after the
// system's message face: those Windows ships, then those a Linux system lends to Wine.
const wchar_t* const LATIN_FACES[] = {
    L"Segoe UI",    L"Tahoma",          L"Arial",     L"Microsoft Sans Serif", L"Verdana",
    L"DejaVu Sans", L"Liberation Sans", L"Noto Sans", L"Nimbus Sans",
};

int CALLBACK CollectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
  auto& families = *reinterpret_cast<std::vector<InstalledFace>*>(data);
  // One entry a character set: each family is kept once, with the sets that matter.
  auto found = std::find_if(families.begin(), families.end(),
                            [&](const InstalledFace& f) { return f.name == font->lfFaceName; });
  if (found == families.end()) {
    families.push_back({font->lfFaceName});
    found = families.end() - 1;
  }
  if (font->lfCharSet == SHIFTJIS_CHARSET) found->japanese_charset = true;
  if (font->lfCharSet == SYMBOL_CHARSET) found->symbol_charset = true;
  return 1;
}

// Every family, or those named `face` with the Japanese character set, vertical twins too.
std::vector<InstalledFace> Families(const std::wstring& face = {}) {
  std::vector<InstalledFace> families;
  LOGFONTW want{};
  want.lfCharSet = face.empty() ? DEFAULT_CHARSET : SHIFTJIS_CHARSET;
  if (face.size() >= LF_FACESIZE) return families;
  face.copy(want.lfFaceName, face.size());
  const HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &want, CollectFamily, reinterpret_cast<LPARAM>(&families), 0);
  ReleaseDC(nullptr, screen);
  return families;
}

// Whether the face has a glyph for every Latin character the programs print, and every
// Japanese one too when asked: a face may list the Japanese set and lack the glyphs.
bool HasGlyphs(const std::wstring& face, bool japanese) {
  const std::wstring text = japanese ? std::wstring(LATIN_TEXT) + JAPANESE_TEXT : std::wstring(LATIN_TEXT);
  const HFONT font =
      CreateFontW(-UI_FONT_PIXELS_AT_96_DPI, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
  if (!font) return false;
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ was = SelectObject(dc, font);
  std::vector<WORD> glyphs(text.size());
  const bool all = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                                    GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
                   std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
  SelectObject(dc, was);
  DeleteDC(dc);
  DeleteObject(font);
  return all;
}

template <std::size_t N>
std::vector<std::wstring> Names(const wchar_t* const (&list)[N]) {
  return {std::begin(list), std::end(list)};
}

std::wstring MessageFace() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return metrics.lfMessageFont.lfFaceName;
}

std::wstring PickJapaneseFace() {
  std::vector<std::wstring> latin = Names(LATIN_FACES);
  latin.insert(latin.begin(), MessageFace());
  const std::vector<InstalledFace> families = Families();
  const std::wstring chosen = ChooseFace(families, Names(JAPANESE_FACES), latin, HasGlyphs);
  if (!chosen.empty() && HasGlyphs(chosen, true)) return chosen;
  // Where no face has the Latin glyphs either, the system's own face is what is left.
  const std::wstring used = chosen.empty() ? latin.front() : chosen;
  std::fprintf(
      stderr,
      "%s: no font with Japanese glyphs is installed; Japanese text is drawn in %s and may show as boxes\n",
      ProgramName(), Narrow(used).c_str());
  std::fflush(stderr);
  return used;
}

}  // namespace

const std::wstring& JapaneseFace() {
  static const std::wstring face = PickJapaneseFace();
  return face;
}

const std::wstring& ProportionalJapaneseFace() {
  static const std::wstring face = [] {
    std::wstring listed = FirstListedJapaneseFace(Families(), Names(PROPORTIONAL_FACES), HasGlyphs);
    return listed.empty() ? JapaneseFace() : listed;
  }();
  return face;
}

bool FaceInstalled(const std::wstring& face) { return !face.empty() && !Families(face).empty(); }

BYTE FaceCharset(const std::wstring& face) { return FaceInstalled(face) ? SHIFTJIS_CHARSET : DEFAULT_CHARSET; }

HFONT UiFont() {
  static const HFONT font =
      CreateFontW(-ScaledPixels(UI_FONT_PIXELS_AT_96_DPI), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                  FaceCharset(JapaneseFace()), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  DEFAULT_PITCH, JapaneseFace().c_str());
  return font;
}

}  // namespace platform
