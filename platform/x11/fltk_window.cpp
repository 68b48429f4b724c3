// The X side: the system calls the platform core's table is made of, over FLTK 1.3,
// Xlib and GLX (glx_context.cpp), with fontconfig and FreeType for text.
//
// It implements: the display (its dpi from Xft.dpi, a one-line report when there is
// none or it is lost), top-level windows with legacy titles, Motif hints and icons,
// drawing surfaces as child X windows made before the window is shown, the key
// preview, FLTK's timeouts, a polling pump over Fl::check, the message box, and (in
// fltk_controls.cpp and fltk_picture.cpp) scroll bars, labels and the picture holder.
// It lacks: a window state but Normal before the window is first mapped; a maximised
// state except as the window manager reports it (_NET_WM_STATE).
#define FL_INTERNALS  // Fl_X, to hand FLTK X windows made before the window is shown
#include "platform/core/side_calls.h"
#include "platform/x11/device_context.h"
#include "platform/x11/fltk_internal.h"
#include "platform/x11/x_error_trap.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::string g_program = "kestova";
std::string g_display_name;

// FLTK's own handler calls Fl::fatal, which may wait on a dialog; a lost server
// should end the program at once with one clear line.
int OnDisplayLost(Display*) {
  std::fprintf(stderr, "%s: lost the connection to display %s\n", g_program.c_str(), g_display_name.c_str());
  std::fflush(stderr);
  _exit(1);
}

// A top-level destroyed by someone else, most often by the server as the compositor
// or window manager that held it ends, taking the server with it a moment later.
// The program cannot go on without its window. It waits a little for the server:
// if the connection goes, OnDisplayLost says so; if not, this says what happened.
[[noreturn]] void OnWindowDestroyed() {
  constexpr int GRACE_MS = 3000, STEP_MS = 50;
  pollfd connection{ConnectionNumber(fl_display), POLLIN, 0};
  for (int waited = 0; waited < GRACE_MS; waited += STEP_MS) {
    poll(&connection, 1, STEP_MS);
    XSync(fl_display, False);  // on a closed connection, OnDisplayLost ends the program
  }
  std::fprintf(stderr, "%s: lost the window on display %s (destroyed from outside)\n", g_program.c_str(),
               g_display_name.c_str());
  std::fflush(stderr);
  _exit(1);
}

Atom AtomNamed(const char* name) { return XInternAtom(fl_display, name, False); }

// FLTK 1.3 interns each of its atoms with a round trip of its own as it opens the
// display, and the window's own follow: some 40 round trips before the first frame
// (0.5 ms here, 2 ms on a server that has just reset). Asked for in one request
// first, they are in Xlib's atom cache, which then answers those calls. A name
// missing here, or one the cache has let go, costs only its own round trip.
void InternAtomsAtOnce(Display* display) {
  static const char* const NAMES[] = {
      // FLTK's, in the order it asks for them, and the one it sets on each window
      "WM_DELETE_WINDOW", "WM_PROTOCOLS", "_MOTIF_WM_HINTS", "TARGETS", "CLIPBOARD", "TIMESTAMP",
      "PRIMARY_TIMESTAMP", "CLIPBOARD_TIMESTAMP", "XdndAware", "XdndSelection", "XdndEnter", "XdndTypeList",
      "XdndPosition", "XdndLeave", "XdndDrop", "XdndStatus", "XdndActionCopy", "XdndFinished", "text/uri-list",
      "text/plain;charset=UTF-8", "text/plain;charset=utf-8", "text/plain", "TEXT", "COMPOUND_TEXT", "UTF8_STRING",
      "image/bmp", "image/png", "INCR", "_NET_WM_NAME", "_NET_WM_ICON_NAME", "_NET_SUPPORTING_WM_CHECK",
      "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_FULLSCREEN_MONITORS", "_NET_WORKAREA", "_NET_WM_ICON",
      "_NET_ACTIVE_WINDOW", "_NET_WM_PID",
      // the window's own
      "WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"};
  constexpr int COUNT = sizeof NAMES / sizeof NAMES[0];
  Atom atoms[COUNT];
  XInternAtoms(display, const_cast<char**>(NAMES), COUNT, False, atoms);
}

