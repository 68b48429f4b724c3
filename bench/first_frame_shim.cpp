// Preloaded into a program whose start-up is measured: at the first glXSwapBuffers
// onto a window that is on screen, once the X server has the frame, it writes a
// StartupTrace (bench/startup_trace.h) to the file descriptor named by
// KESTOVA_FIRST_FRAME_FD: that moment, the moment main was entered, and the time
// spent until then in each phase of start-up. Phases are told by the library calls
// that make them up, so the program itself needs no change. Everything passes
// through untouched; GLX windows are followed to the X windows they were made for.
#include "bench/startup_trace.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <fontconfig/fontconfig.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>

// Xft's two calls that find and open a face, declared here for the wrappers alone.
struct _XftFont;  // NOLINT(bugprone-reserved-identifier): Xft's own tag name
typedef struct _XftFont XftFont;

namespace {
bool g_reported = false;
// The programs draw through GLX windows; what the user sees is the X window each
// was made for.
std::map<GLXDrawable, Window> g_windows;

StartupTrace g_trace{};

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::int64_t Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Time goes to the innermost phase being run: a font opened while a window is shown
// counts as font set-up, not as the window.
constexpr int MAX_DEPTH = 32;
int g_stack[MAX_DEPTH];
int g_depth = 0;
std::int64_t g_since = 0;

void Charge(std::int64_t now) {
  if (g_depth > 0 && g_depth <= MAX_DEPTH) g_trace.phase_ns[g_stack[g_depth - 1]] += now - g_since;
  g_since = now;
}

std::int64_t PhasesSoFar() {
  std::int64_t sum = 0;
  for (std::int64_t ns : g_trace.phase_ns) sum += ns;
  return sum;
}

// Only the main thread's calls are timed: a start waits on those alone. Work another
// thread does meanwhile (fontconfig reading its configuration) shows only where the
// main thread waits for it, in "other" when it waits outside the calls wrapped here.
bool OnMainThread() { return gettid() == getpid(); }

class InPhase {
 public:
  explicit InPhase(StartupPhase phase) : active_(!g_reported && OnMainThread()) {
    if (!active_) return;
    Charge(Now());
    if (g_depth < MAX_DEPTH) g_stack[g_depth] = static_cast<int>(phase);
    ++g_depth;
  }
  ~InPhase() {
    if (!active_) return;
    Charge(Now());
    --g_depth;
  }
  InPhase(const InPhase&) = delete;
  InPhase& operator=(const InPhase&) = delete;

 private:
  bool active_;
};

// The moments between which set-up and the wait for the screen lie, with the
// phase time already counted at each, so that those two spans count only the rest.
std::int64_t g_context_ready = 0, g_phases_at_ready = 0;
std::int64_t g_first_swap_end = 0, g_phases_at_swap_end = 0;

void ContextReady() {
  if (g_context_ready || g_reported) return;
  g_context_ready = Now();
  g_phases_at_ready = PhasesSoFar();
}

using Main = int (*)(int, char**, char**);
Main g_main = nullptr;

int MarkedMain(int argc, char** argv, char** envp) {
  g_trace.main_entered = Now();
  return g_main(argc, argv, envp);
}
}  // namespace

// The moment main is entered, after the loader and the program's static set-up.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the C library's own entry, wrapped by name.
extern "C" int __libc_start_main(Main main, int argc, char** argv, void (*init)(), void (*fini)(),
                                 void (*rtld_fini)(), void* stack_end) {
  using Start = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);
  const Start real = Next<Start>("__libc_start_main");
  g_main = main;
  return real(MarkedMain, argc, argv, init, fini, rtld_fini, stack_end);
}

