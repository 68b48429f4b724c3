// The null side: the calls the platform core's table is made of, in memory, for tests.
//
// It implements: a display at 96 dpi, windows with a client size and a minimised
// state that events change, drawing surfaces with their device contexts, timers on a
// clock of its own, a pump that delivers the events fed in (null_side.h), scroll
// bars, labels and a picture holder that keep what they are given, and (in
// null_context.cpp) pixel formats, contexts and presents.
// It lacks: pixels (nothing is drawn: a picture holder prints nothing, and a present
// records the surface's size only), text measurement, and a message box to click
// (showing one is counted and returns at once).
#include "platform/null/null_side.h"

#include "platform/core/device_context.h"
#include "platform/core/side_calls.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

namespace platform::null {
namespace {

// The side's records. The core's names for them (SideWindow, ...) are the system
// side's, linked into the same tests, so these go by names of their own.
struct NullWindow {
  Window::Impl* core = nullptr;
  int width = 0, height = 0;
  bool minimised = false, visible = false;
};

struct NullSurface {
  DeviceContext dc;
  int width = 0, height = 0, edge = 0;
};

struct NullControl {};

struct NullPicture {
  DeviceContext dc;
};

NullWindow* Of(SideWindow* w) { return reinterpret_cast<NullWindow*>(w); }
NullSurface* Of(SideSurface* s) { return reinterpret_cast<NullSurface*>(s); }
NullPicture* Of(SidePicture* p) { return reinterpret_cast<NullPicture*>(p); }

struct Record {
  long calls = 0;
  std::vector<TimerStart> timer_starts;
  int timer_stops = 0, polls = 0, shows = 0, hides = 0, boxes = 0;
  std::vector<Present> presents;
};

enum class Kind { Resize, Minimise, Key, Close };
struct Event {
  Kind kind;
  int a = 0, b = 0;
};

struct Armed {
  Timer* timer;
  int ms;
  DWORD due;
};

Record g_record;
DWORD g_now = 0;
DWORD g_poll_step = 1;
std::deque<Event> g_events;
std::vector<Armed> g_timers;

long Count() { return ++g_record.calls; }

void Deliver(const Event& e) {
  Window::Impl* window = KeyWindow();
  if (window == nullptr) return;
  NullWindow* side = Of(window->side);
  switch (e.kind) {
    case Kind::Resize:
      side->width = e.a;
      side->height = e.b;
      window->SizeOrStateMayHaveChanged();
      break;
    case Kind::Minimise:
      side->minimised = e.a != 0;
      window->SizeOrStateMayHaveChanged();
      break;
    case Kind::Key: window->Key(static_cast<std::int16_t>(e.a), static_cast<std::int16_t>(e.b)); break;
    case Kind::Close: window->owner->Unload(); break;
  }
}

// Fires each timer whose time has come, once, as a system's timer would.
void FireDue() {
  for (std::size_t i = 0; i < g_timers.size(); ++i) {
    Armed& armed = g_timers[i];
    if (static_cast<std::int32_t>(g_now - armed.due) < 0) continue;
    armed.due = g_now + static_cast<DWORD>(armed.ms);
    Timer* timer = armed.timer;
    if (timer->OnTick) timer->OnTick();  // may stop timers, and so change g_timers
  }
}

void RunQueued() {
  while (!g_events.empty()) {
    const Event e = g_events.front();
    g_events.pop_front();
    Deliver(e);
  }
  FireDue();
}

// The side's calls, under the names the core's tables take them by (side_calls.h).
struct NullCalls {
  static bool OpenDisplay(const char* /*program*/) {
    Count();
    SetDisplayDpi(DEFAULT_DPI);
    return true;
  }

  static void ReportStartFailure(const char* /*program*/, const char* /*cause*/) { Count(); }
  static DWORD Clock() { return g_now; }

  static void Poll() {
    Count();
    ++g_record.polls;
    g_now += g_poll_step;
    RunQueued();
  }

  // Waits as a system does: until the next timer is due, or ms at most.
  static void Wait(int ms) {
    Count();
    std::int32_t step = std::max(0, ms);
    for (const Armed& armed : g_timers)
      step = std::min(step, std::max(0, static_cast<std::int32_t>(armed.due - g_now)));
    if (g_events.empty()) g_now += static_cast<DWORD>(step);
    RunQueued();
  }

  static void ShowMessageBox(SideWindow* /*owner*/, const std::string& /*text*/, const std::string& /*title*/) {
    Count();
    ++g_record.boxes;
  }

  static SideWindow* MakeWindow(Window::Impl& core, const char* /*caption*/, const PixelRect& client,
                                BorderStyle /*border*/) {
    Count();
    auto* window = new NullWindow;
    window->core = &core;
    window->width = client.w;
    window->height = client.h;
    return reinterpret_cast<SideWindow*>(window);
  }

  static void FreeWindow(SideWindow* window) { delete Of(window); }
  static void LoadWindow(SideWindow* /*window*/) { Count(); }

  static void ShowWindow(SideWindow* window) {
    Count();
    ++g_record.shows;
    Of(window)->visible = true;
  }

  static void Shown(SideWindow* /*window*/) {}

  static void HideWindow(SideWindow* window) {
    Count();
    ++g_record.hides;
    Of(window)->visible = false;
  }

  static void ClientSize(SideWindow* window, int* w, int* h) {
    *w = Of(window)->width;
    *h = Of(window)->height;
  }

  static WindowState State(SideWindow* window) {
    return Of(window)->minimised ? WindowState::Minimized : WindowState::Normal;
  }

