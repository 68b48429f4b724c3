// The picture holder in the page: a 2D canvas, opaque and without colour management,
// is its persistent image, so what BitBlt reads back is what was put there. Text is
// printed by FreeType in the face the site ships (fonts/ipagp.ttf), as on the desktop;
// where the page could not fetch it, the browser prints it in the same web font.
#include "platform/core/device_context.h"
#include "platform/core/text_raster.h"
#include "platform/web/web_internal.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// clang-format off
EM_JS(int, kp_add_picture, (int x, int y, int w, int h, int edge), {
  return Module.kp.addPicture(x, y, w, h, edge);
});
EM_JS(void, kp_fit_picture, (int id, int w, int h), { Module.kp.fitPicture(id, w, h); });
// The view covers the program's own heap, not a copy, so the page has to use it before the call
// returns: the callers free their vectors soon after. Rows must be packed with no padding, four
// bytes a pixel.
EM_JS(void, kp_put_picture, (int id, const unsigned char* rgba, int x, int y, int w, int h), {
  Module.kp.putPicture(id, HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, x, y);
});
EM_JS(int, kp_face_size, (), { return Module.kp.faceBytes ? Module.kp.faceBytes.length : 0; });
// Copies the whole face whatever the room at out, so the buffer must first be sized from
// kp_face_size, and this must not be called when that gave 0.
EM_JS(void, kp_face_copy, (unsigned char* out), { HEAPU8.set(Module.kp.faceBytes, out); });
EM_JS(int, kp_print_picture, (int id, const char* text, int x, int y, int px, int bold, int color), {
  return Module.kp.printPicture(id, UTF8ToString(text), x, y, px, bold !== 0, color);
});
// Returns 0 and leaves out untouched when the page has no data to give.
EM_JS(int, kp_read_picture, (int id, int x, int y, int w, int h, unsigned char* out), {
  const data = Module.kp.readPicture(id, x, y, w, h);
  if (!data) return 0;
  HEAPU8.set(data, out);
  return 1;
});
// clang-format on

namespace platform {

namespace {

constexpr const char* WEB_FACE = "IPAPGothic";

// Builds the value byte by byte, so p needs no alignment: 36 00 00 00 in hex gives 54.
std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// A BMP file image of 24 or 32 bits a pixel, uncompressed, as RGBA rows top-down.
bool DecodeBmp(const unsigned char* file, std::size_t size, int& w, int& h, std::vector<unsigned char>& rgba) {
  constexpr std::size_t FILE_HEADER = 14, INFO_HEADER = 40;
  if (file == nullptr || size < FILE_HEADER + INFO_HEADER || file[0] != 'B' || file[1] != 'M') return false;
  const std::uint32_t offset = Le32(file + 10);
  const unsigned char* info = file + FILE_HEADER;
  // A longer info header passes too, since the fields read here lie within its first 40 bytes.
  if (Le32(info) < INFO_HEADER) return false;
  const auto width = static_cast<std::int32_t>(Le32(info + 4));
  const auto height = static_cast<std::int32_t>(Le32(info + 8));
  const int bits = Le16(info + 14);
  if (Le32(info + 16) != 0 || (bits != 24 && bits != 32)) return false;
  // The limits keep the size arithmetic below from overflowing and make negating a top-down height
  // harmless.
  if (width <= 0 || height == 0 || width > 16384 || height > 16384 || height < -16384) return false;
  const bool top_down = height < 0;
  // w and h are already set if the length check below fails, so a caller may use them only after
  // true.
  w = width;
  h = top_down ? -height : height;
  // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 *
  // 4 = 12 bytes, of which 9 hold pixels.
  const std::size_t stride = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
  // Testing offset first keeps size - offset from wrapping below zero.
  if (offset > size || size - offset < stride * static_cast<std::size_t>(h)) return false;
  // Filling with 255 makes each pixel opaque; the loop writes colour alone and ignores the fourth
  // byte of a 32-bit pixel.
  rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y) {
    // A positive height means the bottom row is stored first: with h = 4, output row 0 comes from
    // stored row 3.
    const unsigned char* row = file + offset + stride * static_cast<std::size_t>(top_down ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = row + static_cast<std::size_t>(x) * (bits / 8);
      unsigned char* q = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
      // The file stores blue, green, red, so the outer two change places.
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  }
  return true;
}

// The site's face for FreeType, read from the page once; nullptr when it has none.
TextFace* SiteFace() {
  // Static like the face and constructed before it, so the bytes outlast it.
  static std::vector<unsigned char> bytes;
  static std::unique_ptr<TextFace> face;
  // A failed try counts as well: a face that reaches the page after the first call is not picked
  // up.
  static bool tried = false;
  if (!tried) {
    tried = true;
    const int size = kp_face_size();
    if (size > 0) {
      bytes.resize(static_cast<std::size_t>(size));
      kp_face_copy(bytes.data());
      face = TextFace::FromMemory(bytes.data(), bytes.size());
    }
  }
  return face.get();
}

}  // namespace

struct SidePicture {
  PictureHolder::Impl* core = nullptr;
  int id = -1;
  DeviceContext dc;
  std::string family;
  bool bold = false;

