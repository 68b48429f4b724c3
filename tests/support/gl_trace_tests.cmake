# The recording GL's own test; included by tests/support/CMakeLists.txt and by the
# Wine and browser runners.
kestova_add_test(gl_trace_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gl_trace_test.cpp
  LIBS kestova_gl_trace)
