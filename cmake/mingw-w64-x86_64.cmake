# Cross-compiling for 64-bit Windows with Debian's mingw-w64. The posix-thread
# compilers: the win32-thread ones have no std::mutex, which GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTOVA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTOVA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTOVA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTOVA_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KESTOVA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run under Wine's 64-bit loader, called directly: the `wine` wrapper warns
# about a missing 32-bit Wine first.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
