// A recording OpenGL for trace tests: defines the GL and GLU entry points the scenes
// call, keeps each call with its exact arguments, models the matrix stacks, and
// reports through glGetError the misuses real GL would (calls inside glBegin/glEnd,
// a glBegin left open, stack overflow and underflow, enums and sizes it rejects).
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gltrace {

// One recorded call. args holds every numeric argument exactly (floats widened to
// double, enums and integers as their values), then the values behind a pointer
// argument (glLightfv, glMaterialfv, glLightModelfv). data holds pixel bytes
// (glTexImage2D with GL_RGBA / GL_UNSIGNED_BYTE).
struct Call {
  std::string name;
  std::vector<double> args;
  std::vector<std::uint8_t> data;
};

const std::vector<Call>& Calls();
// Forgets every call and puts the GL state back as a fresh context has it: identity
// matrices, modelview mode, no pending error, outside glBegin/glEnd.
void Reset();
// Adds a call made outside GL, such as a fake SwapBuffers, so it shows in the order.
void Record(std::string name, std::vector<double> args);
// The first max_calls calls, one a line, for failure messages.
std::string Dump(std::size_t max_calls = 200);

// The matrix stacks as the calls so far have left them. Column-major, as GL keeps
// them. mode is GL_MODELVIEW, GL_PROJECTION or GL_TEXTURE.
std::array<double, 16> CurrentMatrix(GLenum mode);
GLenum CurrentMatrixMode();
// 1 when nothing is pushed.
int StackDepth(GLenum mode);

// Calls of one name, in order; a convenience for tests that look at one kind.
std::vector<Call> CallsNamed(const std::string& name);

}  // namespace gltrace