// The 32-bit items of a window property, empty when it is not set.
std::vector<long> Property(::Window xid, Atom property, Atom type) {
  std::vector<long> items;
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, xid, property, 0, 64, False, type, &actual, &format, &count, &after, &data) ==
          Success &&
      data) {
    if (format == 32) {
      const long* values = reinterpret_cast<const long*>(data);
      items.assign(values, values + count);
    }
    XFree(data);
  }
  return items;
}

// FLTK types WM_NAME and WM_ICON_NAME as STRING (Latin-1) but fills them with the
// title's UTF-8 bytes, which pagers and window managers that read only these show as
// garbage. Rewritten as Latin-1 where the title allows, else as compound text;
// FLTK's _NET_WM_NAME stays. FLTK writes them again only when a label changes.
void SetLegacyTitles(::Window xid, const std::string& title) {
  char* list[] = {const_cast<char*>(title.c_str())};
  XTextProperty text{};
  if (Xutf8TextListToTextProperty(fl_display, list, 1, XStdICCTextStyle, &text) != Success) return;
  XSetWMName(fl_display, xid, &text);
  XSetWMIconName(fl_display, xid, &text);
  XFree(text.value);
}

std::int16_t VirtualKey(int key) {
  if (key >= 'a' && key <= 'z') return static_cast<std::int16_t>(key - 'a' + 'A');
  if ((key >= '0' && key <= '9') || key == ' ') return static_cast<std::int16_t>(key);
  if (key >= FL_F + 1 && key <= FL_F + 12) return static_cast<std::int16_t>(112 + key - (FL_F + 1));
  switch (key) {
    case FL_Escape: return VK_ESCAPE;
    case FL_BackSpace: return 8;
    case FL_Tab: return 9;
    case FL_Enter:
    case FL_KP_Enter: return 13;
    case FL_Shift_L:
    case FL_Shift_R: return 16;
    case FL_Control_L:
    case FL_Control_R: return 17;
    case FL_Alt_L:
    case FL_Alt_R: return 18;
    case FL_Left: return 37;
    case FL_Up: return 38;
    case FL_Right: return 39;
    case FL_Down: return 40;
    case FL_Delete: return 46;
    default: return 0;
  }
}

std::int16_t ModifierMask(int state) {
  return static_cast<std::int16_t>(((state & FL_SHIFT) ? 1 : 0) | ((state & FL_CTRL) ? 2 : 0) |
                                   ((state & FL_ALT) ? 4 : 0));
}

// --- the top-level window ---------------------------------------------------------

class FormWindow;
struct FltkSurface;

}  // namespace

struct SideWindow {
  Window::Impl* core = nullptr;
  std::string caption;
  BorderStyle border = BorderStyle::Sizable;
  FormWindow* fl = nullptr;  // owned: deleting it deletes every widget on it
  std::vector<FltkSurface*> surfaces;
  bool watching = false;  // WatchState is installed
};

namespace {

class FormWindow final : public Fl_Window {
 public:
  FormWindow(SideWindow& owner, const PixelRect& r, const char* caption)
      : Fl_Window(r.x, r.y, r.w, r.h, caption), owner_(owner) {}

  void resize(int x, int y, int w, int h) override {
    const bool size_changed = w != this->w() || h != this->h();
    Fl_Window::resize(x, y, w, h);
    if (size_changed) owner_.core->SizeOrStateMayHaveChanged();
  }

