// InitTexture: labels, capture, key colour, upload, and the state the scene draws with.
#include "samples/texture/texture.h"

#include "samples/texture/dsmod.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

namespace {

struct TextureLabel {
  COLORREF color;
  float x, y;  // top-left corner of the text, in pixels
  const char* text;
};
constexpr TextureLabel LABELS[] = {
    {RGB(255, 255, 255), 10, 20, "白・WHITE"},
    {RGB(0, 0, 0), 10, 50, "黒・BLACK"},
    {KEY_COLOR, 10, 80, "紫・透明"},  // printed in the key colour: see-through lettering
};

constexpr GLint FOUR_COMPONENTS = 4;
constexpr GLfloat LINEAR_FILTER = 9729.0f;  // GL_LINEAR, as glTexParameterf takes it

// Single precision to a 32-bit integer, nearest with ties to even.
std::int32_t RoundToInt(float value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

}  // namespace

void PrintLabels(platform::PictureHolder& picture) {
  for (const TextureLabel& label : LABELS) {
    picture.SetForeColor(label.color);
    picture.SetCurrentX(label.x);
    picture.SetCurrentY(label.y);
    picture.Print(label.text);
  }
}

void LoadTexture(HDC source, float width, float height, TextureState& state) {
  state.TextureWidth = RoundToInt(width);
  state.TextureHeight = RoundToInt(height);
  const std::int32_t w = state.TextureWidth, h = state.TextureHeight;

  DSMod::CreateDIBResult made = DSMod::CreateDIB(source, 32, w, h, DSMod::ColorTable{});
  // Only an empty or absurd picture fails here; it leaves the texture unloaded.
  if (made.Error != DSMod::DIBError::Ok) return;
  DSMod::DIBInfo& dib = made.Info;
  BitBlt(dib.hMemDC, 0, 0, w, h, source, 0, 0, SRCCOPY);
  DSMod::CopyDIBBits(dib);

  state.TexturePixels.assign(static_cast<std::size_t>(w) * h, 0);
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const BYTE* p =
          dib.Bytes.data() + static_cast<std::size_t>(y) * dib.BytesPerRow + static_cast<std::size_t>(x) * 4;
      const DWORD pixel = DWORD{p[0]} | DWORD{p[1]} << 8 | DWORD{p[2]} << 16 | DWORD{p[3]} << 24;
      state.TexturePixels[static_cast<std::size_t>(y) * w + x] = TexelFor(pixel);
    }
  }
  // The words go to GL as they lie in memory, low byte first: blue, green, red, alpha
  // of the picture, which GL reads as red, green, blue, alpha.
  glTexImage2D(GL_TEXTURE_2D, 0, FOUR_COMPONENTS, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, state.TexturePixels.data());
  DSMod::FreeDIB(dib);
}

void InitTexture(TextureState& state) {
  platform::PictureHolder& picture = *state.Picture2;
  PrintLabels(picture);
  LoadTexture(picture.hDC(), picture.ScaleWidth(), picture.ScaleHeight(), state);
  glEnable(GL_TEXTURE_2D);
  // The minifying filter's default samples mipmaps, and none are made: without this
  // the texture would be incomplete and draw nothing.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, LINEAR_FILTER);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, LINEAR_FILTER);
  // source x alpha + destination x (1 - alpha): a key texel's alpha 0 leaves what is there.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Which side is culled, the scene chooses for each of its two passes.
  glEnable(GL_CULL_FACE);
}
