# The Debian package, by CPack: `cpack -G DEB` in the build folder after a build.
# It holds exactly what the install rules put in place, under /usr.

set(KESTOVA_PACKAGE_MAINTAINER "kestova developers <kestova@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KESTOVA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four small OpenGL 1.1 teaching programs")
set(CPACK_PACKAGE_DESCRIPTION
    "Four programs, each one window that shows one OpenGL technique with\n"
    "immediate-mode calls: flat 2D drawing (kestova1), a cube under depth\n"
    "testing (kestova2), lighting and materials with the light's colours set\n"
    "by scroll bars (kestova3), and a key-coloured texture on a translucent\n"
    "tetrahedron (kestova4). Captions and labels are in Japanese.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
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
