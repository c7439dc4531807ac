# The packages, made in the build directory with `cpack -G DEB` and
# `cpack -G RPM`. Both hold the same installed files; their run-time
# dependencies come from the libraries the executable links against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cubarium)
set(CUBARIUM_PACKAGE_MAINTAINER "Cubarium maintainers <cubarium@example.org>"
    CACHE STRING "Name and address of the packages' maintainer")
set(CPACK_PACKAGE_CONTACT "${CUBARIUM_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "the Cubarium developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-dimensional game of life in an OpenGL window")
set(CPACK_PACKAGE_DESCRIPTION
    "Cubarium runs a game of life in a box of 30 x 30 x 30 cells and shows every
live cell as a translucent coloured cube inside a slowly spinning wire-frame
box. The mouse turns and zooms the view; the keyboard reseeds the box, pauses
the evolution and sets its pace.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The same sources give the same packages, bit for bit: every timestamp in
# them is the sources' own date (source-date.cmake), and neither the umask
# (staging-modes.cmake, deb-member-modes.cmake) nor the machine they are made
# on shows in them.
set(CPACK_CUBARIUM_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/packaging/source-date.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/linux/staging-modes.cmake"
                            "${PROJECT_SOURCE_DIR}/packaging/linux/rpm-layout.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/linux/deb-member-modes.cmake")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross build names its architecture (cmake/linux-cross.cmake); CPack would
# ask the build machine's dpkg. dpkg-shlibdeps reads it from the environment
# (source-date.cmake sets it there) to look up the libraries of that
# architecture.
if(CUBARIUM_PACKAGE_ARCHITECTURE_DEB)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${CUBARIUM_PACKAGE_ARCHITECTURE_DEB})
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens the GLX library itself when it makes the OpenGL window, out of
# sight of dpkg-shlibdeps and of rpmbuild, which only find the GL dispatch
# library that the executable links against.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libgl1)

set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Amusements/Games")
set(CPACK_RPM_PACKAGE_SUMMARY "Three-dimensional game of life in an OpenGL window")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_AUTOREQ yes)
# The Debian package has no build-id links; the RPM holds the same files.
# rpmbuild takes its build time and clamps the files' times to
# SOURCE_DATE_EPOCH only when asked, and names a build host of its own.
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%define packager ${CUBARIUM_PACKAGE_MAINTAINER}
%define _build_id_links none
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _buildhost reproducible")
# Named by its soname, since every RPM distribution ships it in a package of
# another name.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_RPM_PACKAGE_REQUIRES "libGL.so.1()(64bit)")
else()
  set(CPACK_RPM_PACKAGE_REQUIRES "libGL.so.1")
endif()
# The package owns its files and its documentation folder, not the system's
# folders it puts them in.
file(GLOB icon_sizes RELATIVE ${PROJECT_SOURCE_DIR}/packaging/artwork/icons
     ${PROJECT_SOURCE_DIR}/packaging/artwork/icons/*)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/games /usr/share/applications /usr/share/metainfo /usr/share/man /usr/share/man/man6
    /usr/share/icons /usr/share/icons/hicolor)
foreach(size IN LISTS icon_sizes)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/icons/hicolor/${size}
       /usr/share/icons/hicolor/${size}/apps)
endforeach()
