# The Debian package, by CPack: `cpack -G DEB` in the build folder after a build.
# It holds exactly what the install rules put in place, under /usr.

set(KESTOVA_PACKAGE_MAINTAINER "kestova developers <kestova@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KESTOVA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small OpenGL 1.1 teaching programs")
# One paragraph: what they are, then each program's summary from the registry,
# wrapped at 79 columns as Debian's tools show it.
set(text "Programs that each show one OpenGL technique with immediate-mode calls in one
window, written to be read and changed. Captions and labels are in Japanese.")
foreach(program ${KESTOVA_PROGRAMS})
  string(APPEND text " ${program}: ${KESTOVA_${program}_summary}.")
endforeach()
string(REGEX REPLACE "[ \n]+" ";" words "${text}")
set(CPACK_PACKAGE_DESCRIPTION "")
set(line "")
foreach(word ${words})
  string(LENGTH "${line} ${word}" length)
  if(line AND length GREATER 79)
    string(APPEND CPACK_PACKAGE_DESCRIPTION "${line}\n")
    set(line "${word}")
  elseif(line)
    string(APPEND line " ${word}")
  else()
    set(line "${word}")
  endif()
endforeach()
string(APPEND CPACK_PACKAGE_DESCRIPTION "${line}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link (FLTK, libOpenGL and libGLX, GLU, X11,
# fontconfig, the C++ runtime) come from dpkg-shlibdeps, with the versions it
# finds; libGLX brings a vendor library (Mesa) by its own dependencies. What no
# program links but every one needs to show its Japanese text is added by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")

include(CPack)
