// Session: each call into the model and the rules, frames counted by their swaps,
// the trace printed, a frame held and any prefix of it drawn again.
#include "inspect/session.h"

#include "inspect/call_format.h"
#include "inspect/replay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace inspect {
namespace {

Side* g_side = nullptr;
std::unique_ptr<Session> g_session;

// A whole number of at least `least` from the environment; -1 when unset or not one.
std::int32_t Number(const char* name, std::int32_t least) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0' || std::strlen(text) > 9) return -1;
  for (const char* c = text; *c; ++c)
    if (*c < '0' || *c > '9') return -1;
  const auto n = static_cast<std::int32_t>(std::atol(text));
  return n >= least ? n : -1;
}

// How many bytes glTexImage2D reads for an image, with GL's rows each starting on a
// 4-byte boundary (GL_UNPACK_ALIGNMENT as a context starts with it).
std::size_t ImageBytes(const Call& c) {
  const auto w = static_cast<long>(c.args[3]), h = static_cast<long>(c.args[4]);
  if (w <= 0 || h <= 0) return 0;
  long components = 1;
  switch (static_cast<GLenum>(c.args[6])) {
    case GL_RGBA: components = 4; break;
    case GL_RGB: components = 3; break;
    case GL_LUMINANCE_ALPHA: components = 2; break;
    default: break;
  }
  long size = 1;
  switch (static_cast<GLenum>(c.args[7])) {
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: size = 2; break;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT: size = 4; break;
    default: break;
  }
  const long row = w * components * size;
  const long stride = size >= 4 ? row : (row + 3) / 4 * 4;
  return static_cast<std::size_t>(stride * (h - 1) + row);
}

// The part of a path below the source tree, where it is below it.
std::string BelowSourceTree(const std::string& path) {
  static const std::string root = KESTOVA_SOURCE_DIR;
  if (path.compare(0, root.size(), root) == 0) return path.substr(root.size());
  return path;
}

}  // namespace

Options Options::FromEnvironment() {
  Options o;
  const char* check = std::getenv("KESTOVA_GL_CHECK");
  o.check = check != nullptr && std::strcmp(check, "1") == 0;
  const char* pause = std::getenv("KESTOVA_PAUSE");
  o.pausable = pause != nullptr && std::strcmp(pause, "1") == 0;
  o.trace = Number("KESTOVA_TRACE", 0);
  o.step = Number("KESTOVA_STEP", 1);
  const std::int32_t call = Number("KESTOVA_STEP_CALL", 1);
  if (call >= 1) o.step_call = call;
  return o;
}

void UseSide(Side* side) { g_side = side; }

Session* Current() { return g_session.get(); }

bool Start(const Options& options, const char* program, std::string& why) {
  if (g_session || !options.Any() || g_side == nullptr) return true;
  if (options.step >= 0 && g_side->View() == nullptr) {
    why = "this system's programs have no stepper";
    return false;
  }
  if (!g_side->Install(why)) return false;
  g_session = std::make_unique<Session>(*g_side, options, program);
  return true;
}

void StopCapture() {
  if (g_side != nullptr) g_side->Uninstall();
}

Session::Session(Side& side, const Options& options, const char* program)
    : side_(side), options_(options), program_(program), real_(FN_COUNT, nullptr) {
  for (std::size_t i = 0; i < FN_COUNT; ++i) real_[i] = side_.Real(static_cast<Fn>(i));
  if (options_.check) mistakes_ = std::make_unique<Mistakes>([this](const Mistake& m) { Report(m); });
  recording_ = options_.trace == 0;
}

