// A program's icons as pixels, made from the PNG files the package installs when the
// program is built (packaging/icon_pixels.cpp): each program carries its own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct ProgramIcon {
  int width, height;
  const std::uint32_t* argb;  // 0xAARRGGBB a pixel, rows top-down
};

// Called, as the program starts, by the table compiled into it: the icons its
// windows show. A program that carries none keeps the desktop's own. Returns true.
bool UseProgramIcons(const char* program, const ProgramIcon* icons, std::size_t count);

}  // namespace platform
