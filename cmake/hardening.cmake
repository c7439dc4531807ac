# The hardening that distributions build their packages with: a
# position-independent executable, stack protector on every function with an
# array or an address taken, checked libc calls where the compiler knows the
# buffer sizes, and a global offset table made read-only once every symbol is
# bound at start-up.
option(CUBARIUM_HARDEN "Build with the hardening flags distributions use" ON)
if(NOT CUBARIUM_HARDEN)
  return()
endif()

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)

# Fortified calls need optimisation to know the sizes, and some compilers
# define the macro already. Under the sanitizers they would hide buffer
# accesses from AddressSanitizer's own checks.
if(NOT CUBARIUM_SANITIZE)
  set(optimised $<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>,$<CONFIG:MinSizeRel>>)
  add_compile_options($<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=2>)
endif()
