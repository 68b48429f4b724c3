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
  target_link_libraries(${name} PRIVATE ${scene} kestova_host kestova_platform_glx OpenGL::GL ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endfunction()