 private:
  SideWindow& owner_;
};

// Key preview: the form sees every key before the focused control does.
int PreviewKeys(int event, Fl_Window* window) {
  Window::Impl* form = KeyWindow();
  if (event == FL_KEYDOWN && form && window == form->side->fl &&
      form->Key(VirtualKey(Fl::event_key()), ModifierMask(Fl::event_state())))
    return 1;
  return Fl::handle_(event, window);
}

// Minimising and restoring change no size, so they are told from the window's state.
int WatchState(void* event, void* data) {
  auto* form = static_cast<SideWindow*>(data);
  const XEvent* xe = static_cast<const XEvent*>(event);
  if (!form->core->shown || form->core->unloaded || !form->fl || xe->xany.window != fl_xid(form->fl)) return 0;
  // Ours is destroyed only after unloading; FLTK would take this one for a close.
  if (xe->type == DestroyNotify && xe->xdestroywindow.window == fl_xid(form->fl)) OnWindowDestroyed();
  static const Atom wm_state = AtomNamed("WM_STATE");
  static const Atom net_wm_state = AtomNamed("_NET_WM_STATE");
  const bool state_event =
      xe->type == MapNotify || xe->type == UnmapNotify ||
      (xe->type == PropertyNotify && (xe->xproperty.atom == wm_state || xe->xproperty.atom == net_wm_state));
  if (state_event) form->core->SizeOrStateMayHaveChanged();
  return 0;  // FLTK still handles the event
}

// --- the drawing surface ------------------------------------------------------------

// FLTK's down frame is two 1-pixel rings; this draws each ring as thick as the
// desktop's scale asks, the outer one taking the odd pixel.
class SunkenFrame final : public Fl_Box {
 public:
  SunkenFrame(int x, int y, int w, int h, int thickness) : Fl_Box(x, y, w, h) {
    // fl_frame2 takes one letter of the grey ramp per side of a ring: bottom,
    // right, top, left. These two rings are FL_DOWN_FRAME's.
    for (int i = 0; i < (thickness + 1) / 2; ++i) rings_ += "WWMM";
    for (int i = 0; i < thickness / 2; ++i) rings_ += "PPAA";
  }
  void draw() override { fl_frame2(rings_.c_str(), x(), y(), w(), h()); }

 private:
  std::string rings_;
};

// The surface's own X window. It paints nothing: OpenGL owns its pixels. It holds
// the keyboard focus at start and is first in the tab order, as a picture box is:
// the first child that takes the focus, FLTK gives it the focus when the window
// gains it. Tab leaves it for the next control, arrow keys stop at it and move nothing.
class SurfaceWindow final : public Fl_Window {
 public:
  SurfaceWindow(int x, int y, int w, int h) : Fl_Window(x, y, w, h) { end(); }
  void draw() override {}
  int handle(int event) override {
    switch (event) {
      case FL_FOCUS:
      case FL_UNFOCUS: return 1;
      case FL_KEYBOARD: {
        // Unused, they would otherwise reach the form, which moves the focus on them.
        const int key = Fl::event_key();
        if (key == FL_Left || key == FL_Right || key == FL_Up || key == FL_Down) return 1;
        return 0;
      }
      default: break;
    }
    // The X window was made under the root at load; the first time the form is
    // shown it moves into the form's X window.
    if (event == FL_SHOW && !reparented_ && shown() && window() && window()->shown()) {
      XReparentWindow(fl_display, fl_xid(this), fl_xid(window()), x(), y());
      reparented_ = true;
    }
    return Fl_Window::handle(event);
  }

 private:
  bool reparented_ = false;
};

struct FltkSurface final : SideSurface {
  Fl_Box* frame = nullptr;        // the sunken border
  SurfaceWindow* view = nullptr;  // the inner area
  int edge = 0;
  int laid_out_w = 0, laid_out_h = 0;  // the inner window's size as last laid out

  void Layout(const PixelRect& outer) {
    frame->resize(frame->x(), frame->y(), outer.w, outer.h);
    // X windows cannot be 0 pixels wide; an empty inner area keeps one hidden pixel.
    const int inner_w = std::max(1, outer.w - 2 * edge), inner_h = std::max(1, outer.h - 2 * edge);
    view->resize(frame->x() + edge, frame->y() + edge, inner_w, inner_h);
    if (frame->window()) frame->window()->redraw();
    // The next frame may come at once, before any swap: the GL side sizes itself anew.
    if ((inner_w != laid_out_w || inner_h != laid_out_h) && resized) resized(&dc);
    laid_out_w = inner_w;
    laid_out_h = inner_h;
  }

