// What the FLTK-based platform files share. Only platform files include this.
//
// Widgets made on a window belong to it: FLTK deletes a group's children with the
// group, so the platform's wrapper classes hold their widgets without owning them.
#pragma once

#include "platform/core/core.h"
#include "platform/core/side_calls.h"

#include <FL/Enumerations.H>

#include <string>

class Fl_Widget;

namespace platform {

// Adds a widget made by the caller to the window's FLTK window (fltk_window.cpp).
void AddToWindow(SideWindow* window, Fl_Widget* widget);

// Milliseconds on the monotonic clock, truncated to 32 bits (posix_clock.cpp).
DWORD MonotonicMilliseconds();

// Starts reading fontconfig's configuration on a thread of its own, once: called as
// a control that will draw text is made, so that the first lookup finds it read.
void PrepareFonts();

// The fontconfig family to draw Japanese text with: `preferred` when it is
// installed, else IPA P Gothic, else any face with Japanese coverage; empty when
// the machine has none. Waits for PrepareFonts' reading, if one is under way.
std::string JapaneseFamily(const char* preferred, bool bold);

// The file fontconfig draws `family` from (and which face in it), and whether a bold
// asked for is to be made by thickening a regular face; an empty path when none.
struct FaceFile {
  std::string path;
  int index = 0;
  bool embolden = false;
};
FaceFile FindFaceFile(const std::string& family, bool bold);

// Sets the program's icons on a shown top-level window (_NET_WM_ICON), in every
// size compiled in (platform/x11/program_icons.h); a program with none keeps the
// desktop's own.
void SetProgramIcons(unsigned long xid, const char* program);

// The face every label, caption and message of the programs is drawn in; FLTK's
// Xft drawing has no per-glyph fallback, so it must cover kanji itself.
constexpr Fl_Font UI_FONT = FL_HELVETICA;

// Gives UI_FONT (and its bold, FL_HELVETICA_BOLD) the Japanese family, looking it up
// on the first call only. Called before the first text in those faces is measured
// or drawn, not at start: reading fontconfig's configuration costs milliseconds a
// program without text of its own need not spend before its first frame.
void UseUiFont();

}  // namespace platform
