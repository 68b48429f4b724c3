# The Windows packages: a portable ZIP (every program's .exe file, the licence and a
# short read-me) and an installer made with NSIS, with a Start-menu entry for each
# program named by its caption and its English name, and an uninstaller.
install(TARGETS ${KESTOVA_PROGRAMS} RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

# The read-me lists the programs: name, caption and, indented below, the summary.
set(KESTOVA_PROGRAM_LIST "")
foreach(program ${KESTOVA_PROGRAMS})
  string(APPEND KESTOVA_PROGRAM_LIST "  ${program}.exe   ${KESTOVA_${program}_caption}\n"
                                     "      ${KESTOVA_${program}_summary}\n")
endforeach()
list(GET KESTOVA_PROGRAMS 0 KESTOVA_FIRST_PROGRAM)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in ${PROJECT_BINARY_DIR}/README.txt @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME kestova)
set(CPACK_PACKAGE_VENDOR "the kestova authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Four small OpenGL 1.1 teaching programs")
set(CPACK_PACKAGE_FILE_NAME kestova-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY kestova)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# What users download carries no debug information.
set(CPACK_STRIP_FILES ON)
# What differs between the ZIP and the installer, read by cpack for each.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/windows_package_generators.cmake)

# Start-menu entries: caption, then the English name. A shortcut's name may not
# hold a colon, so the English names take a dash here.
set(CPACK_PACKAGE_EXECUTABLES "")
foreach(program ${KESTOVA_PROGRAMS})
  string(REPLACE ": " " - " english "${KESTOVA_${program}_english}")
  list(APPEND CPACK_PACKAGE_EXECUTABLES ${program} "${KESTOVA_${program}_caption} (${english})")
endforeach()
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_PACKAGE_NAME "kestova ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "kestova")
# The installer wears the first program's icon.
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/icons/${KESTOVA_FIRST_PROGRAM}.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/icons/${KESTOVA_FIRST_PROGRAM}.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME ${KESTOVA_FIRST_PROGRAM}.exe)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# The Start-menu names are Japanese: a Unicode installer.
set(CPACK_NSIS_EXECUTABLE ${PROJECT_SOURCE_DIR}/packaging/windows/makensis-unicode)
include(CPack)
