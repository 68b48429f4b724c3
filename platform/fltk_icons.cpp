// The program's icon on each of its windows (title bar, task bar, Alt-Tab), in every
// size the package installs, decoded from the PNG files compiled in. FLTK writes
// them as _NET_WM_ICON on each window it makes from then on, the message box too.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "platform/fltk_internal.h"
#include "platform/program_icons.h"

#include <FL/Fl_Image.H>
#include <FL/Fl_Window.H>

#include <cstring>
#include <memory>
#include <vector>

namespace platform {

void SetProgramIcons(const char* program) {
  // FLTK keeps pointers to the pixels, so they live as long as the program, and
  // are never destroyed at its exit.
  static auto& pixels = *new std::vector<std::unique_ptr<unsigned char[]>>;
  static auto& images = *new std::vector<std::unique_ptr<Fl_RGB_Image>>;
  std::vector<const Fl_RGB_Image*> icons;
  for (std::size_t i = 0; i < PROGRAM_ICON_COUNT; ++i) {
    const ProgramIcon& icon = PROGRAM_ICONS[i];
    if (std::strcmp(icon.program, program) != 0) continue;
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(icon.png, static_cast<int>(icon.size), &w, &h, &channels, 4);
    if (!rgba) continue;  // a broken icon costs the icon, never the start
    pixels.emplace_back(new unsigned char[static_cast<std::size_t>(w) * h * 4]);
    std::memcpy(pixels.back().get(), rgba, static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(rgba);
    images.push_back(std::make_unique<Fl_RGB_Image>(pixels.back().get(), w, h, 4));
    icons.push_back(images.back().get());
  }
  if (!icons.empty()) Fl_Window::default_icons(icons.data(), static_cast<int>(icons.size()));
}

}  // namespace platform
