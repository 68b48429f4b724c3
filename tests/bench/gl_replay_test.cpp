// The minimal GLX program replaying each program's load and first-frame calls, as
// the start-up bench runs it, and what the replay draws.
#include "bench/gl_replay.h"
#include "samples/draw2d/draw2d_scene.h"
#include "samples/programs.h"
#include "tests/support/live_form.h"

// Before Xlib's headers, whose None and Bool macros it would not survive.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string FIRST_FRAMES = KESTOVA_FIRST_FRAMES;

// A connection held for the whole test: an X server resets itself when its last
// client leaves and, while it does, refuses the next, so the replays started one
// after another would now and then find no display. The replay below draws on it
// too. It is left open to the end, as the programs leave theirs: closing it would
// unload Mesa's driver while the driver's globals still hold memory, which the
// sanitized build's leak check would then report as lost.
Display* const HELD_DISPLAY = XOpenDisplay(nullptr);

// Runs a shell command; its exit status, and stdout and stderr in output.
int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Replay, EachProgramsFirstFrameReplaysAndExitsCleanly) {
  for (const Program& p : Programs()) {
    const char* program = p.name;
    std::string output;
    const std::string calls = FIRST_FRAMES + "/first_frame_" + program + ".txt";
    EXPECT_EQ(RunCommand(std::string(KESTOVA_GLX_MINIMAL) + " 400 400 " + calls, output), 0)
        << program << ": " << output;
  }
}

TEST(Replay, AFileItCannotReplayIsAOneLineError) {
  struct Case {
    const char* lines;
    const char* message;
  };
  const Case cases[] = {
      {"kestova1 frame1 glFrobnicate 0x1p+0\n", ":1: no replay for the call glFrobnicate\n"},
      {"kestova1 frame1 glClear 0x1.04p+14\nkestova1 frame1 glVertex2f 0x1p+0\n",
       ":2: glVertex2f takes 2 arguments, not 1\n"},
      {"kestova3 load glLightfv 0x1p+14 0x1.201p+12 0x1p+0\n", ":1: glLightfv takes 6 arguments, not 3\n"},
      {"kestova1 frame1 glLineWidth two\n", ":1: glLineWidth: unreadable argument two\n"},
      {"kestova4 load glTexImage2D 0x1.bc2p+11 0x0p+0 0x1p+2 0x1p+7 0x1p+7 0x0p+0 0x1.908p+12 0x1.401p+12 "
       "data[16]\n",
       ":1: glTexImage2D: not RGBA bytes of its width and height\n"},
      {"kestova1 frame1 glClear 0x1.04p+14\n", ": no SwapBuffers, so no frame to show\n"},
  };
  // A name of its own: the sanitized build's run of this test may run beside it.
  const std::string path = testing::TempDir() + "gl_replay_test_" + std::to_string(getpid()) + ".txt";
  for (const Case& c : cases) {
    std::ofstream(path) << c.lines;
    std::string output;
    EXPECT_EQ(RunCommand(std::string(KESTOVA_GLX_MINIMAL) + " 400 400 " + path, output), 1) << c.lines;
    EXPECT_EQ(output, "kestova_glx_minimal: " + path + c.message) << c.lines;
  }
  std::remove(path.c_str());
}

// kestova1's recorded first frame, replayed in a window of its own and read back
// before the swap, against kestova1's own first frame drawn in its window as the
// pixel tests draw it: pixel for pixel the same.
TEST(Replay, DrawsKestova1sFirstFrameAsKestova1Does) {
  std::vector<glreplay::Call> calls;
  std::string why;
  ASSERT_TRUE(glreplay::Read(FIRST_FRAMES + "/first_frame_kestova1.txt", calls, why)) << why;

  // kestova1's surface as it first shows, stretched over its window.
  constexpr int W = 450, H = 390;
  Display* const display = HELD_DISPLAY;
  ASSERT_NE(display, nullptr);
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
  XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
  ASSERT_NE(visual, nullptr);
  const ::Window root = RootWindow(display, visual->screen);
  XSetWindowAttributes set{};
  set.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
  const ::Window window =
      XCreateWindow(display, root, 0, 0, W, H, 0, visual->depth, InputOutput, visual->visual, CWColormap, &set);
  const GLXContext context = glXCreateContext(display, visual, nullptr, True);
  XFree(visual);
  ASSERT_TRUE(context && glXMakeCurrent(display, window, context));
  std::vector<unsigned char> replayed(static_cast<std::size_t>(W) * H * 3);
  int swaps = 0;
  glreplay::Run(calls, [&](bool last) {
    ++swaps;
    EXPECT_TRUE(last);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, replayed.data());
    glXSwapBuffers(display, window);
  });
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glXMakeCurrent(display, None, nullptr);
  glXDestroyContext(display, context);
  XDestroyWindow(display, window);
  ASSERT_EQ(swaps, 1);

  LiveForm live(Draw2DSample());
  const Image frame = live.Frame(1);
  ASSERT_EQ(frame.width, W);
  ASSERT_EQ(frame.height, H);
  int differ = 0, lit = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const Rgb p = frame.At(x, y);
      const unsigned char* q =
          &replayed[(static_cast<std::size_t>(H - 1 - y) * W + x) * 3];  // rows from the bottom
      if (p.r != q[0] || p.g != q[1] || p.b != q[2]) ++differ;
      if (p.r || p.g || p.b) ++lit;
    }
  }
  EXPECT_EQ(differ, 0) << "pixels unlike kestova1's own frame 1";
  EXPECT_GT(lit, W * H / 20) << "kestova1's frame 1 is mostly black: nothing was compared";
}

}  // namespace
