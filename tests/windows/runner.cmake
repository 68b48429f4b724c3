# The Wine runner, for the Windows build: test programs run through
# CMAKE_CROSSCOMPILING_EMULATOR (Wine's 64-bit loader) inside tests/windows/with_wine,
# which gives each test a Wine prefix and wineserver of its own and ends them; the
# support the tests link, built with the mingw compiler; and kestova_add_test and
# its kin as the shared test folders call them. GoogleTest comes from Debian's
# sources, built with the mingw compiler.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(KESTOVA_WITH_XVFB ${PROJECT_SOURCE_DIR}/tests/support/with_xvfb)
set(KESTOVA_WITH_WINE ${CMAKE_CURRENT_LIST_DIR}/with_wine)
set(KESTOVA_WINE ${CMAKE_CROSSCOMPILING_EMULATOR})
# The Linux build to compare frames with, whose pid_space and prefix_killer with_wine
# runs; scripts/test passes it. Without it every Wine test fails, saying so.
set(KESTOVA_LINUX_BUILD "" CACHE PATH "A Linux build of this tree with its tests, for with_wine and the frame comparison")
set(KESTOVA_WINE_TOOLS "")
if(KESTOVA_LINUX_BUILD)
  set(KESTOVA_WINE_TOOLS ${KESTOVA_LINUX_BUILD}/tests/support)
endif()

# Test programs and Wine share a machine with other tests: a Wine process with
# its wineserver keeps about one core busy, so the window tests take turns.
# with_wine ends its run by a deadline of its own well before CTest's time-out, for
# CTest sends a test that overruns nothing it can clean up after: SIGKILL to its
# own process tree, which Wine's double-forked processes have left. Where CTest can
# send SIGTERM first, it does, with time for that clean-up.
set(KESTOVA_WINE_TIMEOUT 300)
set(KESTOVA_WINE_GRACE 30)
math(EXPR KESTOVA_WINE_DEADLINE "${KESTOVA_WINE_TIMEOUT} - 2 * ${KESTOVA_WINE_GRACE}")
function(kestova_wine_test_properties name)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${KESTOVA_WINE_TIMEOUT}
    ENVIRONMENT "KESTOVA_WINE=${KESTOVA_WINE};KESTOVA_BIN=${PROJECT_BINARY_DIR}/bin;KESTOVA_ARTIFACTS=${PROJECT_BINARY_DIR}/test-artifacts;KESTOVA_E2E_LIB=${PROJECT_SOURCE_DIR}/tests/e2e/lib.sh;KESTOVA_WINE_TEMPLATE=${PROJECT_BINARY_DIR}/wine-template;KESTOVA_WINE_DEADLINE=${KESTOVA_WINE_DEADLINE};KESTOVA_WINE_TOOLS=${KESTOVA_WINE_TOOLS}")
  if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.27)
    set_tests_properties(${name} PROPERTIES TIMEOUT_SIGNAL_NAME SIGTERM
      TIMEOUT_SIGNAL_GRACE_PERIOD ${KESTOVA_WINE_GRACE})
  endif()
endfunction()

# kestova_add_test(NAME SOURCES... LIBS libs... [X11] [WM] [WINE_ARGS args...]
# [WITH_WINE options...]): a GoogleTest program run under Wine on a virtual X server
# (Wine's user32 needs a display for any window, so X11 and WM change nothing here),
# with WINE_ARGS as its arguments and WITH_WINE as with_wine's options, where the
# table runs it.
function(kestova_add_test name)
  cmake_parse_arguments(T "X11;WM" "" "SOURCES;LIBS;WINE_ARGS;WITH_WINE" ${ARGN})
  kestova_test_here(${name} here)
  if(NOT here)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  kestova_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${KESTOVA_WITH_XVFB} ${KESTOVA_WITH_WINE} ${T_WITH_WINE} ${KESTOVA_WINE}
           $<TARGET_FILE:${name}> ${T_WINE_ARGS})
  kestova_wine_test_properties(${name})
endfunction()

# The Linux window tests drive the programs with FLTK's X windows; under Wine the
# window tests are tests/windows/'s own (kestova_add_wine_window_test).
function(kestova_add_window_test name)
  kestova_test_here(${name} here)
  if(here)
    message(FATAL_ERROR "tests/test_table.txt marks ${name} for Wine, but it is a Linux window test; "
                        "a window test under Wine is made in tests/windows/")
  endif()
endfunction()

# kestova_add_wine_window_test(NAME SCRIPT [NO_GLX] [DPI dpi]): a script that drives
# the programs under Wine on a virtual X server with openbox, by real input, at that
# dpi (96 unless given), where the table runs it.
function(kestova_add_wine_window_test name script)
  cmake_parse_arguments(T "NO_GLX" "DPI" "" ${ARGN})
  kestova_test_here(${name} here)
  if(NOT here)
    return()
  endif()
  set(options --wm)
  if(T_NO_GLX)
    list(APPEND options --no-glx)
  endif()
  if(NOT T_DPI)
    set(T_DPI 96)
  endif()
  add_test(NAME ${name} COMMAND ${KESTOVA_WITH_XVFB} ${options} ${KESTOVA_WITH_WINE} --dpi ${T_DPI}
           bash ${script})
  kestova_wine_test_properties(${name})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT KESTOVA_TEST_DPI=${T_DPI})
  set_property(TEST ${name} PROPERTY RESOURCE_LOCK wine_window)
endfunction()

# The support the shared tests link: the recording GL and the scripted context calls
# (with the recorder of frames), and a real window and GL context for pixel tests,
# whose frames are read back inside the program.
include(${PROJECT_SOURCE_DIR}/tests/support/recorder.cmake)
include(${PROJECT_SOURCE_DIR}/tests/support/gl_trace_tests.cmake)
add_library(kestova_live_form STATIC ${PROJECT_SOURCE_DIR}/tests/support/live_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_form_win32.cpp)
kestova_warnings(kestova_live_form)
target_link_libraries(kestova_live_form PUBLIC kestova_host kestova_platform_glx GTest::gtest)
