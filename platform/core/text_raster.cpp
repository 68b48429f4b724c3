// FreeType's outlines, unhinted, rendered to 256 levels of coverage. Unhinted, because
// hinting is where FreeType's versions and settings part ways most; the picture's
// text is large enough (24 pixels in kestova4) to look crisp without it.
#include "platform/core/text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>

namespace platform {

struct TextFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  bool embolden = false;
  // The face belongs to the library, so it goes first. Both null checks matter, since Start may
  // give up with only the library open.
  ~Impl() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Starts FreeType and opens the face with open(library, &face); nullptr on failure.
template <class Open>
std::unique_ptr<TextFace::Impl> Start(Open&& open) {
  auto impl = std::make_unique<TextFace::Impl>();
  // Returning early is enough to clean up: impl's destructor closes whatever was opened by then.
  if (FT_Init_FreeType(&impl->library) != 0) return nullptr;
  if (open(impl->library, &impl->face) != 0) return nullptr;
  // The Unicode map, where the face has one: that is what the text indexes.
  FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
  return impl;
}

}  // namespace

// Each pass reads one lead byte, which fixes how many continuation bytes follow and the smallest
// code point that length may carry. Pure ASCII takes the short path.
std::vector<char32_t> DecodeUtf8(const std::string& utf8) {
  std::vector<char32_t> out;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = s[i];
    int extra = 0;
    char32_t c = 0, least = 0;
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    // C0 and C1 are left out because they could only begin overlong two-byte forms; 80 to BF are
    // continuation bytes and cannot lead.
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, c = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, c = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, c = b & 0x07, least = 0x10000;
    } else {
      out.push_back(REPLACEMENT);
      ++i;
      continue;
    }
    int k = 1;
    // Each continuation byte adds six bits. For E2 82 AC, c goes from 0x2 to 0x82 to 0x20AC. The
    // loop stops early at the end of the text or at a byte that is no continuation, leaving k <=
    // extra.
    for (; k <= extra && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) c = c << 6 | (s[i + k] & 0x3F);
    // Too short, overlong, a surrogate or past U+10FFFF: the lead byte alone is
    // replaced, and decoding goes on from the byte after it.
    if (k <= extra || c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      out.push_back(REPLACEMENT);
      // Only one byte is consumed, so E2 82 41 gives U+FFFD, U+FFFD and then A: the stray 82 is
      // judged as a lead byte in its turn.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void TextLine::Draw(std::uint32_t color, PixelBand band) const {
  const unsigned channel[3] = {color >> 16 & 0xFF, color >> 8 & 0xFF, color & 0xFF};
  for (const Glyph& g : glyphs) {
    // The overlap of glyph and band, in picture coordinates. Without one, x1 <= x0 or y1 <= y0 and
    // the loops do nothing.
    const int x0 = std::max(g.x, band.x), x1 = std::min(g.x + g.w, band.x + band.w);
    const int y0 = std::max(g.y, band.y), y1 = std::min(g.y + g.h, band.y + band.h);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const unsigned a = g.coverage[static_cast<std::size_t>(y - g.y) * g.w + (x - g.x)];
        // Pixels without ink keep their whole word; blended ones come out with a zero top byte.
        if (a == 0) continue;
        std::uint32_t& p = band.pixels[static_cast<std::size_t>(y - band.y) * band.w + (x - band.x)];
        std::uint32_t mixed = 0;
        for (int i = 0; i < 3; ++i) {
          // Takes red, green, then blue, the order of channel. With a = 128, 255 over 0 gives
          // (32640 + 127) / 255 = 128.
          const unsigned under = p >> (16 - 8 * i) & 0xFF;
          // Rounded to nearest, in integers: the same on every machine.
          mixed = mixed << 8 | (channel[i] * a + under * (255 - a) + 127) / 255;
        }
        p = mixed;
      }
  }
}

int PrintLine(const TextFace& face, const std::string& utf8, int x, int y, std::uint32_t color, int w, int h,
              const ReadPixels& read, const WritePixels& write) {
  const TextLine line = face.Lay(utf8, x, y);
  // The inked box is cut to the picture, so read and write are never asked for pixels outside it.
  // A line without ink has an empty box and skips both.
  const int left = std::max(line.left, 0), top = std::max(line.top, 0);
  const int right = std::min(line.right, w), bottom = std::min(line.bottom, h);
  if (right > left && bottom > top) {
    const int bw = right - left, bh = bottom - top;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(bw) * bh);
    // When the read fails nothing is drawn or written back, yet the caller still gets the line's
    // height and can move on.
    if (read(left, top, bw, bh, pixels.data())) {
      // Swaps red and blue, from the programs' order to the one Draw takes: 0x000000FF, pure red,
      // becomes 0x00FF0000.
      line.Draw((color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF),
                PixelBand{pixels.data(), left, top, bw, bh});
      write(left, top, bw, bh, pixels.data());
    }
  }
  return face.Ascent() + face.Descent();
}

