#!/usr/bin/env bash
# Installs what is missing, builds Cubarium and starts it. With no display it
# runs the program on a virtual X server for a few seconds and saves a
# screenshot instead.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/lib/common.sh
. scripts/lib/common.sh

install_deps run
quietly cmake --preset release
cmake --build --preset release

if [ -n "${DISPLAY:-}" ]; then
    exec build-release/cubarium
fi

shot="$PWD/build-release/cubarium-screenshot.png"
echo "No display: running Cubarium on a virtual X server for 5 seconds."
start_virtual_display
start_program build-release/cubarium
window=$(wait_for_window)
sleep 5
grab_window "$window" "$shot"
kill -TERM "$program_pid"
wait_program
echo "Screenshot saved to $shot"
