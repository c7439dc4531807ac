#!/usr/bin/env bash
# Times the generation step (GameOfLife::simuleNext) built from the program's
# own source three ways, side by side in one run: natively as the Release
# build compiles it, and to WebAssembly run under node, without and with
# WebAssembly's 128-bit SIMD (-msimd128). Prints, on each benchmark world, the
# median microseconds of a step and its ratio to the native step.
#   PINNED_CPU=n   runs all three on that core (default: wherever the system
#                  puts them); pick an idle one for steady figures.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
scripts/install-deps.sh web
export NODE_PATH=/usr/share/nodejs
# shellcheck source=scripts/wasm-simd-flags.sh
. scripts/wasm-simd-flags.sh

out=build-web/step-bench
mkdir -p "$out"
sources=(bench/step_timer.cpp bench/worlds.cpp bench/null_gl.cpp src/gamelife.cpp)
includes=(-Isrc -Ibench -Itests/support)

# shellcheck disable=SC2046 # pkg-config's flags are separate words
g++ -std=c++17 -O3 -DNDEBUG "${includes[@]}" $(pkg-config --cflags sdl) "${sources[@]}" \
    -o "$out/step-native"
emcc -std=c++17 -O3 -DNDEBUG "${includes[@]}" "${sources[@]}" -sENVIRONMENT=node \
    -o "$out/step-wasm.js"
# With the page's own SIMD flags.
emcc -std=c++17 -O3 -DNDEBUG "${includes[@]}" "${sources[@]}" -sENVIRONMENT=node \
    "${wasm_simd_flags[@]}" -o "$out/step-simd.js"

pin=()
if [ -n "${PINNED_CPU:-}" ]; then
    pin=(taskset -c "$PINNED_CPU")
fi
# Emscripten's loader would fetch() the .wasm under node 18 and later.
"${pin[@]}" "$out/step-native" >"$out/native.txt"
"${pin[@]}" node --no-experimental-fetch "$out/step-wasm.js" >"$out/wasm.txt"
"${pin[@]}" node --no-experimental-fetch "$out/step-simd.js" >"$out/simd.txt"

echo "generation step, median microseconds per step (ratio to native)"
paste -d ' ' "$out/native.txt" "$out/wasm.txt" "$out/simd.txt" | awk '
    BEGIN { printf "%-8s %6s %10s %18s %18s\n", "world", "live", "native", "wasm", "wasm+simd" }
    $1 != $4 || $1 != $7 || $2 != $5 || $2 != $8 { print "measure-wasm-step.sh: the runs disagree on their worlds" > "/dev/stderr"; exit 1 }
    { printf "%-8s %6d %10.1f %10.1f (%4.1fx) %10.1f (%4.1fx)\n", $1, $2, $3, $6, $6 / $3, $9, $9 / $3 }'
