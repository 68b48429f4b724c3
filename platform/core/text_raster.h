// Text for the picture holder, drawn by FreeType on the desktop and in the browser
// alike: the same face file, the same rasterizer, the same blending. So kestova4's
// texture, which is made from the printed picture, holds the same bytes on both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Pixels as 0x00RRGGBB words, rows top-down: the part of a picture from (x, y), w by h.
struct PixelBand {
  std::uint32_t* pixels;
  int x, y, w, h;
};

// One line of text laid out in a picture's pixels: each glyph's coverage (0 to 255)
// at its place, and the box they ink.
struct TextLine {
  struct Glyph {
    int x, y, w, h;
    std::vector<std::uint8_t> coverage;
  };
  std::vector<Glyph> glyphs;
  int left = 0, top = 0, right = 0, bottom = 0;  // empty when right <= left

  // Draws the line over the band in color (0x00RRGGBB), clipped to the band: each
  // pixel moves toward the colour by its coverage, so full coverage is the exact colour.
  void Draw(std::uint32_t color, PixelBand band) const;
};

class TextFace {
 public:
  // A face from a file (index: which face of a collection), or from bytes in memory
  // that outlive it; nullptr when FreeType cannot read it.
  static std::unique_ptr<TextFace> FromFile(const std::string& path, int index);
  static std::unique_ptr<TextFace> FromMemory(const unsigned char* bytes, std::size_t size);
  ~TextFace();
  TextFace(const TextFace&) = delete;
  TextFace& operator=(const TextFace&) = delete;

  // The em in pixels, and whether strokes are thickened (a bold the face lacks).
  bool SetSize(int pixels, bool embolden);
  // Whole pixels above and below the baseline: a line is Ascent() + Descent() high.
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  // utf8 with its line's top-left corner at (x, y). Bytes that are not UTF-8 show as
  // U+FFFD, characters the face lacks as its missing-glyph box.
  TextLine Lay(const std::string& utf8, int x, int y) const;

  struct Impl;  // FreeType's objects, in text_raster.cpp

 private:
  explicit TextFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  int ascent_ = 0, descent_ = 0;
};

// Prints utf8 with its line's top-left corner at (x, y) into a picture of w by h
// pixels, in color (0x00BBGGRR, as the programs give it): reads the pixels the text
// covers, draws over them and writes them back. Returns the line's height.
using ReadPixels = std::function<bool(int x, int y, int w, int h, std::uint32_t* out)>;
using WritePixels = std::function<void(int x, int y, int w, int h, const std::uint32_t* in)>;
int PrintLine(const TextFace& face, const std::string& utf8, int x, int y, std::uint32_t color, int w, int h,
              const ReadPixels& read, const WritePixels& write);
// PrintLine at a picture's current position (x, y), which then moves to the start of
// the next line, as Print leaves it.
void PrintAtCurrent(const TextFace& face, const std::string& utf8, float& x, float& y, std::uint32_t color, int w,
                    int h, const ReadPixels& read, const WritePixels& write);

// The code points of UTF-8 text; each byte that does not start a well-formed
// sequence becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(const std::string& utf8);

}  // namespace platform
