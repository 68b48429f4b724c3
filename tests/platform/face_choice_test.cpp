// The Windows side's choice of face, from lists of installed faces as machines have
// them: a Japanese face where there is one, else an upright text face with Latin
// letters and digits; never a vertical twin, a maths face or a symbol face.
#include "platform/win32/face_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ChooseFace;
using platform::InstalledFace;

// One installed face and what its glyphs cover.
struct Face {
  std::wstring name;
  bool japanese_charset = false;
  bool symbol_charset = false;
  bool latin_glyphs = true;
  bool japanese_glyphs = false;
};

// A Japanese face as the system lists it: the Japanese set, and the glyphs.
Face Japanese(const std::wstring& name) { return {name, true, false, true, true}; }

const std::vector<std::wstring> JAPANESE = {L"Yu Gothic UI", L"MS UI Gothic", L"MS Gothic", L"IPAGothic"};
const std::vector<std::wstring> LATIN = {L"MS Shell Dlg", L"Segoe UI", L"Arial", L"DejaVu Sans"};

struct Choice {
  std::wstring chosen;
  std::vector<std::wstring> asked;  // the faces whose glyphs were looked at
};

Choice Choose(const std::vector<Face>& faces) {
  std::vector<InstalledFace> installed;
  installed.reserve(faces.size());
  for (const Face& f : faces) installed.push_back({f.name, f.japanese_charset, f.symbol_charset});
  Choice choice;
  choice.chosen = ChooseFace(installed, JAPANESE, LATIN, [&](const std::wstring& name, bool japanese) {
    choice.asked.push_back(name);
    for (const Face& f : faces)
      if (f.name == name) return f.latin_glyphs && (!japanese || f.japanese_glyphs);
    ADD_FAILURE() << "asked of a face that is not installed";
    return false;
  });
  return choice;
}

struct Case {
  const char* what;
  std::vector<Face> installed;
  std::wstring expected;
};

TEST(FaceChoice, TakesAJapaneseFaceWhereThereIsOneElseAnUprightTextFace) {
  const Case cases[] = {
      {"Windows in Japanese: the first listed face",
       {{L"Arial"},
        Japanese(L"@MS Gothic"),
        Japanese(L"MS Gothic"),
        Japanese(L"@Yu Gothic UI"),
        Japanese(L"Yu Gothic UI")},
       L"Yu Gothic UI"},
      {"a listed face's vertical twin alone is no Japanese face", {Japanese(L"@MS Gothic"), {L"Arial"}}, L"Arial"},
      {"an unlisted Japanese face, not its twin, which comes first by name",
       {{L"Arial"}, Japanese(L"Zen Gothic"), Japanese(L"@Zen Gothic")},
       L"Zen Gothic"},
      {"a face that lists the Japanese set without its glyphs, or has no name",
       {{L"Odd Sans", true}, Japanese(L""), {L"DejaVu Sans"}},
       L"DejaVu Sans"},
      {"Wine with the host's Latin faces: a listed text face, not the maths face first by name",
       {{L"C059"}, {L"D050000L"}, {L"DejaVu Math TeX Gyre"}, {L"DejaVu Sans"}, {L"DejaVu Serif"}},
       L"DejaVu Sans"},
      {"no listed face: the first by name past maths and symbol faces",
       {{L"Zurich"}, {L"Asana Math"}, {L"Marlett", false, true}, {L"Cambria Math"}, {L"Bitstream Charter"}},
       L"Bitstream Charter"},
      {"a listed face without Latin glyphs is passed over",
       {{L"Segoe UI", false, false, false}, {L"Arial"}},
       L"Arial"},
      {"no face with Latin glyphs at all", {{L"Webdings", false, true}, {L"Blank", false, false, false}}, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Choose(c.installed).chosen, c.expected);
  }
}

// Asking loads a face; where the first listed face is there, no other is asked of.
TEST(FaceChoice, AsksOnlyOfTheFaceItTakesWhenTheFirstListedOneIsInstalled) {
  const Choice choice = Choose({{L"Arial"}, Japanese(L"MS Gothic"), Japanese(L"Yu Gothic UI")});
  EXPECT_EQ(choice.chosen, L"Yu Gothic UI");
  EXPECT_EQ(choice.asked, std::vector<std::wstring>{L"Yu Gothic UI"});
}

TEST(FaceChoice, MathsFacesAndVerticalTwinsByName) {
  const struct {
    std::wstring name;
    bool maths, twin;
  } names[] = {
      {L"Cambria Math", true, false},
      {L"DejaVu Math TeX Gyre", true, false},
      {L"Math", true, false},
      {L"Mathilde", false, false},
      {L"Aftermath Sans", false, false},
      {L"@MS Gothic", false, true},
      {L"MS Gothic", false, false},
      {L"", false, false},
  };
  for (const auto& n : names) {
    SCOPED_TRACE(std::string(n.name.begin(), n.name.end()));
    EXPECT_EQ(platform::IsMathsFace(n.name), n.maths);
    EXPECT_EQ(platform::IsVerticalTwin(n.name), n.twin);
  }
}

}  // namespace
