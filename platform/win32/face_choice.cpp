// The rule that picks the programs' face on Windows from the faces a machine has.
// win32_fonts.cpp lists them and answers the glyph questions through GDI.
#include "platform/win32/face_choice.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <utility>

namespace platform {
namespace {

bool SameName(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towlower(static_cast<std::wint_t>(x)) == std::towlower(static_cast<std::wint_t>(y));
         });
}

bool NameBefore(const std::wstring& a, const std::wstring& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
    return std::towlower(static_cast<std::wint_t>(x)) < std::towlower(static_cast<std::wint_t>(y));
  });
}

// A face the choice may take at all: a named face whose letters are letters, set upright.
bool Usable(const InstalledFace& face) {
  return !face.name.empty() && !face.symbol_charset && !IsVerticalTwin(face.name) && !IsMathsFace(face.name);
}

// The installed, usable face of that name, or null.
const InstalledFace* Find(const std::vector<InstalledFace>& installed, const std::wstring& name) {
  for (const InstalledFace& face : installed)
    if (Usable(face) && SameName(face.name, name)) return &face;
  return nullptr;
}

// Each face's answer once: asking loads the face.
class Glyphs {
 public:
  explicit Glyphs(const GlyphProbe& probe) : probe_(probe) {}
  bool Japanese(const InstalledFace& face) { return face.japanese_charset && Ask(face.name, true); }
  bool Latin(const InstalledFace& face) { return Ask(face.name, false); }

 private:
  bool Ask(const std::wstring& name, bool japanese) {
    const auto key = std::make_pair(name, japanese);
    const auto known = answers_.find(key);
    if (known != answers_.end()) return known->second;
    return answers_[key] = probe_(name, japanese);
  }
  const GlyphProbe& probe_;
  std::map<std::pair<std::wstring, bool>, bool> answers_;
};

std::wstring FirstListed(const std::vector<InstalledFace>& installed, const std::vector<std::wstring>& listed,
                         bool japanese, Glyphs& glyphs) {
  for (const std::wstring& name : listed) {
    const InstalledFace* face = Find(installed, name);
    if (face && (japanese ? glyphs.Japanese(*face) : glyphs.Latin(*face))) return face->name;
  }
  return {};
}

}  // namespace

bool IsVerticalTwin(const std::wstring& name) { return !name.empty() && name[0] == L'@'; }

bool IsMathsFace(const std::wstring& name) {
  // The word alone: "Mathilde" is a text face.
  const std::wstring word = L"Math";
  for (std::size_t at = name.find(word); at != std::wstring::npos; at = name.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || name[at - 1] == L' ') && (end == name.size() || name[end] == L' ')) return true;
  }
  return false;
}

std::wstring FirstListedJapaneseFace(const std::vector<InstalledFace>& installed,
                                     const std::vector<std::wstring>& listed, const GlyphProbe& has_glyphs) {
  Glyphs glyphs(has_glyphs);
  return FirstListed(installed, listed, true, glyphs);
}

std::wstring ChooseFace(const std::vector<InstalledFace>& installed, const std::vector<std::wstring>& japanese,
                        const std::vector<std::wstring>& latin, const GlyphProbe& has_glyphs) {
  Glyphs glyphs(has_glyphs);
  std::wstring chosen = FirstListed(installed, japanese, true, glyphs);
  if (!chosen.empty()) return chosen;
  // By name, so that the choice does not hang on the order the system lists faces in.
  std::vector<const InstalledFace*> by_name;
  for (const InstalledFace& face : installed)
    if (Usable(face)) by_name.push_back(&face);
  std::stable_sort(by_name.begin(), by_name.end(),
                   [](const InstalledFace* a, const InstalledFace* b) { return NameBefore(a->name, b->name); });
  for (const InstalledFace* face : by_name)
    if (glyphs.Japanese(*face)) return face->name;
  // No Japanese face: the Japanese characters show as boxes, the letters and digits
  // as themselves.
  chosen = FirstListed(installed, latin, false, glyphs);
  if (!chosen.empty()) return chosen;
  for (const InstalledFace* face : by_name)
    if (glyphs.Latin(*face)) return face->name;
  return {};
}

}  // namespace platform