  bool ReadImage(int x, int y, int w, int h, DWORD* out) const {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x > core->inner_w - w || y > core->inner_h - h) return false;
    if (w == 0 || h == 0) return true;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
    if (kp_read_picture(id, x, y, w, h, rgba.data()) == 0) return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i)
      out[i] = DWORD{rgba[i * 4]} << 16 | DWORD{rgba[i * 4 + 1]} << 8 | rgba[i * 4 + 2];
    return true;
  }

  // The inverse of ReadImage's packing, with alpha set to opaque. It checks no bounds, so the
  // caller must pass a rectangle with non-negative sizes.
  void WriteImage(int x, int y, int w, int h, const DWORD* in) const {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
      rgba[i * 4] = static_cast<unsigned char>(in[i] >> 16);
      rgba[i * 4 + 1] = static_cast<unsigned char>(in[i] >> 8);
      rgba[i * 4 + 2] = static_cast<unsigned char>(in[i]);
      rgba[i * 4 + 3] = 255;
    }
    kp_put_picture(id, rgba.data(), x, y, w, h);
  }
};

SidePicture* SystemCalls::MakePicture(SideWindow* /*window*/, PictureHolder::Impl& core, const PixelRect& r) {
  auto* picture = new SidePicture;
  picture->core = &core;
  core.edge = SunkenEdge();
  core.inner_w = std::max(0, r.w - 2 * core.edge);
  core.inner_h = std::max(0, r.h - 2 * core.edge);
  picture->id = kp_add_picture(r.x, r.y, r.w, r.h, core.edge);
  picture->dc.read_image = [picture](int x, int y, int w, int h, DWORD* out) {
    return picture->ReadImage(x, y, w, h, out);
  };
  return picture;
}

void SystemCalls::FreePicture(SidePicture* picture) { delete picture; }

bool SystemCalls::SetPicture(SidePicture* picture, const unsigned char* file, std::size_t size, int* width,
                             int* height) {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  if (!DecodeBmp(file, size, w, h, rgba)) return false;
  kp_fit_picture(picture->id, w, h);
  kp_put_picture(picture->id, rgba.data(), 0, 0, w, h);
  *width = w;
  *height = h;
  return true;
}

// Every face is drawn in the one the site ships: the machine's own fonts differ
// from visitor to visitor, and the texture must not.
void SystemCalls::SetPictureFont(SidePicture* picture, const std::string& /*face*/, int /*pixels*/, bool bold) {
  picture->family = WEB_FACE;
  picture->bold = bold;
}

std::string SystemCalls::PictureFamily(SidePicture* picture) { return picture->family; }

int SystemCalls::PrintPicture(SidePicture* picture, const PictureText& t) {
  constexpr int DEFAULT_FONT_PIXELS = 14;
  const int px = t.pixels > 0 ? t.pixels : DEFAULT_FONT_PIXELS;
  const int x = static_cast<int>(std::lround(t.x)), y = static_cast<int>(std::lround(t.y));
  // The face has no bold of its own: bold is the regular thickened, as on the desktop.
  if (TextFace* face = SiteFace(); face != nullptr && face->SetSize(px, t.bold)) {
    return PrintLine(
        *face, t.utf8, x, y, t.color, picture->core->inner_w, picture->core->inner_h, picture->dc.read_image,
        [&](int px_, int py, int w, int h, const DWORD* in) { picture->WriteImage(px_, py, w, h, in); });
  }
  return kp_print_picture(picture->id, t.utf8.c_str(), x, y, px, t.bold ? 1 : 0, static_cast<int>(t.color));
}

HDC SystemCalls::PictureDc(SidePicture* picture) { return &picture->dc; }

}  // namespace platform
