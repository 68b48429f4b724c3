// The platform core: what the window, its drawing surfaces, timers, controls and the
// picture holder do apart from the system, and the table of system calls a side fills.
// Only platform files include this.
//
// The core keeps every object's state and rules (sizes from twips, values clamped, the
// window's life and when its events are raised); a side makes and shows the system's
// objects and reports what the user did. A side is one table, `Side`, like a
// platform table behind portable window code: the system's own (one per build, made
// of the calls its side defines, side_calls.h) unless a test asks for another with
// UseSide (the null side, platform/null/).
#pragma once

#include "platform/core/scroll_state.h"
#include "platform/toolkit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What a side keeps of each object; each side defines its own.
struct SideWindow;
struct SideSurface;
struct SideBar;
struct SideLabel;
struct SidePicture;

// The edge round a drawing surface, at 96 dpi: scaled with the desktop where the
// side draws it itself.
constexpr int SURFACE_EDGE_AT_96_DPI = 2;
// The labels' text: 9 pt at 96 dpi.
constexpr int LABEL_FONT_PIXELS_AT_96_DPI = 12;

// One line of text for a picture holder, at its drawing position.
struct PictureText {
  const std::string& utf8;
  float x, y;  // the line's top-left corner, in the picture's pixels
  int pixels;  // the font's em, 0 before SetFont
  bool bold;
  DWORD color;  // 0x00BBGGRR
};

struct Side {
  // The display, the clock and the pump. Poll runs what is pending and returns
  // without waiting; Wait waits for events at most `ms` milliseconds and runs them.
  bool (*OpenDisplay)(const char* program);  // sets the desktop's dpi (SetDisplayDpi)
  void (*ReportStartFailure)(const char* program, const char* cause);
  DWORD (*Clock)();  // milliseconds, 32 bits, wrapping
  void (*Poll)();
  void (*Wait)(int ms);
  // The start-failure box; owner: the shown window it belongs to, or null.
  void (*ShowMessageBox)(SideWindow* owner, const std::string& text, const std::string& title);

  // The top-level window. Load comes before the window's Load event (the side makes
  // what must exist by then), Show maps it, Shown follows its first Resize, Hide
  // takes it off the screen at unload.
  SideWindow* (*MakeWindow)(Window::Impl& core, const char* caption, const PixelRect& client, BorderStyle border);
  void (*FreeWindow)(SideWindow* window);
  void (*LoadWindow)(SideWindow* window);
  void (*ShowWindow)(SideWindow* window);
  void (*Shown)(SideWindow* window);
  void (*HideWindow)(SideWindow* window);
  void (*ClientSize)(SideWindow* window, int* width, int* height);
  WindowState (*State)(SideWindow* window);

  // Drawing surfaces: outer rectangles in pixels, the edge inside them. Free does
  // nothing where the window frees its surfaces itself. Inner is given the outer
  // size less the edge and changes it only where the system draws the edge itself.
  SideSurface* (*MakeSurface)(SideWindow* window, const PixelRect& outer, int edge);
  void (*FreeSurface)(SideSurface* surface);
  void (*PlaceSurface)(SideSurface* surface, const PixelRect& outer);
  HDC (*SurfaceDc)(SideSurface* surface);
  void (*SurfaceInner)(SideSurface* surface, int* width, int* height);
  // What a surface shows, for tools that watch it: false where the side cannot tell.
  bool (*SurfaceOnScreen)(SideSurface* surface);
  bool (*ReadSurface)(SideSurface* surface, int width, int height, std::uint32_t* out);

  // Timers: Start arms the system's repeating timer, false when none could be had;
  // at each tick the side calls the timer's OnTick.
  bool (*StartTimer)(Timer* timer, int ms);
  void (*StopTimer)(Timer* timer);

  // The controls and the picture holder: null for the system's own, which the core
  // makes only where a program makes one, so that a program that makes none does
  // not link them.
  const struct SideControls* controls;
  const struct SidePictures* pictures;
};

