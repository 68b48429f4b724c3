// The program's icon on each of its windows (title bar, task bar, Alt-Tab), in every
// size the package installs, decoded from the PNG files compiled in and written as
// the window's _NET_WM_ICON.
#include <sys/mman.h>

#include <cstddef>
#include <cstring>
#include <vector>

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

// The property is built whole and sent in as few requests as the server takes: sent
// a row at a time, the server copied the growing property again for each row and
// answered each with an event, some 20 ms of a start spent before the first frame.
void SetProgramIcons(unsigned long xid, const char* program) {
  Display* const display = fl_display;
  const ::Window window = xid;
  struct Decoded {
    stbi_uc* rgba = nullptr;
    int w = 0, h = 0;
  };
  std::vector<Decoded> icons;  // a few small entries; the pixels are mapped apart
  std::size_t items = 0;
  for (std::size_t i = 0; i < PROGRAM_ICON_COUNT; ++i) {
    const ProgramIcon& icon = PROGRAM_ICONS[i];
    if (std::strcmp(icon.program, program) != 0) continue;
    Decoded d;
    int channels = 0;
    d.rgba = stbi_load_from_memory(icon.png, static_cast<int>(icon.size), &d.w, &d.h, &channels, 4);
    if (!d.rgba) continue;           // a broken icon costs the icon, never the start
    if (d.w > 1024 || d.h > 1024) {  // larger than any window manager shows
      stbi_image_free(d.rgba);
      continue;
    }
    items += 2 + static_cast<std::size_t>(d.w) * static_cast<std::size_t>(d.h);
    icons.push_back(d);
  }
  // Format 32 items are longs in Xlib's hands: each icon's size, then one 0xAARRGGBB
  // a pixel, rows top-down, the icons one after another. Mapped like stb_image's.
  long* property = icons.empty() ? nullptr : static_cast<long*>(MapBlock(items * sizeof(long)));
  std::size_t filled = 0;
  for (const Decoded& d : icons) {
    if (property) {
      property[filled++] = d.w;
      property[filled++] = d.h;
      const stbi_uc* p = d.rgba;
      for (long n = static_cast<long>(d.w) * d.h; n > 0; --n, p += 4) {
        property[filled++] = (long{p[3]} << 24) | (long{p[0]} << 16) | (long{p[1]} << 8) | long{p[2]};
      }
    }
    stbi_image_free(d.rgba);
  }
  if (!property) return;
  // A request holds at most the server's limit in 4-byte units, less its own header.
  long limit = XExtendedMaxRequestSize(display);
  if (limit <= 0) limit = XMaxRequestSize(display);
  const std::size_t chunk = static_cast<std::size_t>(limit > 1024 ? limit - 64 : 960);
  const Atom net_wm_icon = XInternAtom(display, "_NET_WM_ICON", False);
  int mode = PropModeReplace;
  for (std::size_t sent = 0; sent < items; sent += chunk) {
    const std::size_t n = items - sent < chunk ? items - sent : chunk;
    XChangeProperty(display, window, net_wm_icon, XA_CARDINAL, 32, mode,
                    reinterpret_cast<const unsigned char*>(property + sent), static_cast<int>(n));
    mode = PropModeAppend;
  }
  UnmapBlock(property);
}

}  // namespace platform
