// Form1: start-up, resizing, Esc, closing, and the paced frame loop.
#include "host/form1.h"

#include "host/gl_check.h"
#include "host/module1.h"
#include "inspect/session.h"
#include "platform/mmtime.h"
#include "platform/wgl.h"

#include <climits>
#include <cstdio>
#include <string>

namespace {
constexpr int TIMER1_INTERVAL_MS = 50;
const char* const INIT_FAILED_MESSAGE = "OpenGLの初期化に失敗しました。";
}  // namespace

Form1::Form1(const SampleDefinition& definition)
    : definition_(definition),
      window_(definition.Caption, definition.ClientArea, definition.Border),
      Picture1(window_, definition.Picture1Rect),
      Timer1(window_),
      Clock(timeGetTime),
      PumpEvents(platform::PumpEvents),
      gl_check_(GlCheck::Requested()) {
  Timer1.SetInterval(TIMER1_INTERVAL_MS);
  Timer1.SetEnabled(true);  // starts counting when the window loads
  Timer1.OnTick = [this] { Timer1_Timer(); };

  platform::WindowEvents events;
  events.Load = [this] { Form_Load(); };
  if (definition_.HandlesResize) events.Resize = [this] { Form_Resize(); };
  events.KeyDown = [this](std::int16_t key, std::int16_t shift) { Form_KeyDown(key, shift); };
  events.Unload = [this](std::int16_t& cancel) { Form_Unload(cancel); };
  window_.SetEvents(std::move(events));

  if (definition_.CreateControls) definition_.CreateControls(*this);
}

Form1::~Form1() = default;

void Form1::Form_Load() {
  // The inspector sees the calls from the context's first on, so it starts before it.
  const inspect::Options asked = inspect::Options::FromEnvironment();
  std::string why;
  if (!inspect::Start(asked, definition_.Name, why)) {
    std::fprintf(stderr, "%s: the GL calls cannot be followed here: %s\n", definition_.Name, why.c_str());
    // A trace or a stepper with nothing to show is no start; the check reads glGetError still.
    if (asked.trace >= 0 || asked.step >= 0) {
      StartFailed = true;
      window_.Unload();
      return;
    }
  }
  inspector_ = inspect::Current();
  // Asked before the context is made: the driver's messages need a debug context.
  if (gl_check_) WglRequestDebugContext(true);
  if (!Module1::InitOpenGL(Picture1.hDC())) {
    StartFailed = true;
    // The box is for the user at the desktop; the line, for a terminal or a session log.
    platform::ReportStartFailure(Module1::InitFailure());
    platform::MessageBox(INIT_FAILED_MESSAGE, definition_.Name);
    window_.Unload();
    return;
  }
  ViewportDirty = true;
  if (gl_check_) {
    GlCheck::Start(definition_.Name);
    GlCheck::Enter(FrameCount, "SetUp");
  }
  if (definition_.SetUp) definition_.SetUp(*this);
  if (gl_check_) GlCheck::Drain();
}

void Form1::DrawFrame() {
  if (inspector_) inspector_->FrameBegins();
  // Once the frame a trace asked for is printed, the program's work is done.
  if (!(inspector_ && inspector_->Finished())) DrawCheckedFrame();
  if (inspector_ && inspector_->Finished() && !EndRequested) {
    EndRequested = true;
    window_.Unload();
  }
}

void Form1::DrawCheckedFrame() {
  if (!gl_check_) {
    definition_.DrawFrame(*this);
    return;
  }
  // A frame may be drawn inside another step (kestova3's set-up draws its first):
  // what that step did so far is read in its own name, and its name comes back after.
  GlCheck::Drain();
  const std::int32_t outer_frame = GlCheck::Frame();
  const char* const outer_phase = GlCheck::Phase();
  GlCheck::Enter(FrameCount == INT32_MAX ? 1 : FrameCount + 1, "DrawFrame");  // the count it will see
  definition_.DrawFrame(*this);
  GlCheck::Drain();
  GlCheck::Enter(outer_frame, outer_phase);
}

void Form1::Form_Resize() {
  if (window_.State() == platform::WindowState::Minimized) return;
  Picture1.SetWidth(window_.ClientWidth());
  Picture1.SetHeight(window_.ClientHeight());
  ViewportDirty = true;
  DrawFrame();
}

void Form1::Form_KeyDown(std::int16_t KeyCode, std::int16_t /*Shift*/) {
  if (KeyCode == platform::VK_ESCAPE) {
    EndRequested = true;
    window_.Unload();
  }
}

void Form1::Form_Unload(std::int16_t& /*Cancel*/) {
  EndRequested = true;  // before the context goes, so the loop draws no more
  if (inspector_) inspector_->ProgramEnds();
  Module1::EndOpenGL();
}

void Form1::Timer1_Timer() {
  Timer1.SetEnabled(false);  // a timer left armed would re-enter us from the pump
  DWORD last_frame_time = 0;
  for (;;) {
    if (EndRequested) return;
    for (;;) {
      PumpEvents();
      if (EndRequested) return;
      // The stepper holds a frame: no new one is drawn, and the stepper has its turn.
      if (inspector_ && inspector_->Holding()) {
        inspector_->Idle();
        continue;
      }
      const DWORD elapsed = Clock() - last_frame_time;  // unsigned: right across the wrap
      if (elapsed >= FRAME_INTERVAL_MS) break;
    }
    if (EndRequested) return;
    last_frame_time = Clock();
    DrawFrame();
  }
}

// After 2^31 - 1 frames (over a year at the fastest pace) the count starts again
// at 1 rather than overflowing: every frame still sees a count of at least 1.
std::int32_t Form1::CountFrame() {
  FrameCount = FrameCount == INT32_MAX ? 1 : FrameCount + 1;
  return FrameCount;
}

int RunSample(const SampleDefinition& definition) {
  if (!platform::OpenDisplay(definition.Name)) return 1;
  Form1 form(definition);
  form.Window().Load();
  form.Window().Show();
  platform::RunUntilNoWindow();
  return form.StartFailed ? 1 : 0;
}