void PrintAtCurrent(const TextFace& face, const std::string& utf8, float& x, float& y, std::uint32_t color, int w,
                    int h, const ReadPixels& read, const WritePixels& write) {
  const int line = PrintLine(face, utf8, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), color,
                             w, h, read, write);
  // The next line starts at the picture's left edge, not at the x this one started from.
  x = 0;
  y += static_cast<float>(line);
}

TextFace::TextFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
TextFace::~TextFace() = default;

std::unique_ptr<TextFace> TextFace::FromFile(const std::string& path, int index) {
  auto impl =
      Start([&](FT_Library library, FT_Face* face) { return FT_New_Face(library, path.c_str(), index, face); });
  return impl ? std::unique_ptr<TextFace>(new TextFace(std::move(impl))) : nullptr;
}

std::unique_ptr<TextFace> TextFace::FromMemory(const unsigned char* bytes, std::size_t size) {
  // The size must fit FT_Long, which is 32 bits wide on some systems.
  if (bytes == nullptr || size > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  auto impl = Start([&](FT_Library library, FT_Face* face) {
    return FT_New_Memory_Face(library, bytes, static_cast<FT_Long>(size), 0, face);
  });
  return impl ? std::unique_ptr<TextFace>(new TextFace(std::move(impl))) : nullptr;
}

bool TextFace::SetSize(int pixels, bool embolden) {
  // On failure the earlier ascent, descent and embolden setting stay in force.
  if (pixels <= 0 || FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixels)) != 0) return false;
  impl_->embolden = embolden;
  const FT_Size_Metrics& m = impl_->face->size->metrics;
  // Metrics are in 64ths of a pixel and round up, so that no part of the line is cut: 1140 gives
  // 1203 >> 6 = 18. The descender is negative below the baseline, hence the sign change in the
  // next step.
  ascent_ = static_cast<int>((m.ascender + 63) >> 6);
  descent_ = static_cast<int>((-m.descender + 63) >> 6);
  return true;
}

// Walks a pen along the baseline, rendering each character to its own coverage bitmap and growing
// the inked box around them. SetSize comes first, as it supplies the ascent and the scale.
TextLine TextFace::Lay(const std::string& utf8, int x, int y) const {
  TextLine line;
  FT_Face face = impl_->face;
  if (face->size == nullptr) return line;
  const int baseline = y + ascent_;
  FT_Pos pen = static_cast<FT_Pos>(x) * 64;  // 26.6 fixed point, as FreeType measures
  for (const char32_t c : DecodeUtf8(utf8)) {
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) continue;
    // Must come before rendering, as it thickens the outline itself. It also widens the advance
    // that moves the pen below.
    if (impl_->embolden) FT_GlyphSlot_Embolden(slot);
    // The pen's fraction of a pixel moves the outline, so that spacing stays even.
    FT_Outline_Translate(&slot->outline, pen & 63, 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
      const FT_Bitmap& bitmap = slot->bitmap;
      TextLine::Glyph g;
      // The whole pixels of the pen; its fraction is already in the outline. A pen of 650 is pixel
      // 10 with 10/64 left over.
      g.x = static_cast<int>(pen >> 6) + slot->bitmap_left;
      // FreeType counts bitmap_top upward from the baseline, while rows here run downward.
      g.y = baseline - slot->bitmap_top;
      g.w = static_cast<int>(bitmap.width);
      g.h = static_cast<int>(bitmap.rows);
      g.coverage.resize(static_cast<std::size_t>(g.w) * g.h);
      // Copied row by row because FreeType's pitch may exceed the width, while Draw expects rows
      // packed at g.w.
      for (int row = 0; row < g.h; ++row)
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, g.w,
                    g.coverage.begin() + static_cast<std::ptrdiff_t>(row) * g.w);
      // The first inked glyph sets the box outright; merging it with the initial zeros would
      // stretch the box to the picture's origin.
      if (line.right <= line.left) {
        line.left = g.x, line.top = g.y, line.right = g.x + g.w, line.bottom = g.y + g.h;
      } else {
        line.left = std::min(line.left, g.x), line.top = std::min(line.top, g.y);
        line.right = std::max(line.right, g.x + g.w), line.bottom = std::max(line.bottom, g.y + g.h);
      }
      line.glyphs.push_back(std::move(g));
    }
    // Outside the ink test, so that a space, which renders nothing, still moves the pen.
    pen += slot->advance.x;
  }
  return line;
}

}  // namespace platform
