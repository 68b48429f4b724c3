// kestova_web_frames: in a page, draws the frames of each program that the pixel
// test compares with Mesa's, with the real window, WebGL context and GL layer, and
// hands each to the page (window.kestovaFrames) as RGBA rows from the top; and
// kestova4's texture as it goes to glTexImage2D (window.kestovaTexture), with the
// family its labels were printed in.
#include "platform/toolkit.h"
#include "tests/support/frames.h"

#include <GL/gl.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern "C" void emscripten_glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                                        void* pixels);

// clang-format off
EM_JS(void, kf_frame, (const char* name, int w, int h, const unsigned char* rgba), {
  window.kestovaFrames = window.kestovaFrames || {};
  window.kestovaFrames[UTF8ToString(name)] = {w, h, rgba: HEAPU8.slice(rgba, rgba + w * h * 4)};
});
EM_JS(void, kf_texture, (int w, int h, const unsigned char* bytes, const char* family), {
  window.kestovaTexture = {w, h, bytes: HEAPU8.slice(bytes, bytes + w * h * 4), family: UTF8ToString(family)};
});
// clang-format on

int main() {
  platform::OpenDisplay("kestova_web_frames");
  const auto texture = std::make_shared<TextureState>();
  for (const ComparedFrames& program : FramesToCompare(texture)) {
    Form1 form(program.definition);
    form.Timer1.SetEnabled(false);  // no loop: the frames are drawn here
    form.Window().Load();
    if (form.StartFailed) return 1;
    form.Window().Show();
    platform::PumpEvents();
    if (program.prepare) program.prepare();
    for (const std::int32_t n : program.frames) {
      form.FrameCount = n - 1;
      form.DrawFrame();
      // Read before the browser's next turn: then the drawing buffer still holds it.
      const int w = form.Picture1.ScaleWidth(), h = form.Picture1.ScaleHeight();
      std::vector<unsigned char> bottom_up(static_cast<std::size_t>(w) * h * 4), rows(bottom_up.size());
      emscripten_glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
      const std::size_t stride = static_cast<std::size_t>(w) * 4;
      for (int y = 0; y < h; ++y)
        std::copy_n(bottom_up.data() + static_cast<std::size_t>(h - 1 - y) * stride, stride,
                    rows.data() + y * stride);
      kf_frame(FrameName(program, n).c_str(), w, h, rows.data());
      platform::PumpEvents();
    }
    form.Window().Unload();
    platform::PumpEvents();
  }
  const std::string family = texture->Picture2 ? texture->Picture2->FontFamily() : std::string();
  kf_texture(texture->TextureWidth, texture->TextureHeight,
             reinterpret_cast<const unsigned char*>(texture->TexturePixels.data()), family.c_str());
  return 0;
}
