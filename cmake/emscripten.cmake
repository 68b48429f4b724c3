# Building for a browser tab with Debian's emscripten package (3.1.6 on Debian 12,
# 3.1.69 on Debian 13): its own platform file sets the compilers and the sysroot.
set(KESTOVA_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where Debian's emscripten lives")
include(${KESTOVA_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# Unit and trace tests are plain programs; node runs them as Wine runs the Windows ones.
find_program(KESTOVA_NODE NAMES nodejs node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTOVA_NODE})
