// The controls' and the picture holder's entries that every system side (x11/,
// win32/, web/) defines under these names in its controls and picture files; the
// core makes their tables of them (system_parts.cpp).
// Only platform files include this.
#pragma once

#include "platform/core/core.h"

#include <cstddef>
#include <string>

namespace platform {

SideBar* MakeScrollBar(SideWindow* window, ScrollBar::Impl& core, const PixelRect& rect);
void FreeScrollBar(SideBar* bar);
void ShowScrollBar(SideBar* bar, const ScrollState& state);
void SetScrollSteps(SideBar* bar, int small_change, int large_change);  // may do nothing
SideLabel* MakeLabel(SideWindow* window, const PixelRect& rect, int font_pixels);
void FreeLabel(SideLabel* label);
void SetLabelText(SideLabel* label, const std::string& utf8);
SidePicture* MakePicture(SideWindow* window, PictureHolder::Impl& core, const PixelRect& outer);
void FreePicture(SidePicture* picture);
bool SetPicture(SidePicture* picture, const unsigned char* file, std::size_t size, int* width, int* height);
void SetPictureFont(SidePicture* picture, const std::string& face, int pixels, bool bold);
std::string PictureFamily(SidePicture* picture);
int PrintPicture(SidePicture* picture, const PictureText& text);
HDC PictureDc(SidePicture* picture);

}  // namespace platform
