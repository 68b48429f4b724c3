// Finding a Japanese-capable face through fontconfig, and handing it to FLTK.
#include "platform/x11/fltk_internal.h"

#include <FL/Fl.H>
#include <fontconfig/fontconfig.h>

#include <strings.h>

namespace platform {
namespace {

// The family fontconfig would use for `pattern_text`, and whether it covers Japanese.
std::string MatchFamily(FcPattern* pattern, bool* covers_japanese) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string family;
  *covers_japanese = false;
  if (match) {
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
      family = reinterpret_cast<const char*>(name);
    }
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch) {
      *covers_japanese = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    }
    FcPatternDestroy(match);
  }
  return family;
}

// The installed family whose name (in any of its languages) is `family`, if any.
std::string Installed(const char* family, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string found;
  if (match) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) {
        FcPatternGetString(match, FC_FAMILY, 0, &name);
        found = reinterpret_cast<const char*>(name);
        break;
      }
    }
    FcPatternDestroy(match);
  }
  return found;
}

}  // namespace

std::string JapaneseFamily(const char* preferred, bool bold) {
  if (!FcInit()) return {};
  if (preferred && *preferred) {
    std::string family = Installed(preferred, bold);
    if (!family.empty()) return family;
  }
  std::string ipa = Installed("IPAPGothic", bold);
  if (!ipa.empty()) return ipa;
  FcPattern* pattern = FcPatternCreate();
  FcLangSet* ja = FcLangSetCreate();
  FcLangSetAdd(ja, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddLangSet(pattern, FC_LANG, ja);
  FcLangSetDestroy(ja);
  if (bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  bool covers = false;
  std::string family = MatchFamily(pattern, &covers);
  FcPatternDestroy(pattern);
  return covers ? family : std::string();
}

void UseUiFont() {
  static bool done = false;
  if (done) return;
  done = true;
  static std::string plain, bold;  // FLTK keeps the pointers
  const std::string family = JapaneseFamily(nullptr, false);
  if (family.empty()) return;
  plain = " " + family;
  bold = "B" + family;
  Fl::set_font(UI_FONT, plain.c_str());
  Fl::set_font(FL_HELVETICA_BOLD, bold.c_str());
}

}  // namespace platform
