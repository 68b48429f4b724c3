// kestova_mesa_frames FOLDER: draws the frames of each program that the browser's
// pixel test compares, with Mesa in a real window, and writes each as a binary PPM,
// FOLDER/kestovaN-frameM.ppm, rows from the top. Runs on a display (with_xvfb).
#include "tests/support/frames.h"
#include "tests/support/live_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestova_mesa_frames FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (const ComparedFrames& program : FramesToCompare()) {
    LiveForm live(program.definition);
    if (::testing::Test::HasFailure()) return 1;
    for (const std::int32_t n : program.frames) {
      const Image image = live.Frame(n);
      const std::string path = folder + "/" + program.definition.Name + "-frame" + std::to_string(n) + ".ppm";
      std::FILE* out = std::fopen(path.c_str(), "wb");
      if (out == nullptr) {
        std::fprintf(stderr, "kestova_mesa_frames: cannot write %s\n", path.c_str());
        return 1;
      }
      std::fprintf(out, "P6\n%d %d\n255\n", image.width, image.height);
      std::fwrite(image.rgb.data(), 1, image.rgb.size(), out);
      std::fclose(out);
    }
  }
  return ::testing::Test::HasFailure() ? 1 : 0;
}
