// What the guides' exercises are checked with: a frame of the unchanged program and
// the same frame of the copy the exercise edited, each drawn on a real window, and
// a check of what the guide says the student will see.
#pragma once

#include "host/form1.h"
#include "tests/support/live_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace exercise {

using Frames = std::map<std::int32_t, Image>;

struct Exercise {
  int number;                        // its heading in the guide: "### 2. ..."
  std::vector<std::int32_t> frames;  // the frames the check reads, of both
  // Checks what the guide says: before is the unchanged program's frames, after
  // the edited copy's.
  std::function<void(const Frames& before, const Frames& after)> check;
};

inline Frames Draw(const SampleDefinition& definition, const std::vector<std::int32_t>& frames) {
  LiveForm live(definition);
  Frames drawn;
  for (std::int32_t n : frames) drawn[n] = live.Frame(n);
  return drawn;
}

// Checks every exercise of the table against the copies built from the guide
// (built: its numbers and how to reach each copy); each one the guide has must be
// in the table, and each one of the table in the guide.
inline void CheckAll(const SampleDefinition& unchanged, const std::map<int, SampleDefinition (*)()>& built,
                     const std::vector<Exercise>& table) {
  std::set<int> checked;
  std::vector<std::int32_t> frames;
  for (const Exercise& e : table) {
    checked.insert(e.number);
    frames.insert(frames.end(), e.frames.begin(), e.frames.end());
    EXPECT_TRUE(built.count(e.number)) << "exercise " << e.number << " is checked here but not in the guide";
  }
  for (const auto& [number, factory] : built) {
    EXPECT_TRUE(checked.count(number)) << "the guide's exercise " << number << " has no check";
  }
  const Frames before = Draw(unchanged, frames);
  for (const Exercise& e : table) {
    if (!built.count(e.number)) continue;
    SCOPED_TRACE("exercise " + std::to_string(e.number));
    const Frames after = Draw(built.at(e.number)(), e.frames);
    if (::testing::Test::HasFatalFailure()) return;
    e.check(before, after);
  }
}

// The sum of r + g + b over a rectangle of a frame, as a mean per pixel.
inline double MeanBrightness(const Image& image, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgb p = image.At(x, y);
      sum += p.r + p.g + p.b;
    }
  }
  return sum / ((x1 - x0) * (y1 - y0));
}
inline double MeanBrightness(const Image& image) { return MeanBrightness(image, 0, 0, image.width, image.height); }

// How many pixels differ between two frames of the same size.
inline int PixelsChanged(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int changed = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const Rgb p = a.At(x, y), q = b.At(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b) ++changed;
    }
  }
  return changed;
}

inline bool IsBlack(Rgb p) { return p.r < 10 && p.g < 10 && p.b < 10; }
inline bool IsWhite(Rgb p) { return p.r > 240 && p.g > 240 && p.b > 240; }

// A frame position from the view volume's x and y (-1 to 1, y up).
inline int Column(const Image& image, double x) { return static_cast<int>((x + 1) / 2 * image.width); }
inline int Row(const Image& image, double y) { return static_cast<int>((1 - y) / 2 * image.height); }

}  // namespace exercise

// The copies the build made from the guide's exercises, by number.
#define EXERCISE_ENTRY(n) {n, EXERCISE_FACTORY(n)},