bool Session::Before(Fn fn, const Arg* args, int count, Site site) {
  if (quiet_ > 0 || current_) return false;
  // Between the frames it records, with the check off, the session keeps only the
  // model, and most calls are vertex data: those it takes the short way, the current
  // colour, normal and texture coordinates alone, so that the page (always ready to
  // pause) draws its frames at nearly their own cost.
  if (!recording_ && !mistakes_ && IsVertexData(fn)) {
    if (!IsVertex(fn)) {
      current_call_.fn = fn;
      current_call_.count = 0;
      if (args[0].pointer != nullptr) {
        const auto* v = static_cast<const GLfloat*>(args[0].pointer);
        for (int i = 0; i < ValuesCount(fn, 0); ++i) current_call_.args[current_call_.count++] = v[i];
      } else {
        for (int i = 0; i < count; ++i) current_call_.args[current_call_.count++] = args[i].number;
      }
      Apply(live_, current_call_);
    }
    return false;
  }
  Call& c = current_call_;
  c = Call{};
  c.fn = fn;
  c.site = site;
  const FnInfo& info = Info(fn);
  int n = 0;
  for (int p = 0; p < info.params && p < count; ++p) {
    const Arg& a = args[p];
    switch (info.param[p].kind) {
      case Param::Values: {
        const auto pname = n > 0 ? static_cast<std::uint32_t>(c.args[n - 1]) : 0;
        const auto* values = static_cast<const GLfloat*>(a.pointer);
        const int k = values != nullptr ? ValuesCount(fn, pname) : 0;
        for (int i = 0; i < k && n < MAX_ARGS; ++i) c.args[n++] = values[i];
        break;
      }
      case Param::Pixels: {
        const std::size_t bytes = ImageBytes(c);
        c.data_size = static_cast<std::uint32_t>(bytes);
        if (recording_ && a.pointer != nullptr && bytes > 0) {
          c.data_at = static_cast<std::uint32_t>(record_.bytes.size());
          const auto* from = static_cast<const std::uint8_t*>(a.pointer);
          record_.bytes.insert(record_.bytes.end(), from, from + bytes);
        }
        break;
      }
      case Param::Handle: break;
      default:
        if (n < MAX_ARGS) c.args[n++] = a.number;
    }
  }
  c.count = static_cast<std::uint8_t>(n);
  // A swap inside glBegin and glEnd is the open primitive's mistake, which its rule
  // names; the driver's complaint about it (a flush it cannot make) is that one.
  const bool swap_inside = fn == Fn::SwapBuffers && live_.inside;
  const Refusal refusal = Apply(live_, c, fn == Fn::PushMatrix ? side_.Limits() : StackLimits{});
  current_refused_ = (refusal.error != 0 || swap_inside) && mistakes_ != nullptr;
  if (current_refused_ && refusal.error != 0) refused_.insert(refusal.error);
  if (mistakes_) mistakes_->After(c, refusal, live_);
  if (recording_) record_.calls.push_back(c);
  current_ = true;
  return true;
}

static_assert(FN_COUNT <= 64, "a kind of vertex data is a bit of 64");

bool Session::WantsSite(Fn fn) {
  if (quiet_ > 0) return false;
  if (recording_) return true;
  if (!mistakes_) return false;
  if (fn == Fn::Begin) data_seen_ = 0;
  if (!IsVertexData(fn) || !live_.inside) return true;
  const std::uint64_t kind = std::uint64_t{1} << static_cast<unsigned>(fn);
  const bool first = (data_seen_ & kind) == 0;
  data_seen_ |= kind;
  return first;
}

void Session::After() {
  if (!current_) return;
  current_ = false;
  if (current_call_.fn == Fn::SwapBuffers) EndFrame(current_call_);
}

void Session::FrameBegins() {
  // A frame drawn while one is held (a resize, a scroll bar) starts from the state
  // the held frame ended in, as the program left it.
  if (holding_ && !settled_) Settle();
  if (frame_ != 0) return;
  // Frame 0, the set-up's calls, ends where frame 1 begins.
  if (recording_ && options_.trace == 0) {
    PrintTrace();
    finished_ = true;
  }
  StartFrame(1);
}

void Session::StartFrame(std::int32_t number) {
  frame_ = number;
  if (mistakes_) mistakes_->FrameBegins(number, live_);
  recording_ = number == options_.trace || number == options_.step || holding_ || hold_next_;
  if (recording_) {
    record_ = Frame{};
    record_.number = number;
    record_start_ = live_;
  }
}

void Session::EndFrame(const Call& swap) {
  if (mistakes_) mistakes_->FrameEnds(swap, live_);
  const std::int32_t number = frame_;
  if (recording_) {
    if (number == options_.trace) {
      PrintTrace();
      finished_ = true;
    }
    if (number == options_.step || holding_ || hold_next_) {
      const bool opening = !holding_;
      const std::size_t count = record_.calls.size();
      held_ = std::move(record_);
      held_start_ = std::move(record_start_);
      held_end_ = live_;
      // Opened from the environment at its call; paused, at the frame as it was shown.
      if (opening) position_ = number == options_.step ? static_cast<std::size_t>(options_.step_call) : count;
      position_ = std::clamp<std::size_t>(position_, 1, std::max<std::size_t>(count, 1));
      holding_ = true;
      hold_next_ = false;
      settled_ = true;
      need_replay_ = true;
    }
  }
  StartFrame(number + 1);
}

void Session::ProgramEnds() {
  if (options_.trace >= 0 && !finished_) {
    std::fprintf(stderr, "%s: the program ended before frame %ld: no trace\n", program_,
                 static_cast<long>(options_.trace));
  }
}

