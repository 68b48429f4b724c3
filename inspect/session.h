// The inspector of one program: it sees each GL call the program makes (a side
// captures them), keeps the state model up to date, runs the mistakes' rules for the
// GL check, prints a frame's trace, and holds a frame for stepping, drawing any
// prefix of its calls again. Written once for every system: the sides only capture
// calls, find their source lines, present, and show the stepper.
#pragma once

#include "inspect/call.h"
#include "inspect/gl_state.h"
#include "inspect/line_table.h"
#include "inspect/mistakes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace inspect {

// What the environment asks of the inspector.
struct Options {
  bool check = false;          // KESTOVA_GL_CHECK=1: name the mistakes
  std::int32_t trace = -1;     // KESTOVA_TRACE=N: print frame N's calls, then end the program
  std::int32_t step = -1;      // KESTOVA_STEP=N: hold frame N and step through its calls
  std::int32_t step_call = 1;  // KESTOVA_STEP_CALL=C: the call the stepper opens at
  bool pausable = false;       // KESTOVA_PAUSE=1, the page's: a pause may hold any frame
  static Options FromEnvironment();
  bool Any() const { return check || trace >= 0 || step >= 0 || pausable; }
};

// One argument as a side's capture passes it on: a number, or a pointer to values.
// Made from each argument as it comes, so it converts from each of their types.
struct Arg {
  double number = 0;
  const void* pointer = nullptr;
  Arg(float v) : number(v) {}
  Arg(double v) : number(v) {}
  Arg(int v) : number(v) {}
  Arg(unsigned v) : number(v) {}
  Arg(unsigned char v) : number(v) {}
  Arg(const void* p) : pointer(p) {}
};

class Session;

// How the stepper is shown and driven: the terminal on the desktop, the page in a
// browser.
class StepperView {
 public:
  virtual ~StepperView() = default;
  // After each step is drawn: the current call and the state it met.
  virtual void Shown(Session& session) = 0;
  // Reads what the user asked for since, and asks the session for it.
  virtual void Poll(Session& session) = 0;
};

// What a system gives the inspector.
class Side {
 public:
  virtual ~Side() = default;
  // Puts the capture in place, from now until the program ends; false, saying why
  // in why, when it cannot.
  virtual bool Install(std::string& why) = 0;
  // The system's own entry point of fn, for drawing a frame again; null where none.
  virtual void* Real(Fn fn) = 0;
  // Shows what was drawn since, as the program's last swap showed its frame.
  virtual void Present() = 0;
  // The source line of a site, or an empty one.
  virtual SourceLine Where(Site site) = 0;
  virtual StepperView* View() = 0;
  // How deep the system's GL lets each matrix stack grow.
  virtual StackLimits Limits() { return {}; }
  // Gives the program's calls back to the system as they were, where the capture
  // can be taken out again (the benchmark times the program's own frames beside it).
  virtual void Uninstall() {}
};

// The side this program was built with; a side's own file calls it as the program
// starts. Without one (the tests' programs) nothing is captured.
void UseSide(Side* side);

class Session {
 public:
  Session(Side& side, const Options& options, const char* program);

  const Options& options() const { return options_; }
  const char* program() const { return program_; }

  // --- what a side's capture calls, around each real call -------------------------
  // Before the real call; false when the call is not the inspector's to see (made
  // by the inspector itself, or while quiet). After must follow a true Before.
  bool Before(Fn fn, const Arg* args, int count, Site site);
  void After();
  // The call being made between Before and After, or null.
  const Call* CurrentCall() const { return current_ ? &current_call_ : nullptr; }
  // Whether GL refuses the current call, and a rule said so.
  bool CurrentExplained() const { return current_ && current_refused_; }
  // Whether a side that reads sites at a cost (the page's) should read this call's:
  // every call of a frame being recorded, and for the check the calls its rules may
  // name (all but vertex data, and the first of each kind in a primitive).
  bool WantsSite(Fn fn);
  // Whether a glBegin is open: GL then refuses even glGetError, so the check waits.
  bool InsideBegin() const { return live_.inside; }
  // Whether the calls being made now are the inspector's or the check's own.
  bool Quieted() const { return quiet_ > 0; }
  // GL's errors for the calls GL refused since the last time this was asked, each of
  // which a rule has named (once, when it was first made).
  std::set<std::uint32_t> TakeRefused() { return std::move(refused_); }

