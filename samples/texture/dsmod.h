// DSMod: a device-independent bitmap section on a memory device context of its own,
// so that anything GDI can copy there can be read back as bytes of a known layout.
#pragma once

#include "platform/gdi.h"

#include <cstdint>
#include <vector>

namespace DSMod {

// One section with its memory device context, its layout and a byte copy of its
// pixels. Rows are bottom-up; at 32 bits a pixel is the bytes blue, green, red, reserved.
struct DIBInfo {
  HDC hMemDC = nullptr;
  HBITMAP hDIB = nullptr;
  BYTE* pBits = nullptr;  // owned by the section; stale after FreeDIB
  HGDIOBJ hOldBitmap = nullptr;
  std::int32_t BitCount = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t BytesPerRow = 0;
  std::vector<BYTE> Bytes;  // BytesPerRow x Height; outlives FreeDIB
};

// A colour table as the caller holds it: Entries[0] is the element numbered
// FirstIndex. The section's table is always taken from element 0 on.
struct ColorTable {
  std::int32_t FirstIndex = 0;
  std::vector<DWORD> Entries;  // each laid out as an RGBQUAD
};

enum class DIBError {
  Ok,
  Overflow,            // a step of the size arithmetic does not fit in 32 signed bits
  BitCountOutOfRange,  // BitCount does not fit the header's 16 bits
  PaletteSubscript,    // BitCount <= 8 and the palette has no element 0
  NoPixels,            // BytesPerRow x Height is zero or less: no buffer can be made
  NoSection,           // CopyDIBBits on a record whose section could not be made
};

struct CreateDIBResult {
  DIBError Error = DIBError::Ok;
  DIBInfo Info;  // filled only when Error is Ok
};

// Row stride rounded up to whole 32-bit words, ((Width x BitCount - 1) div 32 + 1) x 4,
// every step checked. Error is Overflow or Ok.
struct RowStride {
  DIBError Error = DIBError::Ok;
  std::int32_t BytesPerRow = 0;
};
RowStride BytesPerRowFor(std::int32_t Width, std::int32_t BitCount);

// Makes the section and selects it into a new memory context compatible with
// hSrcDC. A section GDI cannot make leaves hDIB and pBits null and is still returned;
// on an error nothing is left behind.
CreateDIBResult CreateDIB(HDC hSrcDC, std::int32_t BitCount, std::int32_t Width, std::int32_t Height,
                          const ColorTable& Palette);
// Copies the section's pixel memory, row padding included, into Bytes. With no
// section it leaves Bytes as it was and returns NoSection.
DIBError CopyDIBBits(DIBInfo& Info);
// Puts the old bitmap back, deletes the section, then the memory context. Clears no
// field: Bytes stays readable.
void FreeDIB(DIBInfo& Info);

}  // namespace DSMod
