// The least a GLX program does before its first frame shows: open the display, map
// a window, make a context, clear and swap once. The floor for the programs'
// start-up.   kestova_glx_minimal WIDTH HEIGHT
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int width = argc == 3 ? std::atoi(argv[1]) : 0;
  const int height = argc == 3 ? std::atoi(argv[2]) : 0;
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "usage: kestova_glx_minimal WIDTH HEIGHT\n");
    return 2;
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
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glXSwapBuffers(display, window);
  glFinish();

  glXMakeContextCurrent(display, None, None, nullptr);
  glXDestroyContext(display, context);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return 0;
}
