# The browser build's own settings, for every target that needs them.

# WebAssembly's 128-bit SIMD, which makes the generation step about seven
# times faster and which every current browser runs. Without the LLVM flag,
# the stride-1 pass of the step keeps each byte it reads in a register for
# the next two cells, a chain that stops it being vectorised; GCC, natively,
# does not do so. Compile and link alike, as one emcc line would. Left out
# only by a build that weighs what it brings (bench/measure-wasm-step.sh).
option(CUBARIUM_WASM_SIMD "Build with WebAssembly SIMD" ON)
add_library(cubarium_wasm_simd INTERFACE)
if(CUBARIUM_WASM_SIMD)
  set(simd_flags -msimd128 "SHELL:-mllvm -enable-load-in-loop-pre=false")
  target_compile_options(cubarium_wasm_simd INTERFACE ${simd_flags})
  target_link_options(cubarium_wasm_simd INTERFACE ${simd_flags})
endif()

# The generation step keeps its buffers (about 240 KB) on the stack: 5 MB,
# Emscripten 3.1.6's default, pinned, since later releases cut it to 64 KB.
add_library(cubarium_wasm_stack INTERFACE)
target_link_options(cubarium_wasm_stack INTERFACE -sTOTAL_STACK=5242880)

# Debian's Emscripten runs its JavaScript optimiser under node with modules
# (acorn) that Debian keeps in /usr/share/nodejs, where node looks only
# through NODE_PATH: each target that emcc links gets it, through
# cubarium_wasm_link_environment.
set(default_node_path "$ENV{NODE_PATH}")
if(NOT default_node_path AND IS_DIRECTORY /usr/share/nodejs/acorn)
  set(default_node_path /usr/share/nodejs)
endif()
set(CUBARIUM_EMSCRIPTEN_NODE_PATH "${default_node_path}"
    CACHE PATH "NODE_PATH for the node that Emscripten's links run")

# Links each of the targets (executables) with NODE_PATH set for the node
# that emcc runs.
function(cubarium_wasm_link_environment)
  if(CUBARIUM_EMSCRIPTEN_NODE_PATH)
    set_property(TARGET ${ARGN} PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env
                                         NODE_PATH=${CUBARIUM_EMSCRIPTEN_NODE_PATH})
  endif()
endfunction()
