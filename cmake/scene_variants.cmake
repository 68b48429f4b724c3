# Programs built from a copy of a scene with one edit made in it: the guides'
# exercises in the browser's site, the mistakes' table in the tests. Each program's
# scene files, and the libraries the rest of it comes from.
set(KESTOVA_SCENE_kestova1 draw2d/draw2d_scene.cpp)
set(KESTOVA_SCENE_LIBS_kestova1 kestova_host)
set(KESTOVA_SCENE_kestova2 cube3d/cube3d_scene.cpp)
set(KESTOVA_SCENE_LIBS_kestova2 kestova_host)
set(KESTOVA_SCENE_kestova3 lighting/lighting_scene.cpp lighting/sphere.cpp)
set(KESTOVA_SCENE_LIBS_kestova3 kestova_host kestova_tumble)
set(KESTOVA_SCENE_kestova4 texture/texture_scene.cpp texture/texture.cpp)
set(KESTOVA_SCENE_LIBS_kestova4 kestova_dsmod kestova_moon kestova_host kestova_tumble)

# kestova_scene_variant(TARGET PROGRAM FILE EDIT DIR FROM): the program TARGET, built
# in DIR from PROGRAM's scene with FILE (samples/...) replaced by its copy with the
# edit EDIT (an edit.cmake for cmake/apply_edit.cmake) made; FROM names the edit in
# messages. A program of the system being built, with the inspector's side.
function(kestova_scene_variant target program file edit dir from)
  set(folder ${PROJECT_SOURCE_DIR}/samples)
  set(sources)
  set(found FALSE)
  foreach(source ${KESTOVA_SCENE_${program}})
    if("samples/${source}" STREQUAL file)
      get_filename_component(name ${source} NAME)
      set(copy ${dir}/${name})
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
  list(GET KESTOVA_SCENE_${program} 0 first)
  get_filename_component(scene_dir ${folder}/${first} DIRECTORY)
  add_executable(${target} ${scene_dir}/main.cpp ${sources})
  kestova_warnings(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${KESTOVA_SCENE_LIBS_${program}} kestova_platform_glx)
  if(EMSCRIPTEN)
    target_link_libraries(${target} PRIVATE kestova_webgl)
    kestova_web_program(${target})
  else()
    target_link_libraries(${target} PRIVATE OpenGL::GL kestova_inspect_side)
    if(program STREQUAL kestova3)
      target_link_libraries(${target} PRIVATE OpenGL::GLU)
    endif()
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir})
endfunction()
