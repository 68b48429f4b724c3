# Reads the exercises of a program's guide (docs/NAME.md, its "## Change it"
# section), so that tests can apply each one to a copy of the scene. An exercise is
# a "### N. Title" heading followed by prose that names the file in backticks
# (`samples/...`), then two ```cpp blocks: the text as it stands in that file and
# what it becomes. Each block's text is taken without its leading and trailing
# white space, so it may start at any indentation.
#
# kestova_guide_exercises(GUIDE DIR OUT_IDS): for each exercise N writes
# DIR/N/edit.cmake (for apply_edit.cmake) and sets, in the caller,
# EXERCISE_<N>_FILE (the file it edits), EXERCISE_<N>_CHECK (TRUE when the
# exercise asks for scripts/run --check, a mistake made on purpose) and appends N
# to OUT_IDS. A heading without a file or without two blocks stops the configure.
function(kestova_guide_exercises guide dir out_ids)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${guide})
  file(READ ${guide} text)
  string(FIND "${text}" "\n## Change it\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${guide}: no \"## Change it\" section")
  endif()
  string(SUBSTRING "${text}" ${start} -1 text)
  string(SUBSTRING "${text}" 1 -1 text)
  string(FIND "${text}" "\n## " end)
  if(NOT end EQUAL -1)
    string(SUBSTRING "${text}" 0 ${end} text)
  endif()
  set(ids)
  while(TRUE)
    string(FIND "${text}" "\n### " at)
    if(at EQUAL -1)
      break()
    endif()
    math(EXPR at "${at} + 5")
    string(SUBSTRING "${text}" ${at} -1 text)
    string(FIND "${text}" "\n### " next)
    if(next EQUAL -1)
      set(chunk "${text}")
    else()
      string(SUBSTRING "${text}" 0 ${next} chunk)
    endif()
    if(NOT chunk MATCHES "^([0-9]+)\\. ")
      message(FATAL_ERROR "${guide}: an exercise heading without its number: ${chunk}")
    endif()
    set(n ${CMAKE_MATCH_1})
    set(from "${guide}, exercise ${n}")
    if(NOT chunk MATCHES "`(samples/[^`]+)`")
      message(FATAL_ERROR "${from}: names no file under samples/")
    endif()
    set(file ${CMAKE_MATCH_1})
    set(blocks)
    set(rest "${chunk}")
    foreach(which OLD NEW)
      string(FIND "${rest}" "```cpp\n" open)
      if(open EQUAL -1)
        message(FATAL_ERROR "${from}: wants two ```cpp blocks, the text as it is and as it becomes")
      endif()
      math(EXPR open "${open} + 7")
      string(SUBSTRING "${rest}" ${open} -1 rest)
      string(FIND "${rest}" "```" close)
      string(SUBSTRING "${rest}" 0 ${close} block)
      string(SUBSTRING "${rest}" ${close} -1 rest)
      string(SUBSTRING "${rest}" 3 -1 rest)
      string(STRIP "${block}" ${which})
    endforeach()
    string(FIND "${chunk}" "scripts/run --check" check)
    if(check EQUAL -1)
      set(EXERCISE_${n}_CHECK FALSE PARENT_SCOPE)
    else()
      set(EXERCISE_${n}_CHECK TRUE PARENT_SCOPE)
    endif()
    set(EXERCISE_${n}_FILE ${file} PARENT_SCOPE)
    # What a failed edit tells the student: the guide and the file as they are named
    # in the tree, and the program that scripts/run builds alone.
    file(RELATIVE_PATH guide_name ${PROJECT_SOURCE_DIR} ${guide})
    get_filename_component(program ${guide} NAME_WE)
    # Written only when it changes, so an unchanged guide rebuilds nothing.
    file(WRITE ${dir}/${n}/edit.cmake.new
      "set(EDIT_FROM [==[${guide_name}, exercise ${n}]==])\nset(EDIT_FILE [==[${file}]==])\n"
      "set(EDIT_PROGRAM [==[${program}]==])\n"
      "set(EDIT_OLD [==[${OLD}]==])\nset(EDIT_NEW [==[${NEW}]==])\n")
    configure_file(${dir}/${n}/edit.cmake.new ${dir}/${n}/edit.cmake COPYONLY)
    list(APPEND ids ${n})
  endwhile()
  if(NOT ids)
    message(FATAL_ERROR "${guide}: its \"## Change it\" section has no exercise")
  endif()
  set(${out_ids} ${ids} PARENT_SCOPE)
endfunction()
