// The texture of kestova4: a picture with three labels printed on it, captured as
// 32-bit pixels, with the key colour made transparent, and the GL state that
// textured, blended, culled drawing needs. The scene that draws with it is
// texture_scene.cpp.
#pragma once

#include "platform/gdi.h"
#include "platform/toolkit.h"

#include <cstdint>
#include <memory>
#include <vector>

// Magenta: as a GDI colour and as a captured pixel word the same, being symmetric.
constexpr COLORREF KEY_COLOR = 0xFF00FF;
constexpr DWORD KEY_TEXEL = 0x00FF00FF;  // the key colour with alpha 0

struct TextureState {
  std::unique_ptr<platform::PictureHolder> Picture2;
  std::int32_t TextureWidth = 0;
  std::int32_t TextureHeight = 0;
  // Row 0 is the picture's bottom row; x runs fastest. Stored low byte first, a
  // texel is the picture's blue, green, red and an alpha of 0 or 255.
  std::vector<DWORD> TexturePixels;
};

// A captured pixel word becomes a texel: exactly the key colour in its low 24 bits
// gives the transparent key texel, anything else the same colour, opaque.
constexpr DWORD TexelFor(DWORD pixel) {
  return (pixel & 0x00FFFFFFu) == KEY_TEXEL ? KEY_TEXEL : (pixel | 0xFF000000u);
}

// Prints the three labels onto the picture holder's persistent image.
void PrintLabels(platform::PictureHolder& picture);
// Captures width x height pixels of a device context through a 32-bit section,
// turns them into texels and uploads them as the current texture.
void LoadTexture(HDC source, float width, float height, TextureState& state);
// PrintLabels, LoadTexture from Picture2, then filters, texturing, blending and culling.
void InitTexture(TextureState& state);