// Wraps a C function: the real one, found once, run inside a phase. The parameter
// lists and argument lists are pasted whole, parentheses included.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define KESTOVA_WRAP(phase, result, name, params, args) \
  extern "C" result name params {                       \
    using Real = result(*) params;                      \
    static const Real real = Next<Real>(#name);         \
    InPhase in(StartupPhase::phase);                    \
    return real args;                                   \
  }
// NOLINTEND(bugprone-macro-parentheses)

// Opening the display, and FLTK's own set-up of it (atoms, input method, visual).
KESTOVA_WRAP(Display, Display*, XOpenDisplay, (const char* name), (name))
extern "C" void WrappedFlOpenDisplay(Display* display) __asm__("_Z15fl_open_displayP9_XDisplay");
extern "C" void WrappedFlOpenDisplay(Display* display) {
  using Real = void (*)(Display*);
  static const Real real = Next<Real>("_Z15fl_open_displayP9_XDisplay");
  InPhase in(StartupPhase::Display);
  real(display);
}

// Font set-up: fontconfig's configuration and matching, and opening Xft faces.
KESTOVA_WRAP(Fonts, FcBool, FcInit, (), ())
KESTOVA_WRAP(Fonts, FcPattern*, FcFontMatch, (FcConfig * config, FcPattern* pattern, FcResult* result),
             (config, pattern, result))
KESTOVA_WRAP(Fonts, FcFontSet*, FcFontSort,
             (FcConfig * config, FcPattern* pattern, FcBool trim, FcCharSet** csp, FcResult* result),
             (config, pattern, trim, csp, result))
KESTOVA_WRAP(Fonts, FcFontSet*, FcFontList, (FcConfig * config, FcPattern* pattern, FcObjectSet* os),
             (config, pattern, os))
KESTOVA_WRAP(Fonts, FcBool, FcConfigSubstitute, (FcConfig * config, FcPattern* pattern, FcMatchKind kind),
             (config, pattern, kind))
KESTOVA_WRAP(Fonts, XftFont*, XftFontOpenPattern, (Display * display, FcPattern* pattern), (display, pattern))
KESTOVA_WRAP(Fonts, FcPattern*, XftFontMatch,
             (Display * display, int screen, const FcPattern* pattern, FcResult* result),
             (display, screen, pattern, result))

// The windows and the drawing surface: made, shown, moved into the form.
KESTOVA_WRAP(Window, Window, XCreateWindow,
             (Display * display, Window parent, int x, int y, unsigned w, unsigned h, unsigned border, int depth,
              unsigned klass, Visual* visual, unsigned long mask, XSetWindowAttributes* attributes),
             (display, parent, x, y, w, h, border, depth, klass, visual, mask, attributes))
KESTOVA_WRAP(Window, int, XMapWindow, (Display * display, Window window), (display, window))
KESTOVA_WRAP(Window, int, XReparentWindow, (Display * display, Window window, Window parent, int x, int y),
             (display, window, parent, x, y))
extern "C" void WrappedFlWindowShow(void* window) __asm__("_ZN9Fl_Window4showEv");
extern "C" void WrappedFlWindowShow(void* window) {
  using Real = void (*)(void*);
  static const Real real = Next<Real>("_ZN9Fl_Window4showEv");
  InPhase in(StartupPhase::Window);
  real(window);
}

// Pixel format and context: the first GLX call also loads the driver.
KESTOVA_WRAP(Context, Bool, glXQueryExtension, (Display * display, int* error_base, int* event_base),
             (display, error_base, event_base))
KESTOVA_WRAP(Context, GLXFBConfig*, glXGetFBConfigs, (Display * display, int screen, int* count),
             (display, screen, count))
KESTOVA_WRAP(Context, GLXFBConfig*, glXChooseFBConfig,
             (Display * display, int screen, const int* attributes, int* count),
             (display, screen, attributes, count))
KESTOVA_WRAP(Context, int, glXGetFBConfigAttrib, (Display * display, GLXFBConfig config, int name, int* value),
             (display, config, name, value))
KESTOVA_WRAP(Context, XVisualInfo*, glXGetVisualFromFBConfig, (Display * display, GLXFBConfig config),
             (display, config))
KESTOVA_WRAP(Context, GLXContext, glXCreateNewContext,
             (Display * display, GLXFBConfig config, int type, GLXContext share, Bool direct),
             (display, config, type, share, direct))

extern "C" Bool glXMakeContextCurrent(Display* display, GLXDrawable draw, GLXDrawable read, GLXContext context) {
  using Real = Bool (*)(Display*, GLXDrawable, GLXDrawable, GLXContext);
  static const Real real = Next<Real>("glXMakeContextCurrent");
  Bool made = False;
  {
    InPhase in(StartupPhase::Context);
    made = real(display, draw, read, context);
  }
  if (made && context) ContextReady();
  return made;
}

extern "C" GLXWindow glXCreateWindow(Display* display, GLXFBConfig config, Window window, const int* attributes) {
  using Create = GLXWindow (*)(Display*, GLXFBConfig, Window, const int*);
  static const Create real = Next<Create>("glXCreateWindow");
  InPhase in(StartupPhase::Window);
  const GLXWindow made = real ? real(display, config, window, attributes) : 0;
  if (made) g_windows[made] = window;
  return made;
}

extern "C" void glXDestroyWindow(Display* display, GLXWindow drawable) {
  using Destroy = void (*)(Display*, GLXWindow);
  static const Destroy real = Next<Destroy>("glXDestroyWindow");
  g_windows.erase(drawable);
  if (real) real(display, drawable);
}

extern "C" void kestova_first_frame_untimed(std::int64_t ns) {
  if (!g_reported) g_trace.untimed_ns += ns;
}

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  using Swap = void (*)(Display*, GLXDrawable);
  static const Swap real = Next<Swap>("glXSwapBuffers");
  if (g_reported) {
    if (real) real(display, drawable);
    return;
  }
  const bool first = g_first_swap_end == 0;
  if (first) {
    // Set-up: from the context being current to here, less the phases within.
    const std::int64_t begin = Now();
    if (g_context_ready) g_trace.setup_ns = begin - g_context_ready - (PhasesSoFar() - g_phases_at_ready);
  }
  if (first) {
    {
      InPhase in(StartupPhase::FirstSwap);
      if (real) real(display, drawable);
      XSync(display, False);
    }
    g_first_swap_end = Now();
    g_phases_at_swap_end = PhasesSoFar();
  } else {
    if (real) real(display, drawable);
    // A frame swapped onto a window that is not yet mapped is never seen.
    XSync(display, False);
  }
  const auto made_for = g_windows.find(drawable);
  const Window window = made_for != g_windows.end() ? made_for->second : drawable;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return;
  const std::int64_t ns = Now();
  g_trace.shown = ns;
  // After the first swap: waiting for a frame the screen shows, less the phases within.
  g_trace.to_screen_ns = ns - g_first_swap_end - (PhasesSoFar() - g_phases_at_swap_end);
  g_reported = true;
  const char* fd = std::getenv("KESTOVA_FIRST_FRAME_FD");
  if (fd && *fd) {
    const int out = std::atoi(fd);
    if (write(out, &g_trace, sizeof g_trace) == static_cast<ssize_t>(sizeof g_trace)) close(out);
  }
}
