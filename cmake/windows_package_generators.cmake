# Read by cpack once for each generator (CPACK_PROJECT_CONFIG_FILE), as it is.
if(CPACK_GENERATOR STREQUAL "ZIP")
  # The ZIP unpacks into one folder. NSIS has no such option, and warns when it is set.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
elseif(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # The installer is a 32-bit program and the programs are 64-bit: their uninstall
  # entry and their folder's key go to the 64-bit view of the registry, where the
  # uninstaller reads them too. The uninstaller removes the vendor's key with the
  # program's, after reading again the Start-menu folder kept there.
  set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "SetRegView 64")
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [[
  SetRegView 64
  ReadRegStr $START_MENU SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\kestova" "StartMenu"
  DeleteRegKey SHCTX "Software\the kestova authors\kestova"
  DeleteRegKey /ifempty SHCTX "Software\the kestova authors"]])
endif()
