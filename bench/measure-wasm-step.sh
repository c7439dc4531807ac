#!/usr/bin/env bash
# Times the generation step (GameOfLife::simuleNext) built from the program's
# own source three ways, side by side in one run: natively as the dev build
# compiles it (build/bench/cubarium_step_timer), and to WebAssembly run under
# node, without and with WebAssembly's 128-bit SIMD (build-web-scalar/bench/,
# a web build with CUBARIUM_WASM_SIMD=OFF, and build-web/bench/, the page's
# own build). Prints, on each benchmark world, the median microseconds of a
# step and its ratio to the native step.
#   PINNED_CPU=n   runs all three on that core (default: wherever the system
#                  puts them); pick an idle one for steady figures.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=SCRIPTDIR/../scripts/lib/common.sh
. scripts/lib/common.sh

install_deps test
cmake --preset dev
cmake --build --preset dev --target cubarium_step_timer
cmake --preset web
cmake --build --preset web --target cubarium_step_timer
cmake --preset web -B build-web-scalar -DCUBARIUM_WASM_SIMD=OFF
cmake --build build-web-scalar --target cubarium_step_timer

out=build-web/step-bench
mkdir -p "$out"
pin=()
if [ -n "${PINNED_CPU:-}" ]; then
    pin=(taskset -c "$PINNED_CPU")
fi
# Emscripten's loader would fetch() the .wasm under node 18 and later.
"${pin[@]}" build/bench/cubarium_step_timer >"$out/native.txt"
"${pin[@]}" node --no-experimental-fetch build-web-scalar/bench/cubarium_step_timer.js >"$out/wasm.txt"
"${pin[@]}" node --no-experimental-fetch build-web/bench/cubarium_step_timer.js >"$out/simd.txt"

echo "generation step, median microseconds per step (ratio to native)"
paste -d ' ' "$out/native.txt" "$out/wasm.txt" "$out/simd.txt" | awk '
    BEGIN { printf "%-8s %6s %10s %18s %18s\n", "world", "live", "native", "wasm", "wasm+simd" }
    $1 != $4 || $1 != $7 || $2 != $5 || $2 != $8 { print "measure-wasm-step.sh: the runs disagree on their worlds" > "/dev/stderr"; exit 1 }
    { printf "%-8s %6d %10.1f %10.1f (%4.1fx) %10.1f (%4.1fx)\n", $1, $2, $3, $6, $6 / $3, $9, $9 / $3 }'
