# The browser build's runners: unit and trace tests are built with emscripten and run
# under node (CMAKE_CROSSCOMPILING_EMULATOR), with a page of records in place of the
# DOM (headless_page.js); page tests drive the site in a headless browser with
# puppeteer-core, installed from tests/web/package-lock.json by scripts/test. Every
# test here is web_NAME in CTest. The support the shared tests link, and
# kestova_add_test and its kin as the shared test folders call them. GoogleTest
# comes from Debian's sources, built with emscripten, without threads.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(KESTOVA_HEADLESS_PAGE ${CMAKE_CURRENT_LIST_DIR}/headless_page.js)
# The Linux build to compare the GL calls and frames with; scripts/test passes it.
set(KESTOVA_LINUX_BUILD "" CACHE PATH "A Linux build of this tree, for the frame comparison")

# A program that node runs: the page of records in place of the DOM.
function(kestova_node_program name)
  target_link_options(${name} PRIVATE ${KESTOVA_WEB_LINK_FLAGS} -sENVIRONMENT=node
    "SHELL:--pre-js ${KESTOVA_HEADLESS_PAGE}")
  set_target_properties(${name} PROPERTIES LINK_DEPENDS ${KESTOVA_HEADLESS_PAGE})
endfunction()

# kestova_add_test(NAME SOURCES... LIBS libs... [X11] [WM] [WINE_ARGS args...]): a
# GoogleTest program run by node, where the table runs it under node. It has no X
# server, so a test the table runs here draws no real frame.
function(kestova_add_test name)
  cmake_parse_arguments(T "X11;WM" "" "SOURCES;LIBS;WINE_ARGS;WITH_WINE" ${ARGN})
  kestova_test_runners(${name} here)
  if(NOT node IN_LIST here)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  kestova_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  kestova_node_program(${name})
  add_test(NAME web_${name} COMMAND ${name})
  set_tests_properties(web_${name} PROPERTIES TIMEOUT 300)
endfunction()

# The Linux window tests have no form here; the pages have theirs (kestova_add_page_test).
function(kestova_add_window_test name)
  kestova_test_here(${name} here)
  if(here)
    message(FATAL_ERROR "tests/test_table.txt marks ${name} for the browser build, but it is a Linux "
                        "window test; a page test is made in tests/web/")
  endif()
endfunction()

# kestova_add_page_test(NAME COMMAND...): a command that drives pages in each
# browser the table runs NAME in, given --engine=BROWSER (and the browser's name in
# KESTOVA_BROWSER). Chromium runs headless; Firefox ESR, whose headless mode has no
# WebGL, and WebKitGTK each on a virtual X server of their own. Chromium's test is
# web_NAME; another browser's web_BROWSER_NAME.
function(kestova_add_page_test name)
  kestova_test_runners(${name} here)
  foreach(browser chromium firefox webkit)
    if(NOT browser IN_LIST here)
      continue()
    endif()
    set(test web_${name})
    set(display)
    if(NOT browser STREQUAL chromium)
      set(test web_${browser}_${name})
      set(display ${PROJECT_SOURCE_DIR}/tests/support/with_xvfb)
    endif()
    add_test(NAME ${test} COMMAND ${display} ${ARGN} --engine=${browser})
    set_tests_properties(${test} PROPERTIES TIMEOUT 300 ENVIRONMENT KESTOVA_BROWSER=${browser})
  endforeach()
endfunction()

# The support the shared tests link: the recording GL and the scripted context
# calls, and the recorder of frames, a program node runs.
include(${PROJECT_SOURCE_DIR}/tests/support/recorder.cmake)
include(${PROJECT_SOURCE_DIR}/tests/support/gl_trace_tests.cmake)
kestova_node_program(kestova_record_frames)
