# The program for 64-bit Windows (the windows preset, cmake/mingw-w64.cmake):
# a GUI executable with its icon and version information, SDL.dll beside it
# in the build folder so that it runs from there, and its two packages, a
# zip and an installer, each holding cubarium.exe, SDL.dll, LICENSE.txt and
# README.txt. CPack is not used: it packs files in the order the file system
# lists them, and the zip with their owner, which would make the packages
# differ from machine to machine and user to user.
enable_language(RC)

# Only Windows' own DLLs and SDL.dll are needed beside the executable: the
# compiler's run-time libraries, the stack protector's among them, are linked
# in.
target_link_libraries(cubarium PRIVATE cubarium_windows_sdl opengl32 glu32)
target_link_options(cubarium PRIVATE -static)

set(CUBARIUM_VENDOR "the Cubarium developers")
file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" CUBARIUM_COPYRIGHT REGEX "^Copyright" LIMIT_COUNT 1)
set(windows_files "${CMAKE_CURRENT_BINARY_DIR}/windows")
set(CUBARIUM_ICON "${windows_files}/cubarium.ico")
# Every size of the desktop's icons (packaging/artwork/make-icons.sh), each
# 32-bit with alpha: Windows picks 16 and 24 px for the title bar and the
# task bar at 100 % and 150 %, the larger ones for Explorer and Alt+Tab.
set(icon_sizes 16x16 24x24 32x32 48x48 64x64 128x128)
list(TRANSFORM icon_sizes
     REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/packaging/artwork/icons/\\1/apps/cubarium.png"
             OUTPUT_VARIABLE icon_pngs)
set(icon_large "${PROJECT_SOURCE_DIR}/packaging/artwork/icons/256x256/apps/cubarium.png")
find_program(CUBARIUM_ICOTOOL icotool)
cubarium_need(CUBARIUM_ICOTOOL "icotool" icoutils)
# The largest size is kept as PNG inside the icon, as Windows expects of it.
add_custom_command(
  OUTPUT "${CUBARIUM_ICON}" COMMAND "${CUBARIUM_ICOTOOL}" --create --bit-depth=32
                                    --output=${CUBARIUM_ICON} ${icon_pngs} --raw=${icon_large}
  DEPENDS ${icon_pngs} "${icon_large}" VERBATIM)
configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/cubarium.rc.in"
               "${windows_files}/cubarium.rc" @ONLY)
target_sources(cubarium PRIVATE "${windows_files}/cubarium.rc")
set_source_files_properties("${windows_files}/cubarium.rc" PROPERTIES OBJECT_DEPENDS
                                                                      "${CUBARIUM_ICON}")

# Copied whenever SDL.dll changes, even when the program does not: a rebuilt
# SDL keeps its import library.
set(sdl_beside "${CMAKE_CURRENT_BINARY_DIR}/SDL.dll")
add_custom_command(
  OUTPUT "${sdl_beside}" COMMAND ${CMAKE_COMMAND} -E copy "${CUBARIUM_WINDOWS_SDL_DLL}"
                                 "${sdl_beside}" DEPENDS "${CUBARIUM_WINDOWS_SDL_DLL}" VERBATIM)
add_custom_target(cubarium_sdl_dll ALL DEPENDS "${sdl_beside}")
add_dependencies(cubarium cubarium_sdl_dll)

# Windows users open text files in programs that may want CRLF line ends.
configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${windows_files}/LICENSE.txt" NEWLINE_STYLE CRLF)
configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/README.txt" "${windows_files}/README.txt"
               @ONLY NEWLINE_STYLE CRLF)
# The zip and the installer, made by the target cubarium_windows_packages
# (scripts/build-windows.sh builds it) in the build folder, and by the tests
# in folders of their own: CUBARIUM_WINDOWS_PACKAGE_COMMAND with -DOUT=DIR.
set(CUBARIUM_WINDOWS_PACKAGE "cubarium-${PROJECT_VERSION}-win64")
find_program(CUBARIUM_MAKENSIS makensis)
cubarium_need(CUBARIUM_MAKENSIS "makensis" nsis)
find_program(CUBARIUM_ZIP zip)
cubarium_need(CUBARIUM_ZIP "zip" zip)
set(CUBARIUM_WINDOWS_PACKAGE_COMMAND
    "${CMAKE_COMMAND}" "-DEXE=$<TARGET_FILE:cubarium>" "-DDLL=${CUBARIUM_WINDOWS_SDL_DLL}"
    "-DLICENSE_TXT=${windows_files}/LICENSE.txt" "-DREADME_TXT=${windows_files}/README.txt"
    "-DICON=${CUBARIUM_ICON}" "-DNSI=${PROJECT_SOURCE_DIR}/packaging/windows/cubarium.nsi"
    "-DNAME=${CUBARIUM_WINDOWS_PACKAGE}" "-DVERSION=${PROJECT_VERSION}"
    "-DPUBLISHER=${CUBARIUM_VENDOR}" "-DSTRIP=${CMAKE_STRIP}" "-DMAKENSIS=${CUBARIUM_MAKENSIS}"
    "-DZIP=${CUBARIUM_ZIP}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}")
set(package_script "${PROJECT_SOURCE_DIR}/packaging/windows/windows-packages.cmake")
add_custom_target(
  cubarium_windows_packages COMMAND ${CUBARIUM_WINDOWS_PACKAGE_COMMAND} "-DOUT=${CMAKE_BINARY_DIR}"
                                    -P "${package_script}"
  DEPENDS "${package_script}" "${PROJECT_SOURCE_DIR}/packaging/windows/cubarium.nsi" VERBATIM)
add_dependencies(cubarium_windows_packages cubarium)

if(CUBARIUM_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
