# The web preset's toolchain: the CMake toolchain of the Emscripten whose emcc
# is on the PATH (or at $EMSCRIPTEN), as emcmake would pass it.
if(NOT CUBARIUM_EMSCRIPTEN_ROOT)
  if(DEFINED ENV{EMSCRIPTEN})
    set(root "$ENV{EMSCRIPTEN}")
  else()
    find_program(CUBARIUM_EMCC emcc)
    if(NOT CUBARIUM_EMCC)
      message(FATAL_ERROR "emcc was not found: install Emscripten (Debian: emscripten; "
                          "scripts/install-deps.sh web installs it)")
    endif()
    file(REAL_PATH "${CUBARIUM_EMCC}" emcc)
    get_filename_component(root "${emcc}" DIRECTORY)
  endif()
  set(CUBARIUM_EMSCRIPTEN_ROOT "${root}" CACHE PATH "Emscripten's own folder")
endif()
set(toolchain "${CUBARIUM_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
if(NOT EXISTS "${toolchain}")
  message(FATAL_ERROR "Emscripten's CMake toolchain is not in ${CUBARIUM_EMSCRIPTEN_ROOT}: "
                      "set CUBARIUM_EMSCRIPTEN_ROOT to the folder that holds emcc.py")
endif()
include("${toolchain}")
