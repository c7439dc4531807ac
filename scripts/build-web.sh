#!/usr/bin/env bash
# Builds Cubarium for the browser: the program's three sources and the page's
# platform layer (web/) compiled to WebAssembly with Debian's Emscripten, into
# the static site build-web/site/ (index.html, cubarium.js, cubarium.wasm).
# Installs Emscripten when it is missing. Serve the folder over HTTP to run it
# (scripts/run-web.sh does): browsers load no WebAssembly from file://.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh web
if ! command -v emcc >/dev/null; then
    echo "build-web.sh: emcc not found: install Emscripten (Debian: apt-get install emscripten)" >&2
    exit 1
fi
# Debian's emcc finds its JavaScript tools only there.
export NODE_PATH=/usr/share/nodejs
# shellcheck source=scripts/wasm-simd-flags.sh
. scripts/wasm-simd-flags.sh

site=build-web/site
rm -rf "$site"
mkdir -p "$site"

sources=(src/main.cpp src/gamelife.cpp src/TrackBallCamera.cpp
    web/matrix.cpp web/fixed_pipeline.cpp web/graphics_device.cpp web/drawn_batches.cpp web/webgl_renderer.cpp web/gl_entry_points.cpp
    web/sdl_platform.cpp)

# ASYNCIFY lets the program's blocking loop hand control to the browser in
# SDL_Delay; EXIT_RUNTIME makes exit run the program's atexit handler. The
# loop reaches its two sleeps (SDL_Delay, SDL_GL_SwapBuffers) by direct calls
# only, so no virtual call needs Asyncify's bookkeeping
# (ASYNCIFY_IGNORE_INDIRECT): without it every function that makes one, the
# drawing of each cube among them, pays for it, and the page's thread spends
# half as long again on a frame. The
# GL is WebGL 1 alone: web/ provides the GL 1.1 calls the program makes. The
# page makes the WebGL context itself and hands it over (GL_PREINITIALIZED_CONTEXT).
# It uses WebAssembly's 128-bit SIMD, which makes the generation step about
# seven times faster and which every current browser runs.
# Paths are mapped so that where the tree lies leaves no trace in the output.
emcc -std=c++17 -O3 -Wall -Wextra -Wpedantic -Werror \
    "${wasm_simd_flags[@]}" \
    -ffile-prefix-map="$PWD"=. \
    -Isrc -Iweb "${sources[@]}" \
    --js-library web/page_hooks.js \
    -sENVIRONMENT=web -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 -sEXIT_RUNTIME=1 -sFILESYSTEM=0 \
    -lGL -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sGL_PREINITIALIZED_CONTEXT=1 \
    -o "$site/cubarium.js"
cp web/index.html "$site/index.html"
cp web/drawing_buffer.js "$site/drawing_buffer.js"
chmod 755 "$site"
chmod 644 "$site"/*

echo "build-web.sh: the site is in $site/"
