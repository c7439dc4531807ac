# The program for 64-bit Windows (the windows preset, cmake/mingw-w64.cmake):
# a GUI executable with its icon and version information, SDL.dll beside it
# in the build folder so that it runs from there, and its two packages, a
# zip and an installer (`cpack -G ZIP`, `cpack -G NSIS`), each holding
# cubarium.exe, SDL.dll, LICENSE.txt and README.txt.
enable_language(RC)

# Only Windows' own DLLs and SDL.dll are needed beside the executable: the
# compiler's run-time libraries, the stack protector's among them, are linked
# in.
target_link_libraries(cubarium PRIVATE cubarium_windows_sdl opengl32 glu32)
target_link_options(cubarium PRIVATE -static)

set(CPACK_PACKAGE_VENDOR "the Cubarium developers")
file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" CUBARIUM_COPYRIGHT REGEX "^Copyright" LIMIT_COUNT 1)
set(windows_files "${CMAKE_CURRENT_BINARY_DIR}/windows")
set(CUBARIUM_ICON "${windows_files}/cubarium.ico")
set(icon_sizes 32x32 48x48 64x64 128x128)
list(TRANSFORM icon_sizes REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/packaging/icons/\\1/apps/cubarium.png"
                                  OUTPUT_VARIABLE icon_pngs)
set(icon_large "${PROJECT_SOURCE_DIR}/packaging/icons/256x256/apps/cubarium.png")
find_program(CUBARIUM_ICOTOOL icotool)
cubarium_need(CUBARIUM_ICOTOOL "icotool" icoutils)
# The largest size is kept as PNG inside the icon, as Windows expects of it.
add_custom_command(
  OUTPUT "${CUBARIUM_ICON}"
  COMMAND "${CUBARIUM_ICOTOOL}" --create --output=${CUBARIUM_ICON} ${icon_pngs} --raw=${icon_large}
  DEPENDS ${icon_pngs} "${icon_large}"
  VERBATIM)
configure_file("${PROJECT_SOURCE_DIR}/packaging/cubarium.rc.in" "${windows_files}/cubarium.rc" @ONLY)
target_sources(cubarium PRIVATE "${windows_files}/cubarium.rc")
set_source_files_properties("${windows_files}/cubarium.rc" PROPERTIES OBJECT_DEPENDS "${CUBARIUM_ICON}")

add_custom_command(
  TARGET cubarium POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CUBARIUM_WINDOWS_SDL_DLL}" "$<TARGET_FILE_DIR:cubarium>"
  VERBATIM)

# Windows users open text files in programs that may want CRLF line ends.
configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${windows_files}/LICENSE.txt" NEWLINE_STYLE CRLF)
configure_file("${PROJECT_SOURCE_DIR}/packaging/README.txt" "${windows_files}/README.txt" @ONLY
               NEWLINE_STYLE CRLF)
install(TARGETS cubarium RUNTIME DESTINATION .)
install(FILES "${CUBARIUM_WINDOWS_SDL_DLL}" DESTINATION .)
install(FILES "${windows_files}/LICENSE.txt" "${windows_files}/README.txt" DESTINATION .)

set(CPACK_PACKAGE_NAME Cubarium)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-dimensional game of life in an OpenGL window")
set(CUBARIUM_WINDOWS_PACKAGE "cubarium-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_FILE_NAME "${CUBARIUM_WINDOWS_PACKAGE}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Cubarium)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Cubarium)
set(CPACK_PACKAGE_EXECUTABLES cubarium Cubarium)
set(CPACK_RESOURCE_FILE_LICENSE "${windows_files}/LICENSE.txt")
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_DISPLAY_NAME Cubarium)
set(CPACK_NSIS_PACKAGE_NAME Cubarium)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON "${CUBARIUM_ICON}")
set(CPACK_NSIS_MUI_UNIICON "${CUBARIUM_ICON}")
set(CPACK_NSIS_INSTALLED_ICON_NAME cubarium.exe)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer: the default, 32-bit one sees the 32-bit Program Files
# and registry, and cannot run at all where Windows (or Wine) is 64-bit
# alone. Files keep no date of their own, so that the same files give the
# same installer.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetDateSave off")
set(CPACK_CUBARIUM_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/packaging/windows-package.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/packaging/windows-staging.cmake")
include(CPack)

if(CUBARIUM_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
