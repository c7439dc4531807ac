#!/usr/bin/env bash
# Builds Cubarium for the browser with the web preset: the program and the
# page's platform layer (web/) compiled to WebAssembly with Emscripten, into
# the static site build-web/site/ (cubarium.js, cubarium.wasm and the files
# web/CMakeLists.txt lists). Installs Emscripten when it is missing. Serve the
# folder over HTTP to run it (scripts/run-web.sh does): browsers load no
# WebAssembly from file://.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=SCRIPTDIR/lib/common.sh
. scripts/lib/common.sh

install_deps web
cmake --preset web
cmake --build --preset web
echo "build-web.sh: the site is in build-web/site/"
