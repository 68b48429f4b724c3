# What `cmake --install` puts in place: every program of the registry, with a menu
# entry, an icon in every size we draw and a manual page each, and the copyright
# file and changelog. The Debian package is made from the same rules.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/docs.cmake)

set(KESTOVA_ICON_SIZES 48 64 128 256)
# The menu entries, made from each program's row in the registry.
set(KESTOVA_DESKTOP_DIR ${PROJECT_BINARY_DIR}/applications)

foreach(program ${KESTOVA_PROGRAMS})
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A stripped program loses the compilers' .comment notes too, as Debian strips.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
  endif()")
  set(PROGRAM ${program})
  set(CAPTION "${KESTOVA_${program}_caption}")
  set(ENGLISH "${KESTOVA_${program}_english}")
  set(COMMENT "${KESTOVA_${program}_comment}")
  string(REPLACE ", " ";" KEYWORDS "${KESTOVA_${program}_keywords};")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/program.desktop.in ${KESTOVA_DESKTOP_DIR}/${program}.desktop
                 @ONLY)
  install(FILES ${KESTOVA_DESKTOP_DIR}/${program}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size ${KESTOVA_ICON_SIZES})
    set(icon ${PROJECT_SOURCE_DIR}/${KESTOVA_${program}_icons}/${size}x${size}.png)
    if(NOT EXISTS ${icon})
      message(FATAL_ERROR "${program}: no ${size}-pixel icon, ${KESTOVA_${program}_icons}/${size}x${size}.png")
    endif()
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${program}.png)
  endforeach()
  kestova_install_manual(${program})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
