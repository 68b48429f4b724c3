// LiveWindow: a real window and context, without the test framework.
#include "harness/live_window.h"

#include "platform/toolkit.h"
#include "platform/wgl.h"
#include "platform/x11/device_context.h"

#include <GL/gl.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace {

// IsViewable also requires every ancestor to be mapped, so a mapped surface inside an unmapped
// window does not count yet.
bool Viewable(HDC dc) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(dc->display, dc->window, &attributes) && attributes.map_state == IsViewable;
}

bool g_display_open = false;

void PumpFor(std::chrono::milliseconds how_long) {
  const auto until = std::chrono::steady_clock::now() + how_long;
  while (std::chrono::steady_clock::now() < until) {
    platform::PumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

bool OpenLiveDisplay(const char* program) {
  // The static runs OpenDisplay once, so a later call's program name is ignored.
  static const bool open = platform::OpenDisplay(program);
  g_display_open = open;
  return open;
}

LiveWindow::LiveWindow(const SampleDefinition& definition) {
  if (!g_display_open) return;
  form_ = std::make_unique<Form1>(definition);
  form_->Timer1.SetEnabled(false);
  form_->Window().Load();
  // The form is kept after a failed start: form() then gives null, and the destructor still
  // unloads it if needed.
  if (form_->StartFailed) return;
  form_->Window().Show();
  // Until the surface is mapped (a window manager may take a while), then a little
  // longer for the resize that follows.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Giving up after 5 seconds is not reported; form() is still non-null then.
  while (!Viewable(form_->Picture1.hDC()) && std::chrono::steady_clock::now() < give_up)
    PumpFor(std::chrono::milliseconds(10));
  PumpFor(std::chrono::milliseconds(300));
}

LiveWindow::~LiveWindow() {
  if (form_ && !form_->Window().Unloaded()) form_->Window().Unload();
  platform::PumpEvents();
}

void PresentFloor(Form1& form) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SwapBuffers(form.Picture1.hDC());
  // Waits for the GL to finish; otherwise queued work could fall outside the timed iteration.
  glFinish();
}

void PresentFrame(Form1& form) {
  form.DrawFrame();
  glFinish();
}

double LitShare(Form1& form) {
  glFinish();
  const HDC dc = form.Picture1.hDC();
  XSync(dc->display, False);
  const int w = form.Picture1.ScaleWidth(), h = form.Picture1.ScaleHeight();
  if (w <= 0 || h <= 0) return 0;
  XImage* image = XGetImage(dc->display, dc->window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                            AllPlanes, ZPixmap);
  // A failed read gives 0, the same answer as an all-black picture.
  if (!image) return 0;
  // Only the low 24 bits of a pixel count, so 0xFF000000 is black and 0x000001 is lit; 30 lit
  // pixels in a 10 by 10 surface give 0.3.
  long lit = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((XGetPixel(image, x, y) & 0xFFFFFF) != 0) ++lit;
  XDestroyImage(image);
  return static_cast<double>(lit) / (static_cast<double>(w) * h);
}
