// Calls made up for the inspector's tests: a function, its numbers, and a site
// that tells one call from another.
#pragma once

#include "inspect/call.h"

#include <initializer_list>

namespace inspect_test {

inline inspect::Call Make(inspect::Fn fn, std::initializer_list<double> args = {}, inspect::Site site = 0) {
  inspect::Call c;
  c.fn = fn;
  for (double a : args) c.args[c.count++] = a;
  c.site = site;
  return c;
}

}  // namespace inspect_test
