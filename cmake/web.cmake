# What the browser build adds: each program is a module the page instantiates
# (KestovaProgram), whose frame loop yields to the browser through ASYNCIFY.

# The flags every web target links with, the tests' too. UTF8ToString is named
# because the platform's EM_JS code calls it, and newer emscripten links in only the
# runtime functions something asks for; ccall is how the page starts main, and ENV
# is where the page puts KESTOVA_GL_CHECK for a page opened with ?check. The call
# stack that ASYNCIFY saves runs through the host's std::function handlers, so it
# gets room to be deep.
set(KESTOVA_WEB_LINK_FLAGS
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','ENV','HEAPU8']"
  -sASYNCIFY=1
  # The GL entry points (the inspector's capture, inspect/web/web_gl.cpp) never
  # give the browser its turn: neither they nor a scene that calls them need
  # ASYNCIFY's instrumentation, which would also blur the scene's source lines.
  "-sASYNCIFY_REMOVE=['gl*','SwapBuffers*']"
  -sASYNCIFY_STACK_SIZE=65536
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1)

# Line information for the inspector, which names each GL call by its file and
# line. Every object keeps its DWARF (-g), and each program is linked twice: as the
# page runs it (no line information), and as NAME-lines, the same program for the
# stepper and the check, whose DWARF goes to a file beside it. That twin is linked
# without binaryen's optimizer (-O1): its passes lose the lines of calls whose
# arguments are constants, in DWARF and source maps alike. It is larger, and the
# page fetches it only when the stepper or the check is asked for.
add_compile_options(-g)

# kestova_web_program(NAME [TWIN]): NAME linked for the page, once its sources,
# options and libraries are set; with TWIN also NAME-lines, the same program again
# as the twin with line information, in the same folder.
function(kestova_web_program name)
  cmake_parse_arguments(W "TWIN;LINES" "" "" ${ARGN})
  if(W_TWIN)
    get_target_property(sources ${name} SOURCES)
    add_executable(${name}-lines ${sources})
    foreach(property INCLUDE_DIRECTORIES COMPILE_OPTIONS LINK_LIBRARIES RUNTIME_OUTPUT_DIRECTORY)
      get_target_property(value ${name} ${property})
      if(value)
        set_target_properties(${name}-lines PROPERTIES ${property} "${value}")
      endif()
    endforeach()
    kestova_web_program(${name}-lines LINES)
  endif()
  if(W_LINES)
    target_link_options(${name} PRIVATE -O1 -gseparate-dwarf=$<TARGET_FILE_DIR:${name}>/${name}.debug.wasm)
  endif()
  target_link_options(${name} PRIVATE ${KESTOVA_WEB_LINK_FLAGS}
    -sMODULARIZE=1
    -sEXPORT_NAME=KestovaProgram
    # The page calls main itself, through ccall's async form (KESTOVA_WEB_LINK_FLAGS):
    # its promise ends with main's status once the frame loop's last turn is over.
    -sINVOKE_RUN=0
    "-sEXPORTED_FUNCTIONS=['_main']"
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=1)
endfunction()
