// The process-wide X error report and the scoped traps, on a display of their own:
// a trap hands back to the report even when a library has put Xlib's handler (which
// ends the process) back meanwhile; each kind of error is told once; traps nest.
#include <gtest/gtest.h>  // before Xlib, whose macros clash with it

#include "platform/x11/x_error_trap.h"

#include <X11/Xlib.h>

#include <string>

namespace {

class XErrorReportTest : public testing::Test {
 protected:
  // One connection for all: closing the server's last one resets it, and a
  // connection made during the reset may be refused.
  static void SetUpTestSuite() { display_ = XOpenDisplay(nullptr); }
  static void TearDownTestSuite() {
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(display_, nullptr);
    platform::InstallXErrorReport("probe", ":test");
    Report();  // nothing left over from another test
  }
  // Destroys a window id that names nothing: BadWindow.
  void FailOnce() { XDestroyWindow(display_, XAllocID(display_)); }
  // What the report prints now, once the server has answered everything sent.
  std::string Report() {
    XSync(display_, False);
    testing::internal::CaptureStderr();
    platform::PrintXErrorReport(display_);
    return testing::internal::GetCapturedStderr();
  }
  static Display* display_;
};
Display* XErrorReportTest::display_ = nullptr;

const char* const BAD_WINDOW_LINE = "probe: X error on display :test: BadWindow in X_DestroyWindow (ignored)\n";

TEST_F(XErrorReportTest, ATrapHandsBackToTheReportNotToXlibsHandler) {
  XSetErrorHandler(nullptr);  // what a library may do: Xlib's own, which exits
  {
    XErrorTrap trap(display_);
    FailOnce();
    EXPECT_TRUE(trap.Failed());
  }
  EXPECT_EQ(Report(), "") << "an error inside a trap is the trap's";
  FailOnce();  // under Xlib's handler, the process would end here
  EXPECT_EQ(Report(), BAD_WINDOW_LINE);
}

TEST_F(XErrorReportTest, EachKindOfRequestAndErrorIsToldOnce) {
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  const auto send = [&] {
    XMapWindow(display_, XAllocID(display_));
    XMapWindow(display_, XAllocID(display_));
    XGetGeometry(display_, XAllocID(display_), &root, &x, &y, &w, &h, &border, &depth);
  };
  send();
  EXPECT_EQ(Report(),
            "probe: X error on display :test: BadWindow in X_MapWindow (ignored)\n"
            "probe: X error on display :test: BadDrawable in X_GetGeometry (ignored)\n");
  send();
  EXPECT_EQ(Report(), "") << "kinds already told";
}

TEST_F(XErrorReportTest, NestedTrapsEachSeeTheirOwnAndTheOuterSeesAll) {
  struct Case {
    bool outer_fails_first, inner_fails, want_inner, want_outer;
  };
  for (const Case c :
       {Case{false, true, true, true}, Case{true, false, false, true}, Case{false, false, false, false}}) {
    XErrorTrap outer(display_);
    if (c.outer_fails_first) FailOnce();
    {
      XErrorTrap inner(display_);
      if (c.inner_fails) FailOnce();
      EXPECT_EQ(inner.Failed(), c.want_inner);
    }
    EXPECT_EQ(outer.Failed(), c.want_outer)
        << "outer first " << c.outer_fails_first << ", inner " << c.inner_fails;
  }
  EXPECT_EQ(Report(), "");
}

}  // namespace
