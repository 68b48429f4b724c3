# The mistakes' table (tests/inspect/mistakes.txt): each entry's edit applied to a
# copy of its scene file, built as a whole program with the inspector's side, for
# the tests that run them (mistakes_table_test, and under Wine wine_mistakes_test).
# A semicolon is CMake's list separator, so the file's text is read with each one
# stood in for, and given back in the edits.
#
# kestova_mistake_programs(OUT [ENTRIES N...]): builds every entry N (or those
# given) as kestova_mistake_N, in the calling folder's mistakes/N/, and sets OUT to
# "N:PROGRAM:COPY" for each.
set(KESTOVA_MISTAKES_TABLE ${CMAKE_CURRENT_LIST_DIR}/mistakes.txt)

include(${PROJECT_SOURCE_DIR}/cmake/scene_variants.cmake)

function(kestova_mistake_program n out)
  set(table ${KESTOVA_MISTAKES_TABLE})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/mistakes/${n})
  if(NOT m_program OR NOT m_file OR NOT DEFINED m_old)
    message(FATAL_ERROR "${table}, entry ${n} (${m_title}): wants a program, a file, old and new")
  endif()
  foreach(part old new)
    string(REPLACE "<semicolon>" ";" ${part} "${m_${part}}")
    string(REPLACE "\\n" "\n" ${part} "${${part}}")
  endforeach()
  file(WRITE ${dir}/edit.cmake.new "set(EDIT_FROM [==[${table}, entry ${n}: ${m_title}]==])\n"
    "set(EDIT_OLD [==[${old}]==])\nset(EDIT_NEW [==[${new}]==])\n")
  configure_file(${dir}/edit.cmake.new ${dir}/edit.cmake COPYONLY)
  kestova_scene_variant(kestova_mistake_${n} ${m_program} ${m_file} ${dir}/edit.cmake ${dir}
    "The mistakes' table, entry ${n}")
  get_filename_component(name ${m_file} NAME)
  set(${out} "${n}:$<TARGET_FILE:kestova_mistake_${n}>:${dir}/${name}" PARENT_SCOPE)
endfunction()

function(kestova_mistake_programs out)
  cmake_parse_arguments(M "" "" "ENTRIES" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KESTOVA_MISTAKES_TABLE})
  file(READ ${KESTOVA_MISTAKES_TABLE} text)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(n 0)
  set(programs)
  foreach(line IN LISTS lines ITEMS "## end")
    if(line MATCHES "^## (.*)$")
      if(n GREATER 0 AND (NOT M_ENTRIES OR n IN_LIST M_ENTRIES))
        kestova_mistake_program(${n} built)
        list(APPEND programs "${built}")
      endif()
      math(EXPR n "${n} + 1")
      set(m_title "${CMAKE_MATCH_1}")
      foreach(key program file old new)
        unset(m_${key})
      endforeach()
    elseif(n GREATER 0 AND line MATCHES "^(program|file|old|new):( (.*))?$")
      set(m_${CMAKE_MATCH_1} "${CMAKE_MATCH_3}")
    endif()
  endforeach()
  set(${out} ${programs} PARENT_SCOPE)
endfunction()
