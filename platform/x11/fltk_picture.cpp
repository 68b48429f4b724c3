// The picture holder over FLTK: an X pixmap as its persistent image, shown in a child
// window of its own so that it stays above the drawing surface beside it.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "platform/core/device_context.h"
#include "platform/core/text_raster.h"
#include "platform/x11/fltk_internal.h"
#include "platform/x11/x_error_trap.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// FLTK's offscreen macros name the X type Window, which platform::Window would hide.
template <class Draw>
static void DrawInto(Fl_Offscreen pixmap, Draw&& draw) {
  fl_begin_offscreen(pixmap);
  draw();
  fl_end_offscreen();
}

namespace platform {
namespace {

constexpr int BORDER = 2;  // FLTK's down frame, at any desktop scale
// A font slot of our own, clear of the standard faces the labels use.
constexpr Fl_Font PICTURE_FONT = static_cast<Fl_Font>(FL_FREE_FONT + 8);

// The persistent image: shared by the holder and its view, since the window deletes
// the view whenever it goes, before or after the holder.
struct Image {
  Fl_Offscreen pixmap = 0;
  int w = 0, h = 0;
  ~Image() {
    if (pixmap != 0 && fl_display != nullptr) fl_delete_offscreen(pixmap);
  }
};

// The holder's own X window: the frame, and the persistent image inside it.
class PictureView final : public Fl_Window {
 public:
  PictureView(int x, int y, int w, int h, std::shared_ptr<Image> image)
      : Fl_Window(x, y, w, h), image_(std::move(image)) {
    end();
  }

  void draw() override {
    draw_box(FL_DOWN_FRAME, 0, 0, w(), h(), FL_BACKGROUND_COLOR);
    if (image_->pixmap != 0) fl_copy_offscreen(BORDER, BORDER, image_->w, image_->h, image_->pixmap, 0, 0);
  }
  int handle(int event) override {
    const int result = Fl_Window::handle(event);
    // Keep the picture above a drawing surface whose X window entered the form
    // after this one.
    if (event == FL_SHOW && shown()) XRaiseWindow(fl_display, fl_xid(this));
    return result;
  }

 private:
  std::shared_ptr<Image> image_;
};

// One colour channel of a TrueColor pixel, given by its mask, as 8 bits: the top eight
// of a wider channel, a narrower one with its bits repeated, so that full and zero
// stay 255 and 0 at any depth.
class Channel {
 public:
  explicit Channel(unsigned long mask) : mask_(mask) {
    if (mask_ == 0) return;
    while (((mask_ >> shift_) & 1UL) == 0) ++shift_;
    while (((mask_ >> (shift_ + bits_)) & 1UL) != 0) ++bits_;
  }
  uchar Byte(unsigned long pixel) const {
    if (bits_ == 0) return 0;
    const unsigned long value = (pixel & mask_) >> shift_;
    if (bits_ >= 8) return static_cast<uchar>(value >> (bits_ - 8));
    unsigned long repeated = 0;
    int width = 0;
    for (; width < 8; width += bits_) repeated = repeated << bits_ | value;
    return static_cast<uchar>(repeated >> (width - 8));
  }
  // The channel's bits for an 8-bit value: Byte's inverse, so that a value written
  // at 24 or 30 bits reads back the same.
  unsigned long Bits(uchar byte) const {
    if (bits_ == 0) return 0;
    unsigned long value = byte;
    if (bits_ >= 8) {
      for (int width = 8; width < bits_; width += 8) value = value << 8 | byte;
      value >>= ((bits_ + 7) / 8 * 8 - bits_);
    } else {
      value >>= 8 - bits_;
    }
    return value << shift_ & mask_;
  }

 private:
  unsigned long mask_;
  int shift_ = 0, bits_ = 0;
};

}  // namespace

struct SidePicture {
  PictureHolder::Impl* core = nullptr;
  std::shared_ptr<Image> image = std::make_shared<Image>();
  Fl_Widget* view = nullptr;  // belongs to the window; FLTK nulls it when it goes
  DeviceContext dc;
  int& inner_w;
  int& inner_h;
  std::string face, family;  // the face asked for, and the family drawn with
  bool family_pending = false;
  int font_px = 0;
  bool bold = false;
  std::unique_ptr<TextFace> text;  // the face's file, opened for FreeType when first printed
  int text_px = 0;
  bool text_bold = false, text_tried = false;

  explicit SidePicture(PictureHolder::Impl& holder)
      : core(&holder), inner_w(holder.inner_w), inner_h(holder.inner_h) {}

  bool CanDraw() const { return fl_display != nullptr; }

