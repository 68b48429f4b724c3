// The minimal GLX program replaying each program's load and first-frame calls, as
// the start-up bench runs it, and what the replay draws.
#include "bench/gl_replay.h"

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
  for (const char* program : {"kestova1", "kestova2", "kestova3", "kestova4"}) {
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
// before the swap: the frame the program draws, by properties of that frame.
TEST(Replay, DrawsKestova1sFirstFrame) {
  std::vector<glreplay::Call> calls;
  std::string why;
  ASSERT_TRUE(glreplay::Read(FIRST_FRAMES + "/first_frame_kestova1.txt", calls, why)) << why;

  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, None};
  XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
  ASSERT_NE(visual, nullptr);
  const ::Window root = RootWindow(display, visual->screen);
  XSetWindowAttributes set{};
  set.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
  const ::Window window = XCreateWindow(display, root, 0, 0, 300, 200, 0, visual->depth, InputOutput,
                                        visual->visual, CWColormap, &set);
  const GLXContext context = glXCreateContext(display, visual, nullptr, True);
  XFree(visual);
  ASSERT_TRUE(context && glXMakeCurrent(display, window, context));

  // The recorded viewport is kestova1's picture at its design size, 232 x 184.
  constexpr int W = 232, H = 184;
  std::vector<unsigned char> rgb(W * H * 3);
  int swaps = 0;
  glreplay::Run(calls, [&](bool last) {
    ++swaps;
    EXPECT_TRUE(last);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glXSwapBuffers(display, window);
  });
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glXMakeCurrent(display, None, nullptr);
  glXDestroyContext(display, context);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  ASSERT_EQ(swaps, 1);

  // Rows from the bottom, as GL reads them.
  auto at = [&](int x, int y) {
    const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * W + x) * 3];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  auto white = [&](int x, int y) { return at(x, y) == std::vector<int>{255, 255, 255}; };
  auto black = [&](int x, int y) { return at(x, y) == std::vector<int>{0, 0, 0}; };
  // Two-pixel white lines on the centre lines, black beside them, away from the triangle.
  for (int x : {0, 5, W - 1}) {
    EXPECT_TRUE(white(x, H / 2 - 1) && white(x, H / 2)) << "x " << x;
    EXPECT_TRUE(black(x, H / 2 - 3) && black(x, H / 2 + 2)) << "x " << x;
  }
  for (int y : {0, H - 1}) {
    EXPECT_TRUE(white(W / 2 - 1, y) && white(W / 2, y)) << "y " << y;
    EXPECT_TRUE(black(W / 2 - 3, y) && black(W / 2 + 2, y)) << "y " << y;
  }
  // Near each corner of frame 1's triangle, inside it, mostly that corner's colour:
  // red, green and blue at (0.796, 0.080), (-0.467, 0.649), (-0.329, -0.729).
  struct Corner {
    double x, y;
    int channel;
  };
  for (const Corner& c : {Corner{0.796, 0.080, 0}, Corner{-0.467, 0.649, 1}, Corner{-0.329, -0.729, 2}}) {
    const int px = static_cast<int>((c.x * 0.9 + 1) / 2 * W), py = static_cast<int>((c.y * 0.9 + 1) / 2 * H);
    const std::vector<int> v = at(px, py);
    EXPECT_GT(v[c.channel], 150) << "corner " << c.channel;
    EXPECT_LT(v[(c.channel + 1) % 3], 60) << "corner " << c.channel;
    EXPECT_LT(v[(c.channel + 2) % 3], 60) << "corner " << c.channel;
  }
}

}  // namespace
