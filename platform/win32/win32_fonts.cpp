// The faces Japanese text is drawn in on Windows, chosen by what the machine has: a
// face named in a control's font that the machine lacks is replaced by one that
// may have no Japanese glyphs at all, and the text shows as boxes.
#include "platform/win32/win32_internal.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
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

int CALLBACK CollectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM families) {
  // '@' marks a face's twin for vertical writing.
  if (font->lfFaceName[0] != L'@')
    reinterpret_cast<std::vector<std::wstring>*>(families)->push_back(font->lfFaceName);
  return 1;
}

// The families that cover the Japanese character set, or the one named `face`.
std::vector<std::wstring> JapaneseFamilies(const std::wstring& face = {}) {
  std::vector<std::wstring> families;
  LOGFONTW want{};
  want.lfCharSet = SHIFTJIS_CHARSET;
  if (face.size() >= LF_FACESIZE) return families;
  face.copy(want.lfFaceName, face.size());
  const HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &want, CollectFamily, reinterpret_cast<LPARAM>(&families), 0);
  ReleaseDC(nullptr, screen);
  return families;
}

bool SameFace(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

// The first face of `list` that is installed, or "".
template <std::size_t N>
std::wstring FirstInstalled(const wchar_t* const (&list)[N]) {
  const std::vector<std::wstring> families = JapaneseFamilies();
  for (const wchar_t* face : list)
    if (std::any_of(families.begin(), families.end(), [&](const std::wstring& f) { return SameFace(f, face); }))
      return face;
  return {};
}

std::wstring PickJapaneseFace() {
  std::wstring listed = FirstInstalled(JAPANESE_FACES);
  if (!listed.empty()) return listed;
  const std::vector<std::wstring> families = JapaneseFamilies();
  // Any other face with the Japanese character set still has the glyphs; the
  // enumeration's order is the system's, so the choice is made by name.
  if (!families.empty()) return *std::min_element(families.begin(), families.end());
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  const std::wstring message_face = metrics.lfMessageFont.lfFaceName;
  std::fprintf(
      stderr,
      "%s: no font with Japanese glyphs is installed; Japanese text is drawn in %s and may show as boxes\n",
      ProgramName(), Narrow(message_face).c_str());
  std::fflush(stderr);
  return message_face;
}

}  // namespace

const std::wstring& JapaneseFace() {
  static const std::wstring face = PickJapaneseFace();
  return face;
}

const std::wstring& ProportionalJapaneseFace() {
  static const std::wstring face = [] {
    std::wstring listed = FirstInstalled(PROPORTIONAL_FACES);
    return listed.empty() ? JapaneseFace() : listed;
  }();
  return face;
}

bool FaceInstalled(const std::wstring& face) { return !face.empty() && !JapaneseFamilies(face).empty(); }

HFONT UiFont() {
  static const HFONT font = CreateFontW(-ScaledPixels(UI_FONT_PIXELS_AT_96_DPI), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                        FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                        DEFAULT_QUALITY, DEFAULT_PITCH, JapaneseFace().c_str());
  return font;
}

}  // namespace platform
