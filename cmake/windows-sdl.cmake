# SDL 1.2 and GL for the Windows build. SDL is classic SDL 1.2.15, built for
# Windows from Debian's source package by scripts/build-windows-sdl.sh into
# CUBARIUM_WINDOWS_SDL_DIR before the configure (scripts/build-windows.sh runs
# it first), which only looks for it there: a build step that fetches and
# compiles a library is no part of configuring the program. Debian's SDL
# patches leave Windows' own libraries out of sdl.pc, so the link line is
# written out here: SDL's WinMain, which calls the program's SDL_main, comes
# before SDL itself, and -mwindows makes the executable a GUI program that
# opens no console.
set(CUBARIUM_WINDOWS_SDL_DIR "${PROJECT_SOURCE_DIR}/build-windows-sdl"
    CACHE PATH "Where SDL 1.2 for Windows is built (scripts/build-windows-sdl.sh)")
foreach(file bin/SDL.dll lib/libSDL.dll.a lib/libSDLmain.a include/SDL/SDL.h)
  if(NOT EXISTS "${CUBARIUM_WINDOWS_SDL_DIR}/${file}")
    message(
      FATAL_ERROR
        "SDL 1.2 for Windows is not built: ${CUBARIUM_WINDOWS_SDL_DIR}/${file} is missing. "
        "Run scripts/build-windows-sdl.sh ${CUBARIUM_WINDOWS_SDL_DIR} "
        "(or scripts/build-windows.sh, which runs it and then builds the program), "
        "then configure again.")
  endif()
endforeach()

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
