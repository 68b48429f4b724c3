// The picture holder, the same on every system: its size, font, colour and drawing
// position, and the order of a print (the line, then the position moves to the next).
// Each side keeps the persistent image and prints onto it.
#include "platform/core/core.h"
#include "platform/core/side_calls.h"

#include <cmath>

namespace platform {
namespace {
constexpr double POINTS_PER_INCH = 72.0;
constexpr double PIXELS_PER_INCH = 96.0;  // the picture is its own pixels at any desktop scale
}  // namespace

PictureHolder::PictureHolder(Window& parent, const TwipsRect& rect) : impl_(new Impl) {
  // The system's table is made here, so that only a program with a picture links it.
  static constexpr SidePictures SYSTEM = PicturesTable<SystemCalls>();
  const Side& side = *parent.impl().side_table;
  impl_->side_table = side.pictures != nullptr ? side.pictures : &SYSTEM;
  impl_->side = impl_->side_table->MakePicture(parent.impl().side, *impl_, ToPixels(rect));
}

PictureHolder::~PictureHolder() { impl_->side_table->FreePicture(impl_->side); }

bool PictureHolder::SetPicture(const unsigned char* file, std::size_t size) {
  int w = 0, h = 0;
  if (file == nullptr || !impl_->side_table->SetPicture(impl_->side, file, size, &w, &h)) return false;
  impl_->inner_w = w;
  impl_->inner_h = h;
  return true;
}

void PictureHolder::SetFont(const std::string& face, float points, bool bold) {
  impl_->face = face;
  impl_->bold = bold;
  impl_->font_px = static_cast<int>(std::lround(points * PIXELS_PER_INCH / POINTS_PER_INCH));
  impl_->side_table->SetPictureFont(impl_->side, face, impl_->font_px, bold);
}

std::string PictureHolder::FontFamily() const { return impl_->side_table->PictureFamily(impl_->side); }
int PictureHolder::FontPixels() const { return impl_->font_px; }
void PictureHolder::SetForeColor(DWORD color) { impl_->fore_color = color & 0xFFFFFF; }
DWORD PictureHolder::ForeColor() const { return impl_->fore_color; }
float PictureHolder::CurrentX() const { return impl_->current_x; }
float PictureHolder::CurrentY() const { return impl_->current_y; }
void PictureHolder::SetCurrentX(float x) { impl_->current_x = x; }
void PictureHolder::SetCurrentY(float y) { impl_->current_y = y; }

void PictureHolder::Print(const std::string& utf8) {
  const PictureText text{utf8, impl_->current_x, impl_->current_y, impl_->font_px, impl_->bold, impl_->fore_color};
  const int line = impl_->side_table->PrintPicture(impl_->side, text);
  if (line < 0) return;  // no image to print on: nothing moves
  impl_->current_x = 0;
  impl_->current_y += static_cast<float>(line);
}

HDC PictureHolder::hDC() const { return impl_->side_table->PictureDc(impl_->side); }
int PictureHolder::Width() const { return impl_->inner_w + 2 * impl_->edge; }
int PictureHolder::Height() const { return impl_->inner_h + 2 * impl_->edge; }
float PictureHolder::ScaleWidth() const { return static_cast<float>(impl_->inner_w); }
float PictureHolder::ScaleHeight() const { return static_cast<float>(impl_->inner_h); }

}  // namespace platform