std::string Session::Where(Site site) {
  if (site == 0) return {};
  const auto found = where_.find(site);
  if (found != where_.end()) return found->second;
  const SourceLine line = side_.Where(site);
  // Not known yet is not kept: the page's line tables come when the page has them.
  if (line.file.empty()) return {};
  std::string text = BelowSourceTree(line.file) + ":" + std::to_string(line.line);
  where_.emplace(site, text);
  return text;
}

std::string Session::TraceLine(const Call& call) {
  const std::string where = Where(call.site);
  std::string line = (where.empty() ? std::string("(no line information)") : where) + ": " + FormatCall(call);
  if (where.compare(0, 5, "host/") == 0) line += " [host]";
  if (where.compare(0, 9, "platform/") == 0) line += " [platform]";
  return line;
}

void Session::PrintTrace() {
  for (const Call& call : record_.calls) std::printf("%s\n", TraceLine(call).c_str());
  std::fflush(stdout);
}

std::string Session::Explain(const Mistake& m) {
  const std::string where = Where(m.site);
  const std::string file = where.substr(0, where.rfind(':'));
  std::string text = m.text;
  for (std::size_t i = 0; i < m.refs.size(); ++i) {
    const std::string mark = "@" + std::to_string(i + 1);
    const std::string other = Where(m.refs[i]);
    std::string named = "an earlier call";
    if (!other.empty()) {
      const std::size_t colon = other.rfind(':');
      named = other.substr(0, colon) == file ? "line " + other.substr(colon + 1) : other;
    }
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + named.size()))
      text.replace(at, mark.size(), named);
  }
  return (where.empty() ? std::string() : where + ": ") + m.call + ": " + text;
}

void Session::Report(const Mistake& mistake) {
  if (report_) report_(mistake);
}

void Session::Idle() {
  StepperView* view = side_.View();
  if (need_replay_) {
    need_replay_ = false;
    Replay();
    if (view) view->Shown(*this);
  }
  if (view) view->Poll(*this);
}

void Session::StepTo(std::size_t position) {
  const std::size_t count = std::max<std::size_t>(held_.calls.size(), 1);
  const std::size_t to = std::clamp<std::size_t>(position, 1, count);
  if (to == position_ && !need_replay_) return;
  position_ = to;
  need_replay_ = true;
}

void Session::DrawTo(std::size_t position) {
  position_ = std::clamp<std::size_t>(position, 1, std::max<std::size_t>(held_.calls.size(), 1));
  need_replay_ = false;
  Replay();
}

void Session::CheckHeld() {
  GlState state = held_start_;
  Mistakes rules([](const Mistake&) {});
  rules.FrameBegins(held_.number, state);
  for (const Call& c : held_.calls) {
    const Refusal r = Apply(state, c);
    rules.After(c, r, state);
    if (c.fn == Fn::SwapBuffers) rules.FrameEnds(c, state);
  }
}

void Session::Pause() {
  if (!holding_) hold_next_ = true;
}

void Session::Resume() {
  if (!holding_) return;
  Settle();
  holding_ = false;
}

namespace {
// Reads and forgets what the replay left in GL's error flags: those calls' errors
// were the program's, and were named when it made them.
void ForgetErrors(const RealGl& real) {
  auto get_error = reinterpret_cast<decltype(&glGetError)>(real[static_cast<std::size_t>(Fn::GetError)]);
  if (get_error == nullptr) return;
  int read = 0;
  while (read < 8 && get_error() != GL_NO_ERROR) ++read;
}
}  // namespace

void Session::Replay() {
  // The model first: the state the current call meets, and the one after it.
  GlState state = held_start_;
  for (std::size_t i = 0; i + 1 < position_ && i < held_.calls.size(); ++i) Apply(state, held_.calls[i]);
  met_ = state;
  if (position_ <= held_.calls.size()) Apply(state, held_.calls[position_ - 1]);

  // Then GL: back to the frame's start, and its first calls again.
  Restore(real_, live_, held_start_);
  for (std::size_t i = 0; i < position_ && i < held_.calls.size(); ++i) ReplayCall(real_, held_.calls[i], held_);
  // Inside glBegin and glEnd, the vertices given so far are drawn as if it ended there.
  if (state.inside) {
    Call end{};
    end.fn = Fn::End;
    ReplayCall(real_, end, held_);
    state.inside = false;
  }
  ForgetErrors(real_);
  side_.Present();
  live_ = state;
  settled_ = false;
}

void Session::Settle() {
  Restore(real_, live_, held_end_);
  ForgetErrors(real_);
  live_ = held_end_;
  settled_ = true;
}

}  // namespace inspect
