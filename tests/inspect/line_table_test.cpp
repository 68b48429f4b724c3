// The Linux side reads this test program's own line tables: the address a call
// returns to is found at the line that holds the call, in a unit compiled with
// DWARF 5 (this one, as the compiler does by default) and in one with DWARF 4. Each
// line is found from its text, so lines added above it move nothing.
#include "inspect/line_table.h"
#include "inspect/linux/elf_image.h"
#include "tests/inspect/return_address.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The number of the line of `path` that holds `text`; 0 when none does.
int LineOf(const std::string& path, const std::string& text) {
  std::ifstream in(path);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    if (line.find(text) != std::string::npos) return n;
  return 0;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(LineTable, FindsTheLineThatMadeACall) {
  inspect::ElfImage image;
  std::string why;
  ASSERT_TRUE(image.Open(why)) << why;
  inspect::LineTable table;
  table.Read({image.Section(".debug_line"), image.Section(".debug_line_str"), image.Section(".debug_str")});
  ASSERT_FALSE(table.Empty());
  const std::uintptr_t bias = inspect::ElfImage::Bias();
  auto where = [&](const void* returns_to) {
    return table.Find(reinterpret_cast<std::uintptr_t>(returns_to) - 1 - bias);
  };

  const void* here = inspect_test::ReturnAddress();  // the DWARF 5 unit's call
  const inspect::SourceLine five = where(here);
  EXPECT_EQ(five.file, __FILE__);
  EXPECT_EQ(five.line, LineOf(__FILE__, "ReturnAddress();  // the DWARF 5 unit's call"));

  const inspect::SourceLine four = where(inspect_test::CalledFromDwarf4());
  EXPECT_TRUE(EndsWith(four.file, "tests/inspect/return_address_dwarf4.cpp")) << four.file;
  EXPECT_EQ(four.line, LineOf(four.file, "ReturnAddress();  // the DWARF 4 unit's call"));

  // No line for what no table covers.
  EXPECT_EQ(table.Find(0).line, 0);
}

}  // namespace
