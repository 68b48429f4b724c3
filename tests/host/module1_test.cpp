// InitOpenGL and EndOpenGL against scripted pixel-format and context calls.
#include "host/module1.h"
#include "tests/support/fake_wgl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// One scripted start and what must be true after it. `context_kept` is separate from `result`
// because a start can fail after wglCreateContext has succeeded: the handle then stays in
// `Module1::hRC` for EndOpenGL to delete.
struct InitCase {
  const char* name;
  fakewgl::Script script;
  bool result;
  Calls calls;
  bool context_kept;
  const char* failure;  // InitFailure() after it: the failing step's own reason
};

// The order of the rows matters: the last one has to follow a failing row, or it could not show
// that a success clears the earlier reason.
TEST(InitOpenGL, StopsAtTheFirstFailingStep) {
  const Calls all = {"ChoosePixelFormat", "SetPixelFormat", "wglCreateContext", "wglMakeCurrent",
                     "glGetString(GL_VERSION)"};
  // The script's values are positional: the chosen format index (0 for none), SetPixelFormat's
  // result, whether creation fails, wglMakeCurrent's result and the version string. So {3, 0,
  // false, 1} gets format 3, fails to set it, and must log just two calls.
  const InitCase cases[] = {
      {"success", {}, true, all, true, nullptr},
      {"no pixel format offered", {0, 1, false, 1}, false, {"ChoosePixelFormat"}, false, "fake: no format chosen"},
      {"format cannot be set",
       {3, 0, false, 1},
       false,
       {"ChoosePixelFormat", "SetPixelFormat"},
       false,
       "fake: format not set"},
      {"no context",
       {3, 1, true, 1},
       false,
       {"ChoosePixelFormat", "SetPixelFormat", "wglCreateContext"},
       false,
       "fake: no context made"},
      {"context cannot be made current",
       {3, 1, false, 0},
       false,
       {"ChoosePixelFormat", "SetPixelFormat", "wglCreateContext", "wglMakeCurrent"},
       true,
       "fake: not made current"},
      // Current, yet it cannot render: a broken indirect renderer reports no version.
      {"context reports no version",
       {3, 1, false, 1, nullptr},
       false,
       all,
       true,
       "the context reports no OpenGL version"},
      {"context reports an empty version",
       {3, 1, false, 1, ""},
       false,
       all,
       true,
       "the context reports no OpenGL version"},
      {"a success after a failure leaves no reason", {}, true, all, true, nullptr},
  };
  for (const InitCase& c : cases) {
    SCOPED_TRACE(c.name);
    fakewgl::Reset();
    fakewgl::script() = c.script;
    // `hRC` outlives a row, and a start that fails early never assigns it; a handle left from the
    // row before would pass for a kept context.
    Module1::hRC = nullptr;
    EXPECT_EQ(Module1::InitOpenGL(nullptr), c.result);
    // Compared before EndOpenGL, which logs calls of its own.
    EXPECT_EQ(fakewgl::log().calls, c.calls);
    EXPECT_EQ(Module1::hRC != nullptr, c.context_kept);
    if (c.failure) {
      ASSERT_NE(Module1::InitFailure(), nullptr);
      EXPECT_STREQ(Module1::InitFailure(), c.failure);
    } else {
      EXPECT_EQ(Module1::InitFailure(), nullptr);
    }
    Module1::EndOpenGL();
  }
}

TEST(InitOpenGL, RequestsADoubleBufferedRgbaFormatWithADepthBuffer) {
  fakewgl::Reset();
  // A distinctive index, so that finding 7 in `set_format` shows it was passed on.
  fakewgl::script().choose_result = 7;
  ASSERT_TRUE(Module1::InitOpenGL(nullptr));
  const auto& log = fakewgl::log();
  // Fatal on a mismatch, since both entries are indexed below.
  ASSERT_EQ(log.requests.size(), 2u);
  PIXELFORMATDESCRIPTOR expected{};
  expected.nSize = 40;
  expected.nVersion = 1;
  expected.dwFlags = 0x25;
  expected.iPixelType = 0;
  expected.cColorBits = 32;
  expected.cDepthBits = 16;
  expected.iLayerType = 0;
  for (const PIXELFORMATDESCRIPTOR& request : log.requests) {
    EXPECT_EQ(std::memcmp(&request, &expected, sizeof expected), 0) << "every other field is zero";
  }
  // The chosen index and the very same request go to SetPixelFormat.
  EXPECT_EQ(log.set_format, 7);
  // Equal addresses mean one object, not two equal copies.
  EXPECT_EQ(log.request_addresses[0], log.request_addresses[1]);
  Module1::EndOpenGL();
}

TEST(EndOpenGL, ReleasesTheCurrentContextBeforeDeletingIt) {
  fakewgl::Reset();
  ASSERT_TRUE(Module1::InitOpenGL(nullptr));
  // Noted first, so the comparison does not depend on what EndOpenGL leaves in `hRC`.
  const HGLRC made = Module1::hRC;
  // Drops the start-up calls, leaving only EndOpenGL's own.
  fakewgl::log().calls.clear();
  Module1::EndOpenGL();
  EXPECT_EQ(fakewgl::log().calls, (Calls{"wglMakeCurrent(null)", "wglDeleteContext"}));
  EXPECT_EQ(fakewgl::log().deleted, made);

  // After a start that made no context there is nothing to delete.
  fakewgl::Reset();
  fakewgl::script().create_fails = true;
  Module1::hRC = nullptr;
  EXPECT_FALSE(Module1::InitOpenGL(nullptr));
  fakewgl::log().calls.clear();
  Module1::EndOpenGL();
  // The release is still made without a context; only the delete depends on `hRC`.
  EXPECT_EQ(fakewgl::log().calls, Calls{"wglMakeCurrent(null)"});
}

}  // namespace
