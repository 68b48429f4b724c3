// What line_table_test looks up: where calls return to, from units of each DWARF version.
#pragma once

namespace inspect_test {

// The address this call returns to, in its caller.
[[gnu::noinline]] const void* ReturnAddress();
// The address a call of ReturnAddress() in return_address_dwarf4.cpp returns to.
[[gnu::noinline]] const void* CalledFromDwarf4();

}  // namespace inspect_test
