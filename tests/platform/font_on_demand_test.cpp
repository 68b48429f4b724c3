// The labels' Japanese face is looked up when a label is first drawn, not when the
// display opens: a window with only a drawing surface shown and drawn leaves FLTK's
// faces as they were, and the first label drawn gives them a family that covers
// Japanese, as fontconfig itself says.
#include <gtest/gtest.h>  // before Xlib, whose macros clash with it

#include "platform/toolkit.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

const platform::TwipsRect CLIENT{1200, 1200, 6000, 4500};

// Pumps until the window's X window is viewable and a few rounds of drawing are
// done, or gives up after two seconds.
bool ShownAndDrawn(platform::Window& window) {
  for (int i = 0; i < 200; ++i) {
    platform::PumpEvents();
    Fl_Window* fl = Fl::first_window();
    XWindowAttributes attributes;
    if (fl && fl->shown() && XGetWindowAttributes(fl_display, fl_xid(fl), &attributes) &&
        attributes.map_state == IsViewable && window.ClientWidth() > 0) {
      for (int j = 0; j < 10; ++j) {
        Fl::flush();
        platform::PumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Whether fontconfig has a face of `family` that covers Japanese.
bool CoversJapanese(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcLangSet* ja = FcLangSetCreate();
  FcLangSetAdd(ja, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddLangSet(pattern, FC_LANG, ja);
  FcLangSetDestroy(ja);
  FcObjectSet* family_only = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* found = FcFontList(nullptr, pattern, family_only);
  const bool covers = found && found->nfont > 0;
  if (found) FcFontSetDestroy(found);
  FcObjectSetDestroy(family_only);
  FcPatternDestroy(pattern);
  return covers;
}

TEST(FontOnDemand, LookedUpAtTheFirstLabelDrawnNotAtStart) {
  const std::string plain_before = Fl::get_font(FL_HELVETICA);
  const std::string bold_before = Fl::get_font(FL_HELVETICA_BOLD);
  ASSERT_TRUE(platform::OpenDisplay("font_on_demand_test"));
  {
    platform::Window window("no text", CLIENT, platform::BorderStyle::Sizable);
    platform::DrawingSurface surface(window, {0, 0, 6000, 4500});
    window.Load();
    window.Show();
    ASSERT_TRUE(ShownAndDrawn(window));
    EXPECT_EQ(Fl::get_font(FL_HELVETICA), plain_before) << "a window without text looked a face up";
    EXPECT_EQ(Fl::get_font(FL_HELVETICA_BOLD), bold_before);
    window.Unload();
  }
  platform::Window window("a label", CLIENT, platform::BorderStyle::Sizable);
  platform::Label label(window, {120, 120, 4000, 400}, "拡散反射光：(");
  window.Load();
  window.Show();
  ASSERT_TRUE(ShownAndDrawn(window));
  const std::string plain = Fl::get_font(FL_HELVETICA), bold = Fl::get_font(FL_HELVETICA_BOLD);
  ASSERT_NE(plain, plain_before) << "the label was drawn in FLTK's own face";
  // FLTK's names: a space for the regular face, "B" for bold, then the family.
  ASSERT_GT(plain.size(), 1u);
  EXPECT_EQ(plain[0], ' ');
  EXPECT_EQ(bold, "B" + plain.substr(1));
  EXPECT_TRUE(CoversJapanese(plain.substr(1))) << plain.substr(1);
  window.Unload();
}

}  // namespace
