// Prints what each program's load and first 120 frames call at the GL seam, so that
// two builds (Linux and Windows) can be compared call for call: a line per step with
// its number of calls and a hash of every call's name and the exact bits of its
// arguments; with --full, every call on a line of its own, arguments in hexadecimal
// floating point (exact, and printed alike by every C library), for a diff.
// Texture pixels are left out (their size stays): they hold text drawn by each
// system's own font rasterizer. With --first-frame PROGRAM, the full lines of that
// program's load and of its first frame as it first shows: what the start-up bench
// replays.   kestova_record_frames [--full | --first-frame PROGRAM]
#include "samples/programs.h"
#include "tests/support/fake_wgl.h"
#include "tests/support/gl_trace.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int FRAMES = 120;

bool g_full = false;

// FNV-1a, 64 bits.
void Hash(std::uint64_t& h, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211u;
}

void Print(const char* program, const char* step) {
  std::uint64_t h = 14695981039346656037u;
  for (const gltrace::Call& call : gltrace::Calls()) {
    Hash(h, call.name.data(), call.name.size() + 1);
    for (double a : call.args) {
      std::uint64_t bits = 0;
      std::memcpy(&bits, &a, sizeof bits);
      Hash(h, &bits, sizeof bits);
    }
    const std::uint64_t data_size = call.data.size();
    Hash(h, &data_size, sizeof data_size);
    if (!g_full) continue;
    std::printf("%s %s %s", program, step, call.name.c_str());
    for (double a : call.args) std::printf(" %a", a);
    if (!call.data.empty()) std::printf(" data[%llu]", static_cast<unsigned long long>(data_size));
    std::printf("\n");
  }
  if (!g_full) {
    std::printf("%s %s %zu %016llx\n", program, step, gltrace::Calls().size(), static_cast<unsigned long long>(h));
  }
  gltrace::Reset();
}

// as_shown: the first frame drawn as the window first shows. A program that handles
// resizing draws it then, with its surface stretched over the window; kestova3's
// is its timer's first, at its fixed size.
void Record(const SampleDefinition& definition, int frames, bool as_shown = false) {
  gltrace::Reset();
  fakewgl::Reset();
  Form1 form(definition);
  form.Form_Load();
  Print(definition.Name, "load");
  for (int n = 1; n <= frames; ++n) {
    if (as_shown && n == 1 && definition.HandlesResize) {
      form.Form_Resize();
    } else {
      form.DrawFrame();
    }
    char step[16];
    std::snprintf(step, sizeof step, "frame%d", form.FrameCount);
    Print(definition.Name, step);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<SampleDefinition> programs;
  for (const Program& p : Programs()) programs.push_back(p.make());
  if (argc == 3 && std::strcmp(argv[1], "--first-frame") == 0) {
    g_full = true;
    for (const SampleDefinition& p : programs) {
      if (std::strcmp(p.Name, argv[2]) != 0) continue;
      Record(p, 1, true);
      return 0;
    }
    std::fprintf(stderr, "kestova_record_frames: no program %s\n", argv[2]);
    return 2;
  }
  g_full = argc > 1 && std::strcmp(argv[1], "--full") == 0;
  for (const SampleDefinition& p : programs) Record(p, FRAMES);
  return 0;
}
