// The fixed-function arithmetic the guides work through, written from the OpenGL
// manual pages apart from the programs: glRotate's matrix, the tumble's three turns,
// and small vector helpers. The guides' maths tests compare what it gives with Mesa.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace formulas {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;  // rows

inline double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 Add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 Normalised(const Vec3& a) {
  const double length = std::sqrt(Dot(a, a));
  return {a[0] / length, a[1] / length, a[2] / length};
}

inline Mat3 Multiply(const Mat3& a, const Mat3& b) {
  Mat3 m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
  return m;
}
inline Vec3 Apply(const Mat3& m, const Vec3& v) { return {Dot(m[0], v), Dot(m[1], v), Dot(m[2], v)}; }

// glRotate: degrees about the axis (x, y, z), which GL normalises.
inline Mat3 Rotation(double degrees, double x, double y, double z) {
  const Vec3 u = Normalised({x, y, z});
  const double radians = degrees * 3.14159265358979323846 / 180;
  const double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
  return {{{u[0] * u[0] * t + c, u[0] * u[1] * t - u[2] * s, u[0] * u[2] * t + u[1] * s},
           {u[1] * u[0] * t + u[2] * s, u[1] * u[1] * t + c, u[1] * u[2] * t - u[0] * s},
           {u[0] * u[2] * t - u[1] * s, u[1] * u[2] * t + u[0] * s, u[2] * u[2] * t + c}}};
}

// The tumble of kestova3 and kestova4 at frame n: n degrees about (0.5, 0.5, 0.5),
// sin(n / 100) x 180 about (0.5, 1, -0.5), cos(n / 100 + 1) x 180 about
// (-0.5, 0.15, 0.2), each angle rounded to single precision as glRotatef takes it.
inline Mat3 Tumble(std::int32_t n) {
  const double t = n / 100.0;
  const float first = static_cast<float>(n), second = static_cast<float>(std::sin(t) * 180),
              third = static_cast<float>(std::cos(t + 1) * 180);
  return Multiply(Multiply(Rotation(first, 0.5, 0.5, 0.5), Rotation(second, 0.5, 1, -0.5)),
                  Rotation(third, -0.5, 0.15f, 0.2f));
}

}  // namespace formulas
