// Compiled with DWARF 4's line tables (see CMakeLists.txt): a call whose line
// line_table_test finds, and ReturnAddress itself.
#include "tests/inspect/return_address.h"

namespace inspect_test {

const void* ReturnAddress() { return __builtin_return_address(0); }

const void* CalledFromDwarf4() {
  const void* at = ReturnAddress();  // the DWARF 4 unit's call
  return at;
}

}  // namespace inspect_test
