// LiveWindow: a real window and context, without the test framework.
#include "harness/live_window.h"

#include "platform/toolkit.h"
#include "platform/wgl.h"

#include <GL/gl.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Puts a Form1 on screen, then presents its frames or reads them back. OpenLiveDisplay has to
// succeed before a LiveWindow is built, because the constructor checks this flag and otherwise
// leaves the form null. The frame functions then work on that form and call glFinish, so the
// drawing is complete when they return or read.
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
  // The static opens once: later calls ignore their program name and get the first result, even a
  // failure.
  static const bool open = platform::OpenDisplay(program);
  g_display_open = open;
  return open;
}

LiveWindow::LiveWindow(const SampleDefinition& definition) {
  if (!g_display_open) return;
  form_ = std::make_unique<Form1>(definition);
  form_->Timer1.SetEnabled(false);
  form_->Window().Load();
  if (form_->StartFailed) return;
  form_->Window().Show();
  // Until the surface is mapped (a window manager may take a while), then a little
  // longer for the resize that follows.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Running out of the 5 s is not reported; the constructor carries on and keeps the form.
  while (!form_->Picture1.OnScreen() && std::chrono::steady_clock::now() < give_up)
    PumpFor(std::chrono::milliseconds(10));
  PumpFor(std::chrono::milliseconds(300));
}

LiveWindow::~LiveWindow() {
  if (form_ && !form_->Window().Unloaded()) form_->Window().Unload();
  platform::PumpEvents();
}

// glClear acts on whichever context is current, so that must be the form's.
void PresentFloor(Form1& form) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SwapBuffers(form.Picture1.hDC());
  glFinish();
}

void PresentFrame(Form1& form) {
  form.DrawFrame();
  glFinish();
}

double LitShare(Form1& form) {
  glFinish();
  std::vector<std::uint32_t> pixels;
  // A failed read gives 0, just like an all-black picture; 30 nonzero pixels of 100 give 0.3.
  if (!form.Picture1.ReadShown(pixels) || pixels.empty()) return 0;
  long lit = 0;
  for (const std::uint32_t p : pixels)
    if (p != 0) ++lit;
  return static_cast<double>(lit) / static_cast<double>(pixels.size());
}
