// The running program's own file (/proc/self/exe), read as ELF: its sections by
// name, the symbols its relocations fill in (the imports the dynamic linker
// resolved), and where in memory the loader placed it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace inspect {

class ElfImage {
 public:
  // Reads the file's headers; false, saying why, when it is no ELF file of this machine.
  bool Open(std::string& why);
  // A section's bytes; empty when the file has no such section.
  std::vector<std::uint8_t> Section(const char* name) const;

  struct Import {
    std::string symbol;
    std::uint64_t slot;  // the address, as linked, of the pointer the loader filled in
  };
  std::vector<Import> Imports() const;

  // What the loader added to every address of the file: 0 for a program at the
  // address it was linked for, the load address of a position-independent one.
  static std::uintptr_t Bias();
  // The part of the program the loader made read-only after filling it in (RELRO),
  // in memory; {0, 0} when none.
  static void ReadOnlyAfterStart(std::uintptr_t& begin, std::uintptr_t& end);

 private:
  struct SectionHeader {
    std::string name;
    std::uint32_t type, link;
    std::uint64_t offset, size, entry_size;
  };
  std::vector<std::uint8_t> Read(std::uint64_t offset, std::uint64_t size) const;
  std::string path_;
  std::vector<SectionHeader> sections_;
};

}  // namespace inspect
