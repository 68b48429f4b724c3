# The Windows packages: a portable ZIP (the four .exe files, the licence and a short
# read-me) and an installer made with NSIS, with a Start-menu entry for each program
# named by its caption and its English name, and an uninstaller.
set(KESTOVA_PROGRAMS kestova1 kestova2 kestova3 kestova4)
install(TARGETS ${KESTOVA_PROGRAMS} RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt DESTINATION .)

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
set(KESTOVA_CAPTION_kestova1 "OpenGL利用サンプル -- 2Dの描画")
set(KESTOVA_CAPTION_kestova2 "OpenGL利用サンプル -- 3Dのサンプル")
set(KESTOVA_CAPTION_kestova3 "OpenGL利用サンプル -- ライティング・マテリアル")
set(KESTOVA_CAPTION_kestova4 "OpenGL利用サンプル -- テクスチャ ＋ 半透明")
set(CPACK_PACKAGE_EXECUTABLES "")
foreach(program ${KESTOVA_PROGRAMS})
  string(REPLACE ": " " - " english "${KESTOVA_ENGLISH_${program}}")
  list(APPEND CPACK_PACKAGE_EXECUTABLES ${program} "${KESTOVA_CAPTION_${program}} (${english})")
endforeach()
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_PACKAGE_NAME "kestova ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "kestova")
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/icons/kestova1.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/icons/kestova1.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME kestova1.exe)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# The Start-menu names are Japanese: a Unicode installer.
set(CPACK_NSIS_EXECUTABLE ${PROJECT_SOURCE_DIR}/packaging/windows/makensis-unicode)
include(CPack)