  static SideSurface* MakeSurface(SideWindow* /*window*/, const PixelRect& outer, int edge) {
    Count();
    auto* surface = new NullSurface;
    surface->width = outer.w;
    surface->height = outer.h;
    surface->edge = edge;
    auto* side = reinterpret_cast<SideSurface*>(surface);
    surface->dc.surface = side;
    return side;
  }

  static void FreeSurface(SideSurface* surface) { delete Of(surface); }

  static void PlaceSurface(SideSurface* surface, const PixelRect& outer) {
    Count();
    Of(surface)->width = outer.w;
    Of(surface)->height = outer.h;
  }

  static HDC SurfaceDc(SideSurface* surface) { return &Of(surface)->dc; }
  static void SurfaceInner(SideSurface* /*surface*/, int* /*width*/, int* /*height*/) {}  // the core's

  static bool SurfaceOnScreen(SideSurface* /*surface*/) {
    const Window::Impl* window = KeyWindow();
    return window != nullptr && Of(window->side)->visible;
  }
  // Nothing is drawn here.
  static bool ReadSurface(SideSurface* /*surface*/, int /*width*/, int /*height*/, std::uint32_t* /*out*/) {
    return false;
  }

  static bool StartTimer(Timer* timer, int ms) {
    g_record.timer_starts.push_back({timer, ms, Count()});
    g_timers.push_back({timer, ms, g_now + static_cast<DWORD>(ms)});
    return true;
  }

  static void StopTimer(Timer* timer) {
    Count();
    ++g_record.timer_stops;
    g_timers.erase(
        std::remove_if(g_timers.begin(), g_timers.end(), [&](const Armed& a) { return a.timer == timer; }),
        g_timers.end());
  }

  static SideBar* MakeScrollBar(SideWindow* /*window*/, ScrollBar::Impl& /*core*/, const PixelRect& /*rect*/) {
    Count();
    return reinterpret_cast<SideBar*>(new NullControl);
  }
  static void FreeScrollBar(SideBar* bar) { delete reinterpret_cast<NullControl*>(bar); }
  static void ShowScrollBar(SideBar* /*bar*/, const ScrollState& /*state*/) { Count(); }
  static void SetScrollSteps(SideBar* /*bar*/, int /*small_change*/, int /*large_change*/) {}

  static SideLabel* MakeLabel(SideWindow* /*window*/, const PixelRect& /*rect*/, int /*font_pixels*/) {
    Count();
    return reinterpret_cast<SideLabel*>(new NullControl);
  }
  static void FreeLabel(SideLabel* label) { delete reinterpret_cast<NullControl*>(label); }
  static void SetLabelText(SideLabel* /*label*/, const std::string& /*utf8*/) { Count(); }

  static SidePicture* MakePicture(SideWindow* /*window*/, PictureHolder::Impl& core, const PixelRect& outer) {
    Count();
    auto* picture = new NullPicture;
    core.edge = ScaledPixels(SURFACE_EDGE_AT_96_DPI);
    core.inner_w = std::max(0, outer.w - 2 * core.edge);
    core.inner_h = std::max(0, outer.h - 2 * core.edge);
    return reinterpret_cast<SidePicture*>(picture);
  }
  static void FreePicture(SidePicture* picture) { delete Of(picture); }
  static bool SetPicture(SidePicture* /*picture*/, const unsigned char* /*file*/, std::size_t /*size*/, int* /*w*/,
                         int* /*h*/) {
    Count();
    return false;  // nothing here decodes pictures
  }
  static void SetPictureFont(SidePicture* /*picture*/, const std::string& /*face*/, int /*pixels*/,
                             bool /*bold*/) {
    Count();
  }
  static std::string PictureFamily(SidePicture* /*picture*/) { return {}; }
  static int PrintPicture(SidePicture* /*picture*/, const PictureText& text) {
    Count();
    return text.pixels;  // a line as high as the font's em
  }
  static HDC PictureDc(SidePicture* picture) { return &Of(picture)->dc; }
};

constexpr SideControls NULL_CONTROLS = ControlsTable<NullCalls>();
constexpr SidePictures NULL_PICTURES = PicturesTable<NullCalls>();
constexpr Side NULL_SIDE = SideTable<NullCalls>(&NULL_CONTROLS, &NULL_PICTURES);

}  // namespace

void Use() {
  g_record = Record{};
  g_now = 0;
  g_poll_step = 1;
  g_events.clear();
  g_timers.clear();
  UseSide(NULL_SIDE);
}

DWORD Now() { return g_now; }
void Advance(DWORD ms) { g_now += ms; }
void SetPollStep(DWORD ms) { g_poll_step = ms; }

void Resize(int width, int height) { g_events.push_back({Kind::Resize, width, height}); }
void Minimise(bool minimised) { g_events.push_back({Kind::Minimise, minimised ? 1 : 0}); }
void Key(std::int16_t key_code, std::int16_t shift) { g_events.push_back({Kind::Key, key_code, shift}); }
void Close() { g_events.push_back({Kind::Close}); }

long Calls() { return g_record.calls; }
const std::vector<TimerStart>& TimerStarts() { return g_record.timer_starts; }
int TimerStops() { return g_record.timer_stops; }
int Polls() { return g_record.polls; }
int Shows() { return g_record.shows; }
int Hides() { return g_record.hides; }
int MessageBoxes() { return g_record.boxes; }
const std::vector<Present>& Presents() { return g_record.presents; }

// For null_context.cpp: a present of a null surface, counted with its inner size.
void NotePresentOf(HDC dc) {
  const NullSurface* surface = dc != nullptr && dc->surface != nullptr ? Of(dc->surface) : nullptr;
  if (surface == nullptr) return;
  g_record.presents.push_back({dc, std::max(0, surface->width - 2 * surface->edge),
                               std::max(0, surface->height - 2 * surface->edge), Count()});
}

}  // namespace platform::null
