# Helpers shared by every target of the project.

# Warnings for our own code only; third-party headers come in as system headers.
function(kestova_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# kestova_add_program(NAME SCENE_LIBRARY [LIBS...]): one program is a few lines of
# main.cpp over its scene library, the host and the real libGL.
function(kestova_add_program name scene)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  kestova_warnings(${name})
  if(EMSCRIPTEN)
    target_link_libraries(${name} PRIVATE ${scene} kestova_host kestova_platform_glx kestova_webgl)
    kestova_web_program(${name})
  else()
    target_link_libraries(${name} PRIVATE ${scene} kestova_host kestova_platform_glx OpenGL::GL ${ARGN})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  if(WIN32)
    kestova_windows_program(${name})
  endif()
endfunction()

# The hardening Debian builds its packages with: a global offset table made read-only
# at start, and checked buffer functions. Those need the optimizer, and are left to
# the sanitizers in their build, which check buffers their own way.
# (ELF only: on Windows the programs are linked statically, see cmake/windows.cmake.)
if(NOT WIN32 AND NOT EMSCRIPTEN)
  add_link_options(LINKER:-z,relro,-z,now)
  if(NOT KESTOVA_SANITIZE)
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
endif()
