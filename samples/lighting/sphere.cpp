// Sphere tessellation: bands equal in height, not in latitude, one quad strip each.
#include "samples/lighting/sphere.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Slightly less than 2 pi on purpose: with it the closing column, rounded to
// single precision, lands on the float nearest 2 pi, just beside the first column.
constexpr double TWO_PI_APPROX = 6.283185307;

void EmitVertex(float angle, float y) {
  const double r = std::sqrt(1.0 - static_cast<double>(y) * static_cast<double>(y));
  const float x = static_cast<float>(std::cos(static_cast<double>(angle)) * r);
  const float z = static_cast<float>(std::sin(static_cast<double>(angle)) * r);
  // On a unit sphere about the origin the outward normal is the point itself.
  glNormal3f(x, y, z);
  glVertex3f(x, y, z);
}

}  // namespace

void DrawSphere(std::int32_t div1, std::int32_t div2) {
  // With no segments the column angle would be 0 / 0; there is no sphere to draw,
  // so nothing at all is emitted.
  if (div1 == 0) return;
  for (std::int32_t i = 0; i < div2; ++i) {
    const float upper = static_cast<float>((i + 1.0) / div2 * 2.0 - 1.0);
    const float lower = static_cast<float>(static_cast<double>(i) / div2 * 2.0 - 1.0);
    glBegin(GL_QUAD_STRIP);
    // 64-bit column index: j runs up to and including div1, which may be INT32_MAX.
    for (std::int64_t j = 0; j <= div1; ++j) {
      const float angle = static_cast<float>(static_cast<double>(j) * TWO_PI_APPROX / div1);
      EmitVertex(angle, upper);
      EmitVertex(angle, lower);
    }
    glEnd();
  }
}
