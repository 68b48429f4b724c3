# Programs built from a copy of a scene with one edit made in it: the guides'
# exercises in the browser's site, the mistakes' table in the tests. A program's
# scene files and what they link come from its scene library, as kestova_add_program
# names it (the global properties KESTOVA_SCENE_<NAME> and KESTOVA_LIBS_<NAME>).

# kestova_edited_scene_sources(OUT PROGRAM FILE EDIT DIR FROM): in OUT, PROGRAM's
# scene files with FILE (samples/...) replaced by its copy in DIR, made at build time
# with the edit EDIT (an edit.cmake for cmake/apply_edit.cmake); FROM names the edit
# in messages.
function(kestova_edited_scene_sources out program file edit dir from)
  get_property(scene GLOBAL PROPERTY KESTOVA_SCENE_${program})
  if(NOT scene)
    message(FATAL_ERROR "${from}: ${program} is no program of the registry")
  endif()
  get_target_property(scene_sources ${scene} SOURCES)
  list(FILTER scene_sources INCLUDE REGEX "\\.cpp$")
  set(folder ${PROJECT_SOURCE_DIR}/${KESTOVA_${program}_folder})
  set(sources)
  set(found FALSE)
  foreach(source ${scene_sources})
    if("${KESTOVA_${program}_folder}/${source}" STREQUAL file)
      set(copy ${dir}/${source})
      add_custom_command(OUTPUT ${copy}
        COMMAND ${CMAKE_COMMAND} -DEDIT=${edit} -DSOURCE=${folder}/${source} -DOUTPUT=${copy}
                -P ${PROJECT_SOURCE_DIR}/cmake/apply_edit.cmake
        DEPENDS ${folder}/${source} ${edit} ${PROJECT_SOURCE_DIR}/cmake/apply_edit.cmake
        COMMENT "${from}: editing a copy of ${file}")
      list(APPEND sources ${copy})
      set(found TRUE)
    else()
      list(APPEND sources ${folder}/${source})
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${from}: ${file} is not one of ${program}'s scene files")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# kestova_scene_variant(TARGET PROGRAM FILE EDIT DIR FROM): the program TARGET, built
# in DIR from PROGRAM's scene with FILE replaced by its copy with the edit EDIT made
# (kestova_edited_scene_sources). A program of the system being built, with the
# inspector's side; in the browser's build also TARGET-lines, its twin with line
# information.
function(kestova_scene_variant target program file edit dir from)
  kestova_edited_scene_sources(sources ${program} ${file} ${edit} ${dir} "${from}")
  get_property(scene GLOBAL PROPERTY KESTOVA_SCENE_${program})
  get_property(program_libs GLOBAL PROPERTY KESTOVA_LIBS_${program})
  get_target_property(scene_libs ${scene} LINK_LIBRARIES)
  set(folder ${PROJECT_SOURCE_DIR}/${KESTOVA_${program}_folder})
  add_executable(${target} ${folder}/main.cpp ${sources})
  kestova_warnings(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${scene_libs} kestova_platform_glx)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir})
  if(EMSCRIPTEN)
    target_link_libraries(${target} PRIVATE kestova_webgl)
    # The copy's lines are named as the scene file's: they are that file's lines with
    # the edit made, which the page shows as a diff beside them.
    target_compile_options(${target} PRIVATE -fdebug-prefix-map=${dir}=${folder})
    kestova_web_program(${target} TWIN)
  else()
    target_link_libraries(${target} PRIVATE OpenGL::GL ${program_libs} kestova_inspect_side)
  endif()
endfunction()
