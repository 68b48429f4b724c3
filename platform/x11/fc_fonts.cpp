// Finding a Japanese-capable face through fontconfig, and handing it to FLTK.
#include "platform/x11/fltk_internal.h"

#include <FL/Fl.H>
#include <fontconfig/fontconfig.h>

#include <future>
#include <system_error>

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

// The installed family whose name (in any of its languages) is `family`, if any,
// under the name fontconfig gives it first. A listing of the fonts of that one
// family, not a match, which would score every installed face.
std::string Installed(const char* family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcObjectSet* family_only = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, family_only);
  std::string found;
  FcChar8* name = nullptr;
  if (fonts && fonts->nfont > 0 && FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &name) == FcResultMatch) {
    found = reinterpret_cast<const char*>(name);
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(family_only);
  FcPatternDestroy(pattern);
  return found;
}

// Reading fontconfig's configuration, dozens of XML files, costs several times the
// rest of a lookup. A program that will draw text has it read on a thread of its
// own from the moment it makes the control, beside the window and the GL context;
// the first lookup waits for it. Only fontconfig runs there, no X or FLTK call.
std::future<void> g_config;
bool g_config_asked = false;

void AwaitConfig() {
  if (g_config.valid()) g_config.get();
}

}  // namespace

void PrepareFonts() {
  if (g_config_asked) return;
  g_config_asked = true;
  try {
    g_config = std::async(std::launch::async, [] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread to be had: the first lookup reads the configuration itself, with no
    // read of its own to wait for.
    g_config = {};
  }
}

std::string JapaneseFamily(const char* preferred, bool bold) {
  AwaitConfig();
  g_config_asked = true;
  if (!FcInit()) return {};
  if (preferred && *preferred) {
    std::string family = Installed(preferred);
    if (!family.empty()) return family;
  }
  std::string ipa = Installed("IPAPGothic");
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

FaceFile FindFaceFile(const std::string& family, bool bold) {
  AwaitConfig();
  FaceFile found;
  if (family.empty() || !FcInit()) return found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return found;
  FcChar8* file = nullptr;
  int index = 0;
  FcBool embolden = FcFalse;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    found.path = reinterpret_cast<const char*>(file);
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
  // A bold asked of a face that has none: the desktop's configuration says to thicken
  // the regular one, as every program drawing through fontconfig does.
  if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) found.embolden = embolden != FcFalse;
  FcPatternDestroy(match);
  return found;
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
