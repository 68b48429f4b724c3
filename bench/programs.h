// The four programs as the benchmarks see them: a name and a fresh definition.
#pragma once

#include "host/form1.h"

#include <functional>
#include <vector>

struct Program {
  const char* name;
  std::function<SampleDefinition()> make;
};

// kestova1 to kestova4, in order.
const std::vector<Program>& Programs();
// Null for a name that is none of them.
const Program* ProgramNamed(const char* name);
