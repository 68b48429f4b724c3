// LiveForm: a real window and context for pixel tests, the same on every system;
// how a frame is read back is each system's own (live_form_x11.cpp,
// tests/windows/live_form_win32.cpp).
#include "tests/support/live_form.h"

#include <gtest/gtest.h>

#include "platform/toolkit.h"
#include "tests/support/gl_check.h"

#include <chrono>
#include <thread>

LiveForm::LiveForm(const SampleDefinition& definition) {
  static const bool display_open = platform::OpenDisplay(definition.Name);
  if (!display_open) {
    ADD_FAILURE() << "no display for the pixel test";
    return;
  }
  form_ = std::make_unique<Form1>(definition);
  form_->Timer1.SetEnabled(false);  // the test draws its own frames; no loop
  form_->Window().Load();
  if (form_->StartFailed) {
    ADD_FAILURE() << "OpenGL did not come up";
    return;
  }
  EXPECT_NO_GL_ERROR() << "after " << definition.Name << "'s set-up";
  form_->Window().Show();
  // Let the window map and settle; a frame drawn before then may not be kept.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until) {
    platform::PumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NO_GL_ERROR() << "after the frames drawn as the window was shown";
}

LiveForm::~LiveForm() {
  if (form_ && !form_->Window().Unloaded()) form_->Window().Unload();
  platform::PumpEvents();
}

Image LiveForm::Frame(std::int32_t n) {
  form_->FrameCount = n - 1;
  form_->DrawFrame();
  EXPECT_NO_GL_ERROR() << "after frame " << n;
  return ReadFront();
}
