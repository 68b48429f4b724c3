// The programs' icons, the PNG files the package installs, compiled in at build time
// (cmake/embed_icons.cmake): every size of every program.
#pragma once

#include <cstddef>

namespace platform {

struct ProgramIcon {
  const char* program;  // "kestova3"
  const unsigned char* png;
  std::size_t size;
};
extern const ProgramIcon PROGRAM_ICONS[];
extern const std::size_t PROGRAM_ICON_COUNT;

}  // namespace platform
