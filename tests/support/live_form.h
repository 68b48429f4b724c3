// A sample's Form1 loaded and shown on the test's display with a real OpenGL
// context, so a test can draw chosen frames and read back their pixels.
#pragma once

#include "host/form1.h"

#include <cstdint>
#include <memory>
#include <vector>

struct Rgb {
  int r, g, b;
};

// Pixels of the drawing surface's inner area, rows from the top.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

class LiveForm {
 public:
  // Opens the display, makes the window, loads and shows it, and waits until it
  // is on screen. Fails the calling test (and leaves form() unusable) on error.
  explicit LiveForm(const SampleDefinition& definition);
  ~LiveForm();

  Form1& form() { return *form_; }
  // Draws the frame that sees FrameCount n and returns what it presented. The set-up
  // and every frame drawn here must leave GL without an error; the test fails if not.
  Image Frame(std::int32_t n);
  // The presented (front) buffer of the drawing surface.
  Image ReadFront();

 private:
  std::unique_ptr<Form1> form_;
};
