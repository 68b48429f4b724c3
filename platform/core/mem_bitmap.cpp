// Memory device contexts and DIB sections in plain process memory, and BitBlt between
// them and from a picture holder's persistent image.
#include "platform/core/device_context.h"
#include "platform/gdi.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

// A bitmap as a block of pixel rows. `selected_into` mirrors the `selected` field of the context
// holding it, so the two must change together: SelectObject and DeleteObject decide from it
// whether the bitmap is free.
struct GdiObject {
  int width = 0;
  int height = 0;         // rows, always positive
  bool top_down = false;  // first row in memory is the top row
  int bit_count = 0;
  int stride = 0;                           // bytes a row, a multiple of 4
  std::unique_ptr<std::uint32_t[]> memory;  // words keep 32-bit pixels aligned
  std::vector<RGBQUAD> colors;              // 1, 4 and 8 bits only
  HDC selected_into = nullptr;

  // Maps a row counted from the top to its place in memory: in a bottom-up bitmap of height 4, row
  // 0 is stored row 3. The row is not range-checked, so callers clip first, as BitBlt does.
  BYTE* Row(int top_down_y) {
    const int row = top_down ? top_down_y : height - 1 - top_down_y;
    return reinterpret_cast<BYTE*>(memory.get()) + static_cast<std::size_t>(row) * stride;
  }
};

namespace {

// A memory context owns its initial bitmap; sections are owned by the registry until
// DeleteObject. Looking handles up here turns a stale or foreign handle into a failure
// result instead of a stray write.
std::unordered_map<HDC, std::unique_ptr<GdiObject>>& MemoryContexts() {
  // Keyed by handle, the value being the context's initial bitmap, not the context itself;
  // DeleteDC therefore has to free the context separately.
  static std::unordered_map<HDC, std::unique_ptr<GdiObject>> contexts;
  return contexts;
}
std::unordered_map<GdiObject*, std::unique_ptr<GdiObject>>& Sections() {
  static std::unordered_map<GdiObject*, std::unique_ptr<GdiObject>> sections;
  return sections;
}

bool IsMemoryContext(HDC dc) { return dc != nullptr && MemoryContexts().count(dc) != 0; }

// Initial bitmaps count too, because SelectObject hands them out as the previous object and the
// caller must be able to select them back. The handle is only compared, not dereferenced.
bool IsBitmap(HGDIOBJ object) {
  if (object == nullptr) return false;
  if (Sections().count(object) != 0) return true;
  for (const auto& entry : MemoryContexts())
    if (entry.second.get() == object) return true;
  return false;
}

// Sections larger than this are refused rather than attempted.
constexpr std::int64_t kMaxSectionBytes = std::int64_t{1} << 30;

std::unique_ptr<GdiObject> MakeBitmap(int width, int height, bool top_down, int bit_count) {
  // Rounds the row's bits up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, so (240 +
  // 31) / 32 = 8 words, a stride of 32 bytes for 30 bytes of pixels.
  const std::int64_t stride = (std::int64_t{width} * bit_count + 31) / 32 * 4;
  const std::int64_t total = stride * height;
  if (total <= 0 || total > kMaxSectionBytes) return nullptr;
  auto bitmap = std::make_unique<GdiObject>();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->top_down = top_down;
  bitmap->bit_count = bit_count;
  bitmap->stride = static_cast<int>(stride);
  // The stride is a multiple of 4, so the division is exact. The trailing parentheses zero the
  // memory, and a failed allocation gives null instead of throwing.
  bitmap->memory.reset(new (std::nothrow) std::uint32_t[total / 4]());
  if (!bitmap->memory) return nullptr;
  return bitmap;
}

DWORD FromQuad(const RGBQUAD& q) { return DWORD{q.rgbRed} << 16 | DWORD{q.rgbGreen} << 8 | q.rgbBlue; }

// Widens 5 bits to 8 so that 0 stays 0 and 31 becomes 255.
DWORD Widen5(DWORD v) { return (v << 3) | (v >> 2); }

// The pixel at column x of a row as 0x00RRGGBB.
DWORD ReadPixel(const GdiObject& bitmap, const BYTE* row, int x) {
  switch (bitmap.bit_count) {
    case 32: {
      const BYTE* p = row + static_cast<std::size_t>(x) * 4;
      return DWORD{p[2]} << 16 | DWORD{p[1]} << 8 | p[0];
    }
    case 24: {
      const BYTE* p = row + static_cast<std::size_t>(x) * 3;
      return DWORD{p[2]} << 16 | DWORD{p[1]} << 8 | p[0];
    }
    case 16: {
      // Little-endian 5-5-5 word: red in bits 10 to 14, green in 5 to 9, blue in 0 to 4; the top
      // bit is ignored.
      const DWORD v = row[static_cast<std::size_t>(x) * 2] | DWORD{row[x * 2 + 1]} << 8;
      return Widen5((v >> 10) & 31) << 16 | Widen5((v >> 5) & 31) << 8 | Widen5(v & 31);
    }
    default: {
      const int bits = bitmap.bit_count;
      const int per_byte = 8 / bits;
      // The leftmost pixel sits in the highest bits. At 4 bits, x = 5 is the second pixel of byte
      // 2, so the shift is 8 - 4 * 2 = 0 and the low half is read.
      const int shift = 8 - bits * (x % per_byte + 1);
      const unsigned index = (row[x / per_byte] >> shift) & ((1u << bits) - 1);
      // A color table may hold fewer entries than the bit depth can index; an index past its end
      // reads as black.
      return index < bitmap.colors.size() ? FromQuad(bitmap.colors[index]) : 0;
    }
  }
}

void WritePixel(const GdiObject& bitmap, BYTE* row, int x, DWORD rgb) {
  const BYTE red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
  switch (bitmap.bit_count) {
    case 32: {
      BYTE* p = row + static_cast<std::size_t>(x) * 4;
      // The fourth byte is cleared, so whatever it held in the destination does not survive a
      // copy.
      p[0] = blue, p[1] = green, p[2] = red, p[3] = 0;
      break;
    }
    case 24: {
      BYTE* p = row + static_cast<std::size_t>(x) * 3;
      p[0] = blue, p[1] = green, p[2] = red;
      break;
    }
    case 16: {
      // Drops the low three bits of each channel, so a round trip is not exact: red 200 is stored
      // as 25 and ReadPixel widens it to 206.
      const unsigned v = (red >> 3) << 10 | (green >> 3) << 5 | (blue >> 3);
      row[static_cast<std::size_t>(x) * 2] = v & 0xFF;
      row[x * 2 + 1] = (v >> 8) & 0xFF;
      break;
    }
    default: break;  // palette destinations are refused before any write
  }
}

}  // namespace

