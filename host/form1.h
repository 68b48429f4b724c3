// The sample window every program is built on: its drawing surface, timer, flags,
// frame counter, event handlers and the paced frame loop.
#pragma once

#include "platform/handles.h"
#include "platform/toolkit.h"

#include <cstdint>
#include <functional>
#include <memory>

class Form1;
namespace inspect {
class Session;
}

// What a sample plugs into the host. Every field starts empty or zero; a sample's
// definition is one literal that names each field (.Name = ..., .Caption = ...), in
// this order, as designated initializers must.
struct SampleDefinition {
  const char* Name = nullptr;     // the program's name: message box title, error prefix
  const char* Caption = nullptr;  // UTF-8
  platform::TwipsRect ClientArea{};
  platform::BorderStyle Border{};
  bool HandlesResize = false;
  platform::TwipsRect Picture1Rect{};
  // Makes the sample's own controls on the window; may be empty.
  std::function<void(Form1&)> CreateControls;
  // Runs once from Form_Load after OpenGL is up, with the context current.
  std::function<void(Form1&)> SetUp;
  // Renders and presents one frame.
  std::function<void(Form1&)> DrawFrame;
};

constexpr DWORD FRAME_INTERVAL_MS = 18;

class Form1 {
  // Declared first: the controls below are made on the window.
  SampleDefinition definition_;
  platform::Window window_;

 public:
  explicit Form1(const SampleDefinition& definition);
  ~Form1();
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  const SampleDefinition& Definition() const { return definition_; }
  platform::Window& Window() { return window_; }

  platform::DrawingSurface Picture1;
  platform::Timer Timer1;

  bool EndRequested = false;
  bool ViewportDirty = false;
  std::int32_t FrameCount = 0;
  bool StartFailed = false;  // InitOpenGL failed: the program exits with status 1

  // The loop's clock and event pump; tests replace them with scripted ones.
  std::function<DWORD()> Clock;
  std::function<void()> PumpEvents;

 private:
  void DrawCheckedFrame();  // DrawFrame's own step, the GL check's reading round it

  bool gl_check_ = false;  // KESTOVA_GL_CHECK=1: GlCheck reads GL's errors after each step
  // The inspector, when the GL check, a trace or the stepper asks for it: it sees
  // every GL call, and the host tells it where frames begin.
  inspect::Session* inspector_ = nullptr;

 public:
  void Form_Load();
  void Form_Resize();
  void Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift);
  void Form_Unload(std::int16_t& Cancel);
  void Timer1_Timer();

  // The sample's DrawFrame; with the GL check on, its errors are read after it.
  void DrawFrame();
  // The first step of every DrawFrame: counts the frame and returns the new count.
  std::int32_t CountFrame();
};

// Opens the display, makes the window, loads and shows it, and runs until it is
// gone. Returns the process exit status: 0, or 1 when the start failed.
int RunSample(const SampleDefinition& definition);
