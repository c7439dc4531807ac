# shellcheck shell=bash
# The flags with which the page's program, and the benchmark that times its
# generation step, use WebAssembly's 128-bit SIMD; sourced, not run. Without
# the LLVM flag, the stride-1 pass of the step keeps each byte it reads in a
# register for the next two cells, a chain that stops it being vectorised;
# GCC, natively, does not do so.
# shellcheck disable=SC2034 # used by the scripts that source this
wasm_simd_flags=(-msimd128 -mllvm -enable-load-in-loop-pre=false)
