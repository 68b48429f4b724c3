// Turns a program's PNG icons into what the programs carry, at build time, so that
// no program decodes a PNG as it starts:
//   icon_pixels table OUTPUT.cpp PROGRAM PNG...   its pixels as C++ arrays (Linux)
//   icon_pixels ico OUTPUT.ico PNG256 PNG64 PNG48 a Windows icon file
// The icon file holds the 256-pixel picture as a PNG with alpha, the form every
// Windows since Vista reads (the system decodes it only where it shows icons that
// large), and 64, 48, 32 and 16 pixels as 32-bit bitmaps, the last two the 64-pixel
// picture scaled down.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;  // rows top-down
};

bool Load(const char* path, Picture& picture) {
  int channels = 0;
  stbi_uc* pixels = stbi_load(path, &picture.w, &picture.h, &channels, 4);
  if (!pixels) {
    std::fprintf(stderr, "icon_pixels: cannot read %s: %s\n", path, stbi_failure_reason());
    return false;
  }
  picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(picture.w) * picture.h * 4);
  stbi_image_free(pixels);
  return true;
}

// Each pixel of the result the mean of a factor x factor square, weighted by alpha
// so that transparent pixels lend no colour.
Picture Shrink(const Picture& from, int factor) {
  Picture to;
  to.w = from.w / factor;
  to.h = from.h / factor;
  to.rgba.resize(static_cast<std::size_t>(to.w) * to.h * 4);
  for (int y = 0; y < to.h; ++y)
    for (int x = 0; x < to.w; ++x) {
      unsigned sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const int row = y * factor + dy, column = x * factor + dx;
          const std::uint8_t* p = &from.rgba[(static_cast<std::size_t>(row) * from.w + column) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
          sum[3] += p[3];
        }
      std::uint8_t* q = &to.rgba[(y * static_cast<std::size_t>(to.w) + x) * 4];
      for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>(sum[3] ? (sum[c] + sum[3] / 2) / sum[3] : 0);
      q[3] = static_cast<std::uint8_t>((sum[3] + factor * factor / 2) / (factor * factor));
    }
  return to;
}

int Table(const char* output, const char* program, int count, char** pngs) {
  std::string arrays, rows;
  for (int i = 0; i < count; ++i) {
    Picture picture;
    if (!Load(pngs[i], picture)) return 1;
    arrays += "// " + std::string(pngs[i]) + "\nconst std::uint32_t ICON_" + std::to_string(i) + "[] = {";
    for (std::size_t p = 0; p < picture.rgba.size(); p += 4) {
      const std::uint8_t* c = &picture.rgba[p];
      char word[16];
      std::snprintf(word, sizeof word, "%s0x%02x%02x%02x%02x,", p % 32 == 0 ? "\n  " : " ", c[3], c[0], c[1],
                    c[2]);
      arrays += word;
    }
    arrays += "\n};\n";
    rows += "    {" + std::to_string(picture.w) + ", " + std::to_string(picture.h) + ", ICON_" +
            std::to_string(i) + "},\n";
  }
  std::ofstream out(output);
  out << "// Generated from " << program << "'s PNG icons at build time; do not edit.\n"
      << "#include \"platform/x11/program_icons.h\"\n\n#include <cstdint>\n\nnamespace {\n"
      << arrays << "\nconst platform::ProgramIcon ICONS[] = {\n"
      << rows << "};\nconst bool USED = platform::UseProgramIcons(\"" << program << "\", ICONS, " << count
      << ");\n\n"
      << "}  // namespace\n";
  return out.good() ? 0 : 1;
}

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// An icon's image as a 32-bit bitmap: its header (twice the height, for the mask),
// blue-green-red-alpha rows bottom-up, then the all-clear 1-bit mask.
std::string Bitmap(const Picture& picture) {
  std::string out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(picture.w));
  Put32(out, static_cast<std::uint32_t>(picture.h * 2));
  Put16(out, 1);
  Put16(out, 32);
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  for (int y = picture.h - 1; y >= 0; --y)
    for (int x = 0; x < picture.w; ++x) {
      const std::uint8_t* c = &picture.rgba[(y * static_cast<std::size_t>(picture.w) + x) * 4];
      out += static_cast<char>(c[2]);
      out += static_cast<char>(c[1]);
      out += static_cast<char>(c[0]);
      out += static_cast<char>(c[3]);
    }
  const std::size_t mask_row = (static_cast<std::size_t>(picture.w) + 31) / 32 * 4;
  out.append(mask_row * static_cast<std::size_t>(picture.h), '\0');
  return out;
}

int Icon(const char* output, const char* png256, const char* png64, const char* png48) {
  Picture large, p64, p48;
  if (!Load(png256, large) || !Load(png64, p64) || !Load(png48, p48)) return 1;
  // A PNG with alpha goes in as it is; any other kind is written again with alpha.
  std::ifstream file(png256, std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  constexpr std::size_t COLOUR_TYPE = 25;  // in the header chunk, which comes first
  constexpr char RGBA = 6;
  if (png.size() <= COLOUR_TYPE || png[COLOUR_TYPE] != RGBA) {
    png.clear();
    auto append = [](void* to, void* data, int size) {
      static_cast<std::string*>(to)->append(static_cast<char*>(data), size);
    };
    stbi_write_png_to_func(append, &png, large.w, large.h, 4, large.rgba.data(), large.w * 4);
  }
  struct Entry {
    int size;
    std::string data;
  };
  const Entry entries[] = {{256, png},
                           {64, Bitmap(p64)},
                           {48, Bitmap(p48)},
                           {32, Bitmap(Shrink(p64, 2))},
                           {16, Bitmap(Shrink(p64, 4))}};
  constexpr unsigned COUNT = sizeof entries / sizeof entries[0];
  std::string out;
  Put16(out, 0);
  Put16(out, 1);  // an icon
  Put16(out, COUNT);
  std::uint32_t at = 6 + 16 * COUNT;
  for (const Entry& e : entries) {
    out += static_cast<char>(e.size & 0xFF);  // 256 is written as 0
    out += static_cast<char>(e.size & 0xFF);
    Put16(out, 0);  // no palette
    Put16(out, 1);  // planes
    Put16(out, 32);
    Put32(out, static_cast<std::uint32_t>(e.data.size()));
    Put32(out, at);
    at += static_cast<std::uint32_t>(e.data.size());
  }
  for (const Entry& e : entries) out += e.data;
  std::ofstream written(output, std::ios::binary);
  written << out;
  return written.good() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "table" && argc >= 4) return Table(argv[2], argv[3], argc - 4, argv + 4);
  if (mode == "ico" && argc == 6) return Icon(argv[2], argv[3], argv[4], argv[5]);
  std::fprintf(stderr, "usage: icon_pixels table OUTPUT.cpp PROGRAM PNG... | ico OUTPUT.ico PNG256 PNG64 PNG48\n");
  return 2;
}