struct SideControls {
  // Scroll bars: the core keeps the value; Show draws it. SetSteps does nothing
  // where the side's bar has no steps of its own.
  SideBar* (*MakeScrollBar)(SideWindow* window, ScrollBar::Impl& core, const PixelRect& rect);
  void (*FreeScrollBar)(SideBar* bar);
  void (*ShowScrollBar)(SideBar* bar, const ScrollState& state);
  void (*SetScrollSteps)(SideBar* bar, int small_change, int large_change);

  // Labels.
  SideLabel* (*MakeLabel)(SideWindow* window, const PixelRect& rect, int font_pixels);
  void (*FreeLabel)(SideLabel* label);
  void (*SetLabelText)(SideLabel* label, const std::string& utf8);
};

struct SidePictures {
  // The picture holder. MakePicture sets the core's edge and inner size; SetPicture
  // decodes a BMP file image, fits the holder to it and gives its size; Print prints
  // one line and gives its height, or -1 when nothing could be printed.
  SidePicture* (*MakePicture)(SideWindow* window, PictureHolder::Impl& core, const PixelRect& outer);
  void (*FreePicture)(SidePicture* picture);
  bool (*SetPicture)(SidePicture* picture, const unsigned char* file, std::size_t size, int* width, int* height);
  void (*SetPictureFont)(SidePicture* picture, const std::string& face, int pixels, bool bold);
  std::string (*PictureFamily)(SidePicture* picture);
  int (*PrintPicture)(SidePicture* picture, const PictureText& text);
  HDC (*PictureDc)(SidePicture* picture);
};

// The side in use: the system's (made of the calls in side_calls.h), unless UseSide
// chose another.
const Side& CurrentSide();
// For tests: every object made from now on, and the pump, use this side. Call it
// before OpenDisplay, with no window alive.
void UseSide(const Side& side);

#ifndef _WIN32
// For each side's SwapBuffers, before it presents: tells WglObservePresents' observer.
void NotePresent(HDC dc);
#endif

// --- the objects' state, kept by the core -------------------------------------------

struct Window::Impl {
  Window* owner = nullptr;
  const Side* side_table = nullptr;  // the side it was made on
  SideWindow* side = nullptr;
  std::string caption;
  BorderStyle border = BorderStyle::Sizable;
  WindowEvents events;
  std::vector<Timer*> timers;
  bool loaded = false, shown = false, unloaded = false;
  // What the last Resize was raised for, so that a change of neither size nor
  // minimised state raises none.
  int last_w = -1, last_h = -1;
  bool last_minimised = false;

  // For the side: the window's size or state may have changed.
  void SizeOrStateMayHaveChanged();
  // For the side, the key preview: the window sees every key before the control with
  // the focus. True when the key is taken: Esc, or any key after which it is gone.
  bool Key(std::int16_t key_code, std::int16_t shift);
};

// The window whose keys are previewed and that owns the message box: the one loaded
// last, until it goes. Null when none.
Window::Impl* KeyWindow();

struct ScrollBar::Impl {
  ScrollBar* owner = nullptr;
  const SideControls* side_table = nullptr;
  SideBar* side = nullptr;
  ScrollState state;  // kept here, so that the value reads the same after the window is gone

  void Show() const;
  // For sides that turn the user's input into a desktop bar's actions (Win32, the page).
  void Act(ScrollState::Action action, int position = 0);
  // For sides whose system bar moves itself (FLTK): it now shows value, moved by a drag
  // of the thumb or otherwise; and a drag has ended.
  void Moved(int value, bool dragging);
  void DragEnded();
};

struct PictureHolder::Impl {
  const SidePictures* side_table = nullptr;
  SidePicture* side = nullptr;
  int edge = 0;  // the frame round the picture, set by the side
  int inner_w = 0, inner_h = 0;
  std::string face;
  bool bold = false;
  int font_px = 0;
  DWORD fore_color = 0;
  float current_x = 0, current_y = 0;
};

}  // namespace platform
