// The Linux side of the inspector. When asked, it points the program's own GOT
// entries for GL, GLU and glXSwapBuffers at the capture's thunks; the program's
// calls then pass through the inspector on their way to libGL. Asked for nothing,
// it changes nothing: the program calls libGL as it was linked to. Source lines come
// from the program's own DWARF line tables.
#include "inspect/desktop_thunks.h"
#include "inspect/line_table.h"
#include "inspect/linux/elf_image.h"
#include "inspect/linux/terminal_stepper.h"

#include <GL/glx.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <sys/mman.h>
#include <unistd.h>

#include <map>

namespace inspect {
namespace {

using SwapFn = void (*)(Display*, GLXDrawable);
SwapFn g_real_swap = nullptr;
Display* g_display = nullptr;  // where the program last presented, for presenting a replay
GLXDrawable g_drawable = 0;

// The program's glXSwapBuffers is made inside the platform's SwapBuffers; the scene's
// own line is that call's caller, the first frame of the stack outside the
// platform and the inspector.
Site SceneSite(Session& session) {
  void* frames[8];
  const int n = backtrace(frames, 8);
  for (int i = 1; i < n; ++i) {
    const auto site = reinterpret_cast<Site>(frames[i]);
    const std::string where = session.Where(site);
    if (where.empty()) continue;
    if (where.compare(0, 9, "platform/") != 0 && where.compare(0, 8, "inspect/") != 0) return site;
  }
  return n > 2 ? reinterpret_cast<Site>(frames[2]) : 0;
}

void SwapThunk(Display* display, GLXDrawable drawable) {
  g_display = display;
  g_drawable = drawable;
  Session* session = Current();
  const Arg args[] = {Arg(static_cast<const void*>(display))};
  const bool seen = session != nullptr && session->Before(Fn::SwapBuffers, args, 1, SceneSite(*session));
  g_real_swap(display, drawable);
  if (seen) session->After();
}

class LinuxSide final : public Side {
 public:
  bool Install(std::string& why) override {
    ElfImage image;
    if (!image.Open(why)) return false;
    const std::uintptr_t bias = ElfImage::Bias();
    std::uintptr_t relro_begin = 0, relro_end = 0;
    ElfImage::ReadOnlyAfterStart(relro_begin, relro_end);
    std::map<std::string, const Entry*> by_name;
    for (const Entry& e : entries_) by_name[e.name] = &e;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));

    int patched = 0;
    for (const ElfImage::Import& import : image.Imports()) {
      void* thunk = nullptr;
      const Entry* entry = nullptr;
      if (import.symbol == "glXSwapBuffers") {
        thunk = reinterpret_cast<void*>(&SwapThunk);
      } else {
        const auto found = by_name.find(import.symbol);
        if (found == by_name.end()) continue;
        entry = found->second;
        thunk = entry->thunk;
      }
      // The loader's addresses are numbers: where it placed the program, plus the
      // slot's place as linked.
      auto** slot = reinterpret_cast<void**>(bias + import.slot);  // NOLINT(performance-no-int-to-ptr)
      void* const real = *slot;
      if (real == nullptr || real == thunk) continue;
      // The GOT is read-only once the loader has filled it in (RELRO): writable for the change.
      void* const first = reinterpret_cast<char*>(slot) - (reinterpret_cast<std::uintptr_t>(slot) % page);
      if (mprotect(first, static_cast<std::size_t>(page), PROT_READ | PROT_WRITE) != 0) {
        why = "the program's imports cannot be changed (mprotect refused)";
        return false;
      }
      *slot = thunk;
      const auto at = reinterpret_cast<std::uintptr_t>(first);
      const bool read_only = at >= relro_begin && at < relro_end;
      if (read_only) mprotect(first, static_cast<std::size_t>(page), PROT_READ);
      patched_.push_back({slot, real, read_only});
      if (entry != nullptr) {
        entry->set_real(real);
      } else {
        g_real_swap = reinterpret_cast<SwapFn>(real);
      }
      ++patched;
    }
    if (patched == 0 || g_real_swap == nullptr) {
      why = "the program imports no OpenGL calls through its GOT";
      return false;
    }
    // The calls the program makes none of, for putting GL back into a state.
    for (const Entry& e : entries_)
      if (e.get_real() == nullptr) e.set_real(dlsym(RTLD_DEFAULT, e.name));
    return true;
  }

  void* Real(Fn fn) override {
    for (const Entry& e : entries_)
      if (e.fn == fn) return e.get_real();
    return nullptr;
  }

  void Present() override {
    if (g_real_swap != nullptr && g_display != nullptr) g_real_swap(g_display, g_drawable);
  }

  SourceLine Where(Site site) override {
    if (!lines_read_) {
      lines_read_ = true;
      ElfImage image;
      std::string why;
      if (image.Open(why)) {
        DebugSections sections;
        sections.line = image.Section(".debug_line");
        sections.line_str = image.Section(".debug_line_str");
        sections.str = image.Section(".debug_str");
        lines_.Read(sections);
      }
      bias_ = ElfImage::Bias();
    }
    // The return address is just past the call: the call itself is the byte before.
    if (site <= bias_) return {};
    return lines_.Find(site - 1 - bias_);
  }

  StepperView* View() override { return &view_; }

  void Uninstall() override {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (const Patched& p : patched_) {
      void* const first = reinterpret_cast<char*>(p.slot) - (reinterpret_cast<std::uintptr_t>(p.slot) % page);
      if (mprotect(first, static_cast<std::size_t>(page), PROT_READ | PROT_WRITE) != 0) continue;
      *p.slot = p.real;
      if (p.read_only) mprotect(first, static_cast<std::size_t>(page), PROT_READ);
    }
    patched_.clear();
  }

 private:
  struct Patched {
    void** slot;
    void* real;
    bool read_only;  // in the part the loader made read-only after filling it in
  };
  std::vector<Patched> patched_;
  std::vector<Entry> entries_ = GlEntries();
  bool lines_read_ = false;
  LineTable lines_;
  std::uintptr_t bias_ = 0;
  TerminalStepper view_;
};

// Made as the program starts: a program built with this side can be inspected.
[[maybe_unused]] const bool SIDE_IN_USE = [] {
  static LinuxSide side;
  UseSide(&side);
  return true;
}();

}  // namespace
}  // namespace inspect
