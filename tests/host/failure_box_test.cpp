// The start-up failure box on a server without GLX: its title, its text and its one
// button as FLTK holds them to draw, a real click on OK, then RunSample's status 1,
// with neither the set-up nor any frame run.
#include <gtest/gtest.h>  // before Xlib, whose macros clash with it

#include "host/form1.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

struct Seen {
  std::string title;
  std::vector<std::string> labels;  // the box's widgets, in order
  pid_t clicker = 0;                // the xdotool that clicks OK
  bool gave_up = false;
};
Seen seen;

bool ManagedAndViewable(::Window xid) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(fl_display, xid, &attributes) || attributes.map_state != IsViewable) return false;
  const Atom wm_state = XInternAtom(fl_display, "WM_STATE", True);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  if (wm_state == None || XGetWindowProperty(fl_display, xid, wm_state, 0, 2, False, wm_state, &type, &format,
                                             &items, &left, &data) != Success)
    return false;
  const bool normal = data && format == 32 && items >= 1 && reinterpret_cast<long*>(data)[0] == 1;
  if (data) XFree(data);
  return normal;
}

// Runs inside the box's own modal loop: once the window manager shows the box, note
// what it holds and have xdotool click the middle of its OK button.
void LookForBox(void*) {
  Fl_Window* box = Fl::first_window();
  if (!box || !box->shown() || !ManagedAndViewable(fl_xid(box))) {
    Fl::repeat_timeout(0.05, LookForBox);
    return;
  }
  seen.title = box->label() ? box->label() : "";
  const Fl_Widget* ok = nullptr;
  for (int i = 0; i < box->children(); ++i) {
    const Fl_Widget* w = box->child(i);
    seen.labels.push_back(w->label() ? w->label() : "");
    if (w->label() && std::string(w->label()) == "OK") ok = w;
  }
  if (!ok) return;  // nothing to click; the give-up timeout closes the box
  const std::string id = std::to_string(fl_xid(box));
  const std::string x = std::to_string(ok->x() + ok->w() / 2), y = std::to_string(ok->y() + ok->h() / 2);
  const char* argv[] = {"xdotool", "mousemove", "--window", id.c_str(), x.c_str(),
                        y.c_str(), "click",     "1",        nullptr};
  if (posix_spawnp(&seen.clicker, "xdotool", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    seen.clicker = 0;
}

// A box that never showed or was never clicked must not hang the test.
void GiveUp(void*) {
  seen.gave_up = true;
  while (Fl_Window* w = Fl::first_window()) w->hide();
}

TEST(FailureBox, ShowsTheExactTextUnderTheProgramsNameAndOkEndsWithStatus1) {
  int setups = 0, frames = 0;
  const SampleDefinition definition{
      "kestova-box-test", "box test", {1500, 1500, 6000, 4500},        platform::BorderStyle::Sizable, true,
      {0, 0, 3000, 3000}, nullptr,    [&setups](Form1&) { ++setups; }, [&frames](Form1&) { ++frames; }};
  Fl::add_timeout(0.05, LookForBox);
  Fl::add_timeout(20, GiveUp);
  const int status = RunSample(definition);
  Fl::remove_timeout(GiveUp);
  Fl::remove_timeout(LookForBox);
  int clicker_status = -1;
  if (seen.clicker) waitpid(seen.clicker, &clicker_status, 0);

  EXPECT_FALSE(seen.gave_up) << "the box never showed, or OK never closed it";
  EXPECT_NE(seen.clicker, 0) << "no click was sent";
  EXPECT_EQ(clicker_status, 0) << "xdotool failed";
  EXPECT_EQ(seen.title, "kestova-box-test");
  EXPECT_EQ(seen.labels, (std::vector<std::string>{"OpenGLの初期化に失敗しました。", "OK"}));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(setups, 0);
  EXPECT_EQ(frames, 0);
}

}  // namespace
