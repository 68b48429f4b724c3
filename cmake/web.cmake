# What the browser build adds: each program is a module the page instantiates
# (KestovaProgram), whose frame loop yields to the browser through ASYNCIFY.

# The flags every web target links with, the tests' too. UTF8ToString is named
# because the platform's EM_JS code calls it, and newer emscripten links in only the
# runtime functions something asks for; ccall is how the page starts main, and ENV
# is where the page puts KESTOVA_GL_CHECK for a page opened with ?check. The call
# stack that ASYNCIFY saves runs through the host's std::function handlers, so it
# gets room to be deep.
set(KESTOVA_WEB_LINK_FLAGS
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','ENV']"
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1)

function(kestova_web_program name)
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
