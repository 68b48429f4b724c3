// The Windows side of the inspector. When asked, it points the program's own import
// table entries for OpenGL, GLU and SwapBuffers at the capture's thunks; asked for
// nothing, it changes nothing. Source lines come from the program's DWARF line
// tables, which a build with -g keeps in its .exe (the packaged programs carry none,
// and their lines name no file). There is no stepper here.
#include "inspect/desktop_thunks.h"
#include "inspect/line_table.h"

#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace inspect {
namespace {

using SwapFn = BOOL(WINAPI*)(HDC);
SwapFn g_real_swap = nullptr;
HDC g_dc = nullptr;  // where the program last presented

BOOL WINAPI SwapThunk(HDC dc) {
  g_dc = dc;
  Session* session = Current();
  const Arg args[] = {Arg(static_cast<const void*>(dc))};
  const auto site = reinterpret_cast<Site>(__builtin_return_address(0));
  const bool seen = session != nullptr && session->Before(Fn::SwapBuffers, args, 1, site);
  const BOOL presented = g_real_swap(dc);
  if (seen) session->After();
  return presented;
}

// The program's image as the loader placed it.
BYTE* Image() { return reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr)); }
IMAGE_NT_HEADERS* Headers(BYTE* image) {
  return reinterpret_cast<IMAGE_NT_HEADERS*>(image + reinterpret_cast<IMAGE_DOS_HEADER*>(image)->e_lfanew);
}

// The DWARF sections of the program's own file, and the address it was linked for.
bool ReadDebugSections(DebugSections& out, std::uintptr_t& linked_base) {
  wchar_t path[MAX_PATH];
  if (GetModuleFileNameW(nullptr, path, MAX_PATH) == 0) return false;
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file{std::istreambuf_iterator<char>(in), {}};
  auto at = [&](std::size_t offset, std::size_t size) { return offset + size <= file.size(); };
  if (!at(0, sizeof(IMAGE_DOS_HEADER))) return false;
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, file.data(), sizeof dos);
  const auto nt_at = static_cast<std::size_t>(dos.e_lfanew);
  if (!at(nt_at, sizeof(IMAGE_NT_HEADERS))) return false;
  IMAGE_NT_HEADERS nt;
  std::memcpy(&nt, file.data() + nt_at, sizeof nt);
  linked_base = static_cast<std::uintptr_t>(nt.OptionalHeader.ImageBase);
  const std::size_t sections_at =
      nt_at + offsetof(IMAGE_NT_HEADERS, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader;
  // Names longer than eight are "/N": offset N in the string table after the symbols.
  const std::size_t strings = nt.FileHeader.PointerToSymbolTable + nt.FileHeader.NumberOfSymbols * 18;
  for (unsigned i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
    const std::size_t header_at = sections_at + i * sizeof(IMAGE_SECTION_HEADER);
    if (!at(header_at, sizeof(IMAGE_SECTION_HEADER))) return false;
    IMAGE_SECTION_HEADER h;
    std::memcpy(&h, file.data() + header_at, sizeof h);
    std::string name(reinterpret_cast<const char*>(h.Name), strnlen(reinterpret_cast<const char*>(h.Name), 8));
    if (!name.empty() && name[0] == '/') {
      const std::size_t offset = strings + std::strtoul(name.c_str() + 1, nullptr, 10);
      if (offset >= file.size()) continue;
      name = std::string(file.data() + offset, strnlen(file.data() + offset, file.size() - offset));
    }
    std::vector<std::uint8_t>* into = name == ".debug_line"       ? &out.line
                                      : name == ".debug_line_str" ? &out.line_str
                                      : name == ".debug_str"      ? &out.str
                                                                  : nullptr;
    if (into == nullptr) continue;
    // The bytes the section holds: its virtual size, where the file pads it further.
    std::size_t size = h.SizeOfRawData;
    if (h.Misc.VirtualSize != 0 && h.Misc.VirtualSize < size) size = h.Misc.VirtualSize;
    if (!at(h.PointerToRawData, size)) continue;
    into->assign(file.begin() + h.PointerToRawData, file.begin() + h.PointerToRawData + size);
  }
  return !out.line.empty();
}

class WindowsSide final : public Side {
 public:
  bool Install(std::string& why) override {
    std::map<std::string, const Entry*> by_name;
    for (const Entry& e : entries_) by_name[e.name] = &e;
    BYTE* const image = Image();
    const IMAGE_DATA_DIRECTORY& imports =
        Headers(image)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
      why = "the program has no import table";
      return false;
    }
    int patched = 0;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(image + imports.VirtualAddress); d->Name != 0; ++d) {
      if (d->OriginalFirstThunk == 0) continue;  // no names to go by
      auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(image + d->OriginalFirstThunk);
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(image + d->FirstThunk);
      for (; names->u1.AddressOfData != 0; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        const char* name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(image + names->u1.AddressOfData)->Name;
        void* thunk = nullptr;
        const Entry* entry = nullptr;
        if (std::strcmp(name, "SwapBuffers") == 0) {
          thunk = reinterpret_cast<void*>(&SwapThunk);
        } else {
          const auto found = by_name.find(name);
          if (found == by_name.end()) continue;
          entry = found->second;
          thunk = entry->thunk;
        }
        void** slot = reinterpret_cast<void**>(&slots->u1.Function);
        void* const real = *slot;
        DWORD was = 0;
        if (!VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &was)) {
          why = "the program's imports cannot be changed (VirtualProtect refused)";
          return false;
        }
        *slot = thunk;
        VirtualProtect(slot, sizeof(void*), was, &was);
        if (entry != nullptr) {
          entry->set_real(real);
        } else {
          g_real_swap = reinterpret_cast<SwapFn>(real);
        }
        ++patched;
      }
    }
    if (patched == 0 || g_real_swap == nullptr) {
      why = "the program imports no OpenGL calls";
      return false;
    }
    // The calls the program makes none of, for putting GL back into a state.
    HMODULE gl = GetModuleHandleW(L"opengl32.dll"), glu = GetModuleHandleW(L"glu32.dll");
    for (const Entry& e : entries_) {
      if (e.get_real() != nullptr) continue;
      FARPROC p = gl ? GetProcAddress(gl, e.name) : nullptr;
      if (p == nullptr && glu != nullptr) p = GetProcAddress(glu, e.name);
      e.set_real(reinterpret_cast<void*>(p));
    }
    return true;
  }

  void* Real(Fn fn) override {
    for (const Entry& e : entries_)
      if (e.fn == fn) return e.get_real();
    return nullptr;
  }

  void Present() override {
    if (g_real_swap != nullptr && g_dc != nullptr) g_real_swap(g_dc);
  }

  SourceLine Where(Site site) override {
    if (!lines_read_) {
      lines_read_ = true;
      DebugSections sections;
      std::uintptr_t linked = 0;
      if (ReadDebugSections(sections, linked)) lines_.Read(sections);
      // DWARF numbers the code as linked: at the image base the linker chose.
      shift_ = linked - reinterpret_cast<std::uintptr_t>(Image());
    }
    if (site == 0) return {};
    return lines_.Find(site - 1 + shift_);
  }

  StepperView* View() override { return nullptr; }

 private:
  std::vector<Entry> entries_ = GlEntries();
  bool lines_read_ = false;
  LineTable lines_;
  std::uintptr_t shift_ = 0;
};

[[maybe_unused]] const bool SIDE_IN_USE = [] {
  static WindowsSide side;
  UseSide(&side);
  return true;
}();

}  // namespace
}  // namespace inspect
