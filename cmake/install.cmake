# What `cmake --install` puts in place: the four programs, a menu entry, an icon in
# every size we draw and a manual page each, and the copyright file and changelog.
# The Debian package is made from the same rules.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/docs.cmake)

set(KESTOVA_PROGRAMS kestova1 kestova2 kestova3 kestova4)
set(KESTOVA_ICON_SIZES 48 64 128 256)

foreach(program ${KESTOVA_PROGRAMS})
  # A program not built in this tree (a partial checkout) is left out, not an error.
  if(NOT TARGET ${program})
    continue()
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A stripped program loses the compilers' .comment notes too, as Debian strips.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
  endif()")
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${program}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size ${KESTOVA_ICON_SIZES})
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${size}x${size}/${program}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  kestova_install_manual(${program})
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
