// Every program the registry (samples/programs.ini) names, in its order, for what
// goes through them all: the benchmarks, the recorder and the tests.
#pragma once

#include "host/form1.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The loop scripts/record draws of the program for its guide.
struct RecordedLoop {
  std::int32_t count;  // frames 1, 1 + step, 1 + 2 step, ...: count of them
  std::int32_t step;
  float lossy_quality;  // 0: every pixel kept exactly; else WebP's lossy quality
};

struct Program {
  const char* name;
  const char* caption;         // the registry's; registry_test holds it to the definition's
  SampleDefinition (*make)();  // a fresh definition from the scene's factory
  RecordedLoop loop;
};

// The programs, in the registry's order.
const std::vector<Program>& Programs();
// Null for a name that is none of them.
const Program* ProgramNamed(std::string_view name);
