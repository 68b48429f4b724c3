// The program's icon on each of its windows (title bar, task bar, Alt-Tab), in every
// size the package installs, decoded from the PNG files compiled in and written as
// the window's _NET_WM_ICON.
#include <sys/mman.h>

#include <cstddef>
#include <cstring>

namespace {

// stb_image's working memory comes straight from the kernel, not from malloc. Large
// heap blocks made at start-up shifted the sanitizers' heap under the GL driver's
// thread-local storage in a way that made LeakSanitizer's scan of it crash at exit
// (about one sanitized run in six); blocks mapped apart leave the heap alone.
constexpr std::size_t HEADER = 16;  // the block's size, kept in front of it

void* MapBlock(std::size_t size) {
  void* block = mmap(nullptr, size + HEADER, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  *static_cast<std::size_t*>(block) = size;
  return static_cast<unsigned char*>(block) + HEADER;
}
void UnmapBlock(void* data) {
  if (!data) return;
  unsigned char* block = static_cast<unsigned char*>(data) - HEADER;
  munmap(block, *reinterpret_cast<std::size_t*>(block) + HEADER);
}
void* RemapBlock(void* data, std::size_t size) {
  void* moved = MapBlock(size);
  if (moved && data) {
    const std::size_t old = *reinterpret_cast<std::size_t*>(static_cast<unsigned char*>(data) - HEADER);
    std::memcpy(moved, data, old < size ? old : size);
  }
  if (moved) UnmapBlock(data);
  return moved;
}

}  // namespace

#define STBI_MALLOC(size) MapBlock(size)
#define STBI_REALLOC(data, size) RemapBlock(data, size)
#define STBI_FREE(data) UnmapBlock(data)
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "platform/x11/fltk_internal.h"
#include "platform/x11/program_icons.h"

#include <FL/x.H>
#include <X11/Xatom.h>

namespace platform {

void SetProgramIcons(unsigned long xid, const char* program) {
  Display* const display = fl_display;
  const ::Window window = xid;
  const Atom net_wm_icon = XInternAtom(display, "_NET_WM_ICON", False);
  int mode = PropModeReplace;
  for (std::size_t i = 0; i < PROGRAM_ICON_COUNT; ++i) {
    const ProgramIcon& icon = PROGRAM_ICONS[i];
    if (std::strcmp(icon.program, program) != 0) continue;
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(icon.png, static_cast<int>(icon.size), &w, &h, &channels, 4);
    if (!rgba) continue;  // a broken icon costs the icon, never the start
    if (w > 1024) {
      stbi_image_free(rgba);
      continue;
    }
    // Format 32 items are longs in Xlib's hands: the size, then one 0xAARRGGBB a
    // pixel, rows top-down, written a row at a time after the ones before.
    long size[2] = {w, h};
    XChangeProperty(display, window, net_wm_icon, XA_CARDINAL, 32, mode,
                    reinterpret_cast<const unsigned char*>(size), 2);
    mode = PropModeAppend;
    long row[1024];
    for (int y = 0; y < h; ++y) {
      const stbi_uc* p = rgba + static_cast<std::size_t>(y) * w * 4;
      for (int x = 0; x < w; ++x, p += 4) {
        row[x] = (long{p[3]} << 24) | (long{p[0]} << 16) | (long{p[1]} << 8) | long{p[2]};
      }
      XChangeProperty(display, window, net_wm_icon, XA_CARDINAL, 32, PropModeAppend,
                      reinterpret_cast<const unsigned char*>(row), w);
    }
    stbi_image_free(rgba);
  }
}

}  // namespace platform
