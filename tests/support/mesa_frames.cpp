// kestova_mesa_frames FOLDER: draws the frames of each program that the browser's
// pixel test compares, with Mesa in a real window, and writes each as a binary PPM,
// FOLDER/kestovaN-frameM.ppm (kestovaN-VARIANT-frameM.ppm for a further set), rows from the top. Also kestova4's
// texture as it goes to glTexImage2D, its bytes in memory order, as FOLDER/kestova4-texture.pam, and the family
// its labels were printed in, FOLDER/kestova4-face.txt. Runs on a display (with_xvfb).
#include "tests/support/frames.h"
#include "tests/support/live_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

bool Write(const std::string& path, const std::string& header, const void* data, std::size_t size) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "kestova_mesa_frames: cannot write %s\n", path.c_str());
    return false;
  }
  const bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size() &&
                       std::fwrite(data, 1, size, out) == size;
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestova_mesa_frames FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const auto texture = std::make_shared<TextureState>();
  for (const ComparedFrames& program : FramesToCompare(texture)) {
    LiveForm live(program.definition);
    if (::testing::Test::HasFailure()) return 1;
    if (program.prepare) program.prepare();
    for (const std::int32_t n : program.frames) {
      const Image image = live.Frame(n);
      const std::string path = folder + "/" + FrameName(program, n) + ".ppm";
      const std::string header =
          "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
      if (!Write(path, header, image.rgb.data(), image.rgb.size())) return 1;
    }
  }
  const std::string pam = "P7\nWIDTH " + std::to_string(texture->TextureWidth) + "\nHEIGHT " +
                          std::to_string(texture->TextureHeight) + "\nDEPTH 4\nMAXVAL 255\nENDHDR\n";
  const std::string family = texture->Picture2 ? texture->Picture2->FontFamily() : std::string();
  if (!Write(folder + "/kestova4-texture.pam", pam, texture->TexturePixels.data(),
             texture->TexturePixels.size() * sizeof(DWORD)) ||
      !Write(folder + "/kestova4-face.txt", family + "\n", nullptr, 0))
    return 1;
  return ::testing::Test::HasFailure() ? 1 : 0;
}
