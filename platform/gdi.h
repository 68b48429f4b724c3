// Memory device contexts and device-independent bitmap sections, as the programs
// call them: on Windows the system's (gdi32); elsewhere built on plain memory in
// core/mem_bitmap.cpp.
#pragma once

#include "platform/handles.h"

#ifndef _WIN32

#include <cstdint>

using LONG = std::int32_t;
using UINT = std::uint32_t;
using HANDLE = void*;
using COLORREF = DWORD;  // 0x00BBGGRR: red in the low byte

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 | static_cast<COLORREF>(blue) << 16;
}

// The bitmap header, laid out field for field as the platform publishes it.
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: rows bottom-up; negative: top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the header is 40 bytes");

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4, "a colour entry is 4 bytes");

// The header with room for the largest colour table, 256 entries.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;

// A memory device context, holding a 1 x 1 monochrome bitmap until another bitmap is
// selected into it. The reference context is not needed here and may be null.
HDC CreateCompatibleDC(HDC reference);
// A section of biWidth x |biHeight| pixels at 1, 4, 8, 16, 24 or 32 bits, BI_RGB only.
// Its pixel memory is zeroed, rows padded to whole 32-bit words; *bits receives its
// address. Null (and *bits null) when the header is unusable or a file mapping is
// asked for: sections here live in process memory only.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
// Selects a bitmap into a memory context and returns the one it replaces; null when
// either handle is not live or the bitmap is selected into another context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// SRCCOPY only. The destination is a memory context holding a 16-, 24- or 32-bit
// section; the source a memory context or a picture holder's context. The copy is
// clipped to both bitmaps. Non-zero on success.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop);
// Deletes a bitmap that no context holds. Non-zero on success.
BOOL DeleteObject(HGDIOBJ object);
// Deletes a memory context and its initial bitmap; a bitmap still selected into it
// is left alive for its owner to delete. Non-zero on success.
BOOL DeleteDC(HDC dc);

#endif  // _WIN32
