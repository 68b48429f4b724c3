// A program's window shown on the X server with its real Mesa context, for the
// benchmarks that draw frames; and the floor every frame is measured against.
#pragma once

#include "host/form1.h"

#include <memory>

// Opens the display once for the whole process. False (one line on stderr) when
// there is none.
bool OpenBenchDisplay();

class LiveWindow {
 public:
  // Makes the window, loads and shows it with its timer off (the benchmark runs
  // the loop or draws frames itself), and waits until it is on screen.
  explicit LiveWindow(const SampleDefinition& definition);
  ~LiveWindow();
  LiveWindow(const LiveWindow&) = delete;
  LiveWindow& operator=(const LiveWindow&) = delete;

  // Null when OpenGL did not come up.
  Form1* form() { return form_ && !form_->StartFailed ? form_.get() : nullptr; }

 private:
  std::unique_ptr<Form1> form_;
};

// What no frame can go below on this surface: clear, swap, finish.
void PresentFloor(Form1& form);
// One frame of the program itself, finished, so its whole cost lands in the timing.
void PresentFrame(Form1& form);
// The share of the surface's pixels that the last presented frame left not black:
// a check that what was timed drew what it should.
double LitShare(Form1& form);