  // The family for the face SetFont asked for, looked up when first needed: until
  // then fontconfig reads its configuration on a thread of its own (PrepareFonts).
  const std::string& Family() {
    if (!family_pending) return family;
    family_pending = false;
    family = JapaneseFamily(face.c_str(), bold);
    // FLTK keeps the name's address and compares against it on the next change, so
    // every name handed to it lives as long as the process.
    static std::set<std::string> names;
    const std::string& name = *names.insert((bold ? "B" : " ") + family).first;
    if (!family.empty()) Fl::set_font(PICTURE_FONT, name.c_str());
    return family;
  }

  // The persistent image starts as the inner area in the background colour.
  bool EnsureImage() {
    if (image->pixmap != 0) return true;
    if (!CanDraw() || inner_w <= 0 || inner_h <= 0) return false;
    image->pixmap = fl_create_offscreen(inner_w, inner_h);
    image->w = inner_w;
    image->h = inner_h;
    DrawInto(image->pixmap, [&] {
      fl_color(FL_BACKGROUND_COLOR);
      fl_rectf(0, 0, inner_w, inner_h);
    });
    return true;
  }

  void FreeImage() {
    if (image->pixmap != 0 && CanDraw()) fl_delete_offscreen(image->pixmap);
    image->pixmap = 0;
  }

  void Fit(int w, int h) {
    inner_w = w;
    inner_h = h;
    if (view) {
      view->size(w + 2 * BORDER, h + 2 * BORDER);
      view->redraw();
    }
  }

  void Redraw() {
    if (view) view->redraw();
  }

  bool ReadImage(int x, int y, int w, int h, DWORD* out) {
    if (x < 0 || y < 0 || w < 0 || h < 0 || x > inner_w - w || y > inner_h - h) return false;
    if (w == 0 || h == 0) return true;
    if (!EnsureImage()) return false;
    if (fl_visual->c_class != TrueColor) return ReadThroughColormap(x, y, w, h, out);
    // Read the pixels ourselves: FLTK's reader is exact only on a 24-bit screen, and
    // on a 30-bit one it loses the key colour.
    XErrorTrap trap(fl_display);
    XImage* pixels = XGetImage(fl_display, image->pixmap, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                               AllPlanes, ZPixmap);
    if (trap.Failed() || pixels == nullptr) {
      if (pixels != nullptr) XDestroyImage(pixels);
      return false;
    }
    const Channel red(fl_visual->visual->red_mask), green(fl_visual->visual->green_mask),
        blue(fl_visual->visual->blue_mask);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        const unsigned long pixel = XGetPixel(pixels, col, row);
        out[static_cast<std::size_t>(row) * w + col] =
            DWORD{red.Byte(pixel)} << 16 | DWORD{green.Byte(pixel)} << 8 | blue.Byte(pixel);
      }
    XDestroyImage(pixels);
    return true;
  }

  // Writes w * h pixels (0x00RRGGBB) into the image, each channel as the visual's
  // masks place it. For a TrueColor visual only.
  bool WriteImage(int x, int y, int w, int h, const DWORD* in) {
    if (!EnsureImage() || fl_visual->c_class != TrueColor) return false;
    XImage* pixels = XCreateImage(fl_display, fl_visual->visual, static_cast<unsigned>(fl_visual->depth), ZPixmap,
                                  0, nullptr, static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
    if (pixels == nullptr) return false;
    // XDestroyImage frees the data with free(), so it comes from malloc.
    pixels->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(pixels->bytes_per_line) * h));
    if (pixels->data == nullptr) {
      XDestroyImage(pixels);
      return false;
    }
    const Channel red(fl_visual->visual->red_mask), green(fl_visual->visual->green_mask),
        blue(fl_visual->visual->blue_mask);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        const DWORD p = in[static_cast<std::size_t>(row) * w + col];
        XPutPixel(pixels, col, row,
                  red.Bits(static_cast<uchar>(p >> 16)) | green.Bits(static_cast<uchar>(p >> 8)) |
                      blue.Bits(static_cast<uchar>(p)));
      }
    XErrorTrap trap(fl_display);
    GC gc = XCreateGC(fl_display, image->pixmap, 0, nullptr);
    XPutImage(fl_display, image->pixmap, gc, pixels, 0, 0, x, y, static_cast<unsigned>(w),
              static_cast<unsigned>(h));
    XFreeGC(fl_display, gc);
    XDestroyImage(pixels);
    return !trap.Failed();
  }

  // The face to print with through FreeType, sized; nullptr where the machine has no
  // file for it or the screen is not TrueColor, and FLTK draws the text instead.
  TextFace* Text() {
    const std::string& name = Family();
    if (!text_tried) {
      text_tried = true;
      const FaceFile file = FindFaceFile(name, bold);
      if (!file.path.empty()) text = TextFace::FromFile(file.path, file.index);
      text_bold = file.embolden;
    }
    if (!text || fl_visual->c_class != TrueColor) return nullptr;
    const int px = font_px > 0 ? font_px : FL_NORMAL_SIZE;
    if (px != text_px) {
      if (!text->SetSize(px, text_bold)) return nullptr;
      text_px = px;
    }
    return text.get();
  }

  // A screen whose pixels are colormap entries: FLTK's reader looks them up.
  bool ReadThroughColormap(int x, int y, int w, int h, DWORD* out) {
    std::vector<uchar> rgb(static_cast<std::size_t>(w) * h * 3);
    const uchar* read = nullptr;
    DrawInto(image->pixmap, [&] { read = fl_read_image(rgb.data(), x, y, w, h); });
    if (read == nullptr) return false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i)
      out[i] = DWORD{rgb[i * 3]} << 16 | DWORD{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
    return true;
  }
};

