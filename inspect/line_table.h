// Which source line made the code at an address: read from a program's DWARF line
// tables (.debug_line, versions 2 to 5), the line information a build with -g keeps.
// The bytes come from whatever holds them (an ELF or PE file, a WebAssembly module);
// this reads only the tables themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace inspect {

struct DebugSections {
  std::vector<std::uint8_t> line;      // .debug_line
  std::vector<std::uint8_t> line_str;  // .debug_line_str (DWARF 5's file and directory names)
  std::vector<std::uint8_t> str;       // .debug_str
};

struct SourceLine {
  std::string file;  // as the compiler was given it, joined to its directory; empty when not known
  int line = 0;
};

class LineTable {
 public:
  // Reads every unit of the tables; a unit it cannot read is left out.
  void Read(const DebugSections& sections);
  bool Empty() const { return sequences_.empty(); }
  // The line that made the instruction at address, as the tables number addresses
  // (before the program is placed in memory).
  SourceLine Find(std::uint64_t address) const;

 private:
  struct Row {
    std::uint64_t address;
    std::uint32_t file;  // in files_
    std::uint32_t line;
  };
  struct Sequence {
    std::uint64_t begin, end;
    std::vector<Row> rows;
  };
  std::vector<std::string> files_;
  std::vector<Sequence> sequences_;  // sorted by begin
};

}  // namespace inspect
