# The Debian package, made in the build directory with `cpack -G DEB`. Its
# run-time dependencies come from the libraries the executable links against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cubarium)
set(CUBARIUM_PACKAGE_MAINTAINER "Cubarium maintainers <cubarium@example.org>"
    CACHE STRING "Name and address of the Debian package's maintainer")
set(CPACK_PACKAGE_CONTACT "${CUBARIUM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-dimensional game of life in an OpenGL window")
set(CPACK_PACKAGE_DESCRIPTION
    "Cubarium runs a game of life in a box of 30 x 30 x 30 cells and shows every
live cell as a translucent coloured cube inside a slowly spinning wire-frame
box. The mouse turns and zooms the view; the keyboard reseeds the box, pauses
the evolution and sets its pace.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens the GLX library itself when it makes the OpenGL window, out of
# sight of dpkg-shlibdeps, which only finds the GL dispatch library that the
# executable links against.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libgl1)
