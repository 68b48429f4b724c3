// Writes the texture picture of kestova4: a warm-grey full moon on magenta, as a
// 128 x 128, 24-bit, bottom-up BMP file. Run it to regenerate samples/texture/moon.bmp.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 128;
constexpr double kCentre = 64.0;
constexpr double kRadius = 58.5;      // 117 pixels across
constexpr int kRowBytes = kSize * 3;  // already a whole number of 32-bit words
constexpr int kFileBytes = 14 + 40 + kRowBytes * kSize;

struct Rgb {
  std::uint8_t r, g, b;
};

// Integer hash noise, so the picture is the same on every machine.
double Hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFF) / 65535.0;
}

double Smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise on a lattice of the given cell size.
double Noise(double x, double y, double cell, int seed) {
  const double fx = x / cell, fy = y / cell;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const double tx = Smooth(fx - ix), ty = Smooth(fy - iy);
  const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  const double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// A dark plain: an ellipse with a soft, noisy shore. Coordinates top-down, in pixels.
struct Mare {
  double x, y, rx, ry, depth;
};
constexpr Mare kMaria[] = {
    {44, 40, 17, 14, 0.30},  // upper left
    {72, 38, 10, 9, 0.26},   // upper middle
    {84, 54, 13, 11, 0.27},  // right of centre
    {103, 50, 6, 7, 0.30},   // small, near the right limb
    {30, 64, 14, 22, 0.24},  // broad western plain
    {56, 80, 11, 8, 0.20},   // lower middle
    {78, 72, 8, 6, 0.18},
};

// A crater: a bright rim around a slightly darker floor.
struct Crater {
  double x, y, r;
};
constexpr Crater kCraters[] = {
    {62, 104, 4.5},  // bright young crater near the south, with rays
    {48, 60, 3.0},  {92, 86, 3.5}, {35, 88, 3.0},  {70, 58, 2.5}, {100, 70, 2.5},
    {52, 22, 2.5},  {82, 98, 3.0}, {40, 104, 2.5}, {20, 48, 2.0}, {66, 88, 2.0},
};

Rgb MoonPixel(double x, double y, double d) {
  double light = 0.80 + 0.10 * Noise(x, y, 9, 1) + 0.05 * Noise(x, y, 3, 2);
  for (const Mare& m : kMaria) {
    const double u = (x - m.x) / m.rx, v = (y - m.y) / m.ry;
    const double reach = std::sqrt(u * u + v * v) + 0.35 * (Noise(x, y, 5, 3) - 0.5);
    if (reach < 1) light -= m.depth * Smooth(std::fmin(1.0, (1 - reach) * 2.5));
  }
  for (const Crater& c : kCraters) {
    const double r = std::hypot(x - c.x, y - c.y) / c.r;
    if (r < 0.8) light -= 0.08 * (1 - r);
    else if (r < 1.3) light += 0.10 * (1 - std::fabs(r - 1.05) * 4);
  }
  // Rays of the southern crater fade out across the disc.
  const Crater& young = kCraters[0];
  const double ray_distance = std::hypot(x - young.x, y - young.y);
  if (ray_distance > young.r && ray_distance < 45) {
    // Uneven rays: noise around the crater, sharpened, fading with distance.
    const double angle = std::atan2(y - young.y, x - young.x);
    const double ray = std::pow(Noise(angle * 9 + 20, 3, 1, 7), 5);
    light += 0.22 * ray * (1 - ray_distance / 45);
  }
  // A full moon darkens only a little towards its edge.
  light *= 0.90 + 0.10 * std::sqrt(std::fmax(0.0, 1 - (d / kRadius) * (d / kRadius)));
  light = std::fmin(1.0, std::fmax(0.30, light));
  // Warm grey: red a little above blue. Green never reaches 0, so no moon pixel can be
  // the key colour.
  auto channel = [light](double full) { return static_cast<std::uint8_t>(std::lround(light * full)); };
  return Rgb{channel(236), channel(230), channel(218)};
}

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = v & 0xFF;
  out[at + 1] = (v >> 8) & 0xFF;
}
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_moon OUTPUT.bmp\n");
    return 2;
  }
  std::vector<std::uint8_t> file(kFileBytes, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, kFileBytes);
  Put32(file, 10, 54);  // pixels start right after the two headers
  Put32(file, 14, 40);
  Put32(file, 18, kSize);
  Put32(file, 22, kSize);  // positive height: rows bottom-up
  Put16(file, 26, 1);
  Put16(file, 28, 24);
  Put32(file, 30, 0);  // no compression
  Put32(file, 34, kRowBytes * kSize);
  Put32(file, 38, 3780);  // 96 dots per inch
  Put32(file, 42, 3780);

  int key_pixels = 0;
  for (int row = 0; row < kSize; ++row) {
    const int y = kSize - 1 - row;  // the file's first row is the picture's bottom row
    for (int x = 0; x < kSize; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double d = std::hypot(px - kCentre, py - kCentre);
      Rgb c{255, 0, 255};
      if (d <= kRadius) c = MoonPixel(px, py, d);
      else ++key_pixels;
      const std::size_t at = 54 + static_cast<std::size_t>(row) * kRowBytes + static_cast<std::size_t>(x) * 3;
      file[at] = c.b;
      file[at + 1] = c.g;
      file[at + 2] = c.r;
    }
  }

  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "make_moon: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("%s: %d bytes, %d key-colour pixels\n", argv[1], kFileBytes, key_pixels);
  return 0;
}
