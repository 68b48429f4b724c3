// DSMod: create, copy out and free a DIB section on its own memory device context.
#include "samples/texture/dsmod.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace DSMod {
namespace {

bool Multiply(std::int32_t a, std::int32_t b, std::int32_t& out) { return !__builtin_mul_overflow(a, b, &out); }
bool Add(std::int32_t a, std::int32_t b, std::int32_t& out) { return !__builtin_add_overflow(a, b, &out); }
bool Subtract(std::int32_t a, std::int32_t b, std::int32_t& out) { return !__builtin_sub_overflow(a, b, &out); }

CreateDIBResult Failure(DIBError error, HDC hMemDC) {
  DeleteDC(hMemDC);  // made first; nothing else exists yet when the arithmetic fails
  CreateDIBResult result;
  result.Error = error;
  return result;
}

}  // namespace

RowStride BytesPerRowFor(std::int32_t Width, std::int32_t BitCount) {
  RowStride stride;
  std::int32_t bits = 0, words = 0;
  // C++ division truncates toward zero, as the rule asks, so a row of 0 bits
  // still takes one word.
  if (!Multiply(Width, BitCount, bits) || !Subtract(bits, 1, bits) || !Add(bits / 32, 1, words) ||
      !Multiply(words, 4, stride.BytesPerRow)) {
    stride.Error = DIBError::Overflow;
    stride.BytesPerRow = 0;
  }
  return stride;
}

CreateDIBResult CreateDIB(HDC hSrcDC, std::int32_t BitCount, std::int32_t Width, std::int32_t Height,
                          const ColorTable& Palette) {
  HDC hMemDC = CreateCompatibleDC(hSrcDC);

  const RowStride stride = BytesPerRowFor(Width, BitCount);
  if (stride.Error != DIBError::Ok) return Failure(stride.Error, hMemDC);
  std::int32_t size = 0;
  if (!Multiply(stride.BytesPerRow, Height, size)) return Failure(DIBError::Overflow, hMemDC);
  if (size <= 0) return Failure(DIBError::NoPixels, hMemDC);
  if (BitCount < std::numeric_limits<std::int16_t>::min() || BitCount > std::numeric_limits<std::int16_t>::max())
    return Failure(DIBError::BitCountOutOfRange, hMemDC);

  BITMAPINFO bmi{};
  BITMAPINFOHEADER& header = bmi.bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = Width;
  header.biHeight = Height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<WORD>(static_cast<std::int16_t>(BitCount));
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(size);

  if (BitCount <= 8) {
    // Element 0 must exist; elements before it, or a table that ends early, must not
    // be read. How many entries the caller meant to give is not ours to check, so a
    // short table is copied as far as it goes.
    const std::int64_t first = std::int64_t{0} - Palette.FirstIndex;
    if (first < 0 || first >= static_cast<std::int64_t>(Palette.Entries.size()))
      return Failure(DIBError::PaletteSubscript, hMemDC);
    const double wanted = std::nearbyint(std::ldexp(4.0, BitCount));  // 2^BitCount x 4
    const std::int64_t available = (static_cast<std::int64_t>(Palette.Entries.size()) - first) * 4;
    const std::int64_t count = std::min<std::int64_t>(
        {static_cast<std::int64_t>(wanted), available, static_cast<std::int64_t>(sizeof bmi.bmiColors)});
    BYTE* table = reinterpret_cast<BYTE*>(bmi.bmiColors);
    for (std::int64_t i = 0; i < count; ++i) {
      const DWORD entry = Palette.Entries[static_cast<std::size_t>(first + i / 4)];
      table[i] = static_cast<BYTE>(entry >> (8 * (i % 4)));
    }
  }

  CreateDIBResult result;
  DIBInfo& info = result.Info;
  info.hMemDC = hMemDC;
  info.BitCount = BitCount;
  info.Width = Width;
  info.Height = Height;
  info.BytesPerRow = stride.BytesPerRow;
  info.Bytes.assign(static_cast<std::size_t>(size), 0);

  void* bits = nullptr;
  info.hDIB = CreateDIBSection(hMemDC, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  info.pBits = static_cast<BYTE*>(bits);
  info.hOldBitmap = SelectObject(hMemDC, info.hDIB);
  return result;
}

DIBError CopyDIBBits(DIBInfo& Info) {
  if (Info.pBits == nullptr) return DIBError::NoSection;
  std::memcpy(Info.Bytes.data(), Info.pBits, Info.Bytes.size());
  return DIBError::Ok;
}

void FreeDIB(DIBInfo& Info) {
  SelectObject(Info.hMemDC, Info.hOldBitmap);
  DeleteObject(Info.hDIB);
  DeleteDC(Info.hMemDC);
}

}  // namespace DSMod
