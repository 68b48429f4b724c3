// LiveForm's read-back on Windows, with the system's OpenGL. Under
// Wine a frame in a child window never reaches the screen of a virtual X server,
// and the front buffer reads back black; so the test's SwapBuffers reads the back
// buffer, the frame about to be presented, and then presents it with gdi32's own.
#include "tests/support/live_form.h"

#include <gtest/gtest.h>

#include "platform/toolkit.h"
#include "tests/support/gl_check.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

Image g_presented;  // what the last SwapBuffers presented

Image ReadBack(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 3);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  // GL's rows run bottom-up; Image's top-down.
  image.rgb.resize(rows.size());
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride), stride,
                image.rgb.begin() + static_cast<std::ptrdiff_t>(y * stride));
  return image;
}

// The scenes call SwapBuffers through gdi32's import pointer; this one replaces it.
BOOL WINAPI ReadThenSwap(HDC dc) {
  RECT client{};
  GetClientRect(WindowFromDC(dc), &client);
  g_presented = ReadBack(client.right, client.bottom);
  using Swap = BOOL(WINAPI*)(HDC);
  static const auto swap = reinterpret_cast<Swap>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"gdi32.dll"), "SwapBuffers")));
  return swap(dc);
}

}  // namespace

extern "C" {
BOOL(WINAPI* __imp_SwapBuffers)(HDC) = ReadThenSwap;
}

Image LiveForm::ReadFront() {
  glFinish();
  EXPECT_NO_GL_ERROR() << "reading the frame back";
  EXPECT_EQ(g_presented.width, form_->Picture1.ScaleWidth());
  EXPECT_EQ(g_presented.height, form_->Picture1.ScaleHeight());
  return g_presented;
}
