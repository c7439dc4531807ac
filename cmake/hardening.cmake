# cubarium_hardening: the hardening that distributions build their packages
# with. A position-independent executable, stack protector on every function
# with an array or an address taken, checked libc calls where the compiler
# knows the buffer sizes, and a global offset table made read-only once every
# symbol is bound at start-up. Every build but the browser's, the Windows and
# ARM cross builds among them; CUBARIUM_HARDEN=OFF leaves it empty.
add_library(cubarium_hardening INTERFACE)
if(NOT CUBARIUM_HARDEN OR EMSCRIPTEN)
  return()
endif()

# Windows executables are relocatable, high-entropy and non-executable-data
# by the linker's own default, said here so that no linker leaves it out;
# there is no GOT to make read-only. The stack protector's and the checked
# calls' helpers are in libssp, linked in so that no DLL of the compiler's
# has to ship beside the program.
if(WIN32)
  target_compile_options(cubarium_hardening INTERFACE -fstack-protector-strong)
  target_link_options(cubarium_hardening INTERFACE LINKER:--dynamicbase LINKER:--high-entropy-va
                      LINKER:--nxcompat)
  target_link_libraries(cubarium_hardening INTERFACE -l:libssp.a)
endif()

# Position-independent code for the executables and for the libraries linked
# into them alike, so that the program's own sources compile the same in a
# library as in the executable. A module (the frame counter) is made
# position-independent by CMake itself.
set(in_executable $<NOT:$<IN_LIST:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY;MODULE_LIBRARY>>)
if(NOT WIN32)
  target_compile_options(cubarium_hardening INTERFACE $<${in_executable}:-fPIE>
                                                      -fstack-protector-strong)
  target_link_options(cubarium_hardening INTERFACE LINKER:-z,relro LINKER:-z,now
                      $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>)
endif()

# Fortified calls need optimisation to know the sizes, and some compilers
# define the macro already. Under the sanitizers they would hide buffer
# accesses from AddressSanitizer's own checks.
if(NOT CUBARIUM_SANITIZE)
  set(optimised $<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>,$<CONFIG:MinSizeRel>>)
  target_compile_options(cubarium_hardening INTERFACE $<${optimised}:-U_FORTIFY_SOURCE>
                                                      $<${optimised}:-D_FORTIFY_SOURCE=2>)
endif()
