# SDL 1.2 and GL for the Windows build. SDL is classic SDL 1.2.15, built for
# Windows from Debian's source package by scripts/build-windows-sdl.sh into
# CUBARIUM_WINDOWS_SDL_DIR, which the configure runs when that folder does not
# hold it yet. Debian's SDL patches leave Windows' own libraries out of
# sdl.pc, so the link line is written out here: SDL's WinMain, which calls the
# program's SDL_main, comes before SDL itself, and -mwindows makes the
# executable a GUI program that opens no console.
set(CUBARIUM_WINDOWS_SDL_DIR "${PROJECT_SOURCE_DIR}/build-windows-sdl"
    CACHE PATH "Where SDL 1.2 for Windows is built (scripts/build-windows-sdl.sh)")
execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/build-windows-sdl.sh"
                        "${CUBARIUM_WINDOWS_SDL_DIR}" RESULT_VARIABLE sdl_status)
if(NOT sdl_status EQUAL 0)
  message(FATAL_ERROR "SDL 1.2 for Windows could not be built (above)")
endif()

add_library(cubarium_windows_sdl INTERFACE)
target_include_directories(cubarium_windows_sdl SYSTEM
                           INTERFACE "${CUBARIUM_WINDOWS_SDL_DIR}/include/SDL")
target_link_libraries(
  cubarium_windows_sdl INTERFACE mingw32 "${CUBARIUM_WINDOWS_SDL_DIR}/lib/libSDLmain.a"
                                 "${CUBARIUM_WINDOWS_SDL_DIR}/lib/libSDL.dll.a")
target_link_options(cubarium_windows_sdl INTERFACE -mwindows)
set(CUBARIUM_WINDOWS_SDL_DLL "${CUBARIUM_WINDOWS_SDL_DIR}/bin/SDL.dll")

target_include_directories(cubarium_api_headers SYSTEM
                           INTERFACE "${CUBARIUM_WINDOWS_SDL_DIR}/include/SDL")
