# Run by cpack once it has installed the files to package into its staging
# folder, after staging-modes.cmake: an RPM puts the program in /usr/bin,
# since Fedora's PATH has no /usr/games, and its menu entry starts it there.
# The Debian package keeps Debian's /usr/games (the install's own place).
if(NOT CPACK_GENERATOR STREQUAL "RPM")
  return()
endif()
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${usr}/games/cubarium")
  return()
endif()
file(MAKE_DIRECTORY "${usr}/bin")
file(RENAME "${usr}/games/cubarium" "${usr}/bin/cubarium")
file(REMOVE "${usr}/games")
set(entry "${usr}/share/applications/org.example.cubarium.desktop")
file(READ "${entry}" text)
string(REPLACE "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/games/cubarium\n"
               "\nExec=${CPACK_PACKAGING_INSTALL_PREFIX}/bin/cubarium\n" text "${text}")
file(WRITE "${entry}" "${text}")
