// The least a GLX program does before its first frame shows: open the display, map
// a window, make a context, clear and swap once. The floor for the programs'
// start-up.   kestova_glx_minimal WIDTH HEIGHT [CALLS]
// With CALLS, a file of one program's load and first-frame GL calls (the build
// writes build/bench/first_frame_kestovaN.txt with kestova_record_frames
// --first-frame kestovaN), those calls are made in place of the clear, their last
// SwapBuffers the one swap: the same floor, with the GL work of that program's
// first frame on top.
#include "bench/gl_replay.h"
#include "bench/startup_trace.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {
std::int64_t MonotonicNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
}  // namespace

int main(int argc, char** argv) {
  const bool replay = argc == 4;
  const int width = argc == 3 || replay ? std::atoi(argv[1]) : 0;
  const int height = argc == 3 || replay ? std::atoi(argv[2]) : 0;
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "usage: kestova_glx_minimal WIDTH HEIGHT [CALLS]\n");
    return 2;
  }
  // Read first, so a file it cannot replay is an error before anything else. The
  // time it takes (kestova3's 50,000 calls take milliseconds) is no program's, so
  // the start-up bench is told to leave it out.
  std::vector<glreplay::Call> calls;
  std::string why;
  if (replay) {
    const std::int64_t read_begin = MonotonicNs();
    if (!glreplay::Read(argv[3], calls, why)) {
      std::fprintf(stderr, "kestova_glx_minimal: %s\n", why.c_str());
      return 1;
    }
    if (glreplay::Swaps(calls) == 0) {
      std::fprintf(stderr, "kestova_glx_minimal: %s: no SwapBuffers, so no frame to show\n", argv[3]);
      return 1;
    }
    if (kestova_first_frame_untimed) kestova_first_frame_untimed(MonotonicNs() - read_begin);
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "kestova_glx_minimal: cannot open display\n");
    return 1;
  }
  // One attribute and its value a line.
  // clang-format off
  const int attributes[] = {
      GLX_X_RENDERABLE, True,
      GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
      GLX_RENDER_TYPE, GLX_RGBA_BIT,
      GLX_DOUBLEBUFFER, True,
      GLX_RED_SIZE, 8,
      GLX_GREEN_SIZE, 8,
      GLX_BLUE_SIZE, 8,
      GLX_DEPTH_SIZE, 16,
      None};
  // clang-format on
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
  if (!configs || count == 0) {
    std::fprintf(stderr, "kestova_glx_minimal: no GLX frame-buffer configuration\n");
    return 1;
  }
  const GLXFBConfig config = configs[0];
  XFree(static_cast<void*>(configs));
  XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
  if (!visual) {
    std::fprintf(stderr, "kestova_glx_minimal: no visual for the configuration\n");
    return 1;
  }
  const ::Window root = RootWindow(display, visual->screen);

  XSetWindowAttributes set{};
  set.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
  set.event_mask = ExposureMask;
  const ::Window window =
      XCreateWindow(display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                    visual->depth, InputOutput, visual->visual, CWColormap | CWEventMask, &set);
  XFree(visual);
  XStoreName(display, window, "kestova_glx_minimal");
  XMapWindow(display, window);
  // A frame swapped before the window is on screen would be lost.
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == Expose) break;
  }

  const GLXContext context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
  if (!context || !glXMakeContextCurrent(display, window, window, context)) {
    std::fprintf(stderr, "kestova_glx_minimal: cannot make a context current\n");
    return 1;
  }
  if (!replay) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glXSwapBuffers(display, window);
  } else {
    // Only the last swap shows a frame. One before it is kestova3's set-up frame,
    // which the program swaps before its window maps, so it is never seen; here the
    // window is on screen already, so that swap is a glFinish: the drawing is done
    // all the same, and no frame shows before the one the program first shows.
    glreplay::Run(calls, [&](bool last) {
      if (last) {
        glXSwapBuffers(display, window);
      } else {
        glFinish();
      }
    });
  }
  glFinish();
  const GLenum error = replay ? glGetError() : GL_NO_ERROR;

  glXMakeContextCurrent(display, None, None, nullptr);
  glXDestroyContext(display, context);
  XDestroyWindow(display, window);
  // The connection closes with the process, as the programs' does. XCloseDisplay
  // would unload Mesa's driver while the driver's globals still hold memory, which
  // the sanitized build's leak check would then report as lost.
  XFlush(display);
  if (error != GL_NO_ERROR) {
    std::fprintf(stderr, "kestova_glx_minimal: GL error 0x%04x after the calls of %s\n", error, argv[3]);
    return 1;
  }
  return 0;
}
