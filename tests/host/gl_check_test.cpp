// The GL check in the host, against the recording GL, which reports misuse through
// glGetError as a real one does: what it prints, when, and that off it reads nothing.
#include "host/form1.h"
#include "tests/support/bare_sample.h"
#include "tests/support/fake_wgl.h"
#include "tests/support/gl_trace.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

void SetCheck(const char* value) {
#ifdef _WIN32
  _putenv_s("KESTOVA_GL_CHECK", value ? value : "");
#else
  if (value) {
    setenv("KESTOVA_GL_CHECK", value, 1);
  } else {
    unsetenv("KESTOVA_GL_CHECK");
  }
#endif
}

// A scene whose set-up enables what cannot be enabled, and whose frames from the
// second on open a glBegin inside another; its set-up draws frame 1 itself, as
// kestova3's does, with a stack underflow in it.
SampleDefinition Mistaken() {
  SampleDefinition d = BareSample();
  d.SetUp = [](Form1& form) {
    glEnable(GL_DEPTH);  // GL_DEPTH_TEST was meant
    form.DrawFrame();
  };
  d.DrawFrame = [](Form1& form) {
    const std::int32_t n = form.CountFrame();
    if (n == 1) glPopMatrix();
    if (n >= 2) {
      glBegin(GL_LINES);
      glBegin(GL_LINES);
      glEnd();
    }
  };
  return d;
}

// The set-up's mistake made again in frames 1 and 2 (GL holds one error until it is
// read, so one a frame), and another from frame 3 on. The set-up draws frame 1, as
// kestova3's does.
SampleDefinition MistakenAlike() {
  SampleDefinition d = BareSample();
  d.SetUp = [](Form1& form) {
    glEnable(GL_DEPTH);
    form.DrawFrame();
  };
  d.DrawFrame = [](Form1& form) {
    if (form.CountFrame() < 3) {
      glEnable(GL_DEPTH);
    } else {
      glLineWidth(0);
    }
  };
  return d;
}

// Loads the form (set-up and frame 1), draws frames 2 to 4 and unloads it; returns
// stderr, and leaves the context calls up to the unload in fakewgl's log.
std::string LoadAndDraw(const char* check, const SampleDefinition& definition = Mistaken()) {
  SetCheck(check);
  fakewgl::Reset();
  gltrace::Reset();
  Form1 form(definition);
  ::testing::internal::CaptureStderr();
  form.Form_Load();
  for (int i = 0; i < 3; ++i) form.DrawFrame();
  std::string err = ::testing::internal::GetCapturedStderr();
  const std::vector<std::string> calls = fakewgl::log().calls;
  std::int16_t cancel = 0;
  form.Form_Unload(cancel);  // the context goes, so no later test finds it
  fakewgl::log().calls = calls;
  SetCheck(nullptr);
  return err;
}

TEST(GlCheck, EachErrorOnceWithItsProgramFrameAndStep) {
  EXPECT_EQ(LoadAndDraw("1"),
            "kestova-test: before frame 1, SetUp: GL_INVALID_ENUM\n"
            "kestova-test: frame 1, DrawFrame: GL_STACK_UNDERFLOW\n"
            "kestova-test: frame 2, DrawFrame: GL_INVALID_OPERATION\n");
}

// The set-up's error does not stand for the frames': each phase says its own once.
TEST(GlCheck, EachErrorOncePerPhaseAndText) {
  EXPECT_EQ(LoadAndDraw("1", MistakenAlike()),
            "kestova-test: before frame 1, SetUp: GL_INVALID_ENUM\n"
            "kestova-test: frame 1, DrawFrame: GL_INVALID_ENUM\n"
            "kestova-test: frame 3, DrawFrame: GL_INVALID_VALUE\n");
}

TEST(GlCheck, OffUnlessSetToOneAndThenReadsNothing) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "0", "yes"}) {
    SCOPED_TRACE(value ? value : "(unset)");
    EXPECT_EQ(LoadAndDraw(value), "");
    // The context routines' calls only: no extension string read.
    EXPECT_EQ(fakewgl::log().calls,
              (std::vector<std::string>{"ChoosePixelFormat", "SetPixelFormat", "wglCreateContext",
                                        "wglMakeCurrent", "glGetString(GL_VERSION)"}));
  }
}

}  // namespace
