#!/usr/bin/env bash
# Installs what is missing, builds Cubarium and starts it. With no display it
# runs the program on a virtual X server for a few seconds and saves a
# screenshot instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCUBARIUM_BUILD_TESTS=OFF \
    -DCUBARIUM_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build --target cubarium -j "$(nproc)"

if [ -n "${DISPLAY:-}" ]; then
    exec build/cubarium
fi

shot="$PWD/build/cubarium-screenshot.png"
echo "No display: running Cubarium on a virtual X server for 5 seconds."
scripts/with-xvfb.sh bash -c '
    build/cubarium &
    pid=$!
    sleep 5
    import -window "Cubarium v2 - By Vurn" "$1"
    kill -TERM "$pid"
    wait "$pid"
' screenshot "$shot"
echo "Screenshot saved to $shot"
