# The compiler settings of the project's own targets, as interface targets:
# every target links cubarium_settings; the parts stand alone for a target
# that needs only some of them.

# Stops the configure when a dependency is missing, naming the Debian package
# that has it.
function(cubarium_need found what debian_package)
  if(NOT ${found})
    message(FATAL_ERROR "${what} was not found: install ${debian_package} "
                        "(Debian's package; scripts/install-deps.sh installs what is missing)")
  endif()
endfunction()

# Finds a program that some tests run, into the cache variable VARIABLE. A
# missing one does not stop the configure: VARIABLE then names a program that
# does not exist, so that the tests needing it still run, and fail saying so.
function(cubarium_test_tool variable program what_fails packages)
  find_program(${variable} ${program})
  if(NOT ${variable})
    message(WARNING "${program} was not found: ${what_fails} will fail (install ${packages})")
    set(${variable} ${program}-not-found PARENT_SCOPE)
  endif()
endfunction()

add_library(cubarium_warnings INTERFACE)
set(warnings -Wall -Wextra -Wpedantic $<$<BOOL:${CUBARIUM_WERROR}>:-Werror>)
target_compile_options(cubarium_warnings INTERFACE ${warnings})
if(EMSCRIPTEN)
  # emcc has warnings of its own at link time, about the settings it is given.
  target_link_options(cubarium_warnings INTERFACE ${warnings})
endif()

add_library(cubarium_sanitizers INTERFACE)
if(CUBARIUM_SANITIZE)
  target_compile_options(
    cubarium_sanitizers INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                  -fno-omit-frame-pointer)
  target_link_options(cubarium_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/hardening.cmake)

add_library(cubarium_settings INTERFACE)
target_compile_features(cubarium_settings INTERFACE cxx_std_17)
# Debug information and assertion messages name the sources relative to the
# top of the tree, so that a build in another folder gives the same bytes.
target_compile_options(cubarium_settings INTERFACE -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
target_link_libraries(cubarium_settings INTERFACE cubarium_warnings cubarium_hardening
                                                  cubarium_sanitizers)
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/wasm.cmake)
  target_link_libraries(cubarium_settings INTERFACE cubarium_wasm_simd cubarium_wasm_stack)
endif()
