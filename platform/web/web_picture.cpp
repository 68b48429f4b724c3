// The picture holder in the page: a 2D canvas, opaque and without colour management,
// is its persistent image, so what BitBlt reads back is what was put there. Text is
// printed by FreeType in the face the site ships (fonts/ipagp.ttf), as on the desktop;
// where the page could not fetch it, the browser prints it in the same web font.
#include "platform/core/text_raster.h"
#include "platform/web/web_internal.h"
#include "platform/x11/device_context.h"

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
EM_JS(void, kp_put_picture, (int id, const unsigned char* rgba, int x, int y, int w, int h), {
  Module.kp.putPicture(id, HEAPU8.subarray(rgba, rgba + w * h * 4), w, h, x, y);
});
EM_JS(int, kp_face_size, (), { return Module.kp.faceBytes ? Module.kp.faceBytes.length : 0; });
EM_JS(void, kp_face_copy, (unsigned char* out), { HEAPU8.set(Module.kp.faceBytes, out); });
EM_JS(int, kp_print_picture, (int id, const char* text, int x, int y, int px, int bold, int color), {
  return Module.kp.printPicture(id, UTF8ToString(text), x, y, px, bold !== 0, color);
});
EM_JS(int, kp_read_picture, (int id, int x, int y, int w, int h, unsigned char* out), {
  const data = Module.kp.readPicture(id, x, y, w, h);
  if (!data) return 0;
  HEAPU8.set(data, out);
  return 1;
});
// clang-format on

namespace platform {

namespace {

constexpr double POINTS_PER_INCH = 72.0;
constexpr double PIXELS_PER_INCH = 96.0;  // the picture is its own pixels at any page scale
constexpr const char* WEB_FACE = "IPAPGothic";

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
  if (Le32(info) < INFO_HEADER) return false;
  const auto width = static_cast<std::int32_t>(Le32(info + 4));
  const auto height = static_cast<std::int32_t>(Le32(info + 8));
  const int bits = Le16(info + 14);
  if (Le32(info + 16) != 0 || (bits != 24 && bits != 32)) return false;
  if (width <= 0 || height == 0 || width > 16384 || height > 16384 || height < -16384) return false;
  const bool top_down = height < 0;
  w = width;
  h = top_down ? -height : height;
  const std::size_t stride = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
  if (offset > size || size - offset < stride * static_cast<std::size_t>(h)) return false;
  rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = file + offset + stride * static_cast<std::size_t>(top_down ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = row + static_cast<std::size_t>(x) * (bits / 8);
      unsigned char* q = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  }
  return true;
}

// The site's face for FreeType, read from the page once; nullptr when it has none.
TextFace* SiteFace() {
  static std::vector<unsigned char> bytes;
  static std::unique_ptr<TextFace> face;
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

struct PictureHolder::Impl {
  int id = -1;
  DeviceContext dc;
  int inner_w = 0, inner_h = 0;
  std::string family;
  int font_px = 0;
  bool bold = false;
  DWORD fore_color = 0;
  float current_x = 0, current_y = 0;

  bool ReadImage(int x, int y, int w, int h, DWORD* out) const {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x > inner_w - w || y > inner_h - h) return false;
    if (w == 0 || h == 0) return true;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
    if (kp_read_picture(id, x, y, w, h, rgba.data()) == 0) return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i)
      out[i] = DWORD{rgba[i * 4]} << 16 | DWORD{rgba[i * 4 + 1]} << 8 | rgba[i * 4 + 2];
    return true;
  }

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

PictureHolder::PictureHolder(Window& /*parent*/, const TwipsRect& rect) : impl_(new Impl) {
  const PixelRect r = ToPixels(rect);
  const int edge = SunkenEdge();
  impl_->inner_w = std::max(0, r.w - 2 * edge);
  impl_->inner_h = std::max(0, r.h - 2 * edge);
  impl_->id = kp_add_picture(r.x, r.y, r.w, r.h, edge);
  const Impl* impl = impl_.get();
  impl_->dc.read_image = [impl](int x, int y, int w, int h, DWORD* out) {
    return impl->ReadImage(x, y, w, h, out);
  };
}

PictureHolder::~PictureHolder() = default;

bool PictureHolder::SetPicture(const unsigned char* file, std::size_t size) {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  if (!DecodeBmp(file, size, w, h, rgba)) return false;
  impl_->inner_w = w;
  impl_->inner_h = h;
  kp_fit_picture(impl_->id, w, h);
  kp_put_picture(impl_->id, rgba.data(), 0, 0, w, h);
  return true;
}

// Every face is drawn in the one the site ships: the machine's own fonts differ
// from visitor to visitor, and the texture must not.
void PictureHolder::SetFont(const std::string& /*face*/, float points, bool bold) {
  impl_->family = WEB_FACE;
  impl_->bold = bold;
  impl_->font_px = static_cast<int>(std::lround(points * PIXELS_PER_INCH / POINTS_PER_INCH));
}

std::string PictureHolder::FontFamily() const { return impl_->family; }
int PictureHolder::FontPixels() const { return impl_->font_px; }
void PictureHolder::SetForeColor(DWORD color) { impl_->fore_color = color & 0xFFFFFF; }
DWORD PictureHolder::ForeColor() const { return impl_->fore_color; }
float PictureHolder::CurrentX() const { return impl_->current_x; }
float PictureHolder::CurrentY() const { return impl_->current_y; }
void PictureHolder::SetCurrentX(float x) { impl_->current_x = x; }
void PictureHolder::SetCurrentY(float y) { impl_->current_y = y; }

void PictureHolder::Print(const std::string& utf8) {
  constexpr int DEFAULT_FONT_PIXELS = 14;
  const int px = impl_->font_px > 0 ? impl_->font_px : DEFAULT_FONT_PIXELS;
  // The face has no bold of its own: bold is the regular thickened, as on the desktop.
  if (TextFace* face = SiteFace(); face != nullptr && face->SetSize(px, impl_->bold)) {
    PrintAtCurrent(*face, utf8, impl_->current_x, impl_->current_y, impl_->fore_color, impl_->inner_w,
                   impl_->inner_h, impl_->dc.read_image,
                   [&](int x, int y, int w, int h, const DWORD* in) { impl_->WriteImage(x, y, w, h, in); });
    return;
  }
  const int line = kp_print_picture(impl_->id, utf8.c_str(), static_cast<int>(std::lround(impl_->current_x)),
                                    static_cast<int>(std::lround(impl_->current_y)),
                                    impl_->font_px > 0 ? impl_->font_px : DEFAULT_FONT_PIXELS, impl_->bold ? 1 : 0,
                                    static_cast<int>(impl_->fore_color));
  impl_->current_x = 0;
  impl_->current_y += static_cast<float>(line);
}

HDC PictureHolder::hDC() const { return &impl_->dc; }
int PictureHolder::Width() const { return impl_->inner_w + 2 * SunkenEdge(); }
int PictureHolder::Height() const { return impl_->inner_h + 2 * SunkenEdge(); }
float PictureHolder::ScaleWidth() const { return static_cast<float>(impl_->inner_w); }
float PictureHolder::ScaleHeight() const { return static_cast<float>(impl_->inner_h); }

}  // namespace platform
