// The check every pixel and trace test makes after a program's set-up and after each
// frame it draws: GL holds no error. Works on Mesa and on the recording GL alike.
#pragma once

#include "host/gl_error_name.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace glcheck {

// Reads every pending error: a real GL may hold one flag of each kind, and a flag
// left unread would be blamed on the next check. The bound keeps a GL that never
// clears (one with no current context, say) from hanging the test.
inline ::testing::AssertionResult NoGlError() {
  std::string errors;
  for (int i = 0; i < 8; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    errors += errors.empty() ? "" : ", ";
    const char* name = GlErrorName(error);
    errors += name != nullptr ? name : "an unknown GL error";
  }
  if (errors.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "glGetError() reports " << errors;
}

}  // namespace glcheck

// EXPECT_NO_GL_ERROR() << "after frame " << n;
#define EXPECT_NO_GL_ERROR() EXPECT_TRUE(::glcheck::NoGlError())
