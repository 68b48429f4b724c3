// The check every pixel and trace test makes after a program's set-up and after each
// frame it draws: GL holds no error. Works on Mesa and on the recording GL alike.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace glcheck {

inline const char* ErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "an unknown GL error";
  }
}

// Reads every pending error: a real GL may hold one flag of each kind, and a flag
// left unread would be blamed on the next check. The bound keeps a GL that never
// clears (one with no current context, say) from hanging the test.
inline ::testing::AssertionResult NoGlError() {
  std::string errors;
  for (int i = 0; i < 8; ++i) {
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    errors += errors.empty() ? "" : ", ";
    errors += ErrorName(error);
  }
  if (errors.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "glGetError() reports " << errors;
}

}  // namespace glcheck

// EXPECT_NO_GL_ERROR() << "after frame " << n;
#define EXPECT_NO_GL_ERROR() EXPECT_TRUE(::glcheck::NoGlError())