  void CreateXWindow() {
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // no clearing to grey between frames
    attributes.event_mask = ExposureMask;
    const ::Window xid =
        XCreateWindow(fl_display, RootWindow(fl_display, fl_screen), view->x(), view->y(),
                      static_cast<unsigned>(view->w()), static_cast<unsigned>(view->h()), 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
    Fl_X::set_xid(view, xid);
    display = fl_display;
    window = xid;
  }
};

}  // namespace

SideSurface* SystemCalls::MakeSurface(SideWindow* parent, const PixelRect& r, int edge) {
  auto* surface = new FltkSurface;
  surface->edge = edge;
  Fl_Group::current(nullptr);
  surface->frame = new SunkenFrame(r.x, r.y, r.w, r.h, edge);
  AddToWindow(parent, surface->frame);
  Fl_Group::current(nullptr);
  surface->view =
      new SurfaceWindow(r.x + edge, r.y + edge, std::max(1, r.w - 2 * edge), std::max(1, r.h - 2 * edge));
  AddToWindow(parent, surface->view);
  surface->laid_out_w = surface->view->w();
  surface->laid_out_h = surface->view->h();
  parent->surfaces.push_back(surface);
  return surface;
}

// The surfaces are the window's widgets, deleted with it (FreeWindow).
void SystemCalls::FreeSurface(SideSurface* /*surface*/) {}

void SystemCalls::PlaceSurface(SideSurface* surface, const PixelRect& outer) {
  static_cast<FltkSurface*>(surface)->Layout(outer);
}
HDC SystemCalls::SurfaceDc(SideSurface* surface) { return &surface->dc; }
// The edge is drawn here, as the core has it.
void SystemCalls::SurfaceInner(SideSurface* /*surface*/, int* /*width*/, int* /*height*/) {}

bool SystemCalls::SurfaceOnScreen(SideSurface* surface) {
  XWindowAttributes attributes;
  return surface->window != 0 && XGetWindowAttributes(surface->display, surface->window, &attributes) &&
         attributes.map_state == IsViewable;
}

// The surface's X window holds what the last swap showed.
bool SystemCalls::ReadSurface(SideSurface* surface, int w, int h, std::uint32_t* out) {
  XSync(surface->display, False);
  XErrorTrap trap(surface->display);
  XImage* image = XGetImage(surface->display, surface->window, 0, 0, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (image == nullptr || trap.Failed()) {
    if (image != nullptr) XDestroyImage(image);
    return false;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
  return true;
}

// --- the window's life --------------------------------------------------------------

SideWindow* SystemCalls::MakeWindow(Window::Impl& core, const char* caption, const PixelRect& r,
                                    BorderStyle border) {
  auto* window = new SideWindow;
  window->core = &core;
  window->caption = caption;
  window->border = border;
  Fl_Group::current(nullptr);
  window->fl = new FormWindow(*window, r, window->caption.c_str());
  window->fl->end();
  window->fl->callback([](Fl_Widget*, void* data) { static_cast<SideWindow*>(data)->core->owner->Unload(); },
                       window);
  if (border == BorderStyle::FixedSingle) {
    window->fl->size_range(r.w, r.h, r.w, r.h);  // not resizable by the user
  } else {
    window->fl->size_range(1, 1);  // resizable; Form_Resize lays out the surface itself
  }
  return window;
}

// The surfaces are the window's widgets, deleted with it.
void SystemCalls::FreeWindow(SideWindow* window) {
  if (window->watching) Fl::remove_system_handler(WatchState);
  delete window->fl;
  for (FltkSurface* surface : window->surfaces) delete surface;
  delete window;
}

void SystemCalls::LoadWindow(SideWindow* window) {
  for (FltkSurface* surface : window->surfaces) surface->CreateXWindow();
  Fl::event_dispatch(PreviewKeys);
}

void SystemCalls::ShowWindow(SideWindow* window) {
  window->fl->show();
  SetLegacyTitles(fl_xid(window->fl), window->caption);
  if (window->border == BorderStyle::FixedSingle) {
    // Motif hints: move and close only, so the window manager offers neither
    // minimise nor maximise. (Openbox takes the fixed size from the size hints
    // but keeps its minimise button whatever the hints say.)
    const long hints[5] = {1 /*functions*/ | 2 /*decorations*/, 4 /*move*/ | 32 /*close*/,
                           2 /*border*/ | 8 /*title*/ | 16 /*menu*/, 0, 0};
    const Atom motif = AtomNamed("_MOTIF_WM_HINTS");
    XChangeProperty(fl_display, fl_xid(window->fl), motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
  }
  Fl::add_system_handler(WatchState, window);
  window->watching = true;
}

// The icon waits until the first frame is drawn, which does not need it: decoding
// and sending it takes a few milliseconds.
void SystemCalls::Shown(SideWindow* window) { SetProgramIcons(fl_xid(window->fl), g_program.c_str()); }

void SystemCalls::HideWindow(SideWindow* window) {
  // Surfaces made at load exist even when the form never showed.
  for (FltkSurface* surface : window->surfaces) surface->view->hide();
  window->fl->hide();
  if (fl_display) XFlush(fl_display);
}

void SystemCalls::ClientSize(SideWindow* window, int* w, int* h) {
  *w = window->fl->w();
  *h = window->fl->h();
}

WindowState SystemCalls::State(SideWindow* window) {
  if (!window->fl->shown()) return WindowState::Normal;
  const ::Window xid = fl_xid(window->fl);
  const Atom wm_state = AtomNamed("WM_STATE");
  const std::vector<long> state = Property(xid, wm_state, wm_state);
  constexpr long ICONIC_STATE = 3;
  if (!state.empty() && state[0] == ICONIC_STATE) return WindowState::Minimized;
  const std::vector<long> net = Property(xid, AtomNamed("_NET_WM_STATE"), XA_ATOM);
  auto has = [&](const char* name) {
    return std::find(net.begin(), net.end(), static_cast<long>(AtomNamed(name))) != net.end();
  };
  if (has("_NET_WM_STATE_HIDDEN")) return WindowState::Minimized;
  if (has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ")) return WindowState::Maximized;
  return WindowState::Normal;
}

// --- timer ----------------------------------------------------------------------------

namespace {

struct Armed {
  Timer* timer;
  double seconds;
};
std::vector<std::unique_ptr<Armed>> g_timers;  // FLTK holds their addresses while armed

void OnTimeout(void* data) {
  auto* armed = static_cast<Armed*>(data);
  Timer* timer = armed->timer;
  // Re-armed before the handler runs, so a handler that disables its timer leaves
  // nothing armed that could enter it again.
  Fl::repeat_timeout(armed->seconds, OnTimeout, data);
  if (timer->OnTick) timer->OnTick();
}

}  // namespace

bool SystemCalls::StartTimer(Timer* timer, int ms) {
  auto armed = std::make_unique<Armed>(Armed{timer, ms / 1000.0});
  Fl::add_timeout(armed->seconds, OnTimeout, armed.get());
  g_timers.push_back(std::move(armed));
  return true;
}

void SystemCalls::StopTimer(Timer* timer) {
  for (auto it = g_timers.begin(); it != g_timers.end(); ++it) {
    if ((*it)->timer != timer) continue;
    Fl::remove_timeout(OnTimeout, it->get());
    g_timers.erase(it);
    return;
  }
}

// --- display, pump, message box ------------------------------------------------------

bool SystemCalls::OpenDisplay(const char* program) {
  g_program = program;
  const char* name = std::getenv("DISPLAY");
  g_display_name = (name && *name) ? name : "(DISPLAY is not set)";
  // A write to a server that has gone raises SIGPIPE, which would end the program
  // with no word; ignored, the write fails and OnDisplayLost says what happened.
  std::signal(SIGPIPE, SIG_IGN);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "%s: cannot open display %s\n", program, g_display_name.c_str());
    return false;
  }
  // The screen's own resources come after the display's, so they win.
  std::string resources;
  if (const char* all = XResourceManagerString(display)) resources = all;
  if (char* screen = XScreenResourceString(DefaultScreenOfDisplay(display))) {
    resources += "\n";
    resources += screen;
    XFree(screen);
  }
  SetDisplayDpi(ResolveDpi(std::getenv(DPI_VARIABLE), resources.c_str()));
  InternAtomsAtOnce(display);
  fl_open_display(display);
  Fl_Window::default_xclass(program);  // WM_CLASS names the program, not "FLTK"
  // Set after FLTK's start, so that they are the ones in force.
  XSetIOErrorHandler(OnDisplayLost);
  InstallXErrorReport(program, g_display_name.c_str());
  // The face of the labels and the message box is looked up when one first needs
  // it (UseUiFont): kestova1 and kestova2 need it only for the failure box.
  return true;
}

void SystemCalls::ReportStartFailure(const char* program, const char* cause) {
  std::fprintf(stderr, "%s: OpenGL could not start on display %s: %s\n", program, g_display_name.c_str(), cause);
  std::fflush(stderr);
}

namespace {
// After the events read so far have been handled: an error that comes of the window
// being destroyed from outside follows its DestroyNotify, which ends the program
// with the one line that says so.
void ReportXErrors() { PrintXErrorReport(fl_display); }
}  // namespace

void SystemCalls::Poll() {
  Fl::check();
  ReportXErrors();
}

// The core's last loop waits so, a bounded time: its own pump may already have taken
// every event, and an unbounded wait would then sleep for good with no window left.
void SystemCalls::Wait(int ms) {
  Fl::wait(ms / 1000.0);
  ReportXErrors();
}

void SystemCalls::ShowMessageBox(SideWindow* /*owner*/, const std::string& text, const std::string& title) {
  const int MARGIN = ScaledPixels(16), BUTTON_W = ScaledPixels(80), BUTTON_H = ScaledPixels(26);
  const int font_size = ScaledPixels(FL_NORMAL_SIZE);
  UseUiFont();
  fl_font(UI_FONT, font_size);
  int text_w = 0, text_h = 0;
  fl_measure(text.c_str(), text_w, text_h, 0);
  const int w = std::max(text_w + 2 * MARGIN, BUTTON_W + 2 * MARGIN);
  const int h = MARGIN + text_h + MARGIN + BUTTON_H + MARGIN;
  Fl_Group::current(nullptr);
  Fl_Window box(w, h, title.c_str());
  Fl_Box message(MARGIN, MARGIN, w - 2 * MARGIN, text_h, nullptr);
  message.copy_label(text.c_str());
  message.labelsize(font_size);
  message.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
  Fl_Button ok((w - BUTTON_W) / 2, h - MARGIN - BUTTON_H, BUTTON_W, BUTTON_H, "OK");
  ok.labelsize(font_size);
  ok.shortcut(FL_Enter);
  ok.callback([](Fl_Widget* button, void*) { button->window()->hide(); });
  box.end();
  box.set_modal();
  box.show();
  SetLegacyTitles(fl_xid(&box), title);
  SetProgramIcons(fl_xid(&box), g_program.c_str());
  while (box.shown()) {
    Fl::wait();
    ReportXErrors();
  }
}

// The clock: milliseconds on a monotonic clock, truncated to 32 bits (posix_clock.cpp).
DWORD SystemCalls::Clock() { return MonotonicMilliseconds(); }

void AddToWindow(SideWindow* window, Fl_Widget* widget) { window->fl->add(widget); }

}  // namespace platform
