// Which installed face the programs' text is drawn in on Windows: a rule over the
// faces' names and glyphs alone, apart from GDI, so that any machine's list can be tried.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// One family as the system lists it.
struct InstalledFace {
  std::wstring name;
  bool japanese_charset = false;  // listed with the Japanese character set
  bool symbol_charset = false;    // listed with the symbol character set: its letters are pictures
};

// Whether the face `name` has a glyph for each Latin letter and digit the programs
// print, and for each of their Japanese characters too when `japanese` is set. Asked
// only of faces the choice is about to take, since each answer loads a face.
using GlyphProbe = std::function<bool(const std::wstring& name, bool japanese)>;

// A vertical-writing twin ("@MS Gothic"): its glyphs lie on their sides.
bool IsVerticalTwin(const std::wstring& name);
// A face for formulas ("Cambria Math", "DejaVu Math TeX Gyre"), as such faces name
// themselves: the word "Math".
bool IsMathsFace(const std::wstring& name);

// The first face of `listed` that is installed with Japanese and Latin glyphs, or "".
std::wstring FirstListedJapaneseFace(const std::vector<InstalledFace>& installed,
                                     const std::vector<std::wstring>& listed, const GlyphProbe& has_glyphs);

// The face for the programs' text: the first of `japanese` that is installed with
// Japanese and Latin glyphs; else the first by name of any such face; else, with no
// Japanese face at all, the first of `latin` with Latin glyphs; else the first by name
// of any face with them. Never a vertical twin, a maths face or a symbol face; "" when
// no face has the Latin glyphs.
std::wstring ChooseFace(const std::vector<InstalledFace>& installed, const std::vector<std::wstring>& japanese,
                        const std::vector<std::wstring>& latin, const GlyphProbe& has_glyphs);

}  // namespace platform
