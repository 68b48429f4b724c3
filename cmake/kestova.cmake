# Helpers shared by every target of the project.

# Warnings for our own code only; third-party headers come in as system headers.
function(kestova_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# The programs' icons are made from the PNG files the package installs by a tool
# built with this machine's own compiler, the Windows build's too.
find_program(KESTOVA_HOST_CXX NAMES c++ g++ REQUIRED)
set(KESTOVA_ICON_TOOL ${PROJECT_BINARY_DIR}/icon_pixels)
add_custom_command(OUTPUT ${KESTOVA_ICON_TOOL}
  COMMAND ${KESTOVA_HOST_CXX} -std=c++17 -O2 -I/usr/include/stb -o ${KESTOVA_ICON_TOOL}
          ${PROJECT_SOURCE_DIR}/packaging/icon_pixels.cpp
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/icon_pixels.cpp
  COMMENT "Building the icon tool for this machine")
add_custom_target(kestova_icon_tool DEPENDS ${KESTOVA_ICON_TOOL})

# kestova_program_icons(NAME): on Linux the program's icons, every size installed, as
# pixel arrays compiled into it; on Windows its icon file, for its resource
# (KESTOVA_ICON_FILE_<NAME>). The pictures are SIZExSIZE.png in the folder its row
# in the registry names.
function(kestova_program_icons name)
  set(icons ${PROJECT_SOURCE_DIR}/${KESTOVA_${name}_icons})
  if(WIN32)
    set(out ${PROJECT_BINARY_DIR}/icons/${name}.ico)
    set(pngs ${icons}/256x256.png ${icons}/64x64.png ${icons}/48x48.png)
    add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons
      COMMAND ${KESTOVA_ICON_TOOL} ico ${out} ${pngs}
      DEPENDS ${pngs} kestova_icon_tool ${KESTOVA_ICON_TOOL} COMMENT "Making ${name}'s icon file")
    set(KESTOVA_ICON_FILE_${name} ${out} PARENT_SCOPE)
  else()
    file(GLOB pngs CONFIGURE_DEPENDS ${icons}/*x*.png)
    list(SORT pngs COMPARE NATURAL)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_icons.cpp)
    add_custom_command(OUTPUT ${out} COMMAND ${KESTOVA_ICON_TOOL} table ${out} ${name} ${pngs}
      DEPENDS ${pngs} kestova_icon_tool ${KESTOVA_ICON_TOOL} COMMENT "Compiling in ${name}'s icons")
    target_sources(${name} PRIVATE ${out})
  endif()
endfunction()

# kestova_add_program(SCENE_LIBRARY [LIBS...]), from a program's folder: the program
# its row in the registry names (KESTOVA_PROGRAM, set by samples/CMakeLists.txt) is a
# few lines of main.cpp over its scene library, the host and the real libGL, with
# LIBS besides, and its icons. What goes through every program finds the scene
# library and LIBS as the global properties KESTOVA_SCENE_<NAME> and KESTOVA_LIBS_<NAME>.
function(kestova_add_program scene)
  set(name ${KESTOVA_PROGRAM})
  if(NOT name)
    message(FATAL_ERROR "kestova_add_program(${scene}) outside a folder the registry names")
  endif()
  set_property(GLOBAL PROPERTY KESTOVA_SCENE_${name} ${scene})
  set_property(GLOBAL PROPERTY KESTOVA_LIBS_${name} ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  kestova_warnings(${name})
  if(EMSCRIPTEN)
    target_link_libraries(${name} PRIVATE ${scene} kestova_host kestova_platform_glx kestova_webgl)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    # With its twin with line information, for the page's stepper and check (cmake/web.cmake).
    kestova_web_program(${name} TWIN)
  else()
    target_link_libraries(${name} PRIVATE ${scene} kestova_host kestova_platform_glx OpenGL::GL ${ARGN})
    # The inspector's capture, asked for only by KESTOVA_GL_CHECK, KESTOVA_TRACE or KESTOVA_STEP.
    target_link_libraries(${name} PRIVATE kestova_inspect_side)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  # A page has no window icons to set.
  if(NOT EMSCRIPTEN)
    kestova_program_icons(${name})
  endif()
  if(WIN32)
    kestova_windows_program(${name} ${KESTOVA_ICON_FILE_${name}})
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
