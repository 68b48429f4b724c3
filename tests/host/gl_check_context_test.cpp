// With the GL check asked for, the context is a debug context where GLX offers one
// (Mesa does), so the driver explains its errors; without it, a plain one as before.
#include "samples/draw2d/draw2d_scene.h"
#include "tests/support/live_form.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr GLenum CONTEXT_FLAGS = 0x821E;
constexpr GLint CONTEXT_FLAG_DEBUG_BIT = 0x2;

GLint ContextFlags() {
  GLint flags = -1;
  glGetIntegerv(CONTEXT_FLAGS, &flags);
  return flags;
}

TEST(GlCheckContext, DebugOnlyWhenTheCheckIsAskedFor) {
  const struct {
    const char* value;  // KESTOVA_GL_CHECK, or null for unset
    bool debug;
  } cases[] = {{nullptr, false}, {"0", false}, {"1", true}};
  for (const auto& c : cases) {
    if (c.value) {
      setenv("KESTOVA_GL_CHECK", c.value, 1);
    } else {
      unsetenv("KESTOVA_GL_CHECK");
    }
    LiveForm live(Draw2DSample());
    const GLint flags = ContextFlags();
    ASSERT_GE(flags, 0) << "GL_CONTEXT_FLAGS unread";
    EXPECT_EQ((flags & CONTEXT_FLAG_DEBUG_BIT) != 0, c.debug)
        << "KESTOVA_GL_CHECK=" << (c.value ? c.value : "(unset)");
  }
}

}  // namespace
