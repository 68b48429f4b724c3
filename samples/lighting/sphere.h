// A unit sphere as quad strips, for the lighting scene.
#pragma once

#include <cstdint>

// Emits a unit sphere centred at the origin: div2 bands equally spaced along y from
// -1 to 1, each one GL_QUAD_STRIP of div1 + 1 columns around the y axis, every
// vertex preceded by its normal (the same three values). Call outside glBegin/glEnd.
void DrawSphere(std::int32_t div1, std::int32_t div2);
