// The window toolkit the programs are written against: a top-level window with its
// events, drawing surfaces, a timer, controls, a message box and the event pump.
// Kept by the platform core (core/) over one side: FLTK 1.3 in x11/, Win32 in win32/,
// the page in web/, memory in null/; no type of any of them appears here.
#pragma once

#include "platform/dpi.h"
#include "platform/handles.h"

#ifdef _WIN32
// <windows.h> makes both names macros; ours are the toolkit's own, and the Win32
// side calls MessageBoxW and uses platform::VK_ESCAPE by name.
#undef MessageBox
#undef VK_ESCAPE
#endif

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct TwipsRect {
  int Left, Top, Width, Height;
};
struct PixelRect {
  int x, y, w, h;
};
// At the desktop's dots per inch (DisplayDpi): 15 twips a pixel at 96.
PixelRect ToPixels(const TwipsRect& twips);

enum class BorderStyle { Sizable, FixedSingle };
enum class WindowState { Normal, Minimized, Maximized };

// Opens the X display named by DISPLAY and takes its dots per inch (ResolveDpi).
// On failure prints one line, "<program>: cannot open display <name>", and
// returns false. On Windows it takes the system's dpi (KESTOVA_DPI wins) and
// always succeeds.
bool OpenDisplay(const char* program);

// A start that could not bring up OpenGL, on stderr in one line: "<program>: OpenGL
// could not start on display <name>: <cause>".
void ReportStartFailure(const char* cause);

// Runs every pending event's handler and expired timer, then returns without waiting.
void PumpEvents();
// Waits for and dispatches events until no window is shown.
void RunUntilNoWindow();

// A modal box with the text, one OK button, no icon, and the given title.
void MessageBox(const std::string& text, const std::string& title);

// Key codes as the programs see them: 16-bit virtual-key style.
constexpr std::int16_t VK_ESCAPE = 27;

struct WindowEvents {
  std::function<void()> Load;
  std::function<void()> Resize;  // left empty by windows without resize handling
  std::function<void(std::int16_t KeyCode, std::int16_t Shift)> KeyDown;
  std::function<void(std::int16_t& Cancel)> Unload;
};

class DrawingSurface;

// A top-level window. Load creates the X windows of its drawing surfaces (unmapped,
// so their device contexts exist) and raises Load; Show maps it and raises Resize.
class Window {
 public:
  Window(const char* caption, const TwipsRect& client, BorderStyle border);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SetEvents(WindowEvents events);
  void Load();
  void Show();
  // Raises Unload, then destroys the X windows; the program ends once no window is left.
  void Unload();
  bool Unloaded() const;

  int ClientWidth() const;   // pixels
  int ClientHeight() const;  // pixels
  WindowState State() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// A child drawing surface with a sunken border, 2 pixels at 96 dpi. OpenGL draws into its inner
// area, its own X window, whose device context stays the same from load to close.
class DrawingSurface {
 public:
  DrawingSurface(Window& parent, const TwipsRect& rect);
  ~DrawingSurface();
  DrawingSurface(const DrawingSurface&) = delete;
  DrawingSurface& operator=(const DrawingSurface&) = delete;

  HDC hDC() const;
  int Width() const;  // outer size in pixels, border included
  int Height() const;
  void SetWidth(int pixels);
  void SetHeight(int pixels);
  // The inner area, outer size less the border; never below 0. Whole pixels.
  int ScaleWidth() const;
  int ScaleHeight() const;

  // For tools that watch a program from outside its frames (bench/, the recorder):
  // whether the surface is on the screen, and the inner area's pixels as it shows
  // them now, 0x00RRGGBB words, rows from the top. False where the side cannot tell.
  bool OnScreen() const;
  bool ReadShown(std::vector<std::uint32_t>& pixels) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// A timer on a window that calls OnTick every Interval milliseconds while enabled.
// An enabled timer starts counting when its window has loaded and dies with the window.
class Timer {
 public:
  explicit Timer(Window& parent);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void SetInterval(int milliseconds) { interval_ms_ = milliseconds; }
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  std::function<void()> OnTick;

  // Called by the window: arms an enabled timer after load, disarms it at unload.
  void Arm();
  void Disarm();

 private:
  // The system's own timer, through the side: Start is false when none could be had.
  bool Start();
  void Stop();
  int interval_ms_ = 0;
  bool enabled_ = false;
  bool armed_ = false;
  bool window_loaded_ = false;
};

// A horizontal scroll bar with an integer value in [Min, Max]. Change is raised
// when the user has changed the value (arrow, trough, keyboard, wheel, end of a
// drag); Scroll each time a drag moves the thumb. SetValue raises neither.
// It takes the focus when clicked; then arrows step by the small change, Page Up
// and Page Down by the large one, Home and End go to the ends.
class ScrollBar {
 public:
  ScrollBar(Window& parent, const TwipsRect& rect);
  ~ScrollBar();
  ScrollBar(const ScrollBar&) = delete;
  ScrollBar& operator=(const ScrollBar&) = delete;

  void SetRange(int min, int max);
  void SetSmallChange(int step);  // arrows
  void SetLargeChange(int step);  // trough click
  int Value() const;
  void SetValue(int value);
  std::function<void()> Change;
  std::function<void()> Scroll;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// A line of Unicode text (UTF-8) in a Japanese-capable face.
class Label {
 public:
  Label(Window& parent, const TwipsRect& rect, const std::string& text);
  ~Label();
  Label(const Label&) = delete;
  Label& operator=(const Label&) = delete;

  void SetCaption(const std::string& utf8);
  std::string Caption() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform

namespace platform {

// A picture box showing a stored picture, fitted to it, above whatever lies under it.
// It keeps a persistent image at 8 bits a channel: the picture, then whatever is
// printed on it. Its device context reads that image, so a copy from it sees the
// printed text. Coordinates are pixels from the inner area's top-left corner.
class PictureHolder {
 public:
  PictureHolder(Window& parent, const TwipsRect& rect);
  ~PictureHolder();
  PictureHolder(const PictureHolder&) = delete;
  PictureHolder& operator=(const PictureHolder&) = delete;

  // Shows a BMP file image, replacing the persistent image, and fits the inner area
  // to it. False, with nothing changed, when it cannot be decoded or the display is
  // not open.
  bool SetPicture(const unsigned char* file, std::size_t size);

  // The face is looked for by name, else a Japanese gothic face stands in for it.
  void SetFont(const std::string& face, float points, bool bold);
  std::string FontFamily() const;  // the face actually drawn with; empty if none
  int FontPixels() const;
  void SetForeColor(DWORD color);  // 0x00BBGGRR
  DWORD ForeColor() const;

  // The drawing position: the top-left corner of the next printed text.
  float CurrentX() const;
  float CurrentY() const;
  void SetCurrentX(float x);
  void SetCurrentY(float y);
  // Prints one line in the font and fore colour, with no background, onto the
  // persistent image; then moves to the start of the next line.
  void Print(const std::string& utf8);

  HDC hDC() const;
  int Width() const;  // outer size in pixels, border included
  int Height() const;
  float ScaleWidth() const;  // the inner area in pixels
  float ScaleHeight() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
