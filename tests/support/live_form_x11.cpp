// LiveForm's read-back on X: the surface's own X window.
#include "tests/support/live_form.h"

#include <gtest/gtest.h>  // before Xlib, whose macros clash with it

#include "tests/support/gl_check.h"

#include "platform/toolkit.h"
#include "platform/x11/device_context.h"

#include <GL/gl.h>
#include <X11/Xutil.h>

// Read from the surface's X window, which holds exactly what the last swap showed.
Image LiveForm::ReadFront() {
  glFinish();
  const HDC dc = form_->Picture1.hDC();
  XSync(dc->surface->display, False);
  Image image;
  image.width = form_->Picture1.ScaleWidth();
  image.height = form_->Picture1.ScaleHeight();
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  XImage* x = XGetImage(dc->surface->display, dc->surface->window, 0, 0, static_cast<unsigned>(image.width),
                        static_cast<unsigned>(image.height), AllPlanes, ZPixmap);
  if (!x) {
    ADD_FAILURE() << "cannot read the drawing surface";
    return image;
  }
  for (int y = 0; y < image.height; ++y) {
    for (int px = 0; px < image.width; ++px) {
      const unsigned long p = XGetPixel(x, px, y);  // depth 24: 0x00RRGGBB
      std::uint8_t* out = &image.rgb[(static_cast<std::size_t>(y) * image.width + px) * 3];
      out[0] = static_cast<std::uint8_t>(p >> 16);
      out[1] = static_cast<std::uint8_t>(p >> 8);
      out[2] = static_cast<std::uint8_t>(p);
    }
  }
  XDestroyImage(x);
  return image;
}
