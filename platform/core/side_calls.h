// The calls every side defines under fixed names, and the tables the core makes of
// them (core.h's Side, SideControls and SidePictures). Only platform files include this.
//
// A system side (x11/, win32/, web/) defines the members of SystemCalls, in its main
// file, its controls file and its picture file. The null side (null/) defines the same
// members in a struct of its own, so that a test can link it beside the system's.
#pragma once

#include "platform/core/core.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct SystemCalls {
  // The display, the pump, the window, its surfaces and timers: the side's main file.
  static bool OpenDisplay(const char* program);
  static void ReportStartFailure(const char* program, const char* cause);
  static DWORD Clock();
  static void Poll();
  static void Wait(int ms);
  static void ShowMessageBox(SideWindow* owner, const std::string& text, const std::string& title);
  static SideWindow* MakeWindow(Window::Impl& core, const char* caption, const PixelRect& client,
                                BorderStyle border);
  static void FreeWindow(SideWindow* window);
  static void LoadWindow(SideWindow* window);
  static void ShowWindow(SideWindow* window);
  static void Shown(SideWindow* window);
  static void HideWindow(SideWindow* window);
  static void ClientSize(SideWindow* window, int* width, int* height);
  static WindowState State(SideWindow* window);
  static SideSurface* MakeSurface(SideWindow* window, const PixelRect& outer, int edge);
  static void FreeSurface(SideSurface* surface);
  static void PlaceSurface(SideSurface* surface, const PixelRect& outer);
  static HDC SurfaceDc(SideSurface* surface);
  static void SurfaceInner(SideSurface* surface, int* width, int* height);
  static bool SurfaceOnScreen(SideSurface* surface);
  static bool ReadSurface(SideSurface* surface, int width, int height, std::uint32_t* out);
  static bool StartTimer(Timer* timer, int ms);
  static void StopTimer(Timer* timer);

  // Scroll bars and labels: the side's controls file.
  static SideBar* MakeScrollBar(SideWindow* window, ScrollBar::Impl& core, const PixelRect& rect);
  static void FreeScrollBar(SideBar* bar);
  static void ShowScrollBar(SideBar* bar, const ScrollState& state);
  static void SetScrollSteps(SideBar* bar, int small_change, int large_change);
  static SideLabel* MakeLabel(SideWindow* window, const PixelRect& rect, int font_pixels);
  static void FreeLabel(SideLabel* label);
  static void SetLabelText(SideLabel* label, const std::string& utf8);

  // The picture holder: the side's picture file.
  static SidePicture* MakePicture(SideWindow* window, PictureHolder::Impl& core, const PixelRect& outer);
  static void FreePicture(SidePicture* picture);
  static bool SetPicture(SidePicture* picture, const unsigned char* file, std::size_t size, int* width,
                         int* height);
  static void SetPictureFont(SidePicture* picture, const std::string& face, int pixels, bool bold);
  static std::string PictureFamily(SidePicture* picture);
  static int PrintPicture(SidePicture* picture, const PictureText& text);
  static HDC PictureDc(SidePicture* picture);
};

// The tables of a side whose calls are the members of Calls. Each is taken apart, so
// that a table refers only to the calls it holds: a program that makes no control
// or picture then links none of the side's control or picture code.
template <class Calls>
constexpr Side SideTable(const SideControls* controls = nullptr, const SidePictures* pictures = nullptr) {
  return {
      .OpenDisplay = Calls::OpenDisplay,
      .ReportStartFailure = Calls::ReportStartFailure,
      .Clock = Calls::Clock,
      .Poll = Calls::Poll,
      .Wait = Calls::Wait,
      .ShowMessageBox = Calls::ShowMessageBox,
      .MakeWindow = Calls::MakeWindow,
      .FreeWindow = Calls::FreeWindow,
      .LoadWindow = Calls::LoadWindow,
      .ShowWindow = Calls::ShowWindow,
      .Shown = Calls::Shown,
      .HideWindow = Calls::HideWindow,
      .ClientSize = Calls::ClientSize,
      .State = Calls::State,
      .MakeSurface = Calls::MakeSurface,
      .FreeSurface = Calls::FreeSurface,
      .PlaceSurface = Calls::PlaceSurface,
      .SurfaceDc = Calls::SurfaceDc,
      .SurfaceInner = Calls::SurfaceInner,
      .SurfaceOnScreen = Calls::SurfaceOnScreen,
      .ReadSurface = Calls::ReadSurface,
      .StartTimer = Calls::StartTimer,
      .StopTimer = Calls::StopTimer,
      .controls = controls,
      .pictures = pictures,
  };
}

// Each of these entries has a type of its own, so the compiler checks their order.
template <class Calls>
constexpr SideControls ControlsTable() {
  return {Calls::MakeScrollBar, Calls::FreeScrollBar, Calls::ShowScrollBar, Calls::SetScrollSteps,
          Calls::MakeLabel,     Calls::FreeLabel,     Calls::SetLabelText};
}

template <class Calls>
constexpr SidePictures PicturesTable() {
  return {Calls::MakePicture,   Calls::FreePicture,  Calls::SetPicture, Calls::SetPictureFont,
          Calls::PictureFamily, Calls::PrintPicture, Calls::PictureDc};
}

}  // namespace platform
