// The texture picture kestova4 carries: moon.bmp's bytes, a BMP file image, embedded
// at build time.
#pragma once

#include <cstddef>

extern const unsigned char MOON_BMP[];
extern const std::size_t MOON_BMP_SIZE;
