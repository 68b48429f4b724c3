// A program's window shown on the X server with its real Mesa context, driven from
// outside its frame loop: the benchmarks time frames in it and the recorder reads
// them back. Also the floor every frame is measured against.
#pragma once

#include "host/form1.h"

#include <memory>

// Opens the display once for the whole process. False when there is none, with one
// line on stderr that names the program; later calls give the first call's answer.
bool OpenLiveDisplay(const char* program);

class LiveWindow {
 public:
  // Makes the window, loads and shows it with its timer off (the caller runs the
  // loop or draws frames itself), and waits until it is on screen. Needs the display
  // opened by OpenLiveDisplay; form() is null without it.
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
