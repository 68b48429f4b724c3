// Test doubles of system functions on Windows. The system headers declare the GL,
// GLU and WGL entry points as imported from a DLL, so code built against them calls
// through a pointer named __imp_<function>. A double defines the function itself
// (the headers' import attribute is then ignored, which GCC warns about) and that
// pointer, aimed at its own definition.
#pragma once

#ifdef _WIN32
#pragma GCC diagnostic ignored "-Wattributes"
#define KESTOVA_IMPORT_POINTER(name)    \
  extern "C" {                          \
  decltype(&name) __imp_##name = &name; \
  }
#endif