  // --- what the host says --------------------------------------------------------
  // A frame begins: DrawFrame is about to draw it. The calls before the first are frame 0.
  void FrameBegins();
  // The program ends; a trace of a frame it never reached says so.
  void ProgramEnds();
  // The trace has been printed: the program should end now.
  bool Finished() const { return finished_; }
  // A frame is held for stepping: the host's loop draws no new frame meanwhile and
  // calls Idle instead.
  bool Holding() const { return holding_; }
  void Idle();

  // --- what the GL check reads -----------------------------------------------------
  void OnMistake(std::function<void(const Mistake&)> report) { report_ = std::move(report); }
  // "samples/draw2d/draw2d_scene.cpp:60: glBegin(GL_TRIANGLES): the mistake in words",
  // with its other calls named by line.
  std::string Explain(const Mistake& mistake);
  // While one lives, calls are not seen: the check's own glGetError, say.
  class Quiet {
   public:
    explicit Quiet(Session* s) : s_(s) {
      if (s_) ++s_->quiet_;
    }
    ~Quiet() {
      if (s_) --s_->quiet_;
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

   private:
    Session* s_;
  };

  // --- the frame and its lines -----------------------------------------------------
  // "samples/draw2d/draw2d_scene.cpp:60" relative to the source tree, or "" when the
  // build keeps no line information for the site.
  std::string Where(Site site);
  // A call's trace line: where, then the call; a call the host or the platform made
  // is marked as theirs.
  std::string TraceLine(const Call& call);

  // --- the stepper -------------------------------------------------------------------
  const Frame& Held() const { return held_; }
  std::size_t Position() const { return position_; }  // how many of its calls are drawn, 1 or more
  // The state the current call met: the state after the calls before it.
  const GlState& StateMet() const { return met_; }
  void StepTo(std::size_t position);
  // Draws the held frame after its first `position` calls now, and presents it.
  void DrawTo(std::size_t position);
  // The model's and rules' work for each call of the held frame, without GL: what
  // the GL check adds to a frame, less the capture's own calls.
  void CheckHeld();
  // Asks for the next frame to be held (the page's pause).
  void Pause();
  // Lets the program draw again (the page's play).
  void Resume();

 private:
  void StartFrame(std::int32_t number);
  void EndFrame(const Call& swap);
  void PrintTrace();
  void Replay();
  void Settle();
  void Report(const Mistake& mistake);

  Side& side_;
  Options options_;
  const char* program_;
  std::vector<void*> real_;
  GlState live_;
  std::unique_ptr<Mistakes> mistakes_;
  std::function<void(const Mistake&)> report_;
  std::int32_t frame_ = 0;
  int quiet_ = 0;
  bool current_ = false, current_refused_ = false;
  std::set<std::uint32_t> refused_;
  Call current_call_{};

  bool recording_ = false;
  Frame record_;
  GlState record_start_;
  bool finished_ = false;

  bool holding_ = false, hold_next_ = false, settled_ = true;
  Frame held_;
  GlState held_start_, held_end_, met_;
  std::size_t position_ = 1;
  bool need_replay_ = false;

  std::unordered_map<Site, std::string> where_;
  std::uint64_t data_seen_ = 0;  // the kinds of vertex data given in the open primitive
};

// The program's session, or null when nothing is asked of the inspector or the
// build has no side.
Session* Current();
// Starts it, when the options ask for anything: false, saying why, when they do but
// the capture cannot be put in place. True (with no session) when nothing is asked
// or no side was built in.
bool Start(const Options& options, const char* program, std::string& why);
// Takes the capture out again, where the side can: the program's calls go to the
// system directly from then on (the session sees none of them).
void StopCapture();

}  // namespace inspect