HDC CreateCompatibleDC(HDC /*reference*/) {
  // A context starts with a 1 by 1 monochrome bitmap, so `selected` is not null once it is
  // registered. BitBlt refuses it as a destination until a 16, 24 or 32-bit section is selected.
  auto initial = MakeBitmap(1, 1, false, 1);
  if (!initial) return nullptr;
  initial->colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  HDC dc = new (std::nothrow) DeviceContext();
  if (dc == nullptr) return nullptr;
  initial->selected_into = dc;
  dc->selected = initial.get();
  MemoryContexts().emplace(dc, std::move(initial));
  return dc;
}

HBITMAP CreateDIBSection(HDC /*dc*/, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD /*offset*/) {
  // Cleared before any check, so that each failure return leaves the caller with a null pointer.
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB) return nullptr;
  const int bit_count = h.biBitCount;
  if (bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 16 && bit_count != 24 && bit_count != 32)
    return nullptr;
  // The most negative height has no positive counterpart.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return nullptr;
  const bool top_down = h.biHeight < 0;
  auto bitmap = MakeBitmap(h.biWidth, top_down ? -h.biHeight : h.biHeight, top_down, bit_count);
  if (!bitmap) return nullptr;
  if (bit_count <= 8) {
    const DWORD full = 1u << bit_count;
    // A count of 0 means a full table, and a larger count is capped: at 4 bits, 0 or 300 gives 16
    // entries and 10 gives 10. The caller must supply that many after the header.
    const DWORD used = h.biClrUsed == 0 ? full : std::min(h.biClrUsed, full);
    bitmap->colors.assign(info->bmiColors, info->bmiColors + used);
  }
  // Taken before the move below empties `bitmap`. The object stays at this address, so the handle
  // and the pixel pointer hold until DeleteObject.
  GdiObject* handle = bitmap.get();
  Sections().emplace(handle, std::move(bitmap));
  if (bits != nullptr) *bits = handle->memory.get();
  return handle;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!IsMemoryContext(dc) || !IsBitmap(object)) return nullptr;
  // A bitmap can be in one context at a time; it has to be deselected from the other one first.
  if (object->selected_into != nullptr && object->selected_into != dc) return nullptr;
  HGDIOBJ previous = dc->selected;
  if (previous == object) return previous;
  previous->selected_into = nullptr;
  object->selected_into = dc;
  dc->selected = object;
  return previous;
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop) {
  // A zero width or height passes here and ends as a successful empty copy, provided the contexts
  // are valid.
  if (rop != SRCCOPY || width < 0 || height < 0) return 0;
  if (!IsMemoryContext(destination)) return 0;
  GdiObject& target = *destination->selected;
  if (target.bit_count != 16 && target.bit_count != 24 && target.bit_count != 32) return 0;

  const bool from_memory = IsMemoryContext(source);
  if (!from_memory && (source == nullptr || !source->read_image)) return 0;

  // The overlap of the request with the destination, and with a memory source too.
  std::int64_t left = std::max<std::int64_t>({0, -std::int64_t{x}});
  // The four bounds are offsets within the request, not coordinates. With x = -3, width 10 and a
  // target 5 wide, left is 3 and right is min(10, 5 + 3) = 8, so 5 columns are copied, starting at
  // target column 0.
  std::int64_t top = std::max<std::int64_t>({0, -std::int64_t{y}});
  std::int64_t right = std::min<std::int64_t>(width, std::int64_t{target.width} - x);
  std::int64_t bottom = std::min<std::int64_t>(height, std::int64_t{target.height} - y);
  if (from_memory) {
    const GdiObject& from = *source->selected;
    left = std::max<std::int64_t>(left, -std::int64_t{source_x});
    top = std::max<std::int64_t>(top, -std::int64_t{source_y});
    right = std::min<std::int64_t>(right, std::int64_t{from.width} - source_x);
    bottom = std::min<std::int64_t>(bottom, std::int64_t{from.height} - source_y);
  }
  if (right <= left || bottom <= top) return 1;  // nothing overlaps: nothing to copy
  const int w = static_cast<int>(right - left), h = static_cast<int>(bottom - top);
  // Adding the same offsets to both origins, here and for the destination below, keeps source and
  // destination pixels paired after clipping.
  const int sx = static_cast<int>(source_x + left), sy = static_cast<int>(source_y + top);

  // Read everything first, so a copy within one bitmap sees the pixels as they were.
  std::vector<DWORD> pixels(static_cast<std::size_t>(w) * h);
  if (from_memory) {
    GdiObject& from = *source->selected;
    for (int row = 0; row < h; ++row) {
      const BYTE* line = from.Row(sy + row);
      for (int col = 0; col < w; ++col)
        pixels[static_cast<std::size_t>(row) * w + col] = ReadPixel(from, line, sx + col);
    }
  } else if (!source->read_image(sx, sy, w, h, pixels.data())) {
    // Nothing has been written yet, so a failed read leaves the destination unchanged.
    return 0;
  }

  const int dx = static_cast<int>(x + left), dy = static_cast<int>(y + top);
  for (int row = 0; row < h; ++row) {
    BYTE* line = target.Row(dy + row);
    for (int col = 0; col < w; ++col)
      WritePixel(target, line, dx + col, pixels[static_cast<std::size_t>(row) * w + col] & 0xFFFFFF);
  }
  return 1;
}

BOOL DeleteObject(HGDIOBJ object) {
  auto found = Sections().find(object);
  // A section still selected into a context is refused and stays valid; initial bitmaps are not in
  // this registry, so they are refused too.
  if (found == Sections().end() || object->selected_into != nullptr) return 0;
  Sections().erase(found);
  return 1;
}

BOOL DeleteDC(HDC dc) {
  auto found = MemoryContexts().find(dc);
  if (found == MemoryContexts().end()) return 0;
  // Releases a bitmap the caller left selected, so that it can be selected elsewhere or deleted.
  // This needs `dc`, so it comes before the delete.
  if (dc->selected != found->second.get()) dc->selected->selected_into = nullptr;
  MemoryContexts().erase(found);
  delete dc;
  return 1;
}
