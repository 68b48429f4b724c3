# What a user reads beside the programs: the licence in Debian's copyright format,
# the changelog, a manual page for each program, and the guides with the sources.
# The changelog and the pages are made at configure time and compressed as Debian
# ships them: gzip at maximum, with no name or time stamp, so the same sources give
# the same bytes.
find_program(KESTOVA_GZIP gzip REQUIRED)
set(KESTOVA_DOC_BUILD_DIR ${PROJECT_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${KESTOVA_DOC_BUILD_DIR})

# kestova_gzip(INPUT OUTPUT): OUTPUT is INPUT compressed.
function(kestova_gzip input output)
  execute_process(COMMAND ${KESTOVA_GZIP} -9 -n -c ${input}
                  OUTPUT_FILE ${output} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${input}")
  endif()
endfunction()

# CHANGELOG is in Debian's changelog format, which is what a native package ships.
# Its latest entry must be this version's, and its date dates the manual pages.
set(changelog ${PROJECT_SOURCE_DIR}/CHANGELOG)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} changelog_heads REGEX "^kestova \\(")
list(GET changelog_heads 0 latest)
if(NOT latest MATCHES "^kestova \\(([^)]+)\\)" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG: the latest entry is \"${latest}\"; "
                      "the project's version is ${PROJECT_VERSION}, so add an entry for it")
endif()
file(STRINGS ${changelog} changelog_trailers REGEX "^ -- ")
list(GET changelog_trailers 0 latest)
if(NOT latest MATCHES "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "CHANGELOG: no date in \"${latest}\"")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
if(month LESS 10)
  set(month 0${month})
endif()
set(day ${CMAKE_MATCH_1})
if(day LESS 10)
  set(day 0${day})
endif()
set(KESTOVA_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${day})

kestova_gzip(${changelog} ${KESTOVA_DOC_BUILD_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${KESTOVA_DOC_BUILD_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The guide pages, uncompressed so they read as they are, with their glossary, their
# animations and their diagrams beside them where their links point, and each
# sample's sources under examples/ at the paths the pages name (samples/...), as
# Debian keeps a package's examples. Only the sources: their build rules belong to
# the whole tree.
foreach(program ${KESTOVA_PROGRAMS})
  install(FILES ${PROJECT_SOURCE_DIR}/${KESTOVA_${program}_guide} DESTINATION ${CMAKE_INSTALL_DOCDIR}
          RENAME ${program}.md)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/docs/glossary.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images ${PROJECT_SOURCE_DIR}/docs/diagrams
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "*.bmp"
        # The programs' table is the build's, not a sample's; the icons are installed
        # as icons.
        REGEX "/samples/programs\\.h$" EXCLUDE PATTERN "icons" EXCLUDE)

# kestova_install_manual(PROGRAM): its page, from the frame in man/kestova.1.in, its
# row in the registry and its own parts in the file that row names (manual). Section
# 1, not 6: the programs live in bin/, where Debian keeps section 6 for what it
# installs in games/, and they are teaching programs, which a reader looks for among
# the commands.
function(kestova_install_manual program)
  set(PROGRAM ${program})
  string(TOUPPER ${program} PROGRAM_UPPER)
  set(DATE ${KESTOVA_RELEASE_DATE})
  set(VERSION ${PROJECT_VERSION})
  # The menu entry's name and English name, so the two cannot drift apart.
  set(CAPTION "${KESTOVA_${program}_caption}")
  set(CAPTION_EN "${KESTOVA_${program}_english}")
  set(SUMMARY "${KESTOVA_${program}_summary}")
  set(manual ${PROJECT_SOURCE_DIR}/${KESTOVA_${program}_manual})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manual})
  include(${manual})
  foreach(part CAPTION_ROMAJI DESCRIPTION USAGE)
    if(NOT DEFINED ${part})
      message(FATAL_ERROR "${KESTOVA_${program}_manual}: no ${part}")
    endif()
  endforeach()
  # Shown exactly: minus signs, not hyphens, and spaces that neither stretch nor break.
  foreach(caption CAPTION CAPTION_ROMAJI)
    string(REPLACE "-" "\\-" ${caption} "${${caption}}")
    string(REPLACE " " "\\ " ${caption} "${${caption}}")
  endforeach()
  set(SEE_ALSO "")
  foreach(other ${KESTOVA_PROGRAMS})
    if(NOT other STREQUAL program)
      list(APPEND SEE_ALSO ".BR ${other} (1)")
    endif()
  endforeach()
  list(JOIN SEE_ALSO ",\n" SEE_ALSO)
  set(page ${KESTOVA_DOC_BUILD_DIR}/${program}.1)
  configure_file(${PROJECT_SOURCE_DIR}/man/kestova.1.in ${page} @ONLY)
  kestova_gzip(${page} ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
