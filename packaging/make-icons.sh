#!/usr/bin/env bash
# Redraws the program's icons from a screenshot of the program itself: it runs
# the built binary on a virtual X server, raises the eye a little with a mouse
# drag, zooms out one notch so that the whole box fits, waits until the spin
# shows the box from a corner, then crops the box and its cubes and scales the
# square to every icon size. The world is seeded from the clock, so every run
# gives a different picture. The page's two icons come from the same square.
#   packaging/make-icons.sh [BUILD_DIR]    (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=SCRIPTDIR/../scripts/lib.sh
. scripts/lib.sh

binary=${1:-build}/cubarium
[ -x "$binary" ] || fail "build the program first ($binary is missing)"

work=$(mktemp -d)
at_exit rm -rf "$work"

# The scene spins 20 degrees a second from 0, so at 11.25 s it has turned
# 225 degrees: a view along a diagonal of the box, some 56 generations in.
capture() {
    local started window
    start_virtual_display
    start_program "$binary"
    started=$(date +%s%N)
    window=$(wait_for_window)
    xdotool mousemove --window "$window" 512 300 click 5 mousedown 1
    for _ in 1 2 3 4 5 6 7 8; do
        xdotool mousemove_relative 0 5
        sleep 0.02
    done
    xdotool mouseup 1
    sleep "$(awk -v started="$started" -v now="$(date +%s%N)" \
        'BEGIN { left = 11.25 - (now - started) / 1e9; print (left > 0 ? left : 0) }')"
    grab_window "$window" "$1"
    xdotool key --window "$window" Escape
    wait_program
}

capture "$work/window.png"

# The box sits a little below the middle of the 1024 x 768 window; its picture
# is brightened, since the translucent cubes look dim at icon sizes.
convert "$work/window.png" -crop 656x656+197+110 +repage -level 0%,70% "$work/square.png"
for size in 32 48 64 128 256; do
    dir=packaging/icons/${size}x${size}/apps
    mkdir -p "$dir"
    convert "$work/square.png" -filter Lanczos -resize "${size}x${size}" -unsharp 0x0.75 \
        -strip "$dir/cubarium.png"
done
# The page's two icons, for its manifest, in 16 colours; the large one is
# drawn at 256 px and doubled: the whole site has to stay small.
mkdir -p web/icons
convert "$work/square.png" -filter Lanczos -resize 192x192 -unsharp 0x0.75 \
    +dither -colors 16 -strip PNG8:web/icons/icon-192.png
convert "$work/square.png" -filter Lanczos -resize 256x256 -unsharp 0x0.75 \
    +dither -colors 16 -scale 200% -strip PNG8:web/icons/icon-512.png
echo "Icons written to packaging/icons and web/icons"
