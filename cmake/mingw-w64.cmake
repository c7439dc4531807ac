# Cross-building for 64-bit Windows on Linux with Debian's MinGW-w64 GCC. The
# posix-threads compilers: the win32-threads ones have no std::mutex, which
# GoogleTest needs. Libraries and headers are looked for in MinGW-w64's own
# tree and in the SDL built for Windows, never in the build machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(cubarium_mingw x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${cubarium_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${cubarium_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${cubarium_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${cubarium_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