SidePicture* SystemCalls::MakePicture(SideWindow* window, PictureHolder::Impl& core, const PixelRect& r) {
  auto* picture = new SidePicture(core);
  Fl_Group::current(nullptr);
  auto* view = new PictureView(r.x, r.y, r.w, r.h, picture->image);
  AddToWindow(window, view);
  picture->view = view;
  Fl::watch_widget_pointer(picture->view);
  core.edge = BORDER;
  core.inner_w = std::max(0, r.w - 2 * BORDER);
  core.inner_h = std::max(0, r.h - 2 * BORDER);
  picture->dc.read_image = [picture](int x, int y, int w, int h, DWORD* out) {
    return picture->ReadImage(x, y, w, h, out);
  };
  return picture;
}

// The view is the window's to delete; the image goes with whichever of the two is last.
void SystemCalls::FreePicture(SidePicture* picture) {
  Fl::release_widget_pointer(picture->view);
  delete picture;
}

bool SystemCalls::SetPicture(SidePicture* picture, const unsigned char* file, std::size_t size, int* width,
                             int* height) {
  if (!picture->CanDraw() || size > static_cast<std::size_t>(INT32_MAX)) return false;
  int w = 0, h = 0, channels = 0;
  stbi_uc* rgb = stbi_load_from_memory(file, static_cast<int>(size), &w, &h, &channels, 3);
  if (rgb == nullptr) return false;
  picture->FreeImage();
  picture->Fit(w, h);
  picture->EnsureImage();
  DrawInto(picture->image->pixmap, [&] { fl_draw_image(rgb, 0, 0, w, h, 3); });
  stbi_image_free(rgb);
  *width = w;
  *height = h;
  return true;
}

void SystemCalls::SetPictureFont(SidePicture* picture, const std::string& face, int pixels, bool bold) {
  if (face != picture->face || bold != picture->bold)
    picture->text_tried = false, picture->text.reset(), picture->text_px = 0;
  picture->face = face;
  picture->bold = bold;
  picture->family_pending = true;
  picture->font_px = pixels;
  PrepareFonts();
}

std::string SystemCalls::PictureFamily(SidePicture* picture) { return picture->Family(); }

int SystemCalls::PrintPicture(SidePicture* picture, const PictureText& t) {
  if (!picture->EnsureImage()) return -1;
  const int x = static_cast<int>(std::lround(t.x)), y = static_cast<int>(std::lround(t.y));
  if (TextFace* face = picture->Text()) {
    const int line =
        PrintLine(*face, t.utf8, x, y, t.color, picture->inner_w, picture->inner_h, picture->dc.read_image,
                  [&](int px, int py, int w, int h, const DWORD* in) { picture->WriteImage(px, py, w, h, in); });
    picture->Redraw();
    return line;
  }
  const DWORD c = t.color;
  int line = 0;
  DrawInto(picture->image->pixmap, [&] {
    // Without a face of our own FLTK's default still draws the Latin letters.
    const bool own_face = !picture->Family().empty();
    if (!own_face) UseUiFont();
    fl_font(own_face ? PICTURE_FONT : FL_HELVETICA_BOLD, t.pixels > 0 ? t.pixels : FL_NORMAL_SIZE);
    fl_color(static_cast<uchar>(c & 0xFF), static_cast<uchar>((c >> 8) & 0xFF),
             static_cast<uchar>((c >> 16) & 0xFF));
    // fl_draw places the baseline; the drawing position is the top of the line.
    line = fl_height();
    fl_draw(t.utf8.c_str(), x, y + line - fl_descent());
  });
  picture->Redraw();
  return line;
}

HDC SystemCalls::PictureDc(SidePicture* picture) { return &picture->dc; }

}  // namespace platform
