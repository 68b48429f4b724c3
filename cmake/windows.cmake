# What the Windows build adds: static linking, so that each .exe needs only the
# system's DLLs; the GUI subsystem; and per program a resource with its icon, its
# version and a manifest that declares it system-dpi-aware.
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -O coff")
enable_language(RC)

# <windows.h> without its min and max macros, which would break std::min and std::max;
# M_PI, which mingw-w64 declares only when asked.
add_compile_definitions(NOMINMAX UNICODE _UNICODE _USE_MATH_DEFINES)
add_link_options(-static)
# Static libraries link in order, and a scene's GL calls may come from a library
# listed after opengl32: the system's GL libraries close every link line.
set(CMAKE_CXX_STANDARD_LIBRARIES "${CMAKE_CXX_STANDARD_LIBRARIES} -lglu32 -lopengl32 -lgdi32 -luser32 -lwinmm")

set(KESTOVA_WINDOWS_DIR ${PROJECT_SOURCE_DIR}/packaging/windows)

# kestova_windows_program(NAME ICON_FILE): its version resource describes it by the
# English name its row in the registry gives.
function(kestova_windows_program name icon)
  set(KESTOVA_PROGRAM ${name})
  set(KESTOVA_DESCRIPTION "${KESTOVA_${name}_english}")
  set(KESTOVA_ICON ${icon})
  set(KESTOVA_MANIFEST ${KESTOVA_WINDOWS_DIR}/kestova.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  configure_file(${KESTOVA_WINDOWS_DIR}/program.rc.in ${rc} @ONLY)
  target_sources(${name} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
    "${KESTOVA_ICON};${KESTOVA_MANIFEST}")
  target_link_options(${name} PRIVATE -mwindows)
endfunction()
